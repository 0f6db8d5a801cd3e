// The project search on the demo company.
#include "forms/fieldwidgets.h"
#include "lists/listview.h"
#include "projects/frmcercaprogetti.h"
#include "projectsfixture.h"
#include "support/dbfaults.h"
#include "support/keyinput.h"
#include "support/modal.h"

#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QRadioButton>
#include <functional>

namespace {

// Fixture for the project search. It adds four companies and four projects to the ProjectsTest
// demo data, refreshes gDitte and then loads and shows the window member. Companies 008 and 009
// hold a quote, a percent sign and a letter where an underscore would stand, for the
// literal-matching test. Projects 17 and 18 belong to company 000, and 701 and 702 to company 007;
// each pair has one open and one closed project.
class FrmCercaProgettiTest : public ProjectsTest {
  protected:
    void SetUp() override {
        ProjectsTest::SetUp();
        // The doubled quote in the SQL literal stores the name D'A% Prova, which
        // NamesAreMatchedLiterally looks up with the quote and percent sign as typed.
        conn().execute(QStringLiteral(
            "INSERT INTO nomiditte (codice_ditta, ditta) VALUES ('000', 'Interna'), ('007', 'Sette S.r.l.'), "
            "('008', 'D''A% Prova'), ('009', 'DxAy Prova')"));
        // Each company gets one open project (state A) and one closed project (state C). That lets
        // the state options be checked against one company: 701 is open and of type P, 702 is
        // closed and of type D.
        conn().execute(QStringLiteral(
            "INSERT INTO progetti (idProgetto, descrizione, ditta, TipologiaProgetto, stato) VALUES "
            "(17, 'Interno aperto', '000', 'T', 'A'), (18, 'Interno chiuso', '000', 'T', 'C'), "
            "(701, 'Sette aperto', '007', 'P', 'A'), (702, 'Sette chiuso', '007', 'D', 'C')"));
        // gDitte is reloaded after the inserts so that the global company list includes 000, 007,
        // 008 and 009 before the window loads.
        gDitte = loadDitte();
        // The fixture constructs the member w before SetUp runs, so carica is the step that loads
        // the window after the rows and gDitte are in place.
        w.carica();
        w.show();
    }

    // Rows are read top to bottom, so tests that compare whole lists also check the order the
    // window sorts them in.
    QStringList numbers() const {
        QStringList out;
        for (int i = 0; i < w.lstProgetti->topLevelItemCount(); ++i)
            out << listRowKey(w.lstProgetti->topLevelItem(i));
        return out;
    }
    // The texts of the floating company list, each in the form "name - (code)" as the tests below
    // expect.
    QStringList companies() const {
        QStringList out;
        for (int i = 0; i < w.lstDitte->count(); ++i)
            out << w.lstDitte->item(i)->text();
        return out;
    }
    // Whether the floating list is in sight is judged by its geometry overlapping the window, not
    // by isVisible, so a list moved outside the window counts as out of sight.
    bool floatingListInSight() const { return w.lstDitte->geometry().intersects(w.rect()); }

    // Leaving the code box is what triggers the lookup. The box is cleared first so the typed text
    // replaces the old code instead of adding to it. Which widget receives the focus matters: the
    // description box checks the code, the project list does not.
    void leaveCode(const QString& typed, QWidget* to) {
        w.txtCodiceDitta->clear();
        typeText(w.txtCodiceDitta, typed);
        moveFocus(w.txtCodiceDitta, to);
    }

    // Built with the fixture, before SetUp inserts its rows.
    frmCercaProgetti w;
};

// State option 0 is "Aperti" and type option 3 is the type filter the window starts with. With
// company 000 and open projects only, the list holds project 17 alone; the closed project 18 stays
// out.
TEST_F(FrmCercaProgettiTest, OpensOnTheOpenProjectsOfCompany000) {
    EXPECT_EQ(w.windowTitle(), QStringLiteral("PROGETTI"));
    EXPECT_EQ(numbers(), QStringList{QStringLiteral("K00017")});
    EXPECT_TRUE(w.optStatoProgetto[0]->isChecked());
    EXPECT_TRUE(w.optTipoProgetto[3]->isChecked());
    EXPECT_FALSE(floatingListInSight());
    // No project has been chosen yet, so the result is empty.
    EXPECT_EQ(w.risultato(), QString());
}

// Code 7 is looked up as 007 and finds that company's name. The box keeps "7", and the focus moves
// on to the project list.
TEST_F(FrmCercaProgettiTest, ACodeIsLookedUpAsThreeDigitsAndKeptAsTyped) {
    leaveCode(QStringLiteral("7"), w.txtDescrizioneDitta);
    EXPECT_EQ(w.txtDescrizioneDitta->text(), QStringLiteral("Sette S.r.l."));
    EXPECT_EQ(w.txtCodiceDitta->text(), QStringLiteral("7"));
    EXPECT_EQ(numbers(), QStringList{QStringLiteral("K00701")});
    EXPECT_EQ(QApplication::focusWidget(), w.lstProgetti);
    // A later filter reloads with the box as typed.
    w.optStatoProgetto[2]->click();
    // The reload after the state option uses the box as typed. "7" matches no company code, so the
    // list empties, although the lookup at leave time had found 007.
    EXPECT_TRUE(numbers().isEmpty());
    // Typed in full, the code finds the company again. State option 2 is still selected, so both
    // the open and the closed project of 007 are listed.
    leaveCode(QStringLiteral("007"), w.txtDescrizioneDitta);
    EXPECT_EQ(numbers(), (QStringList{"K00702", "K00701"})); // "Tutti": by type, then newest first
    w.optTipoProgetto[4]->click();                           // "Attività Varie"
    EXPECT_EQ(numbers(), QStringList{QStringLiteral("K00702")});
    w.optStatoProgetto[1]->click(); // "Chiusi"
    // Project 702 is closed and of type D, so it stays when the state switches to closed.
    EXPECT_EQ(numbers(), QStringList{QStringLiteral("K00702")});
    w.optStatoProgetto[0]->click(); // "Aperti"
    // Open projects of the "Attività Varie" type: company 007 has none, because 702 is closed.
    EXPECT_TRUE(numbers().isEmpty());
}

// An empty code and an unknown code behave the same way. carica resets the window at the start of
// each round so the second case does not start from the first one's result.
TEST_F(FrmCercaProgettiTest, AnUnknownOrEmptyCodeEmptiesTheList) {
    for (const char* typed : {"", "99"}) {
        SCOPED_TRACE(typed);
        w.carica();
        w.txtDescrizioneDitta->setText(QStringLiteral("qualcosa"));
        leaveCode(QString::fromLatin1(typed), w.txtDescrizioneDitta);
        // The name that was there before is cleared rather than kept next to a code that finds no
        // company.
        EXPECT_EQ(w.txtDescrizioneDitta->text(), QString());
        EXPECT_TRUE(numbers().isEmpty());
        // Only the rows go: the list keeps its five columns.
        EXPECT_EQ(w.lstProgetti->columnCount(), 5);
    }
}

// Leaving the code box for the project list skips the lookup. The name stays empty and the list
// keeps company 000's project 17, although 123 was typed.
TEST_F(FrmCercaProgettiTest, GoingToTheListDoesNotCheckTheCode) {
    leaveCode(QStringLiteral("123"), w.lstProgetti);
    EXPECT_EQ(w.txtDescrizioneDitta->text(), QString());
    EXPECT_EQ(numbers(), QStringList{QStringLiteral("K00017")});
}

TEST_F(FrmCercaProgettiTest, AnEmptyNameEmptiesTheCode) {
    // The focus is put in the description box first, so leaving it in the next step counts as
    // leaving the name.
    moveFocus(w.lstProgetti, w.txtDescrizioneDitta);
    w.txtCodiceDitta->setText(QStringLiteral("123"));
    // Two spaces count as an empty name.
    w.txtDescrizioneDitta->setText(QStringLiteral("  "));
    moveFocus(w.txtDescrizioneDitta, w.txtCodiceDitta);
    EXPECT_EQ(w.txtCodiceDitta->text(), QString());
}

// With both boxes empty, the search spans every company, but the open-state filter still holds.
// Projects 18, 702 and 2405 are closed and stay out. The list is sorted before comparing because
// the order is not under test here.
TEST_F(FrmCercaProgettiTest, SearchWithBothBoxesEmptyListsEveryCompany) {
    click(w.imgCercaProgetto);
    QStringList found = numbers();
    found.sort();
    EXPECT_EQ(found, (QStringList{"K00017", "K00701", "K02401", "K02402", "K02403", "K02404"}));
    EXPECT_FALSE(floatingListInSight());
}

TEST_F(FrmCercaProgettiTest, SearchByNameFillsTheFloatingList) {
    // The spaces around the name are ignored, and the match does not depend on case: "alfa" finds
    // company 123.
    w.txtDescrizioneDitta->setText(QStringLiteral(" alfa "));
    click(w.imgCercaProgetto);
    EXPECT_EQ(companies(), QStringList{QStringLiteral("Alfa Sistemi S.p.A. - (123)")});
    EXPECT_TRUE(floatingListInSight());
    // The floating list is placed in window coordinates while the description box sits inside
    // picSearchProjects. So the list's x adds the container's x, and its y is two pixels below the
    // box's bottom edge.
    EXPECT_EQ(w.lstDitte->x(), w.picSearchProjects->x() + w.txtDescrizioneDitta->x());
    EXPECT_EQ(w.lstDitte->width(), w.txtDescrizioneDitta->width());
    EXPECT_EQ(w.lstDitte->y(), w.picSearchProjects->y() + w.txtDescrizioneDitta->geometry().bottom() + 2);

    // Picking the entry takes its code and lists the company's projects.
    const QRect first = w.lstDitte->visualItemRect(w.lstDitte->item(0));
    // The mouse press and release go straight to the list's viewport at the entry's centre, so the
    // click reaches the item without a real pointer.
    const QPointF p(first.center());
    for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        // The press carries the left button among the held buttons; the release carries none, as a
        // real click would.
        QMouseEvent e(t, p, w.lstDitte->viewport()->mapToGlobal(p), Qt::LeftButton,
                      t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w.lstDitte->viewport(), &e);
    }
    // Picking the entry takes its code into the code box and its whole text into the name box. The
    // project list then shows company 123's open project 2401, and the floating list is emptied
    // and moved out of sight.
    EXPECT_EQ(w.txtCodiceDitta->text(), QStringLiteral("123"));
    EXPECT_EQ(w.txtDescrizioneDitta->text(), QStringLiteral("Alfa Sistemi S.p.A. - (123)"));
    EXPECT_EQ(numbers(), QStringList{QStringLiteral("K02401")});
    EXPECT_EQ(w.lstDitte->count(), 0);
    EXPECT_FALSE(floatingListInSight());
}

TEST_F(FrmCercaProgettiTest, EmptyingTheCompanyAndSearchingAgainHidesTheFloatingList) {
    w.txtDescrizioneDitta->setText(QStringLiteral("alfa"));
    click(w.imgCercaProgetto);
    ASSERT_TRUE(floatingListInSight());
    // A second search with the name emptied goes back to the all-companies case.
    w.txtDescrizioneDitta->clear();
    click(w.imgCercaProgetto);
    EXPECT_EQ(w.lstDitte->count(), 0);
    EXPECT_FALSE(floatingListInSight());
    // The six open projects of every company, as in SearchWithBothBoxesEmptyListsEveryCompany.
    EXPECT_EQ(numbers().size(), 6);
}

TEST_F(FrmCercaProgettiTest, NamesAreMatchedLiterally) {
    // The quote and the percent sign are matched as typed. "D_A" does not find DxAy Prova, so the
    // underscore is no wildcard. "%" finds nothing although 008's name contains a percent sign, so
    // the name is not matched anywhere inside it. The backslash matches nothing and raises no
    // error.
    const std::vector<std::pair<QString, QStringList>> cases{
        {"d'a%", {"D'A% Prova - (008)"}},
        {"L'", {"L'Officina del Caffè S.n.c. - (245)"}},
        {"D_A", {}},
        {"%", {}},
        {"\\", {}},
    };
    for (const auto& [name, expected] : cases) {
        SCOPED_TRACE(name.toStdString());
        w.txtDescrizioneDitta->setText(name);
        click(w.imgCercaProgetto);
        EXPECT_EQ(companies(), expected);
        // The floating list comes into sight only when it has entries.
        EXPECT_EQ(floatingListInSight(), !expected.isEmpty());
    }
    // An empty name with a code lists every company.
    w.txtDescrizioneDitta->clear();
    // With the name empty, the code in its box does not narrow the company list.
    w.txtCodiceDitta->setText(QStringLiteral("1"));
    click(w.imgCercaProgetto);
    EXPECT_EQ(companies().size(), 9);
    // None of the cases, including the quote, percent and backslash ones, showed a message box.
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST_F(FrmCercaProgettiTest, DeleteHidesTheFloatingList) {
    w.txtDescrizioneDitta->setText(QStringLiteral("alfa"));
    // The code is set so the check below can see that Delete leaves it alone.
    w.txtCodiceDitta->setText(QStringLiteral("9"));
    click(w.imgCercaProgetto);
    ASSERT_TRUE(floatingListInSight());
    // Delete on the floating list only dismisses the list: both boxes keep what they held.
    pressKey(w.lstDitte, Qt::Key_Delete);
    EXPECT_FALSE(floatingListInSight());
    EXPECT_EQ(w.lstDitte->count(), 0);
    EXPECT_EQ(w.txtDescrizioneDitta->text(), QStringLiteral("alfa"));
    EXPECT_EQ(w.txtCodiceDitta->text(), QStringLiteral("9"));
}

// A double click needs a press, a release, a double-click event and a second release, in that
// order; the held buttons are empty only on the releases. The result is the bare project number,
// "17" for row K00017, and the window hides once the choice is made.
TEST_F(FrmCercaProgettiTest, TheChoice) {
    // Conferma without a row does nothing.
    click(w.imgConferma);
    // With no row selected, Conferma neither closes the window nor sets a result.
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.risultato(), QString());

    // A double click on a row gives its number.
    QTreeWidgetItem* item = w.lstProgetti->topLevelItem(0);
    const QPointF p(w.lstProgetti->visualItemRect(item).center());
    QWidget* vp = w.lstProgetti->viewport();
    for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                           QEvent::MouseButtonRelease}) {
        QMouseEvent e(t, p, vp->mapToGlobal(p), Qt::LeftButton,
                      t == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(vp, &e);
    }
    EXPECT_EQ(w.risultato(), QStringLiteral("17"));
    EXPECT_FALSE(w.isVisible());
}

// The fixture's window is hidden so that only the modal window s is on screen. whenModal runs its
// callback inside s's modal loop, and getProgettoSelezionato is read after that loop returns. The
// search with both boxes empty lists every company, so the row with 2402 in column 2 can be
// selected. Esci gives an empty result even with a row selected.
TEST_F(FrmCercaProgettiTest, ConfermaGivesTheSelectedRowEsciNothing) {
    w.hide();
    {
        frmCercaProgetti s;
        whenModal([&](QWidget*) {
            click(s.imgCercaProgetto);
            // Column 2 holds the bare project number that the result returns.
            for (int i = 0; i < s.lstProgetti->topLevelItemCount(); ++i)
                if (s.lstProgetti->topLevelItem(i)->text(2) == QLatin1String("2402"))
                    s.lstProgetti->topLevelItem(i)->setSelected(true);
            click(s.imgConferma);
        });
        EXPECT_EQ(s.getProgettoSelezionato(), QStringLiteral("2402"));
    }
    {
        frmCercaProgetti s;
        whenModal([&](QWidget*) {
            s.lstProgetti->topLevelItem(0)->setSelected(true);
            click(s.imgEsci);
        });
        EXPECT_EQ(s.getProgettoSelezionato(), QString());
    }
}

// Every command and choice shows a failure that is no read (a statement
// stopped by no database error): none leaves through the event loop or ends
// in the log alone.
TEST_F(FrmCercaProgettiTest, EveryCommandShowsAFailureThatIsNoRead) {
    // A fragment of the statement every project-list reload runs. The interruption below matches
    // on it.
    const QString elenco = QStringLiteral("FROM progetti, tipologiaprogetto");
    // Each case gives the statement to stop and the command that runs into it.
    const struct {
        const char* nome;
        QString istruzione;
        std::function<void()> comando;
    } casi[] = {
        {"search by name", QStringLiteral("FROM nomiditte"),
         [&] {
             w.txtDescrizioneDitta->setText(QStringLiteral("Sette"));
             click(w.imgCercaProgetto);
         }},
        {"search with both boxes empty", elenco, [&] { click(w.imgCercaProgetto); }},
        {"company code left", elenco, [&] { leaveCode(QStringLiteral("7"), w.txtDescrizioneDitta); }},
        {"state option", elenco, [&] { w.optStatoProgetto[1]->click(); }},
        {"type option", elenco, [&] { w.optTipoProgetto[1]->click(); }},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        // Both boxes are emptied and the recorded boxes cleared, so one case's state and messages
        // do not carry into the next.
        w.txtCodiceDitta->clear();
        w.txtDescrizioneDitta->clear();
        boxes.shown.clear();
        {
            // The interruption lives only in this scope, so only the command runs under it and the
            // check afterwards reads nothing.
            StatementInterrupted interrotta(conn(), c.istruzione);
            // The failure must not escape the command as an exception.
            EXPECT_NO_THROW(c.comando());
        }
        // Exactly one box is shown, with the text of the interrupting error under code -1.
        EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("-1 - lettura interrotta")})
            << boxes.texts().join('\n').toStdString();
    }
}

} // namespace
