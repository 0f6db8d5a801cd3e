/*
 * Checks the planner window, which lists one programmer's orders in one progress state in
 * stored-position order, lets the user move rows and writes positions 1 to n on Conferma.
 * PrioritaTest fills a private database per test with ordine() and reads the stored positions back
 * with posizioni(); apri() shows the window modally and runs each test's checks once the window is
 * active, because the queue is read on activation. cella(), mouse() and clickCell() send mouse
 * events to the list's viewport so the window's own handlers choose the menu row and the
 * description label. The remaining cases cover reloads from the boxes and from activation, the
 * context menu's windows and documentation folder, and how each failure is shown.
 */
#include "orders/ordersfixture.h"

#include "app/frmmain.h"
#include "app/windows.h"
#include "db/prioritaqueries.h"
#include "forms/commandimage.h"
#include "lists/listview.h"
#include "support/dbfaults.h"
#include "support/keyinput.h"
#include "support/modal.h"
#include "support/recordinglauncher.h"
#include "support/testdatabase.h"
#include "workorders/frmpriorita.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QTreeWidget>

#include <functional>
#include <memory>
#include <stdexcept>

namespace {

using Base = OrdersTestOn<DatabaseTest<false>>;

// The planner on a private database: two projects of two companies, the
// progress states as the master list holds them, and the orders each test
// puts into the queues.
class PrioritaTest : public Base {
  protected:
    // Orders and projects are emptied so each test sees only the orders it inserts; project 2401
    // belongs to company 123 and 2404 to 456.
    void SetUp() override {
        Base::SetUp();
        conn().execute(QStringLiteral("DELETE FROM lumo03"));
        conn().execute(QStringLiteral("DELETE FROM progetti"));
        conn().execute(
            QStringLiteral("INSERT INTO progetti (idProgetto, ditta) VALUES (2401, '123'), (2404, '456')"));
        // The progress states are rebuilt with each code as its own key; the window's state box
        // offers only "6" and "A" of them.
        gAvanzamentiLumo03.clear();
        const QList<std::pair<const char*, const char*>> stati = {
            {"1", "Richiesto"},         {"B", "Da offrire"}, {"6", "In coda al programmatore"},
            {"A", "In programmazione"}, {"C", "Chiuso"},     {"X", "Annullato"}};
        for (const auto& [codice, nome] : stati)
            gAvanzamentiLumo03.add({QString::fromUtf8(codice), QString::fromUtf8(nome)},
                                   QString::fromUtf8(codice));
        // The documentation base has no scheme; the documentation test expects it opened with
        // "http:" in front.
        gUrlDocumentazione = QStringLiteral("//127.0.0.1:8089/documentazione");
    }
    void TearDown() override {
        // The globals are cleared so tests run after these do not see the planner's state list or
        // base address.
        gAvanzamentiLumo03.clear();
        gUrlDocumentazione.clear();
        Base::TearDown();
    }

    // One order: number, programmer, state, stored position ("NULL" for
    // none), end-of-programming date ("NULL" for none).
    void ordine(int numero, const QString& programmatore, const QString& stato, const QString& posizione,
                const QString& fine, const QString& descrizione = QStringLiteral("Ordine"),
                int progetto = 2401) {
        // Number, position and date are spliced into the text, so "NULL" goes in bare while a date
        // is quoted; the description is bound as a parameter, so quotes and line breaks go in
        // unchanged. The opening date and the 7.5 planned hours are the same for every order.
        conn().execute(
            QStringLiteral("INSERT INTO lumo03 (idProgetto, idLumo03, descrizione, programmatore, stato, "
                           "prioritaOperatore, dataFineProgrammazione, dataApertura, "
                           "oreProgrammazionePreviste) VALUES (%1, %2, ?, '%3', '%4', %5, %6, "
                           "'2024-03-04', 7.5)")
                .arg(progetto)
                .arg(numero)
                .arg(programmatore, stato, posizione,
                     fine == QLatin1String("NULL") ? fine : "'" + fine + "'"),
            QVector<SqlValue>{SqlValue::text(descrizione)});
    }
    // The stored positions of the orders, by number.
    QStringList posizioni(const QList<int>& numeri) {
        // One query per number, returned in the order asked; a NULL position is returned as the
        // text "NULL", the same spelling ordine() takes.
        QStringList out;
        for (int n : numeri) {
            RecordSet rs =
                conn().query(QStringLiteral("SELECT prioritaOperatore FROM lumo03 WHERE idLumo03=%1").arg(n));
            rs.moveFirst();
            out << (rs.field(QStringLiteral("prioritaOperatore")).isNull()
                        ? QStringLiteral("NULL")
                        : rs.field(QStringLiteral("prioritaOperatore")).toString());
        }
        return out;
    }
    // The order numbers as the list shows them, top to bottom.
    static QStringList righe(const frmPriorita& w) {
        // First-column texts read from the top, so a move shows up as a changed order.
        QStringList out;
        for (const QTreeWidgetItem* r : listRows(w.lswElencoODL))
            out << r->text(0);
        return out;
    }
    // Shows the window as the main window does and runs the action once it
    // is up and active; the window is closed afterwards unless the action
    // closed it.
    // The planner reads its queue when it becomes active: the action runs
    // once it is.
    static void apri(frmPriorita& w, const std::function<void()>& action) {
        // whenModal runs the callback once exec() has shown the window; the loop polls events
        // every 20 ms for up to 5 seconds until the window is active, so its activation read has
        // happened before the action. Clicking Esci when the action left the window open makes
        // exec() return.
        whenModal([&](QWidget*) {
            QElapsedTimer attesa;
            attesa.start();
            while (!w.isActiveWindow() && attesa.elapsed() < 5000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            action();
            if (w.isVisible())
                w.imgEsci->click();
        });
        w.exec();
    }
    static void seleziona(frmPriorita& w, const QString& numero) {
        // Rows are found by key, "K" plus the order number.
        w.lswElencoODL->setCurrentItem(findListRow(w.lswElencoODL, QStringLiteral("K") + numero));
    }
};

// Mouse events on the list, at the middle of a row's cell.
QPoint cella(QTreeWidget* list, QTreeWidgetItem* row, int column) {
    // The point is in viewport coordinates: the row's top-left, plus the column's header position
    // and half its width, plus half the row height; with the row at (0, 40), 20 high, and the
    // column at 100, 60 wide, the point is (130, 50).
    return list->visualItemRect(row).adjusted(0, 0, 0, 0).topLeft() +
           QPoint(list->header()->sectionPosition(column) + list->columnWidth(column) / 2,
                  list->visualItemRect(row).height() / 2);
}
void mouse(QTreeWidget* list, QEvent::Type type, Qt::MouseButton button, const QPoint& at) {
    // The event goes straight to the viewport, where QTreeWidget handles the mouse, with the
    // global position mapped from the viewport; a release carries no held buttons, a press or a
    // move carries the button given.
    QWidget* vp = list->viewport();
    QMouseEvent e(type, QPointF(at), vp->mapToGlobal(QPointF(at)), button,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : button, Qt::NoModifier);
    QApplication::sendEvent(vp, &e);
}
void clickCell(QTreeWidget* list, QTreeWidgetItem* row, int column, Qt::MouseButton button) {
    // Press and release at the same point, so the view takes it as one click.
    const QPoint at = cella(list, row, column);
    mouse(list, QEvent::MouseButtonPress, button, at);
    mouse(list, QEvent::MouseButtonRelease, button, at);
}

// The statement as the log must show it: %1 is the programmer and %2 the state; ordering by stored
// position and then by end date is what the ordering tests rely on.
const QString kSelect = QStringLiteral(
    "SELECT lumo03.idLUMO03 as idLUMO03, lumo03.oreProgrammazionePreviste as oreProgrammazionePreviste, "
    "lumo03.descrizione as descrizione, lumo03.dataFineProgrammazione as dataFineProgrammazione, "
    "lumo03.dataApertura as dataApertura, progetti.ditta as ditta FROM lumo03, progetti "
    "WHERE lumo03.idprogetto=progetti.idprogetto AND ((lumo03.programmatore = '%1' and lumo03.stato = '%2')) "
    "ORDER BY lumo03.prioritaOperatore ASC, lumo03.dataFineProgrammazione ASC");

// Only the LB order in state 6 is listed: LB is the programmer picked for workstation PC99, and
// "6" is the first of the two states the box offers.
TEST_F(PrioritaTest, OpensOnTheWorkstationsProgrammerQueueInState6) {
    ordine(20001, "LB", "6", "1", "2024-06-14", "Stampa giacenze\r\nper ubicazione\n");
    ordine(20002, "LB", "A", "1", "2024-06-14");
    ordine(20003, "AV", "6", "1", "2024-06-14");
    frmPriorita w;
    // PC99 belongs to two programmers: the last one wins.
    QStringList nomi;
    for (int i = 0; i < w.IcmbProgrammatori->count(); ++i)
        nomi << w.IcmbProgrammatori->itemText(i) + "=" + w.IcmbProgrammatori->itemData(i).toString();
    // Each programmer's item data is "K" plus the code, and the items are in name order.
    EXPECT_EQ(nomi, (QStringList{"Anna Verdi=KAV", "Luca Bianchi=KLB", "Sara Bruno=KSB"}));
    EXPECT_EQ(w.IcmbProgrammatori->currentText(), QStringLiteral("Luca Bianchi"));
    QStringList stati;
    for (int i = 0; i < w.IcmbStatoAvanzamento->count(); ++i)
        stati << w.IcmbStatoAvanzamento->itemText(i) + "=" + w.IcmbStatoAvanzamento->itemData(i).toString();
    EXPECT_EQ(stati, (QStringList{"In coda al programmatore=K6", "In programmazione=KA"}));
    EXPECT_EQ(w.IcmbStatoAvanzamento->currentText(), QStringLiteral("In coda al programmatore"));
    // Nothing is logged before the window is active, so building the window runs no query.
    EXPECT_TRUE(logLines().isEmpty()) << "the queue is read when the window becomes active";

    QStringList intestazioni;
    apri(w, [&] {
        for (int c = 0; c < w.lswElencoODL->columnCount(); ++c)
            intestazioni << w.lswElencoODL->headerItem()->text(c) +
                                (w.lswElencoODL->isColumnHidden(c) ? QStringLiteral("(hidden)") : QString());
        ASSERT_EQ(righe(w), QStringList{"20001"});
        const QTreeWidgetItem* r = w.lswElencoODL->topLevelItem(0);
        EXPECT_EQ(listRowKey(r), QStringLiteral("K20001"));
        QStringList testi;
        for (int c = 0; c < 7; ++c)
            testi << r->text(c);
        // Line breaks in the description are removed, not replaced by spaces; dates show as
        // dd/mm/yyyy, hours with a decimal comma, and the hidden stored position is padded to five
        // digits.
        EXPECT_EQ(testi, (QStringList{"20001", "123", "Stampa giacenzeper ubicazione", "14/06/2024", "7,5",
                                      "00001", "04/03/2024"}));
        EXPECT_TRUE(w.lswElencoODL->hasFocus());
    });
    EXPECT_EQ(intestazioni, (QStringList{"ODL", "Ditta", "Descizione", "Data Fine Programmazione",
                                         "Ore previste(hidden)", "(hidden)", "(hidden)"}));
    // Exactly one statement is logged, prefixed with the workstation.
    EXPECT_EQ(logLines(), QStringList{"PC99 - Eseguo :" + kSelect.arg("LB", "6")});
}

// Stored positions with gaps and repeats are listed by position, equal ones
// by their end-of-programming date, and written back 1 to n as shown.
TEST_F(PrioritaTest, ConfermaNumbersTheQueueOneToNInTheOrderShown) {
    ordine(20001, "LB", "6", "12", "2024-01-10");
    ordine(20002, "LB", "6", "7", "2024-06-30");
    ordine(20003, "LB", "6", "3", "2024-09-01");
    ordine(20004, "LB", "6", "7", "2024-05-02");
    ordine(20005, "LB", "A", "5", "2024-01-01"); // another state
    ordine(20006, "AV", "6", "9", "2024-01-01"); // another programmer
    frmPriorita w;
    apri(w, [&] {
        EXPECT_EQ(righe(w), (QStringList{"20003", "20004", "20002", "20001"}));
        w.lblBtnConferma->click();
        EXPECT_FALSE(w.isVisible());
    });
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(posizioni({20003, 20004, 20002, 20001, 20005, 20006}),
              (QStringList{"1", "2", "3", "4", "5", "9"}));
    EXPECT_TRUE(boxes.shown.isEmpty());
}

// Orders without a position come first and take the first positions.
TEST_F(PrioritaTest, OrdersWithoutPositionComeFirst) {
    ordine(20001, "LB", "6", "1", "2024-01-10");
    ordine(20002, "LB", "6", "NULL", "2024-06-30");
    ordine(20003, "LB", "6", "2", "NULL");
    ordine(20004, "LB", "6", "NULL", "2024-05-02");
    frmPriorita w;
    apri(w, [&] {
        EXPECT_EQ(righe(w), (QStringList{"20004", "20002", "20001", "20003"}));
        w.imgConferma->click();
    });
    EXPECT_EQ(posizioni({20004, 20002, 20001, 20003}), (QStringList{"1", "2", "3", "4"}));
}

// With nothing selected, or with the top row moved up or the bottom row moved down, the list stays
// as it was.
TEST_F(PrioritaTest, MovesSwapWithTheNeighbourAndStopAtTheEnds) {
    for (int i = 1; i <= 4; ++i)
        ordine(20000 + i, "LB", "6", QString::number(i), "2024-01-10");
    frmPriorita w;
    apri(w, [&] {
        const QStringList iniziale{"20001", "20002", "20003", "20004"};
        w.imgSpostaSU->click(); // nothing selected
        w.imgSpostaGIU->click();
        EXPECT_EQ(righe(w), iniziale);
        seleziona(w, "20001");
        w.imgSpostaSU->click();
        EXPECT_EQ(righe(w), iniziale);
        seleziona(w, "20004");
        w.imgSpostaGIU->click();
        EXPECT_EQ(righe(w), iniziale);
        // The selected row travels one place per click.
        w.imgSpostaSU->click();
        w.imgSpostaSU->click();
        EXPECT_EQ(righe(w), (QStringList{"20001", "20004", "20002", "20003"}));
        seleziona(w, "20001");
        w.imgSpostaGIU->click();
        EXPECT_EQ(righe(w), (QStringList{"20004", "20001", "20002", "20003"}));
        EXPECT_EQ(selectedListRow(w.lswElencoODL)->text(0), QStringLiteral("20001"));
        EXPECT_EQ(posizioni({20001, 20002, 20003, 20004}), (QStringList{"1", "2", "3", "4"}))
            << "moves stay on screen until Conferma";
        w.imgConferma->click();
    });
    EXPECT_EQ(posizioni({20004, 20001, 20002, 20003}), (QStringList{"1", "2", "3", "4"}));
}

// PC50 maps to no programmer, so the box has no current item, no query is logged, the list is
// empty and Conferma writes nothing, only closing the window.
TEST_F(PrioritaTest, EmptyQueueAndNoProgrammerWriteNothing) {
    ordine(20001, "SB", "6", "4", "2024-01-10");
    gIdPc = QStringLiteral("PC50"); // nobody's workstation
    frmPriorita w;
    EXPECT_EQ(w.IcmbProgrammatori->currentIndex(), -1);
    apri(w, [&] {
        EXPECT_TRUE(righe(w).isEmpty());
        w.imgSpostaGIU->click();
        w.imgConferma->click();
        EXPECT_FALSE(w.isVisible());
    });
    EXPECT_TRUE(logLines().isEmpty());
    EXPECT_EQ(posizioni({20001}), QStringList{"4"});
}

// Choosing in either box, or leaving it, reads the queue again.
TEST_F(PrioritaTest, TheBoxesReloadTheQueue) {
    ordine(20001, "LB", "6", "1", "2024-01-10");
    ordine(20002, "SB", "6", "1", "2024-01-10");
    ordine(20003, "SB", "A", "1", "2024-01-10");
    frmPriorita w;
    apri(w, [&] {
        // Type-ahead picks the programmer; the click of the box reloads.
        typeText(w.IcmbProgrammatori, QStringLiteral("sa"));
        EXPECT_EQ(w.IcmbProgrammatori->currentText(), QStringLiteral("Sara Bruno"));
        EXPECT_EQ(righe(w), QStringList{"20001"});
        emit w.IcmbProgrammatori->activated(w.IcmbProgrammatori->currentIndex());
        EXPECT_EQ(righe(w), QStringList{"20002"});
        w.IcmbStatoAvanzamento->setCurrentIndex(1);
        w.IcmbStatoAvanzamento->setFocus();
        w.lswElencoODL->setFocus();
        EXPECT_EQ(righe(w), QStringList{"20003"});
    });
    EXPECT_EQ(logLines().last(), "PC99 - Eseguo :" + kSelect.arg("SB", "A"));
}

// The box's own drop-down is not leaving it: moves stay until the focus
// goes to another control.
TEST_F(PrioritaTest, TheDropDownOfABoxKeepsTheMoves) {
    ordine(20001, "LB", "6", "1", "2024-01-10");
    ordine(20002, "LB", "6", "2", "2024-01-10");
    frmPriorita w;
    apri(w, [&] {
        seleziona(w, "20002");
        w.imgSpostaSU->click();
        const QStringList spostate{"20002", "20001"};
        ASSERT_EQ(righe(w), spostate);
        w.IcmbProgrammatori->setFocus();
        w.IcmbProgrammatori->showPopup();
        QApplication::processEvents();
        EXPECT_EQ(righe(w), spostate);
        w.IcmbProgrammatori->hidePopup();
        QApplication::processEvents();
        EXPECT_EQ(righe(w), spostate);
        w.lswElencoODL->setFocus();
        EXPECT_EQ(righe(w), (QStringList{"20001", "20002"}));
    });
}

// Codes go into the statement escaped: a quote is part of the code.
TEST_F(PrioritaTest, CodesAreEscapedInTheStatement) {
    conn().execute(QStringLiteral("INSERT INTO lumo03 (idProgetto, idLumo03, programmatore, stato) VALUES "
                                  "(2401, 20001, 'D''A', '6'), (2401, 20002, 'D', '6')"));
    EXPECT_EQ(sqlElencoODL(QStringLiteral("D'A"), QStringLiteral("6")), kSelect.arg("D\\'A", "6"));
    RecordSet rs = leggiElencoODL(QStringLiteral("D'A"), QStringLiteral("6"));
    ASSERT_EQ(rs.recordCount(), 1);
    rs.moveFirst();
    EXPECT_EQ(rs.field(QStringLiteral("idLUMO03")).toString(), QStringLiteral("20001"));
    EXPECT_EQ(leggiElencoODL(QStringLiteral("x' OR '1'='1"), QStringLiteral("6")).recordCount(), 0);
    // A number that is not numeric makes the update throw VelmaroError, and the first, valid
    // number is not written either: both positions stay NULL.
    EXPECT_THROW(aggiornaPrioritaOperatore({QStringLiteral("20001"), QStringLiteral("20002 OR 1=1")}),
                 VelmaroError);
    EXPECT_EQ(posizioni({20001, 20002}), (QStringList{"NULL", "NULL"}));
}

// The menu works on the row last pressed on outside its first column.
TEST_F(PrioritaTest, TheMenuRowIsThePressedCellsRow) {
    ordine(20001, "LB", "6", "1", "2024-01-10", QStringLiteral("Prima"));
    ordine(20002, "LB", "6", "2", "2024-01-10", QStringLiteral("Seconda"));
    RecordingLauncher windows;
    frmPriorita w;
    apri(w, [&] {
        QTreeWidget* l = w.lswElencoODL;
        QTreeWidgetItem* prima = findListRow(l, "K20001");
        QTreeWidgetItem* seconda = findListRow(l, "K20002");
        // Over the first column: no menu row, no menu.
        clickCell(l, prima, 0, Qt::RightButton);
        EXPECT_FALSE(w.mnuODL->isVisible());
        // The pointer over a cell shows the row's description; over the
        // first column the label keeps it.
        mouse(l, QEvent::MouseMove, Qt::NoButton, cella(l, seconda, 3));
        EXPECT_EQ(w.lblDescrizioneODL->text(), QStringLiteral("Seconda"));
        mouse(l, QEvent::MouseMove, Qt::NoButton, cella(l, prima, 0));
        EXPECT_EQ(w.lblDescrizioneODL->text(), QStringLiteral("Seconda"));

        clickCell(l, seconda, 2, Qt::LeftButton);
        clickCell(l, prima, 0, Qt::RightButton);
        EXPECT_TRUE(w.mnuODL->isVisible());
        EXPECT_EQ(selectedListRow(l), seconda);
        EXPECT_EQ(w.mnuODL->actions().size(), 3);
        w.mnuODL->close();
        // The first Attività opens the workspace for 20002; the second does nothing, because the
        // menu row was cleared when the workspace returned.
        w.mnuAttivita->trigger();
        // The menu row is cleared after the workspace returns.
        w.mnuAttivita->trigger();
        clickCell(l, prima, 1, Qt::LeftButton);
        w.mnuRappProg->trigger();
    });
    ASSERT_EQ(windows.entries(),
              (QStringList{"frmAttivita.execute", "frmMandatoLumo03.executeInserimentoMandatoExt"}));
    // Attività receives two empty values and the order number; Rapporto Programmatore receives the
    // number and the programmer code.
    EXPECT_EQ(windows.opened.at(0).arguments, (QVariantList{QString(), QString(), QStringLiteral("20002")}));
    EXPECT_EQ(windows.opened.at(1).arguments, (QVariantList{QStringLiteral("20001"), QStringLiteral("LB")}));
}

// The folder exists only for 20002: no menu row or no folder opens nothing, while 20002 opens the
// base address with the folder's year and the number, twice, because the menu row is kept after
// Documentazione.
TEST_F(PrioritaTest, DocumentazioneOpensTheOrdersSiteFolderWhenItExists) {
    ordine(20001, "LB", "6", "1", "2024-01-10");
    ordine(20002, "LB", "6", "2", "2024-01-10");
    makeOrderFolder("2024", "20002");
    frmPriorita w;
    apri(w, [&] {
        QTreeWidget* l = w.lswElencoODL;
        w.mnuDocumentazione->trigger(); // no menu row yet
        clickCell(l, findListRow(l, "K20001"), 1, Qt::LeftButton);
        w.mnuDocumentazione->trigger(); // no folder
        EXPECT_TRUE(shell.opened.isEmpty());
        clickCell(l, findListRow(l, "K20002"), 1, Qt::LeftButton);
        w.mnuDocumentazione->trigger();
        w.mnuDocumentazione->trigger(); // the menu row stays
    });
    EXPECT_EQ(shell.opened,
              QStringList(2, QStringLiteral("http://127.0.0.1:8089/documentazione/2024/20002")));
    EXPECT_TRUE(boxes.shown.isEmpty());
}

// Every handler tells a failure of its reads as the read it is, and shows any
// other failure (a statement, the shell or a window opened from the menu):
// none leaves the handler through the event loop or ends in the log alone.
TEST_F(PrioritaTest, EveryHandlerShowsItsFailure) {
    ordine(20001, "LB", "6", "1", "2024-01-10");
    makeOrderFolder("2024", "20001");
    struct ShellGuasta final : ShellService {
        // The exception text becomes the message after "-1 - ", the same form an interrupted read
        // gets.
        bool open(const QString&) override { throw std::runtime_error("shell guasta"); }
        bool launch(const QString&, const QStringList&) override { return false; }
    };
    struct FinestraGuasta final : WindowLauncher {
        WindowResult open(const QString&, const QVariantList&) override {
            throw std::runtime_error("finestra guasta");
        }
    };
    const QString interrotta = QStringLiteral("-1 - lettura interrotta");
    const QString elenco = QStringLiteral("FROM lumo03, progetti");
    frmPriorita w;
    const auto riga = [&] {
        clickCell(w.lswElencoODL, findListRow(w.lswElencoODL, "K20001"), 1, Qt::LeftButton);
    };
    const struct {
        const char* nome;
        std::function<std::shared_ptr<void>()> guasto;
        std::function<void()> azione;
        QString letto;
    } casi[] = {
        {"Documentazione",
         [this] {
             auto guasta = std::make_shared<ShellGuasta>();
             setShellService(guasta.get());
             return std::shared_ptr<void>(guasta.get(), [this, guasta](void*) { setShellService(&shell); });
         },
         [&] {
             riga();
             w.mnuDocumentazione->trigger();
         },
         QStringLiteral("-1 - shell guasta")},
        {"Rapporto Programmatore",
         [] {
             auto guasta = std::make_shared<FinestraGuasta>();
             setWindowLauncher(guasta.get());
             return std::shared_ptr<void>(guasta.get(), [guasta](void*) { setWindowLauncher(nullptr); });
         },
         [&] {
             riga();
             w.mnuRappProg->trigger();
         },
         QStringLiteral("-1 - finestra guasta")},
        {"Attività",
         [] {
             auto guasta = std::make_shared<FinestraGuasta>();
             setWindowLauncher(guasta.get());
             return std::shared_ptr<void>(guasta.get(), [guasta](void*) { setWindowLauncher(nullptr); });
         },
         [&] {
             riga();
             w.mnuAttivita->trigger();
         },
         QStringLiteral("-1 - finestra guasta")},
        {"programmer chosen, orders held",
         [] { return std::make_shared<TableHeld>(conn(), databaseName(), QStringLiteral("lumo03"), 1); },
         [&] { emit w.IcmbProgrammatori->activated(w.IcmbProgrammatori->currentIndex()); },
         QStringLiteral("Impossibile leggere gli ordini in coda del programmatore: il database è occupato da "
                        "un'altra operazione. Riprovare tra qualche istante.")},
        {"programmer chosen", [&] { return std::make_shared<StatementInterrupted>(conn(), elenco); },
         [&] { emit w.IcmbProgrammatori->activated(w.IcmbProgrammatori->currentIndex()); }, interrotta},
        {"state box left", [&] { return std::make_shared<StatementInterrupted>(conn(), elenco); },
         [&] {
             w.IcmbStatoAvanzamento->setFocus();
             w.lswElencoODL->setFocus();
         },
         interrotta},
        // The box gives the window back, which reloads: the failure is told
        // once, not at every activation.
        {"window active again", [&] { return std::make_shared<StatementInterrupted>(conn(), elenco); },
         [&] {
             for (int volta = 0; volta < 2; ++volta) {
                 QEvent activation(QEvent::WindowActivate);
                 QApplication::sendEvent(&w, &activation);
             }
         },
         interrotta},
    };
    apri(w, [&] {
        // Each case first rereads the queue with nothing failing, so row 20001 is there to be
        // picked for the menu.
        for (const auto& c : casi) {
            SCOPED_TRACE(c.nome);
            // The queue read whole first, its row there for the menu.
            emit w.IcmbProgrammatori->activated(w.IcmbProgrammatori->currentIndex());
            ASSERT_EQ(righe(w), QStringList{"20001"});
            boxes.shown.clear();
            {
                const std::shared_ptr<void> guasto = c.guasto();
                EXPECT_NO_THROW(c.azione());
            }
            EXPECT_EQ(boxes.texts(), QStringList{c.letto}) << boxes.texts().join('\n').toStdString();
        }
    });
}

// A window opened from the menu: when it closes, the planner is active again
// and shows the queue as stored, its unconfirmed moves dropped.
TEST_F(PrioritaTest, ReturningFromTheWorkspaceReloadsTheQueue) {
    for (int i = 1; i <= 3; ++i)
        ordine(20000 + i, "LB", "6", QString::number(i), "2024-01-10");
    struct Workspace final : WindowLauncher {
        Workspace() { setWindowLauncher(this); }
        ~Workspace() override { setWindowLauncher(nullptr); }
        WindowResult open(const QString&, const QVariantList& a) override {
            // The workspace closes the order.
            DtVelmaroEnv::instance().LumoConn.execute(
                QStringLiteral("UPDATE lumo03 SET stato='C' WHERE idLumo03=") + a.value(2).toString());
            QDialog window;
            window.setObjectName(QStringLiteral("frmAttivita"));
            whenModal([&](QWidget* m) {
                if (m == &window)
                    window.accept();
            });
            window.exec();
            return {};
        }
    } workspace;
    frmPriorita w;
    apri(w, [&] {
        QTreeWidget* l = w.lswElencoODL;
        seleziona(w, "20003");
        w.imgSpostaSU->click();
        ASSERT_EQ(righe(w), (QStringList{"20001", "20003", "20002"}));
        clickCell(l, findListRow(l, "K20001"), 2, Qt::LeftButton);
        w.mnuAttivita->trigger();
        // Processing events delivers the activation that follows the dialog; the queue is reread
        // in stored order, dropping the closed 20001 and the unconfirmed move.
        QApplication::processEvents();
        EXPECT_EQ(righe(w), (QStringList{"20002", "20003"}));
    });
}

// The window system may deliver an activation after the planner was closed;
// a closed planner shows nothing, so it reads nothing.
TEST_F(PrioritaTest, AnActivationAfterClosingReadsNothing) {
    ordine(20001, "LB", "6", "1", "2024-01-10");
    frmPriorita w;
    apri(w, [&] { EXPECT_EQ(righe(w), QStringList{"20001"}); });
    ASSERT_FALSE(w.isVisible());
    StatementRecorder recorder(DtVelmaroEnv::instance().LumoConn);
    QEvent activation(QEvent::WindowActivate);
    QApplication::sendEvent(&w, &activation);
    EXPECT_TRUE(recorder.statements().isEmpty());
}

// A position that cannot be written: nothing is written, the error box
// tells why and the window stays open.
TEST_F(PrioritaTest, AFailingUpdateWritesNothingAndKeepsTheWindowOpen) {
    ordine(20001, "LB", "6", "5", "2024-01-10");
    ordine(20002, "LB", "6", "6", "2024-01-10");
    ordine(20003, "LB", "6", "7", "2024-01-10");
    conn().execute(QStringLiteral("CREATE TRIGGER priorita_rifiutata BEFORE UPDATE ON lumo03 FOR EACH ROW "
                                  "BEGIN IF NEW.idLumo03 = 20003 THEN SIGNAL SQLSTATE '45000' SET "
                                  "MESSAGE_TEXT = 'Ordine bloccato'; END IF; END"));
    frmPriorita w;
    bool apertaDopo = false;
    apri(w, [&] {
        w.imgConferma->click();
        apertaDopo = w.isVisible();
    });
    conn().execute(QStringLiteral("DROP TRIGGER priorita_rifiutata"));
    EXPECT_TRUE(apertaDopo);
    EXPECT_EQ(w.result(), QDialog::Rejected);
    ASSERT_EQ(boxes.shown.size(), 1);
    // The server's number and text, as the driver gives it.
    EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("1644 - "))) << boxes.last().text.toStdString();
    EXPECT_TRUE(boxes.last().text.endsWith(QStringLiteral("Ordine bloccato\r\nNessun dato è stato salvato.")))
        << boxes.last().text.toStdString();
    EXPECT_EQ(boxes.last().title, QStringLiteral("VELMARO"));
    EXPECT_EQ(boxes.last().icon, MsgIcon::Critical);
    EXPECT_EQ(posizioni({20001, 20002, 20003}), (QStringList{"5", "6", "7"}));
}

// The main window's full panel opens the planner modally, without a log line.
TEST_F(PrioritaTest, TheMainWindowsImageOpensThePlanner) {
    setWindowLauncher(nullptr);
    registerWindows();
    frmMain main;
    QString shown;
    bool modal = false;
    whenModal([&](QWidget* m) {
        shown = m->objectName();
        modal = m->isModal();
        if (auto* esci = m->findChild<CommandImage*>(QStringLiteral("imgEsci")))
            esci->click();
    });
    main.imgDefinizionePriorita->click();
    EXPECT_EQ(shown, QStringLiteral("frmPriorita"));
    EXPECT_TRUE(modal);
    // Every log line must be a statement line, so opening from the main window adds no line of its
    // own.
    for (const QString& line : logLines())
        EXPECT_TRUE(line.contains(QStringLiteral("Eseguo :"))) << line.toStdString();
}

} // namespace
