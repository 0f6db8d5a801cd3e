// The time-sheet picker, the project item selector and the open/close
// dialog, driven offscreen; the windows they open are recorded.
#include "app/windows.h"
#include "common/registrazionisospese.h"
#include "forms/windowentries.h"
#include "forms/windowlauncher.h"
#include "lists/listview.h"
#include "support/dbfaults.h"
#include "support/recordinglauncher.h"
#include "timesheets/frmchiusuraattivita.h"
#include "timesheets/frmmandatiattivitaoperatore.h"
#include "timesheets/frmselectlumoxxprogetto.h"
#include "timesheetsfixture.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTreeWidget>

using namespace Qt::Literals::StringLiterals;

namespace {

// Builds one mouse event at a viewport point and sends it straight to the list's viewport, which
// is where a QTreeWidget takes its mouse input. A release carries no held buttons and the other
// kinds carry the left one, as a real mouse reports them. The global position is mapped from the
// same point so that both positions agree.
void mouse(QTreeWidget* list, QEvent::Type type, const QPoint& at) {
    QMouseEvent event(type, at, list->viewport()->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(list->viewport(), &event);
}

// A double-click on a row's cell, as the mouse sends it.
void doubleClick(QTreeWidget* list, QTreeWidgetItem* row, int column) {
    // The x is 4 pixels inside the column's section and the y is the middle of the row's
    // rectangle. sectionViewportPosition already allows for horizontal scrolling, so a section
    // starting at 300 gives x = 304 even when the list is scrolled.
    const QPoint at(list->header()->sectionViewportPosition(column) + 4,
                    list->visualItemRect(row).center().y());
    // Press, release, double-click, release is the order Qt delivers a real double-click in. The
    // first press also selects the row, so code that reads the current selection on the
    // double-click sees the row that was hit.
    mouse(list, QEvent::MouseButtonPress, at);
    mouse(list, QEvent::MouseButtonRelease, at);
    mouse(list, QEvent::MouseButtonDblClick, at);
    mouse(list, QEvent::MouseButtonRelease, at);
}

QTreeWidgetItem* rowOf(QTreeWidget* list, const QString& firstColumn) {
    for (QTreeWidgetItem* row : listRows(list))
        if (row->text(0) == firstColumn)
            return row;
    return nullptr;
}

// Keeps the order listRows gives, so comparing with an expected list checks the order of the rows
// as well as which rows are present.
QStringList firstColumn(QTreeWidget* list) {
    QStringList out;
    for (QTreeWidgetItem* row : listRows(list))
        out << row->text(0);
    return out;
}

} // namespace

// --- Picker ---

class PickerTest : public TimesheetsTest {};

TEST_F(PickerTest, AConsultantsEntriesNewestFirstAndTheOnePicked) {
    frmMandatiAttivitaOperatore w;
    // The callback is registered before getMandatoOperatore shows the window, so the checks inside
    // it run while the picker is open.
    whenModal([&](QWidget*) {
        EXPECT_EQ(w.windowTitle(), u"MANDATI DI Giulia D'Angelo"_s);
        EXPECT_EQ(firstColumn(w.lstMandatiAttivitaOperatore),
                  (QStringList{u"1000001"_s, u"102"_s, u"101"_s}));
        EXPECT_EQ(w.lstMandatiAttivitaOperatore->topLevelItem(0)->text(1), u"00:15"_s);
        // Conferma without a row does nothing.
        w.imgConferma->click();
        // Conferma with no row selected leaves the picker open, which is why the test can go on to
        // pick with a double-click afterwards.
        EXPECT_TRUE(w.isVisible());
        doubleClick(w.lstMandatiAttivitaOperatore, w.lstMandatiAttivitaOperatore->topLevelItem(0), 1);
    });
    // Empty project and activity strings narrow nothing, so all three of GD's entries are listed.
    EXPECT_EQ(w.getMandatoOperatore(u"GD"_s, QString(), QString()), u"1000001"_s);
}

TEST_F(PickerTest, NarrowingByProjectAndActivity) {
    struct Case {
        const char* codice;
        const char* progetto;
        const char* attivita;
        QStringList righe;
    };
    // Each case gives the person, the project and the activity, and then the rows expected. "0"
    // and "-1" list the same rows as an empty activity. Project 2403 lists nothing for GD.
    const Case cases[] = {
        {"NC", "2401", "2", {u"103"_s}},
        {"GD", "2401", "", {u"1000001"_s, u"102"_s, u"101"_s}},
        {"GD", "0", "-1", {u"1000001"_s, u"102"_s, u"101"_s}},
        {"GD", "2403", "", {}},
    };
    for (const Case& k : cases) {
        // Labels any failure with the case's three inputs, because all the cases share the same
        // assertions.
        SCOPED_TRACE(k.codice + std::string(" ") + k.progetto + " " + k.attivita);
        frmMandatiAttivitaOperatore w;
        whenModal([&](QWidget*) {
            EXPECT_EQ(firstColumn(w.lstMandatiAttivitaOperatore), k.righe);
            if (!k.righe.isEmpty())
                w.lstMandatiAttivitaOperatore->topLevelItem(0)->setSelected(true);
            w.imgEsci->click();
        });
        EXPECT_EQ(w.getMandatoOperatore(QString::fromLatin1(k.codice), QString::fromLatin1(k.progetto),
                                        QString::fromLatin1(k.attivita)),
                  QString());
    }
}

TEST_F(PickerTest, UnknownPeopleGetNoWindow) {
    // ModalGuard counts the modal windows opened while it lives. Both lookups here must return
    // empty without showing anything.
    ModalGuard guard;
    frmMandatiAttivitaOperatore w;
    EXPECT_EQ(w.getMandatoOperatore(u"XX"_s, QString(), QString()), QString());
    // GD has no entries as a programmer on an empty order, so no window opens for this call
    // either.
    EXPECT_EQ(w.getMandatoProgrammatore(u"GD"_s, QString()), QString());
    EXPECT_EQ(guard.opened, 0);
}

TEST_F(PickerTest, AProgrammersEntriesOnAnOrder) {
    frmMandatiAttivitaOperatore w;
    whenModal([&](QWidget*) {
        EXPECT_EQ(w.windowTitle(), u"MANDATI DI Luca Bianchi"_s);
        EXPECT_EQ(firstColumn(w.lstMandatiAttivitaOperatore), (QStringList{u"2002"_s, u"2001"_s}));
        w.lstMandatiAttivitaOperatore->topLevelItem(1)->setSelected(true);
        w.imgConferma->click();
    });
    EXPECT_EQ(w.getMandatoProgrammatore(u"LB"_s, u"10001"_s), u"2001"_s);
}

// --- Item selector ---

class SelettoreTest : public TimesheetsTest {};

TEST_F(SelettoreTest, PicksReturnTheZeroPaddedNumber) {
    // Neither lookup shows the selector: activities of project "0" and LumoXL rows with no project
    // return an empty string and open no window.
    ModalGuard guard;
    frmSelectLumoXXProgetto none;
    EXPECT_EQ(none.getAttivitaSelezionata(u"0"_s, QString(), u"ALL"_s), QString());
    EXPECT_EQ(none.getLumoXLSelezionato(QString(), QString()), QString());
    EXPECT_EQ(guard.opened, 0);
}

TEST_F(SelettoreTest, TheListsAndTheirPicks) {
    struct Case {
        const char* name;
        std::function<QString(frmSelectLumoXXProgetto&)> open;
        QString caption;
        QStringList rows;
        QString pickRow;
        int column;
        QString result;
    };
    // The third argument of getAttivitaSelezionata chooses the list. "ALL", "Y" and "N" give the
    // captions ATTIVITA, HOT LINE and CONSULENZE and different sets of rows. Activity results are
    // zero-padded to five digits, so row "2" gives "00002", while LumoXX numbers come back as
    // listed.
    const std::vector<Case> cases = {
        {"all activities",
         [](frmSelectLumoXXProgetto& s) { return s.getAttivitaSelezionata(u"2401"_s, QString(), u"ALL"_s); },
         u"ATTIVITA"_s,
         {u"1"_s, u"3"_s, u"2"_s},
         u"2"_s,
         5,
         u"00002"_s},
        {"hot-line calls: the state cell picks too",
         [](frmSelectLumoXXProgetto& s) { return s.getAttivitaSelezionata(u"2401"_s, QString(), u"Y"_s); },
         u"HOT LINE"_s,
         {u"3"_s},
         u"3"_s,
         5,
         u"00003"_s},
        {"consulting: the number column picks",
         [](frmSelectLumoXXProgetto& s) { return s.getAttivitaSelezionata(u"2401"_s, QString(), u"N"_s); },
         u"CONSULENZE"_s,
         {u"1"_s, u"2"_s},
         u"1"_s,
         0,
         u"00001"_s},
        {"work orders",
         [](frmSelectLumoXXProgetto& s) { return s.getLumo03Selezionato(u"2404"_s, QString()); },
         u"LUMO03"_s,
         {u"10006"_s, u"10004"_s, u"10003"_s},
         u"10004"_s,
         3,
         u"10004"_s},
        {"a request at work picks",
         [](frmSelectLumoXXProgetto& s) { return s.getLumoXLSelezionato(u"2401"_s, QString()); },
         u"LUMOXL"_s,
         {u"00503"_s},
         u"00503"_s,
         3,
         u"00503"_s},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        RecordingLauncher windows;
        frmSelectLumoXXProgetto s;
        whenModal([&](QWidget*) {
            EXPECT_EQ(s.windowTitle(), k.caption);
            // Checks both the rows and their order. The activities of 2401 in "ALL" mode come as
            // 1, 3, 2.
            EXPECT_EQ(firstColumn(s.lstLumoXX), k.rows);
            QTreeWidgetItem* row = rowOf(s.lstLumoXX, k.pickRow);
            ASSERT_NE(row, nullptr);
            doubleClick(s.lstLumoXX, row, k.column);
            // Every case expects a non-empty result, so the double-click must close the selector.
            // Esci only keeps a failing case from leaving the window open and blocking the getter.
            if (s.isVisible())
                s.imgEsci->click();
        });
        EXPECT_EQ(k.open(s), k.result);
        // In these cases a double-click, even on the state column 5, picks the row and opens no
        // other window.
        EXPECT_TRUE(windows.opened.isEmpty());
    }

    // An empty list: Conferma gives nothing and closes.
    frmSelectLumoXXProgetto empty;
    // Project 2405 lists no rows, so Conferma can only close the selector, and the call returns an
    // empty string.
    whenModal([&](QWidget*) { empty.imgConferma->click(); });
    EXPECT_EQ(empty.getAttivitaSelezionata(u"2405"_s, QString(), u"ALL"_s), QString());
}

TEST_F(SelettoreTest, TheStateCellOfAnActivityWithEntriesOpensTheDialog) {
    RecordingLauncher windows;
    frmSelectLumoXXProgetto s;
    whenModal([&](QWidget*) {
        // In consulting mode ("N") on project 2401, column 5 of an activity with entries opens the
        // open/close dialog instead of picking. The selector therefore stays open after both
        // double-clicks.
        doubleClick(s.lstLumoXX, rowOf(s.lstLumoXX, u"2"_s), 5); // closed on 26/04/2024
        doubleClick(s.lstLumoXX, rowOf(s.lstLumoXX, u"1"_s), 5);
        EXPECT_TRUE(s.isVisible());
        s.imgEsci->click();
    });
    EXPECT_EQ(s.getAttivitaSelezionata(u"2401"_s, QString(), u"N"_s), QString());
    // No message box appears, because both activities have entries and no cancellation question is
    // asked.
    EXPECT_TRUE(boxes.shown.isEmpty());
    ASSERT_EQ(windows.entries(), (QStringList{kEntryChiusuraAttivita, kEntryChiusuraAttivita}));
    // The dialog gets the row's current state text, its date as shown, the row number, the project
    // and the kind "ATTIVITA". The open row 1 has no date, so an empty string is passed.
    EXPECT_EQ(windows.opened.at(0).arguments,
              (QVariantList{u"Chiuso"_s, u"260424"_s, u"2"_s, u"2401"_s, u"ATTIVITA"_s}));
    EXPECT_EQ(windows.opened.at(1).arguments,
              (QVariantList{u"Aperto"_s, QString(), u"1"_s, u"2401"_s, u"ATTIVITA"_s}));
    // Each dialog writes two log lines, the action it is about to take and then the state it read.
    // For the closed row 2 the opening line comes first.
    EXPECT_EQ(logLines(), (QStringList{u"PC07 - NUOVA PROCEDURA Apro l'attivita'"_s,
                                       u"PC07 - NUOVA PROCEDURA Attivita CHIUSA"_s,
                                       u"PC07 - NUOVA PROCEDURA Chiudo l'attivita'"_s,
                                       u"PC07 - NUOVA PROCEDURA Attivita APERTA"_s}));
}

TEST_F(SelettoreTest, AnActivityWithoutEntriesMayBeCancelledInstead) {
    // Project 2402's activity 1 has no time sheets.
    const QString domanda = u"L'attività non ha mandatini. Vuoi Annullarla?"_s;
    for (const MsgAnswer risposta : {MsgAnswer::Cancel, MsgAnswer::Yes, MsgAnswer::No}) {
        RecordingLauncher windows;
        // Messages, the queued answer and the log file are reset on every pass, so each answer's
        // checks see only what that answer caused.
        boxes.shown.clear();
        boxes.answers.enqueue(risposta);
        QFile::remove(gLog.fileName);
        frmSelectLumoXXProgetto s;
        whenModal([&](QWidget*) {
            doubleClick(s.lstLumoXX, rowOf(s.lstLumoXX, u"1"_s), 5);
            s.imgEsci->click();
        });
        // The return value is ignored. This test checks only the question, the windows opened and
        // the log.
        s.getAttivitaSelezionata(u"2402"_s, QString(), u"N"_s);
        expectMessages(boxes, {domanda}, kDefaultMsgTitle, MsgIcon::None);
        EXPECT_EQ(boxes.last().buttons, MsgButtons::YesNoCancel);
        // Cancel does nothing at all. Yes shows activity 2402/1 in the workspace and then runs the
        // cancellation entry with "DEL". No goes on to the open/close dialog, as for an activity
        // with entries.
        if (risposta == MsgAnswer::Cancel) {
            EXPECT_TRUE(windows.opened.isEmpty());
            EXPECT_TRUE(logLines().isEmpty());
        } else if (risposta == MsgAnswer::Yes) {
            ASSERT_EQ(windows.entries(), (QStringList{kEntryDisplayAttivita, kEntryCancellaAttivita}));
            EXPECT_EQ(windows.opened.at(0).arguments, (QVariantList{2402, 1}));
            EXPECT_EQ(windows.opened.at(1).arguments, (QVariantList{u"DEL"_s, true}));
            EXPECT_EQ(logLines(), (QStringList{u"PC07 - NUOVA PROCEDURA Annullo l'attivita"_s,
                                               u"PC07 - NUOVA PROCEDURA Attivita ANNULLATA"_s}));
        } else {
            EXPECT_EQ(windows.entries(), QStringList{kEntryChiusuraAttivita});
        }
    }
}

TEST_F(SelettoreTest, EntriesThatCannotBeCountedOfferNoCancellation) {
    // Another connection holds the time sheets while the state is asked for.
    RecordingLauncher windows;
    frmSelectLumoXXProgetto s;
    whenModal([&](QWidget*) {
        {
            // Another connection holds mandato_attivita only while the double-click runs. The
            // inner scope releases it before Esci, so closing the selector is not affected.
            TableHeld held(conn(), databaseName(), u"mandato_attivita"_s, 1);
            doubleClick(s.lstLumoXX, rowOf(s.lstLumoXX, u"1"_s), 5);
        }
        s.imgEsci->click();
    });
    s.getAttivitaSelezionata(u"2402"_s, QString(), u"N"_s);
    // The failure is told, not the question about an activity without entries.
    expectMessages(
        boxes,
        {u"Impossibile leggere i mandati dell'attività 1 del progetto 2402: il database è occupato "
         u"da un'altra operazione. Riprovare tra qualche istante."_s},
        u"VELMARO"_s, MsgIcon::Exclamation);
    // When the entries cannot be counted, no question is asked and no window is opened. Only the
    // busy message with the VELMARO title is shown.
    EXPECT_TRUE(windows.opened.isEmpty());
}

// A project's orders that cannot be read: the selector lists none of them
// and tells it once; the log holds that one line.
TEST_F(SelettoreTest, OrdersThatCannotBeReadAreToldOnceAndListNone) {
    // The selector opens with no rows, because reading the orders failed while the table was held.
    frmSelectLumoXXProgetto s;
    whenModal([&](QWidget*) {
        EXPECT_EQ(s.lstLumoXX->topLevelItemCount(), 0);
        s.imgEsci->click();
    });
    {
        // The lock is held across the whole getLumo03Selezionato call, so the read made while the
        // selector loads fails.
        TableHeld held(conn(), databaseName(), u"lumo03"_s, 1);
        EXPECT_EQ(s.getLumo03Selezionato(u"2404"_s, QString()), QString());
    }
    expectMessages(boxes,
                   {u"Impossibile leggere gli ordini del progetto 2404: il database è occupato da un'altra "
                    u"operazione. Riprovare tra qualche istante."_s},
                   u"VELMARO"_s, MsgIcon::Exclamation);
    // Exactly one log line is written. It starts with fixed text, the project and a numeric code,
    // and whatever follows that prefix is not checked.
    ASSERT_EQ(logLines().size(), 1) << logLines().join(u" / "_s).toStdString();
    EXPECT_TRUE(logLines().at(0).startsWith(
        u"PC07 - LETTURA NON RIUSCITA - gli ordini del progetto 2404 - 1205 - "_s))
        << logLines().at(0).toStdString();
}

TEST_F(SelettoreTest, TheStateCellOfARequestOpensTheDialogWithTodaysDate) {
    RecordingLauncher windows;
    frmSelectLumoXXProgetto s;
    whenModal([&](QWidget*) {
        // The LumoXL rows of project 2403 are listed highest number first.
        EXPECT_EQ(firstColumn(s.lstLumoXX), (QStringList{u"00502"_s, u"00501"_s}));
        // Column 3 of a request opens the open/close dialog and leaves the selector open. Any
        // other column picks, as the next double-click shows.
        doubleClick(s.lstLumoXX, rowOf(s.lstLumoXX, u"00501"_s), 3);
        // Another cell of the same row picks.
        doubleClick(s.lstLumoXX, rowOf(s.lstLumoXX, u"00502"_s), 2);
    });
    EXPECT_EQ(s.getLumoXLSelezionato(u"2403"_s, QString()), u"00502"_s);
    ASSERT_EQ(windows.entries(), QStringList{kEntryChiusuraAttivita});
    // The request is passed with state "Aperto" and the date "141226", even though the row itself
    // supplied no date in this call.
    EXPECT_EQ(windows.opened.first().arguments,
              (QVariantList{u"Aperto"_s, u"141226"_s, u"00501"_s, u"2403"_s, u"LUMOXL"_s}));
    EXPECT_EQ(logLines(), (QStringList{u"PC07 - NUOVA PROCEDURA Chiudo il LUMOXL"_s,
                                       u"PC07 - NUOVA PROCEDURA LUMOXL APERTO"_s}));
}

TEST_F(SelettoreTest, OnAnExactly800x600ScreenTheBarShiftsTheList) {
    // With the host screen exactly 800x600 the horizontal shift bar is shown, and the form grows
    // by the bar's height.
    host.screen = QSize(800, 600);
    frmSelectLumoXXProgetto s;
    const int designed = s.height();
    whenModal([&](QWidget*) {
        EXPECT_TRUE(s.hScrollShiftForm->isVisible());
        EXPECT_EQ(s.height(), designed + s.hScrollShiftForm->height());
        // One step of the bar moves the search panel and the buttons left by a quarter of the
        // panel's width. For a panel 800 wide, step 1 puts the panel at x = -200 and the buttons
        // 200 further left, and step 0 puts both back.
        const int quarter = s.picSearchProjects->width() / 4;
        const int buttons = s.picBottons->x();
        s.hScrollShiftForm->setValue(1);
        EXPECT_EQ(s.picSearchProjects->x(), -quarter);
        EXPECT_EQ(s.picBottons->x(), buttons - quarter);
        s.hScrollShiftForm->setValue(0);
        EXPECT_EQ(s.picSearchProjects->x(), 0);
        EXPECT_EQ(s.picBottons->x(), buttons);
        s.imgEsci->click();
    });
    // The result is ignored. Only the layout checks inside the callback matter here.
    s.getLumo03Selezionato(u"2401"_s, QString());
}

TEST_F(SelettoreTest, HoursOfAnActivitysEntries) {
    // The hours of 2401/1 add up to 8. An activity with no entries gives -1, which marks it apart
    // from an activity whose entries hold no hours.
    EXPECT_EQ(getOreMandatiAttivita(u"2401"_s, u"1"_s), 8.0);
    EXPECT_EQ(getOreMandatiAttivita(u"2402"_s, u"1"_s), -1.0);
    // A kind of hours no entry holds adds nothing.
    exec(u"INSERT INTO mandato_attivita (operatore, anno, mandato, idProgetto, idAttivita, oreContratto) "
         u"VALUES ('NC', 0, 701, 2403, 1, 2)"_s);
    EXPECT_EQ(getOreMandatiAttivita(u"2403"_s, u"1"_s), 2.0);
    // Once entry 701 holds no hours, the result is 0.0 and not -1, because the stored row still
    // makes the activity one with entries.
    exec(u"UPDATE mandato_attivita SET oreContratto=0 WHERE mandato=701"_s);
    EXPECT_EQ(getOreMandatiAttivita(u"2403"_s, u"1"_s), 0.0);
}

// An entry kept as booked in the back office alone counts once in its
// activity's hours, with the hours it was booked with: a kept change's
// database row gives way to it, also when it moved to another activity.
TEST_F(SelettoreTest, HoursOfAnActivityCountEachKeptEntryOnceAsBooked) {
    // Records a kept consultant entry on project 2401 with its contract, extra and lost hours.
    // Each call adds one suspended booking under the entry's number.
    const auto tieni = [](const QString& operatore, const QString& numero, const QString& attivita,
                          double contratto, double extra) {
        CifreRegistrazione c;
        c.progetto = u"2401"_s;
        c.attivita = attivita;
        c.operatore = operatore;
        c.numero = numero;
        c.valori = {{Cifra::oreContratto, cifraColonna(contratto)},
                    {Cifra::oreExtraContratto, cifraColonna(extra)},
                    {Cifra::orePerse, cifraColonna(0)}};
        registrazioniSospese().tieni(GenereRegistrazione::MandatoConsulente, numero,
                                     u"Il mandato "_s + numero, QString(), 0, c);
    };
    // 2401/1 holds 101 (4 h) and 102 (4 h), 2401/2 holds 103 (4.25 h).
    tieni(u"GD"_s, u"101"_s, u"1"_s, 1, 0);    // a change: 4 h become 1
    tieni(u"GD"_s, u"105"_s, u"1"_s, 2, 0.5);  // new: 2.5 h
    tieni(u"NC"_s, u"103"_s, u"1"_s, 0.75, 0); // moved from 2401/2
    // Kept without figures: nothing to count it with.
    registrazioniSospese().tieni(GenereRegistrazione::MandatoConsulente, u"102"_s, u"Il mandato 102"_s,
                                 QString(), 0, std::nullopt);
    // Worked through: kept 101 at 1 h, kept 105 at 2 + 0.5 = 2.5 h, and 103 moved in at 0.75 h,
    // plus stored 102 at 4 h because its kept copy has no figures. That gives 1 + 2.5 + 0.75 + 4 =
    // 8.25.
    EXPECT_DOUBLE_EQ(getOreMandatiAttivita(u"2401"_s, u"1"_s), 8.25);
    // Stored entry 103 gives way to its kept copy, which now belongs to activity 1. This leaves
    // activity 2 with 0 h rather than the -1 of an activity without entries.
    EXPECT_DOUBLE_EQ(getOreMandatiAttivita(u"2401"_s, u"2"_s), 0.0);
    // Another activity, with no entry of its own, kept or stored.
    EXPECT_EQ(getOreMandatiAttivita(u"2402"_s, u"1"_s), -1.0);
    // Finished, the database's rows count again.
    registrazioniSospese().svuota();
    // Once the kept bookings are emptied, the stored rows count as before: 4 + 4 on activity 1 and
    // 4.25 on activity 2.
    EXPECT_EQ(getOreMandatiAttivita(u"2401"_s, u"1"_s), 8.0);
    EXPECT_EQ(getOreMandatiAttivita(u"2401"_s, u"2"_s), 4.25);
}

// Activity 2401/1 kept, booked while another program deleted its row: its
// stored entries (101 and 102, 4 h each) still count, a kept change of 101
// (to 1 h) once, as booked.
TEST_F(SelettoreTest, AKeptActivityWithoutItsRowCountsItsStoredEntries) {
    CifreRegistrazione a;
    a.progetto = u"2401"_s;
    a.numero = a.attivita = u"1"_s;
    a.codici = {{Codice::hotLine, QString()}, {Codice::extraFatturazione, u"P"_s}};
    registrazioniSospese().tieni(GenereRegistrazione::Attivita, u"2401/1"_s,
                                 u"La modifica dell'attività 2401/1"_s, QString(), 0, a);
    // The activity's own row is deleted while its change is kept. The result of 8.0 shows that the
    // entries are still found without that row.
    exec(u"DELETE FROM attivita WHERE idProgetto=2401 AND idAttivita=1"_s);
    EXPECT_EQ(getOreMandatiAttivita(u"2401"_s, u"1"_s), 8.0);

    CifreRegistrazione c;
    c.progetto = u"2401"_s;
    c.attivita = u"1"_s;
    c.operatore = u"GD"_s;
    c.numero = u"101"_s;
    c.valori = {{Cifra::oreContratto, cifraColonna(1)},
                {Cifra::oreExtraContratto, cifraColonna(0)},
                {Cifra::orePerse, cifraColonna(0)}};
    registrazioniSospese().tieni(GenereRegistrazione::MandatoConsulente, u"101"_s, u"Il mandato 101"_s,
                                 QString(), 0, c);
    EXPECT_EQ(getOreMandatiAttivita(u"2401"_s, u"1"_s), 5.0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM mandato_attivita WHERE idProgetto=2401 AND idAttivita=1"_s), 2);
    // Empties the kept bookings, so that none of them outlives this test.
    registrazioniSospese().svuota();
}

// An activity with no stored entry and an entry of no hours kept as booked
// in the back office alone: its hours are 0, not the mark of an activity
// without entries, and its state cell opens the dialog, offering no
// annulment of an activity that holds a booked entry.
TEST_F(SelettoreTest, AKeptEntryOfNoHoursIsAnEntryOfTheActivity) {
    CifreRegistrazione c;
    c.progetto = u"2402"_s;
    c.attivita = u"1"_s;
    c.operatore = u"GD"_s;
    c.numero = u"5000880"_s;
    c.valori = {{Cifra::oreContratto, cifraColonna(0)},
                {Cifra::oreExtraContratto, cifraColonna(0)},
                {Cifra::orePerse, cifraColonna(0)}};
    registrazioniSospese().tieni(GenereRegistrazione::MandatoConsulente, c.numero, u"Il mandato 5000880"_s,
                                 QString(), 0, c);
    // A single kept entry with zero hours gives 0.0 rather than -1, so the activity counts as
    // having entries.
    EXPECT_EQ(getOreMandatiAttivita(u"2402"_s, u"1"_s), 0.0);

    RecordingLauncher windows;
    frmSelectLumoXXProgetto s;
    whenModal([&](QWidget*) {
        doubleClick(s.lstLumoXX, rowOf(s.lstLumoXX, u"1"_s), 5);
        s.imgEsci->click();
    });
    s.getAttivitaSelezionata(u"2402"_s, QString(), u"N"_s);
    // No cancellation question is asked for this activity. The state cell goes straight to the
    // open/close dialog.
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(windows.entries(), QStringList{kEntryChiusuraAttivita});
}

// --- Open/close dialog ---

class ChiusuraTest : public TimesheetsTest {};

TEST_F(ChiusuraTest, ClosingAnOpenActivityNeedsAValidDate) {
    RecordingLauncher windows;
    windows.results[kEntryOperatoreAttivita] = {true, u"GD "_s};
    frmChiusuraAttivita d;
    whenModal([&](QWidget*) {
        EXPECT_EQ(d.windowTitle(), u"CAMBIO STATO ATTIVITÀ"_s);
        EXPECT_EQ(d.lblTitolo->text(), u"CHIUSURA ATTIVITÀ N° 12"_s);
        EXPECT_EQ(d.lblStato->text(), u"Stato ATTIVITÀ"_s);
        EXPECT_EQ(d.lblDataStatoAttivita->text(), u"Data Chiusura"_s);
        EXPECT_EQ(d.cmbStatoAttivita->currentText(), u"A Aperto"_s);
        EXPECT_EQ(d.txtDataStatoAttivita->text(), QString());
        // Index 1 chooses closing. Confirming with the date still empty shows "Data non valida."
        // and keeps the dialog open.
        d.cmbStatoAttivita->setCurrentIndex(1);
        d.imgConferma->click();
        expectMessages(boxes, {u"Data non valida."_s}, u"ATTENZIONE"_s, MsgIcon::Information);
        EXPECT_TRUE(d.isVisible());
        d.txtDataStatoAttivita->setText(u"140624"_s);
        // The label next to the Conferma image confirms as well, and with a valid date this books
        // and closes the dialog.
        d.lblBtnConferma->click();
    });
    // loadForm shows the dialog modally and returns after it has closed. The first two values are
    // the current state and its date, so an open activity starts with no date.
    d.loadForm(u"Aperto"_s, QString(), u"12"_s, u"2401"_s, u"ATTIVITA"_s);
    EXPECT_FALSE(d.isVisible());
    // A booking goes through three entries in order: show the activity (project 2401, activity
    // 12), ask for the operator, then book silently with operator, project, activity, date and
    // "C".
    ASSERT_EQ(windows.entries(),
              (QStringList{kEntryDisplayAttivita, kEntryOperatoreAttivita, kEntryMandatoATTSilent}));
    EXPECT_EQ(windows.opened.at(0).arguments, (QVariantList{2401, 12}));
    EXPECT_EQ(windows.opened.at(2).arguments,
              (QVariantList{u"GD"_s, u"2401"_s, u"12"_s, u"140624"_s, u"C"_s}));
}

TEST_F(ChiusuraTest, ReopeningAClosedActivityBooksTheDateUnchecked) {
    RecordingLauncher windows;
    frmChiusuraAttivita d;
    whenModal([&](QWidget*) {
        EXPECT_EQ(d.lblTitolo->text(), u"APERTURA ATTIVITÀ N° 2"_s);
        EXPECT_EQ(d.lblDataStatoAttivita->text(), u"Data Apertura"_s);
        EXPECT_EQ(d.cmbStatoAttivita->currentText(), u"C Chiuso"_s);
        EXPECT_EQ(d.txtDataStatoAttivita->text(), u"260424"_s);
        d.cmbStatoAttivita->setCurrentIndex(0);
        // Reopening does not check the date, so "xx" is booked as typed and no message box
        // appears.
        d.txtDataStatoAttivita->setText(u"xx"_s);
        d.imgConferma->click();
    });
    d.loadForm(u"Chiuso"_s, u"260424"_s, u"2"_s, u"2401"_s, u"ATTIVITA"_s);
    EXPECT_TRUE(boxes.shown.isEmpty());
    // Without an operator in the workspace the booking gets none.
    ASSERT_EQ(windows.opened.size(), 3);
    // No result is set for the operator entry, so the booking gets an empty operator and the state
    // "A".
    EXPECT_EQ(windows.opened.at(2).arguments, (QVariantList{QString(), u"2401"_s, u"2"_s, u"xx"_s, u"A"_s}));
}

// The workspace failing to show the activity or to give its operator, with
// a failure that is no read: shown, and nothing is booked.
TEST_F(ChiusuraTest, AWorkspaceThatFailsIsShownAndBooksNothing) {
    // Each pass makes one of the two workspace entries fail. The failure is shown as "-1 - "
    // followed by its text, and the silent booking is never reached.
    for (const QString& guasta : {kEntryDisplayAttivita, kEntryOperatoreAttivita}) {
        SCOPED_TRACE(guasta.toStdString());
        boxes.shown.clear();
        RecordingLauncher windows;
        windows.failures[guasta] = u"finestra guasta"_s;
        frmChiusuraAttivita d;
        whenModal([&](QWidget*) {
            d.cmbStatoAttivita->setCurrentIndex(1);
            d.txtDataStatoAttivita->setText(u"140624"_s);
            d.imgConferma->click();
            // If the failure leaves the dialog open, Esci closes it so that loadForm can return.
            if (d.isVisible())
                d.imgEsci->click();
        });
        d.loadForm(u"Aperto"_s, QString(), u"12"_s, u"2401"_s, u"ATTIVITA"_s);
        EXPECT_EQ(boxes.texts(), QStringList{u"-1 - finestra guasta"_s});
        EXPECT_FALSE(windows.entries().contains(kEntryMandatoATTSilent))
            << windows.entries().join(u" "_s).toStdString();
    }
}

TEST_F(ChiusuraTest, ARequestIsBookedByTheTechnicianTimeSheet) {
    RecordingLauncher windows;
    frmChiusuraAttivita d;
    whenModal([&](QWidget*) {
        EXPECT_EQ(d.windowTitle(), u"CAMBIO STATO LUMOXL"_s);
        EXPECT_EQ(d.lblTitolo->text(), u"CHIUSURA LUMOXL N° 00501"_s);
        EXPECT_EQ(d.lblDataStatoAttivita->text(), u"Data"_s);
        d.cmbStatoAttivita->setCurrentIndex(1);
        d.imgConferma->click();
    });
    // A LUMOXL dialog books through the LumoXL entry alone. "02403" and "00501" are passed on as
    // "2403" and "501", with the closing state and the date given to loadForm.
    d.loadForm(u"Aperto"_s, u"140624"_s, u"00501"_s, u"02403"_s, u"LUMOXL"_s);
    ASSERT_EQ(windows.entries(), QStringList{kEntryAggiornaMandatoLumoXLSilent});
    EXPECT_EQ(windows.opened.first().arguments, (QVariantList{u"2403"_s, u"501"_s, u"C"_s, u"140624"_s}));
}

TEST_F(ChiusuraTest, AnUnknownStateMustBeChosenBeforeBooking) {
    RecordingLauncher windows;
    frmChiusuraAttivita d;
    whenModal([&](QWidget*) {
        // An unrecognised state such as "------" leaves the title empty, the combo unselected and
        // the date label set to closing.
        EXPECT_EQ(d.lblTitolo->text(), QString());
        EXPECT_EQ(d.cmbStatoAttivita->currentIndex(), -1);
        EXPECT_EQ(d.lblDataStatoAttivita->text(), u"Data Chiusura"_s);
        // Confirming with no state chosen shows a warning and keeps the dialog open. lblEsci then
        // closes it without booking anything.
        d.imgConferma->click();
        expectMessages(boxes, {u"Specificare lo stato dell'attività."_s}, u"ATTENZIONE"_s,
                       MsgIcon::Information);
        EXPECT_TRUE(d.isVisible());
        d.lblEsci->click();
    });
    d.loadForm(u"------"_s, QString(), u"4"_s, u"2401"_s, u"ATTIVITA"_s);
    EXPECT_FALSE(d.isVisible());
    EXPECT_TRUE(windows.opened.isEmpty());
}

// --- Through the registered windows ---

class FinestreRegistrateTest : public TimesheetsTest {
  protected:
    static void SetUpTestSuite() {
        // The base suite is set up first and then the real windows are registered. The two
        // registrations after them give the dialog a workspace that shows nothing and always
        // answers the operator "GD".
        TimesheetsTest::SetUpTestSuite();
        registerWindows();
        // The open workspace, as far as the dialog needs it.
        registerWindow(kEntryDisplayAttivita, [](const QVariantList&) { return WindowResult{}; });
        registerWindow(kEntryOperatoreAttivita, [](const QVariantList&) {
            return WindowResult{true, u"GD"_s};
        });
    }
};

TEST_F(FinestreRegistrateTest, TheSelectorChangesAnActivitysStateThroughTheDialog) {
    setCounter(u"mandatiNA"_s, 5000200);
    frmSelectLumoXXProgetto s;
    whenModal([&](QWidget*) {
        // Registered before the double-click, so the dialog that the state cell opens is driven
        // here: it chooses closing, types a date and confirms.
        whenWindow(u"frmChiusuraAttivita"_s, [](QWidget* dialog) {
            child<QComboBox>(dialog, "cmbStatoAttivita")->setCurrentIndex(1);
            child<QLineEdit>(dialog, "txtDataStatoAttivita")->setText(u"140624"_s);
            child<CommandImage>(dialog, "imgConferma")->click();
        });
        doubleClick(s.lstLumoXX, rowOf(s.lstLumoXX, u"1"_s), 5);
        // The list shows the new state.
        EXPECT_EQ(listCellText(rowOf(s.lstLumoXX, u"1"_s), u"STATO"_s), u"Chiuso"_s);
        s.imgEsci->click();
    });
    s.getAttivitaSelezionata(u"2401"_s, QString(), u"N"_s);
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join(u"\n"_s).toStdString();
    // The dialog's closing reaches the database: the activity's state becomes "C", and the booked
    // entry is stored with operator GD.
    EXPECT_EQ(value(u"SELECT stato FROM attivita WHERE idProgetto=2401 AND idAttivita=1"_s), u"C"_s);
    EXPECT_EQ(value(u"SELECT operatore FROM mandato_attivita WHERE mandato=5000201"_s), u"GD"_s);
    EXPECT_FALSE(bookedRecord(u"NA"_s, u"000201"_s).isEmpty());
}

TEST_F(FinestreRegistrateTest, TheMainWindowsEntryOpensAndSaysWhyWithoutABillingDate) {
    ModalGuard guard;
    // With the server down, both entries still open their window, so guard.opened is 2, but
    // neither reports a choice.
    takeServerDown();
    EXPECT_FALSE(openWindow(kEntryMandatoAttivita, {QString(), QString()}).chosen);
    EXPECT_FALSE(openWindow(kEntryInserimentoMandatoAttivita, {u"GD"_s, u"2401"_s, u"1"_s}).chosen);
    EXPECT_EQ(guard.opened, 2);
    const QString data = u"Impossibile leggere la data di fatturazione: il gestionale non è raggiungibile."_s;
    // The billing date is reported once for each window. The second window also reports that the
    // allowed hours of 2401/1 cannot be read.
    EXPECT_EQ(boxes.texts(),
              (QStringList{data, data,
                           u"Impossibile leggere le ore ammesse sull'attività 2401/1: il gestionale non è "
                           u"raggiungibile."_s}));
}

TEST_F(FinestreRegistrateTest, PickersAnswerChosenOnlyForANumber) {
    // Leaving the picker with Esci gives chosen false and an empty value.
    whenModal([](QWidget* picker) { child<CommandImage>(picker, "imgEsci")->click(); });
    const WindowResult esci = openWindow(kEntryMandatoOperatore, {u"GD"_s, QString(), QString()});
    EXPECT_FALSE(esci.chosen);
    EXPECT_EQ(esci.value.toString(), QString());

    whenModal([](QWidget* selector) {
        auto* list = child<QTreeWidget>(selector, "lstLumoXX");
        // Selecting "00503" and confirming gives chosen true, with the number as the value.
        rowOf(list, u"00503"_s)->setSelected(true);
        child<CommandImage>(selector, "imgConferma")->click();
    });
    const WindowResult scelta = openWindow(kEntrySelezionaLumoXL, {u"2401"_s, QString()});
    EXPECT_TRUE(scelta.chosen);
    EXPECT_EQ(scelta.value.toString(), u"00503"_s);
}
