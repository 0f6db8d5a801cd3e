// The offers window: filters by company code and name, state options, order
// lookup, sorting and unloading, on the demo data.
#include "offertefixture.h"
#include "support/dbfaults.h"
#include "support/keyinput.h"

#include <QScrollBar>

#include <functional>
#include <memory>

namespace {

// Fixture for the offers window: a fresh frmCercaOfferte per test on the demo data from
// OfferteTest, plus helpers that drive its boxes the way a user would.
class FrmCercaOfferteTest : public OfferteTest {
  protected:
    // The window is loaded, shown and activated, and pending events are processed, so focus and
    // geometry are settled before a test runs; the checks on QApplication::focusWidget() depend on
    // the window being active.
    void SetUp() override {
        OfferteTest::SetUp();
        w.carica();
        w.show();
        w.activateWindow();
        QApplication::processEvents();
    }

    // Keys come back sorted, so these checks ignore the order the list shows; the sorting test
    // reads keys() unsorted instead.
    QStringList rows() const { return sortedKeys(w.lstOfferte); }
    QList<bool> rowTicks() const { return ticks(w.lstOfferte); }
    // Drop-down entries in list order, as the full text each shows, for example "A.B.C. SRL -
    // (005)".
    QStringList companies() const {
        QStringList out;
        for (int i = 0; i < w.lstDitte->count(); ++i)
            out << w.lstDitte->item(i)->text();
        return out;
    }
    // Goes by geometry, not by isVisible(): the drop-down counts as shown only while its rectangle
    // overlaps the window's own.
    bool dropDownInSight() const { return w.lstDitte->geometry().intersects(w.rect()); }

    // Enters the code box from the name box, types key by key and leaves back to the name box, so
    // the focus-in and focus-out handlers run as they would for a user; the box is cleared first,
    // so earlier text never joins the new code.
    void leaveCode(const QString& typed) {
        moveFocus(w.txtDescrizioneDitta, w.txtCodiceDitta);
        w.txtCodiceDitta->clear();
        typeText(w.txtCodiceDitta, typed);
        moveFocus(w.txtCodiceDitta, w.txtDescrizioneDitta);
    }
    // The code box is cleared first so the search button works on the name alone.
    void searchName(const QString& name) {
        w.txtCodiceDitta->clear();
        w.txtDescrizioneDitta->setText(name);
        w.imgCercaOfferteDitta->click();
    }
    // Puts the number in the order box and presses its search button; leaving the box by focus is
    // covered by its own test.
    void lookUp(const QString& number) {
        w.txtIdLumo03->setText(number);
        w.imgCercaOffertaByID->click();
    }

    // Built anew for each test, so state such as the checked option never carries over between
    // tests.
    frmCercaOfferte w;
};

TEST_F(FrmCercaOfferteTest, OpensOnEveryCompanysOrdersToOfferUnticked) {
    EXPECT_EQ(w.windowTitle(), QStringLiteral("OFFERTE"));
    // 349 is missing: its requester is not a user.
    EXPECT_EQ(rows(), (QStringList{"K00012", "K00345", "K00701", "K10004"}));
    // All four rows start unticked; only a company filter or a lookup ticks them.
    EXPECT_EQ(rowTicks(), QList<bool>(4, false));
    EXPECT_TRUE(w.optStatoLumo03[0]->isChecked());
    EXPECT_EQ(w.optStatoLumo03[0]->text(), QStringLiteral("Da offrire"));
    EXPECT_FALSE(dropDownInSight());
    // The row key is "K" plus the order number, while the first column shows the number alone.
    const QTreeWidgetItem* row = findListRow(w.lstOfferte, QStringLiteral("K00012"));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->text(0), QStringLiteral("00012"));
    EXPECT_EQ(listCellText(row, QStringLiteral("DITTA")), QStringLiteral("005"));
    EXPECT_EQ(listCellText(row, QStringLiteral("STATO")), QStringLiteral("Da offrire"));
}

// Typing "5" finds company 005, but the box keeps "5" as typed; the name is filled in, the list
// keeps that company's two orders, both ticked, and the focus moves to the list.
TEST_F(FrmCercaOfferteTest, ACodeShowsThatCompanysOrdersTickedAndKeepsTheBoxAsTyped) {
    leaveCode(QStringLiteral("5"));
    EXPECT_EQ(w.txtCodiceDitta->text(), QStringLiteral("5"));
    EXPECT_EQ(w.txtDescrizioneDitta->text(), QStringLiteral("A.B.C. SRL"));
    EXPECT_EQ(rows(), (QStringList{"K00012", "K00345"}));
    EXPECT_EQ(rowTicks(), (QList<bool>{true, true}));
    EXPECT_EQ(QApplication::focusWidget(), w.lstOfferte);
    EXPECT_TRUE(boxes.shown.isEmpty());
}

// "000" and an empty code both mean every company; an unknown code and a non-number both give an
// empty list. Every case keeps all 7 columns, so only the rows change.
TEST_F(FrmCercaOfferteTest, AllCompaniesUnknownCodesAndNonNumbers) {
    const struct {
        const char* typed;
        QStringList rows;
    } cases[] = {{"000", {"K00012", "K00345", "K00701", "K10004"}},
                 {"", {"K00012", "K00345", "K00701", "K10004"}},
                 {"99", {}},
                 {"A'", {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Both boxes are filled before each leave, to show that leaving the code box empties them
        // whatever was typed.
        w.txtDescrizioneDitta->setText(QStringLiteral("qualcosa"));
        w.txtIdLumo03->setText(QStringLiteral("12"));
        leaveCode(QString::fromUtf8(c.typed));
        EXPECT_EQ(w.txtDescrizioneDitta->text(), QString());
        EXPECT_EQ(w.txtIdLumo03->text(), QString());
        EXPECT_EQ(rows(), c.rows);
        EXPECT_EQ(rowTicks(), QList<bool>(c.rows.size(), false));
        EXPECT_EQ(w.lstOfferte->columnCount(), 7);
    }
    EXPECT_TRUE(boxes.shown.isEmpty());
}

// Two spaces count as a blank name: leaving the box empties the code box but leaves the list as it
// was.
TEST_F(FrmCercaOfferteTest, ABlankNameEmptiesTheCodeOnly) {
    leaveCode(QStringLiteral("005"));
    w.txtDescrizioneDitta->setText(QStringLiteral("  "));
    moveFocus(w.txtDescrizioneDitta, w.txtIdLumo03);
    EXPECT_EQ(w.txtCodiceDitta->text(), QString());
    EXPECT_EQ(rows(), (QStringList{"K00012", "K00345"}));
}

// The name is trimmed before the search, and a quote inside it still matches; "_" and "%" are
// matched as themselves, not as LIKE wildcards, so "A_B" and "%SRL" find nothing.
TEST_F(FrmCercaOfferteTest, NameSearchTakesQuotesPercentAndUnderscoreLiterally) {
    searchName(QStringLiteral(" L'Off "));
    EXPECT_EQ(companies(), QStringList{QStringLiteral("L'Officina del Caffè S.n.c. - (245)")});
    EXPECT_TRUE(dropDownInSight());
    // The name box sits inside picCercaOfferte, so its geometry is shifted by that panel's
    // position to get window coordinates; QRect::bottom() is the last pixel row, so bottom() + 1
    // is the first row below the box, and the drop-down starts a further 10 twips lower, as wide
    // as the box.
    const QRect box = w.txtDescrizioneDitta->geometry().translated(w.picCercaOfferte->pos());
    EXPECT_EQ(w.lstDitte->geometry().top(), box.bottom() + 1 + twips(10));
    EXPECT_EQ(w.lstDitte->geometry().left(), box.left());
    EXPECT_EQ(w.lstDitte->width(), box.width());

    for (const char* name : {"A_B", "%SRL", "Zeta"}) {
        SCOPED_TRACE(name);
        searchName(QString::fromUtf8(name));
        EXPECT_TRUE(companies().isEmpty());
        EXPECT_FALSE(dropDownInSight());
    }
    EXPECT_TRUE(boxes.shown.isEmpty());
}

// With both company boxes empty, the search button lists every company and empties the order
// number box.
TEST_F(FrmCercaOfferteTest, BothBoxesEmptyListEveryCompany) {
    leaveCode(QStringLiteral("5"));
    w.txtCodiceDitta->clear();
    w.txtDescrizioneDitta->clear();
    w.txtIdLumo03->setText(QStringLiteral("346"));
    w.imgCercaOfferteDitta->click();
    EXPECT_EQ(rows(), (QStringList{"K00012", "K00345", "K00701", "K10004"}));
    EXPECT_EQ(w.txtIdLumo03->text(), QString());
    EXPECT_FALSE(dropDownInSight());
}

// The click sets the code box to the code in the entry's " - (005)" ending and the name box to the
// entry's whole text; the list then holds that company's orders ticked, and the drop-down is
// emptied and moved out of sight.
TEST_F(FrmCercaOfferteTest, PickingACompanyFromTheDropDown) {
    searchName(QStringLiteral("A.B"));
    ASSERT_EQ(companies(), QStringList{QStringLiteral("A.B.C. SRL - (005)")});
    w.lstDitte->setCurrentRow(0);
    emit w.lstDitte->itemClicked(w.lstDitte->item(0));
    EXPECT_EQ(w.txtCodiceDitta->text(), QStringLiteral("005"));
    EXPECT_EQ(w.txtDescrizioneDitta->text(), QStringLiteral("A.B.C. SRL - (005)"));
    EXPECT_EQ(rows(), (QStringList{"K00012", "K00345"}));
    EXPECT_EQ(rowTicks(), (QList<bool>{true, true}));
    EXPECT_EQ(w.lstDitte->count(), 0);
    EXPECT_FALSE(dropDownInSight());
}

// End moves the current row to the last entry, and that move alone takes company 731, which has no
// order to offer, so the list is empty; Delete, on a fresh drop-down, empties it without taking
// any entry.
TEST_F(FrmCercaOfferteTest, ArrowKeysTakeTheCompanyAndDeleteDropsTheList) {
    searchName(QStringLiteral("S"));
    ASSERT_EQ(companies(), (QStringList{"Sette S.r.l. - (007)", "Società Agricola Montù - (731)"}));
    w.lstDitte->setFocus();
    pressKey(w.lstDitte, Qt::Key_End);
    EXPECT_EQ(w.txtCodiceDitta->text(), QStringLiteral("731"));
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_EQ(w.lstDitte->count(), 0);

    searchName(QStringLiteral("S"));
    pressKey(w.lstDitte, Qt::Key_Delete);
    EXPECT_EQ(w.lstDitte->count(), 0);
    EXPECT_FALSE(dropDownInSight());
    EXPECT_EQ(w.txtDescrizioneDitta->text(), QStringLiteral("S")); // nothing was taken
}

// Option 0 is "Da offrire", 1 "Offerti", 2 "Tutti": each click refills the list for the code in
// the code box, ticked as a company filter is.
TEST_F(FrmCercaOfferteTest, StateOptionsRefillForTheCodeBox) {
    leaveCode(QStringLiteral("005"));
    w.optStatoLumo03[1]->click(); // "Offerti"
    EXPECT_EQ(rows(), QStringList{QStringLiteral("K00346")});
    EXPECT_EQ(rowTicks(), QList<bool>{true});
    w.optStatoLumo03[2]->click(); // "Tutti"
    EXPECT_EQ(rows(), (QStringList{"K00012", "K00345", "K00346"}));
    w.optStatoLumo03[0]->click();
    EXPECT_EQ(rows(), (QStringList{"K00012", "K00345"}));

    // With a number in its box an option only empties the box.
    w.txtIdLumo03->setText(QStringLiteral("701"));
    // The click empties the number box and stops there: the rows are still those of option 0.
    w.optStatoLumo03[2]->click();
    EXPECT_EQ(w.txtIdLumo03->text(), QString());
    EXPECT_EQ(rows(), (QStringList{"K00012", "K00345"}));
    w.optStatoLumo03[1]->click(); // the option chosen meanwhile holds
    EXPECT_EQ(rows(), QStringList{QStringLiteral("K00346")});
}

// startOption is the option checked before the lookup, option the one expected after it; the
// company boxes are filled to show that a lookup empties them and lists the order whatever company
// it belongs to.
TEST_F(FrmCercaOfferteTest, LookingUpAnOrderMovesTheOptionsByItsState) {
    const struct {
        const char* number;
        const char* key;
        int startOption;
        int option;
    } cases[] = {{"346", "K00346", 0, 1},  // offered: "Offerti"
                 {"347", "K00347", 2, 0},  // requested: "Da offrire"
                 {" 12 ", "K00012", 2, 2}, // to offer ("B"): the options stay
                 {"10003", "K10003", 0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        // Reloading the window starts each case with the full list and no earlier lookup.
        w.carica();
        w.optStatoLumo03[c.startOption]->click();
        w.txtCodiceDitta->setText(QStringLiteral("007"));
        w.txtDescrizioneDitta->setText(QStringLiteral("Sette S.r.l."));
        lookUp(QString::fromUtf8(c.number));
        // The unsorted keys are compared because exactly one row must remain.
        EXPECT_EQ(keys(w.lstOfferte), QStringList{QString::fromUtf8(c.key)});
        EXPECT_EQ(rowTicks(), QList<bool>{true});
        EXPECT_TRUE(w.optStatoLumo03[c.option]->isChecked());
        EXPECT_EQ(w.txtIdLumo03->text(), QString());
        EXPECT_EQ(w.txtCodiceDitta->text(), QString());
        EXPECT_EQ(w.txtDescrizioneDitta->text(), QString());
        EXPECT_EQ(QApplication::focusWidget(), w.lstOfferte);
    }
    EXPECT_TRUE(boxes.shown.isEmpty());
    // The option moved by the lookup is the filter from then on.
    w.optStatoLumo03[0]->click();
    w.optStatoLumo03[1]->click();
    EXPECT_EQ(rows(), (QStringList{"K00346", "K10003"}));
}

// Leaving the number box runs the same lookup as its search button; the box takes digits only, so
// "3x46" becomes "346".
TEST_F(FrmCercaOfferteTest, LeavingTheNumberBoxLooksItUp) {
    moveFocus(w.txtCodiceDitta, w.txtIdLumo03);
    typeText(w.txtIdLumo03, QStringLiteral("3x46"));
    EXPECT_EQ(w.txtIdLumo03->text(), QStringLiteral("346")); // only digits are typed
    moveFocus(w.txtIdLumo03, w.txtCodiceDitta);
    EXPECT_EQ(keys(w.lstOfferte), QStringList{QStringLiteral("K00346")});
    EXPECT_TRUE(w.optStatoLumo03[1]->isChecked());
}

// 348 and 10006 exist with destination G, 99999 does not exist; each gives exactly one message
// box, an empty list, an emptied number box, and option 0 stays checked.
TEST_F(FrmCercaOfferteTest, AnOrderNotToOfferGivesTheMessage) {
    for (const char* number : {"348", "10006", "99999"}) { // destination G, G, none
        SCOPED_TRACE(number);
        w.carica();
        boxes.shown.clear();
        lookUp(QString::fromUtf8(number));
        EXPECT_TRUE(rows().isEmpty());
        EXPECT_EQ(w.txtIdLumo03->text(), QString());
        ASSERT_EQ(boxes.shown.size(), 1);
        EXPECT_EQ(boxes.last().text,
                  QStringLiteral("Ordine inesistente o con destinazione diversa da C ed F"));
        EXPECT_EQ(boxes.last().title, QStringLiteral("ATTENZIONE"));
        EXPECT_EQ(boxes.last().icon, MsgIcon::None);
        EXPECT_EQ(boxes.last().buttons, MsgButtons::Ok);
        EXPECT_TRUE(w.optStatoLumo03[0]->isChecked());
    }
}

// Blank, spaced or non-numeric input leaves the list, the code box and the message boxes
// untouched.
TEST_F(FrmCercaOfferteTest, ABlankOrNonNumericNumberIsIgnored) {
    leaveCode(QStringLiteral("005"));
    for (const char* number : {"", "  ", "12a", "1 2"}) {
        SCOPED_TRACE(number);
        lookUp(QString::fromUtf8(number));
        EXPECT_EQ(rows(), (QStringList{"K00012", "K00345"}));
        EXPECT_EQ(w.txtCodiceDitta->text(), QStringLiteral("005"));
    }
    EXPECT_TRUE(boxes.shown.isEmpty());
}

// With option 2 and no company every order of both states is listed, so all six orders take part
// in the sort.
TEST_F(FrmCercaOfferteTest, HeaderClicksTurnTheDirectionRoundAndDatesSortByTheHiddenColumn) {
    w.optStatoLumo03[2]->click(); // every company, both states
    const QStringList byNumber{"K00012", "K00345", "K00346", "K00701", "K10003", "K10004"};
    QStringList descending = byNumber;
    std::reverse(descending.begin(), descending.end());
    QHeaderView* header = w.lstOfferte->header();
    const int odl = listColumnIndex(w.lstOfferte, QStringLiteral("ODL"));
    const int del = listColumnIndex(w.lstOfferte, QStringLiteral("DEL"));
    // Emitting sectionClicked runs the window's header handler without a real mouse click; the
    // first click on ODL gives descending order, the second ascending.
    emit header->sectionClicked(odl);
    EXPECT_EQ(keys(w.lstOfferte), descending);
    emit header->sectionClicked(odl);
    EXPECT_EQ(keys(w.lstOfferte), byNumber);
    // The next click, on the date, sorts the other way round: newest first.
    // Dates compare as yyyymmdd, not as the dd/mm/yyyy shown; no date last.
    emit header->sectionClicked(del);
    EXPECT_EQ(keys(w.lstOfferte), (QStringList{"K00012", "K00346", "K00345", "K10004", "K10003", "K00701"}));
    // The "ORDER" tag marks the column the list is sorted by; sorting by DEL removes it from ODL.
    EXPECT_EQ(listColumnTag(w.lstOfferte, del), QStringLiteral("ORDER"));
    EXPECT_EQ(listColumnTag(w.lstOfferte, odl), QString());
    emit header->sectionClicked(del);
    EXPECT_EQ(keys(w.lstOfferte), (QStringList{"K00701", "K10003", "K10004", "K00345", "K00346", "K00012"}));
    // A refill keeps the columns and their marks.
    w.optStatoLumo03[0]->click();
    EXPECT_EQ(listColumnTag(w.lstOfferte, del), QStringLiteral("ORDER"));
}

// Esci hides the window and empties the list completely, columns included, not only its rows.
TEST_F(FrmCercaOfferteTest, ExitRemovesRowsAndColumns) {
    w.imgEsci->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.lstOfferte->topLevelItemCount(), 0);
    EXPECT_FALSE(listHasColumns(w.lstOfferte));
}

// Going on from the company to "ODL N°", the user types into that box: the
// company's leave reloads the list without taking the focus.
TEST_F(FrmCercaOfferteTest, TheNumberTypedAfterTheCompanyStaysInItsBox) {
    // This time the focus leaves the code box for the number box instead of the name box: the list
    // reloads, but the focus must stay where the user put it.
    moveFocus(w.txtDescrizioneDitta, w.txtCodiceDitta);
    typeText(w.txtCodiceDitta, QStringLiteral("5"));
    moveFocus(w.txtCodiceDitta, w.txtIdLumo03);
    EXPECT_EQ(rows(), (QStringList{"K00012", "K00345"}));
    const QList<bool> ticks = rowTicks();
    ASSERT_EQ(QApplication::focusWidget(), w.txtIdLumo03);
    // The trailing space is dropped because the box takes digits only; typing there does not look
    // the number up, so the ticks do not change.
    typeText(QApplication::focusWidget(), QStringLiteral("12 "));
    EXPECT_EQ(w.txtIdLumo03->text(), QStringLiteral("12"));
    EXPECT_EQ(rowTicks(), ticks);
    EXPECT_TRUE(boxes.shown.isEmpty());
}

// Every command tells a failure of its reads as the read it is, and shows any
// other failure: none leaves the command through the event loop or ends in
// the log alone.
TEST_F(FrmCercaOfferteTest, EveryCommandShowsItsFailure) {
    // The report is copied into the working folder so the PDF command reaches its count query,
    // where the fault is set.
    ASSERT_TRUE(QFile::copy(TestDatabase::sourceFile(QStringLiteral("reports/Offerte.rep")),
                            path("reports/Offerte.rep")));
    RecordingBusyCursor cursor;
    const QString occupato =
        QStringLiteral(": il database è occupato da un'altra operazione. Riprovare tra qualche istante.");
    const QString interrotta = QStringLiteral("-1 - lettura interrotta");
    const QString elenco = QStringLiteral("AS CODICESTATO");
    using Guasto = std::function<std::shared_ptr<void>()>;
    // Each Guasto is built only when called, so a fault exists only inside the command's block;
    // shared_ptr<void> lets TableHeld and StatementInterrupted share one type, and dropping the
    // pointer ends the fault.
    const auto tenuta = [this](const char* tabella) -> Guasto {
        return [this, tabella] {
            return std::make_shared<TableHeld>(conn(), databaseName(), QString::fromLatin1(tabella), 1);
        };
    };
    // The fault hits the statement whose text contains istruzione, for example elenco for the list
    // refill.
    const auto interrotto = [](const QString& istruzione) -> Guasto {
        return [istruzione] { return std::make_shared<StatementInterrupted>(conn(), istruzione); };
    };
    // prima prepares the command with nothing failing, comando is run under the fault, and letto
    // is the one message the box must show.
    const struct {
        const char* nome;
        std::function<void()> prima; // with nothing failing
        Guasto guasto;
        std::function<void()> comando;
        QString letto;
    } casi[] = {
        {"name search, companies held",
         {},
         tenuta("nomiditte"),
         [&] { searchName(QStringLiteral("A.B")); },
         QStringLiteral("Impossibile leggere l'elenco delle ditte") + occupato},
        {"name search",
         {},
         interrotto(QStringLiteral("FROM nomiditte WHERE DITTA LIKE")),
         [&] { searchName(QStringLiteral("A.B")); },
         interrotta},
        {"search with both boxes empty", {}, interrotto(elenco), [&] { searchName(QString()); }, interrotta},
        {"company code left",
         [&] {
             moveFocus(w.txtDescrizioneDitta, w.txtCodiceDitta);
             typeText(w.txtCodiceDitta, QStringLiteral("5"));
         },
         interrotto(elenco), [&] { moveFocus(w.txtCodiceDitta, w.txtDescrizioneDitta); }, interrotta},
        {"company picked from the list", [&] { searchName(QStringLiteral("A.B")); }, interrotto(elenco),
         [&] {
             w.lstDitte->setCurrentRow(0);
             emit w.lstDitte->itemClicked(w.lstDitte->item(0));
         },
         interrotta},
        {"order looked up, orders held",
         {},
         tenuta("lumo03"),
         [&] { lookUp(QStringLiteral("12")); },
         QStringLiteral("Impossibile leggere l'ordine 12") + occupato},
        {"order looked up", {}, interrotto(elenco), [&] { lookUp(QStringLiteral("12")); }, interrotta},
        {"order number left",
         {},
         interrotto(elenco),
         [&] {
             w.txtIdLumo03->setText(QStringLiteral("12"));
             moveFocus(w.txtIdLumo03, w.txtCodiceDitta);
         },
         interrotta},
        {"state option", {}, interrotto(elenco), [&] { w.optStatoLumo03[1]->click(); }, interrotta},
        {"PDF", [&] { leaveCode(QStringLiteral("005")); }, interrotto(QStringLiteral("1 AS CNT")),
         [&] { w.imgConferma->click(); }, interrotta},
    };
    // Each case starts from a reloaded window with all three boxes empty, and message boxes are
    // counted only from the command on, so messages caused by prima are not compared.
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        w.carica();
        w.txtCodiceDitta->clear();
        w.txtDescrizioneDitta->clear();
        w.txtIdLumo03->clear();
        if (c.prima)
            c.prima();
        boxes.shown.clear();
        {
            // The fault lives only in this block, so it is gone before the messages are checked
            // and before the next case reloads the window.
            const std::shared_ptr<void> guasto = c.guasto();
            EXPECT_NO_THROW(c.comando());
        }
        // Exactly one message per command: a second box, or a failure that only reaches the log,
        // makes the list differ; all texts are printed when it does.
        EXPECT_EQ(boxes.texts(), QStringList{c.letto}) << boxes.texts().join('\n').toStdString();
    }
    // The PDF command fails on its count query, so no file is ever handed to the shell.
    EXPECT_TRUE(shell.opened.isEmpty());
}

// On an 800 x 600 screen the window is wider than the screen: the bar under
// it brings the command column into view.
TEST_F(FrmCercaOfferteTest, OnAnEightHundredBySixHundredScreenTheBarBringsTheCommandsIntoView) {
    // On the default screen the scroll bar stays hidden.
    EXPECT_TRUE(w.hScrollShiftForm->isHidden());
    // The screen size is set before the second window is built and loaded, so only that window
    // sees the 800 x 600 screen.
    host.screen = QSize(800, 600);
    frmCercaOfferte piccola;
    piccola.carica();
    ASSERT_FALSE(piccola.hScrollShiftForm->isHidden());
    // The window grows by exactly the bar's height, keeping the panels above it at full size.
    EXPECT_EQ(piccola.height(), w.height() + piccola.hScrollShiftForm->height());
    EXPECT_GT(piccola.picBottons->x() + piccola.picBottons->width(), 800);
    // Value 1 shifts the panels left, so the command column ends inside 800 and the search panel
    // starts at a negative x; value 0 puts them back at x = 0.
    piccola.hScrollShiftForm->setValue(1);
    EXPECT_LT(piccola.picBottons->x() + piccola.picBottons->width(), 800);
    EXPECT_LT(piccola.picCercaOfferte->x(), 0);
    piccola.hScrollShiftForm->setValue(0);
    EXPECT_EQ(piccola.picCercaOfferte->x(), 0);
}

} // namespace
