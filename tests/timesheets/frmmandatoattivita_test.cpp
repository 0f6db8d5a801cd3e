// The consultant time sheet, driven offscreen through its controls against
// the demo database and the simulator.
#include "forms/windowentries.h"
#include "lists/combos.h"
#include "support/dbfaults.h"
#include "support/keyinput.h"
#include "support/recordinglauncher.h"
#include "timesheets/frmmandatoattivita.h"
#include "timesheetsfixture.h"

#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;

namespace {

// Picks a project row by the id kept in its item data rather than by its position, so the tests do
// not depend on the order in which the project list is filled.
int indexOfProject(QComboBox* combo, qint64 id) {
    return getIndiceDaItemData(combo, id);
}

} // namespace

// Adds nothing to TimesheetsTest; every test below uses the database, simulator, message boxes and
// counters that fixture already sets up.
class FrmMandatoAttivitaTest : public TimesheetsTest {};

// Walks one entry through its whole life from the menu opening. A number no store holds gets the
// defaults, the activity comes from the search, and the entry is saved, reloaded, changed to 3
// hours and deleted. The closing checks confirm that both the table and the back office lost 301
// and that the activity is open again under GD.
TEST_F(FrmMandatoAttivitaTest, AnEntryIsCreatedReloadedChangedAndDeletedFromTheMainWindow) {
    RecordingLauncher windows;
    // The activity search window is not really opened: the recorder answers it as accepted with
    // activity 00001, which is what fills txtIdattivita after the search click below.
    windows.results[kEntrySelezionaAttivita] = {true, u"00001"_s};
    frmMandatoAttivita w;
    bool ran = false;
    // All interaction happens inside this callback because the sheet runs modally inside execute;
    // ran lets the checks after execute prove the callback fired at all.
    whenModal([&](QWidget*) {
        ran = true;
        // As opened: nothing chosen, no date, the billing date shown.
        EXPECT_EQ(w.cmbOperatori->currentIndex(), -1);
        EXPECT_EQ(w.cmbProgetti->currentIndex(), -1);
        EXPECT_EQ(w.cmbCausale->currentIndex(), -1);
        EXPECT_EQ(w.txtDataMandato->text(), QString());
        EXPECT_EQ(w.lblDataFatturazione->text(), u"31/05/2024"_s);
        // An empty mode marks the menu opening; the workspace opening reports EXT instead, as
        // another test checks.
        EXPECT_EQ(w.modo(), QString());

        w.cmbOperatori->setCurrentIndex(getIndiceOperatore(gOperatoriAttivita, u"GD"_s));
        typeText(w.txtMandato, u"301"_s);
        leave(w.txtMandato, w.txtDataMandato);
        // A free number: the defaults, ready for the new entry.
        EXPECT_EQ(w.txtDataMandato->text(), u"141226"_s);
        EXPECT_TRUE(w.txtDataMandato->isEnabled());
        EXPECT_EQ(w.txtMezzo->text(), u"Lancia Ypsilon - CD456EF"_s);

        w.cmbProgetti->setCurrentIndex(indexOfProject(w.cmbProgetti, 2401));
        w.imgCercaAttivitaProgetto->click();
        EXPECT_EQ(w.txtIdattivita->text(), u"00001"_s);
        EXPECT_EQ(w.txtDescrizione->toPlainText(), u"Incontri con l'ufficio acquisti e il magazzino."_s);
        EXPECT_TRUE(w.txtOreContratto->isVisibleTo(&w));
        typeText(w.txtOreContratto, u"2.5"_s);
        leave(w.txtOreContratto, w.txtOreExtraContratto);
        // Entries 101 and 102 hold 4 and 3.5 contract hours.
        EXPECT_EQ(w.txtTotaleOreSuContratto->text(), u"10"_s);
        w.imgAggiornaMandato->click();
        EXPECT_EQ(boxes.texts(), QStringList{u"CREATO MANDATO 301"_s});
        // A successful creation empties the number but keeps the consultant chosen, so the next
        // entry for the same person needs only a new number.
        EXPECT_EQ(w.txtMandato->text(), QString());
        EXPECT_EQ(w.cmbOperatori->currentText(), u"Giulia D'Angelo"_s);

        // Reloaded by its number, changed and saved again.
        typeText(w.txtMandato, u"301"_s);
        leave(w.txtMandato, w.txtDataMandato);
        // Reloaded values come back in the stored format: hours padded to two digits with two
        // decimals, and the activity id without the leading zeros the search returned.
        EXPECT_EQ(w.txtOreContratto->text(), u"02.50"_s);
        EXPECT_EQ(w.txtIdattivita->text(), u"1"_s);
        w.txtOreContratto->setText(u"3"_s);
        w.imgAggiornaMandato->click();
        // The column keeps two decimals, so the 3 typed reads back as 3.00.
        EXPECT_EQ(value(u"SELECT oreContratto FROM mandato_attivita WHERE mandato=301"_s), u"3.00"_s);

        // Deleted: back office first, then the row; the activity reopens.
        typeText(w.txtMandato, u"301"_s);
        leave(w.txtMandato, w.txtDataMandato);
        boxes.shown.clear();
        boxes.answers.enqueue(MsgAnswer::Yes);
        // Yes to the confirmation deletes in the back office before the row; the only box shown is
        // the question itself.
        w.imgCancellaMandato->click();
        EXPECT_EQ(boxes.texts(), QStringList{u"Confermi cancellazione del Mandato selezionato?"_s});
        EXPECT_EQ(w.cmbOperatori->currentIndex(), -1);
        // From the menu the window stays open after a delete, unlike the workspace opening, which
        // closes it.
        EXPECT_TRUE(w.isVisible());
        w.imgEsci->click();
    });
    w.execute(QString(), QString());
    ASSERT_TRUE(ran);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM mandato_attivita WHERE mandato=301"_s), 0);
    EXPECT_TRUE(bookedRecord(u"GES"_s, u"000301"_s).isEmpty());
    // Deleting reopens the activity: its state goes back to A and its consultant is set to the
    // entry's consultant.
    EXPECT_EQ(value(u"SELECT stato FROM attivita WHERE idProgetto=2401 AND idAttivita=1"_s), u"A"_s);
    EXPECT_EQ(value(u"SELECT operatore FROM attivita WHERE idProgetto=2401 AND idAttivita=1"_s), u"GD"_s);
    // The back office receives numbers padded to six digits, so entry 301 travels as 000301 in the
    // DEL call.
    EXPECT_TRUE(runs().contains(u"TRBKNS.int DEL,000301"_s)) << runs().join(u"\n"_s).toStdString();
}

// With the server down, the three ways of opening the sheet still show it, and each tells the user
// why the billing date is missing.
TEST_F(FrmMandatoAttivitaTest, WithoutABillingDateTheWindowOpensAndSaysWhy) {
    ModalGuard guard;
    takeServerDown();
    frmMandatoAttivita w;
    w.execute(QString(), QString());
    // Called right after execute returns: each opening runs its own modal loop, which is why the
    // guard counts three.
    w.executeInserimentoMandatoExt(u"GD"_s, u"2401"_s, u"1"_s);
    w.executeModificaMandatoExt(u"GD"_s, u"101"_s);
    EXPECT_EQ(guard.opened, 3);
    // Told once by each opening; the activity's hour sections, not read
    // either, are told as well.
    const QString data = u"Impossibile leggere la data di fatturazione: il gestionale non è raggiungibile."_s;
    const QString ore =
        u"Impossibile leggere le ore ammesse sull'attività 2401/1: il gestionale non è raggiungibile."_s;
    // Five boxes for three openings: the menu opening reports only the date, while the insert and
    // the edit openings each report the date and then the activity's hour sections.
    EXPECT_EQ(boxes.texts(), (QStringList{data, data, ore, data, ore}));
    // The label stays empty rather than showing any date when none could be read.
    EXPECT_EQ(w.lblDataFatturazione->text(), QString());

    // A reply of another kind: the bridge's message alone, and the window.
    boxes.shown.clear();
    // Starting on port 0 lets the simulator take any free port, which the back-office settings are
    // then pointed at before the next opening.
    ASSERT_TRUE(sim.start(0));
    gBackofficeSettings.port = sim.port();
    // A single reply that is neither a date nor a known error: the sheet shows only the generic
    // error for function DTFT and still opens, bringing the guard to four.
    sim.scriptReply(QStringList{u"FATTURAZIONE IN CORSO"_s});
    w.execute(QString(), QString());
    EXPECT_EQ(guard.opened, 4);
    EXPECT_EQ(boxes.texts(), QStringList{u"ERRORE PROGRAMMA COBOL FUNZIONE 'DTFT'"_s});
}

// Three cases: consultant and number both given preset both boxes; a number of 0 counts as not
// given; an empty consultant code drops the preset too.
TEST_F(FrmMandatoAttivitaTest, ExecutePresetsNumberAndConsultantOnlyWhenBothAreGiven) {
    for (const auto& [codice, numero, preset] :
         {std::tuple{u"GD"_s, u"101"_s, true}, {u"GD"_s, u"0"_s, false}, {QString(), u"101"_s, false}}) {
        frmMandatoAttivita w;
        whenModal([&](QWidget*) {
            EXPECT_EQ(w.txtMandato->text(), preset ? numero : QString());
            EXPECT_EQ(w.cmbOperatori->currentText(), preset ? u"Giulia D'Angelo"_s : QString());
            // The entry loads only when the number field is left.
            EXPECT_EQ(w.txtDescrizione->toPlainText(), QString());
            w.imgEsci->click();
        });
        w.execute(codice, numero);
    }
}

// Only a screen of exactly 800x600 shows the shift bar, and the window grows by the bar's height.
// Setting the bar to 1 slides the entry panel left by a third of its width and the button panel by
// the same amount; for a width of 600 both move 200 to the left. Setting 0 puts both back.
TEST_F(FrmMandatoAttivitaTest, OnAnExactly800x600ScreenTheShiftBarMovesThePanels) {
    host.screen = QSize(800, 600);
    frmMandatoAttivita w;
    // Read before execute, so this is the height before any screen adjustment; the 1024x768 window
    // ends at this same height, showing the growth happens only on the smaller screen.
    const int designed = w.height();
    whenModal([&](QWidget*) {
        EXPECT_TRUE(w.hScrollShiftForm->isVisible());
        EXPECT_EQ(w.height(), designed + w.hScrollShiftForm->height());
        const int buttons = w.picBottoniAttivita->x();
        w.hScrollShiftForm->setValue(1);
        EXPECT_EQ(w.picMandatoAttivita->x(), -(w.picMandatoAttivita->width() / 3));
        EXPECT_EQ(w.picBottoniAttivita->x(), buttons - w.picMandatoAttivita->width() / 3);
        w.hScrollShiftForm->setValue(0);
        EXPECT_EQ(w.picMandatoAttivita->x(), 0);
        EXPECT_EQ(w.picBottoniAttivita->x(), buttons);
        w.imgEsci->click();
    });
    w.execute(QString(), QString());

    host.screen = QSize(1024, 768);
    frmMandatoAttivita other;
    whenModal([&](QWidget*) {
        EXPECT_FALSE(other.hScrollShiftForm->isVisible());
        EXPECT_EQ(other.height(), designed);
        other.imgEsci->click();
    });
    other.execute(QString(), QString());
}

// Each case scripts the back office's answer about the activity and lists the four sections
// expected: travel, contract hours with their total, extra hours and lost hours. The flags passed
// to setInfo follow the same order.
TEST_F(FrmMandatoAttivitaTest, ANewEntryOnAnActivityShowsTheSectionsTheBackOfficeAllows) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        const char* progetto;
        bool trasferta, contratto, extra, perse;
    };
    const Case cases[] = {
        {"travel and contract", [this] { setInfo(u"2401/1"_s, true, true, false, false); }, "2401", true,
         true, false, false},
        {"lost hours only", [this] { setInfo(u"2401/1"_s, false, false, false, true); }, "2401", false, false,
         false, true},
        // INFO failed: every section shows.
        {"no answer",
         [this] {
             // The billing date, the activity's first inquiry, then the one that decides.
             sim.scriptReply(QStringList{u"@DATA FATTURA 31/05/2024"_s});
             // The first inquiry answers NO for every section, yet the failing reply after it
             // makes every section show, so the failure wins over the earlier answer.
             sim.scriptReply(QStringList{u"TRASFERTA NO"_s, u"ORE CONTRATTO NO"_s,
                                         u"ORE EXTRA CONTRATTO NO"_s, u"ORE PERSE NO"_s});
             sim.scriptReply(QStringList{u"ERRORE"_s});
         },
         "2401", true, true, true, true},
        // Company 600 books no contract hours.
        {"company 600", [this] { setInfo(u"2402/1"_s, true, true, true, true); }, "2402", true, false, true,
         true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        RecordingLauncher windows;
        k.arrange();
        frmMandatoAttivita w;
        whenModal([&](QWidget*) {
            EXPECT_EQ(w.picTrasfertaCons->isVisibleTo(&w), k.trasferta);
            EXPECT_EQ(w.txtOreContratto->isVisibleTo(&w), k.contratto);
            EXPECT_EQ(w.txtTotaleOreSuContratto->isVisibleTo(&w), k.contratto);
            EXPECT_EQ(w.txtOreExtraContratto->isVisibleTo(&w), k.extra);
            EXPECT_EQ(w.txtOrePerse->isVisibleTo(&w), k.perse);
            // Right of call and activity state show in every case, whatever the back office
            // answers.
            EXPECT_TRUE(w.picDirittoChiamata->isVisibleTo(&w));
            EXPECT_TRUE(w.picStatoAttivita->isVisibleTo(&w));
            w.imgEsci->click();
        });
        // No search result is scripted here because the insert opening receives the project and
        // activity as arguments.
        w.executeInserimentoMandatoExt(u"GD"_s, QString::fromLatin1(k.progetto), u"1"_s);
    }
}

// Opened from the workspace for GD on 2401/1, the sheet fills consultant, project, activity and
// description and locks everything that could move the entry elsewhere; only the number box and
// the save stay usable.
TEST_F(FrmMandatoAttivitaTest, ANewEntryFromTheWorkspaceIsLockedOnItsActivity) {
    RecordingLauncher windows;
    frmMandatoAttivita w;
    whenModal([&](QWidget*) {
        EXPECT_EQ(w.modo(), u"EXT"_s);
        EXPECT_EQ(w.cmbOperatori->currentText(), u"Giulia D'Angelo"_s);
        EXPECT_EQ(w.cmbProgetti->currentData().toInt(), 2401);
        EXPECT_EQ(w.txtIdattivita->text(), u"1"_s);
        EXPECT_EQ(w.txtDescrizione->toPlainText(), u"Incontri con l'ufficio acquisti e il magazzino."_s);
        // Reset before the consultant was chosen.
        EXPECT_EQ(w.txtMezzo->text(), u"PROPRIO"_s);
        EXPECT_EQ(w.cmbStatoAttivita->currentText(), u"A Aperto"_s);
        // Each control that would change the consultant, project, activity or work order, or start
        // or delete another entry, must be disabled; the object name in the failure output says
        // which one was not.
        for (QWidget* locked : std::initializer_list<QWidget*>{
                 w.imgCancellaMandato, w.imgNuovoMandato, w.cmbOperatori, w.cmbProgetti,
                 w.imgCercaMandatiOperatore, w.imgCercaAttivitaProgetto, w.imgCercaProgetto, w.txtIdLumo03})
            EXPECT_FALSE(locked->isEnabled()) << locked->objectName().toStdString();
        EXPECT_TRUE(w.txtMandato->isEnabled());
        EXPECT_EQ(w.txtMandato->text(), QString());
        EXPECT_TRUE(w.imgAggiornaMandato->isEnabled());

        // The number check of mode "EXT": an existing number loads and says so.
        typeText(w.txtMandato, u"102"_s);
        leave(w.txtMandato, w.txtDataMandato);
        // In EXT mode an existing number loads the entry and tells the user with an information
        // box titled VELMARO that carries no icon.
        expectMessages(boxes, {u"Mandato esistente"_s}, u"VELMARO"_s, MsgIcon::None);
        EXPECT_EQ(w.txtOreContratto->text(), u"03.50"_s);

        // A number the back office refuses empties the field.
        holdInBackoffice(u"GES"_s, u"000777"_s);
        // Cleared first because the box still holds 102 from the previous step.
        w.txtMandato->clear();
        typeText(w.txtMandato, u"777"_s);
        leave(w.txtMandato, w.txtDataMandato);
        EXPECT_EQ(w.txtMandato->text(), QString());
        EXPECT_EQ(boxes.texts().last(), u"ERRORE COBOL CNT NUMERO GIA' UTILIZZATO 000777"_s);
        w.imgEsci->click();
    });
    w.executeInserimentoMandatoExt(u"GD"_s, u"2401"_s, u"1"_s);
}

// Each case opens the sheet in edit mode for a consultant and number; the number box must then
// show that number and be disabled before the case checks what was loaded.
TEST_F(FrmMandatoAttivitaTest, LoadingShowsEachKindOfStoredEntry) {
    struct Case {
        const char* codice;
        const char* numero;
        std::function<void(frmMandatoAttivita&)> check;
    };
    const Case cases[] = {
        {"GD", "1000001",
         [](frmMandatoAttivita& w) {
             // A hot-line entry: the call's duration where hours were booked.
             EXPECT_TRUE(w.lblCronoHL->isVisibleTo(&w));
             EXPECT_EQ(w.txtOreContratto->text(), u"00:15"_s);
             EXPECT_EQ(w.txtOreExtraContratto->text(), QString());
             EXPECT_EQ(w.txtOrePerse->text(), QString());
             // No vehicle stored: the consultant's car.
             EXPECT_EQ(w.txtMezzo->text(), u"Lancia Ypsilon - CD456EF"_s);
             EXPECT_EQ(w.cmbCausale->currentText(), u"I Installazione"_s);
             EXPECT_EQ(w.cmbDirittoChiamata->currentText(), u"S"_s);
         }},
        {"GD", "102",
         [](frmMandatoAttivita& w) {
             EXPECT_FALSE(w.lblCronoHL->isVisibleTo(&w));
             EXPECT_EQ(w.txtOreContratto->text(), u"03.50"_s);
             EXPECT_EQ(w.txtOreExtraContratto->text(), u"00.50"_s);
             EXPECT_EQ(w.txtOrePerse->text(), u"00.00"_s);
             EXPECT_EQ(w.txtKMIniziali->text(), QString());
             EXPECT_EQ(w.txtKMPercorsi->text(), QString());
             EXPECT_EQ(w.cmbPartenze->currentIndex(), -1);
             EXPECT_EQ(w.txtMezzo->text(), u"PROPRIO"_s);
             EXPECT_EQ(w.txtDataMandato->text(), u"190224"_s);
             // Worked total: entry 102 is shown, and the stored contract hours on its activity are
             // 4 + 3.5 = 7.5, written with a comma.
             EXPECT_EQ(w.txtTotaleOreSuContratto->text(), u"7,5"_s);
         }},
        {"GD", "101",
         [](frmMandatoAttivita& w) {
             // Stored readings show as plain numbers.
             EXPECT_EQ(w.txtKMIniziali->text(), u"10250"_s);
             EXPECT_EQ(w.txtKMFinali->text(), u"10296"_s);
             EXPECT_EQ(w.txtKMPercorsi->text(), u"46"_s);
             EXPECT_EQ(w.cmbPartenze->currentText(), u"NORVADELI"_s);
             EXPECT_EQ(w.txtNote->toPlainText(), u"Raccolti i moduli cartacei in uso."_s);
             EXPECT_TRUE(w.txtDataMandato->isEnabled());
         }},
        {"NC", "104",
         [](frmMandatoAttivita& w) {
             // Booked by MR (not a consultant) on work order 10001.
             EXPECT_EQ(w.cmbOperatori->currentIndex(), -1);
             EXPECT_EQ(w.txtIdLumo03->text(), u"10001"_s);
             EXPECT_EQ(w.txtIdattivita->text(), QString());
             EXPECT_FALSE(w.txtOreContratto->isVisibleTo(&w));
             EXPECT_EQ(w.txtOreContratto->text(), QString());
             EXPECT_TRUE(w.txtOrePerse->isVisibleTo(&w));
             EXPECT_FALSE(w.picStatoAttivita->isVisibleTo(&w));
             EXPECT_EQ(w.txtMezzo->text(), u"Fiat Panda - AB123CD"_s);
         }},
        {"GD", "888",
         [](frmMandatoAttivita& w) {
             // No row, and the back office refuses the number.
             EXPECT_FALSE(w.txtDataMandato->isEnabled());
             EXPECT_FALSE(w.imgAggiornaMandato->isEnabled());
             EXPECT_EQ(w.txtDataMandato->text(), u"141226"_s);
         }},
        {"GD", "889",
         [](frmMandatoAttivita& w) {
             // Neither store holds 889, so it is treated as a new entry: date editable and the
             // consultant's vehicle filled in.
             EXPECT_TRUE(w.txtDataMandato->isEnabled());
             EXPECT_EQ(w.txtMezzo->text(), u"Lancia Ypsilon - CD456EF"_s);
         }},
    };
    // Set once before the loop, since only the 888 case depends on it and the other numbers are
    // unaffected.
    holdInBackoffice(u"GES"_s, u"000888"_s);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.numero);
        frmMandatoAttivita w;
        whenModal([&](QWidget*) {
            EXPECT_EQ(w.txtMandato->text(), QString::fromLatin1(k.numero));
            EXPECT_FALSE(w.txtMandato->isEnabled());
            k.check(w);
            w.imgEsci->click();
        });
        w.executeModificaMandatoExt(QString::fromLatin1(k.codice), QString::fromLatin1(k.numero));
    }
}

// Opened from the workspace, a delete closes the window whatever happens: No, a back office
// refusal or success. The row is inserted first so that number 501 exists in the table.
TEST_F(FrmMandatoAttivitaTest, DeletingFromTheWorkspaceAlwaysClosesTheWindow) {
    const QString domanda = u"Confermi cancellazione del Mandato selezionato?"_s;
    exec(
        u"INSERT INTO mandato_attivita (operatore, anno, mandato, data, idProgetto, idAttivita, descrizione) "
        u"VALUES ('NC', 0, 501, '2024-06-10', 2401, 2, 'Da cancellare')"_s);
    // Each call clears the shown boxes and queues exactly one answer, so boxes.texts() after it
    // holds only that run's messages.
    auto apri = [&](MsgAnswer risposta) {
        boxes.shown.clear();
        boxes.answers.enqueue(risposta);
        frmMandatoAttivita w;
        bool ran = false;
        whenModal([&](QWidget*) {
            ran = true;
            w.imgCancellaMandato->click();
        });
        w.executeModificaMandatoExt(u"NC"_s, u"501"_s);
        EXPECT_TRUE(ran);
        // Not visible after execute returns means the window closed in every outcome, including a
        // refusal.
        EXPECT_FALSE(w.isVisible());
    };

    // No: nothing deleted.
    apri(MsgAnswer::No);
    EXPECT_EQ(boxes.texts(), QStringList{domanda});
    EXPECT_EQ(boxes.last().title, u"ATTENZIONE"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM mandato_attivita WHERE mandato=501"_s), 1);

    // The back office does not hold it: refused, the row stays.
    apri(MsgAnswer::Yes);
    // Without the hold the back office answers MANDATO INESISTENTE; the sheet then adds its own
    // refusal and leaves the row in place.
    EXPECT_EQ(boxes.texts(), (QStringList{domanda, u"Errore Cobol MANDATO INESISTENTE 000501"_s,
                                          u"MANDATO NON CANCELLATO"_s}));
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM mandato_attivita WHERE mandato=501"_s), 1);

    // Accepted: the row goes and the activity reopens with the entry's date.
    holdInBackoffice(u"GES"_s, u"000501"_s);
    apri(MsgAnswer::Yes);
    EXPECT_EQ(boxes.texts(), QStringList{domanda});
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM mandato_attivita WHERE mandato=501"_s), 0);
    // The reopened activity takes the deleted entry's date as its state date and the entry's
    // consultant NC.
    EXPECT_EQ(value(u"SELECT stato FROM attivita WHERE idProgetto=2401 AND idAttivita=2"_s), u"A"_s);
    EXPECT_EQ(value(u"SELECT dataStato FROM attivita WHERE idProgetto=2401 AND idAttivita=2"_s),
              u"2024-06-10"_s);
    EXPECT_EQ(value(u"SELECT operatore FROM attivita WHERE idProgetto=2401 AND idAttivita=2"_s), u"NC"_s);
}

// Entry 502 sits on work order 10001 with no activity, so deleting it removes the row but sends no
// VARS call that would reopen an activity.
TEST_F(FrmMandatoAttivitaTest, DeletingAWorkOrderEntryChangesNoActivity) {
    exec(u"INSERT INTO mandato_attivita (operatore, anno, mandato, data, idProgetto, idLumo03, descrizione) "
         u"VALUES ('GD', 0, 502, '2024-06-10', 2401, 10001, 'Su ODL')"_s);
    holdInBackoffice(u"GES"_s, u"000502"_s);
    boxes.answers.enqueue(MsgAnswer::Yes);
    frmMandatoAttivita w;
    whenModal([&](QWidget*) { w.imgCancellaMandato->click(); });
    w.executeModificaMandatoExt(u"GD"_s, u"502"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM mandato_attivita WHERE mandato=502"_s), 0);
    EXPECT_FALSE(runs().join(u"\n"_s).contains(u"VARS"_s));
}

// Delete does nothing until consultant, number, project and either an activity or a work order are
// present: the first two clicks raise no box. Once work order 10001 fills the gap the confirmation
// appears, and No keeps the menu window open with its number.
TEST_F(FrmMandatoAttivitaTest, DeletingNeedsConsultantNumberProjectAndActivityOrOrder) {
    frmMandatoAttivita w;
    whenModal([&](QWidget*) {
        w.imgCancellaMandato->click(); // nothing chosen
        // Index 0 is simply the first consultant listed; this test needs only that one is chosen.
        w.cmbOperatori->setCurrentIndex(0);
        typeText(w.txtMandato, u"101"_s);
        leave(w.txtMandato, w.txtDataMandato);
        // Clearing the loaded activity leaves neither an activity nor a work order, which is what
        // makes the second click do nothing.
        w.txtIdattivita->clear();
        w.imgCancellaMandato->click(); // no activity, no order
        EXPECT_TRUE(boxes.shown.isEmpty());
        boxes.answers.enqueue(MsgAnswer::No);
        typeText(w.txtIdLumo03, u"10001"_s);
        leave(w.txtIdLumo03, w.txtDataMandato);
        w.imgCancellaMandato->click();
        EXPECT_EQ(boxes.texts(), QStringList{u"Confermi cancellazione del Mandato selezionato?"_s});
        // From the menu, No leaves the window as it was.
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(w.txtMandato->text(), u"101"_s);
        w.imgEsci->click();
    });
    w.execute(QString(), QString());
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM mandato_attivita WHERE mandato=101"_s), 1);
}

// An unknown work order keeps the chosen project and activity and says so; the known order 10003
// switches the project to 2404, clears the activity and shows lost hours in place of contract
// hours.
TEST_F(FrmMandatoAttivitaTest, AWorkOrderNumberChoosesItsProject) {
    frmMandatoAttivita w;
    whenModal([&](QWidget*) {
        w.cmbOperatori->setCurrentIndex(0);
        typeText(w.txtMandato, u"601"_s);
        leave(w.txtMandato, w.txtDataMandato);
        w.cmbProgetti->setCurrentIndex(indexOfProject(w.cmbProgetti, 2403));
        w.txtIdattivita->setText(u"1"_s);
        typeText(w.txtIdLumo03, u"99999"_s);
        leave(w.txtIdLumo03, w.txtDataMandato);
        expectMessages(boxes, {u"LUMO03 Inesistente"_s}, u"VELMARO"_s, MsgIcon::Information);
        EXPECT_EQ(w.cmbProgetti->currentData().toInt(), 2403);
        EXPECT_EQ(w.txtIdattivita->text(), u"1"_s);

        w.txtIdLumo03->setText(u"10003"_s);
        leave(w.txtIdLumo03, w.txtDataMandato);
        EXPECT_EQ(w.cmbProgetti->currentData().toInt(), 2404);
        EXPECT_EQ(w.txtIdattivita->text(), QString());
        EXPECT_TRUE(w.txtOrePerse->isVisibleTo(&w));
        EXPECT_FALSE(w.txtOreContratto->isVisibleTo(&w));
        // Still only one box, the one about the unknown order: the valid order adds none.
        EXPECT_EQ(boxes.shown.size(), 1);
        w.imgEsci->click();
    });
    w.execute(QString(), QString());
}

TEST_F(FrmMandatoAttivitaTest, FieldsTakeOnlyWhatTheirRulesAllow) {
    frmMandatoAttivita w;
    whenModal([&](QWidget*) {
        w.imgNuovoMandato->click();
        EXPECT_EQ(w.txtMezzo->text(), u"PROPRIO"_s);
        // Non-digits are dropped as they are typed: 1a0b1 becomes 101.
        typeText(w.txtMandato, u"1a0b1"_s);
        EXPECT_EQ(w.txtMandato->text(), u"101"_s);
        w.txtDataMandato->clear();
        // The date keeps digits only and stops at six: 14/06/245 loses its slashes and its seventh
        // digit, leaving 140624.
        typeText(w.txtDataMandato, u"14/06/245"_s);
        EXPECT_EQ(w.txtDataMandato->text(), u"140624"_s);
        // 1.2:5.75 leaves 1.257: the colon and the second dot are dropped, and the final 5 is not
        // taken.
        typeText(w.txtOrePerse, u"1.2:5.75"_s);
        EXPECT_EQ(w.txtOrePerse->text(), u"1.257"_s);
        // The pipe is refused in the description, and typing stops at 255 characters out of the
        // 260 sent.
        typeText(w.txtDescrizione, u"a|b"_s);
        EXPECT_EQ(w.txtDescrizione->toPlainText(), u"ab"_s);
        w.txtDescrizione->clear();
        typeText(w.txtDescrizione, QString(260, u'x'));
        EXPECT_EQ(w.txtDescrizione->toPlainText().size(), 255);

        w.txtMezzo->clear();
        typeText(w.txtMezzo, u"fiat 500!"_s);
        // The transport box uppercases what is typed and drops the exclamation mark.
        EXPECT_EQ(w.txtMezzo->text(), u"FIAT 500"_s);
        w.txtMezzo->clear();
        leave(w.txtMezzo, w.txtKMIniziali);
        // Leaving the transport box empty puts PROPRIO back.
        EXPECT_EQ(w.txtMezzo->text(), u"PROPRIO"_s);

        // A final reading below the start (120 to 100) leaves the distance empty; 100 to 180 gives
        // 80.
        for (const auto& [inizio, fine, percorsi] :
             {std::tuple{u"120"_s, u"100"_s, QString()}, {u"100"_s, u"180"_s, u"80"_s}}) {
            w.txtKMIniziali->setText(inizio);
            w.txtKMFinali->setText(fine);
            leave(w.txtKMFinali, w.txtKMIniziali);
            EXPECT_EQ(w.txtKMPercorsi->text(), percorsi);
        }

        // Enter moves on from the number, which loads the entry.
        w.cmbOperatori->setCurrentIndex(getIndiceOperatore(gOperatoriAttivita, u"GD"_s));
        w.txtMandato->setFocus();
        QApplication::processEvents();
        // Enter is pressed while the number box has focus; the processEvents calls let the focus
        // move and the load it triggers run before the description is checked.
        pressKey(w.txtMandato, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(w.txtDescrizione->toPlainText(), u"Primo incontro con il magazzino"_s);
        w.imgEsci->click();
    });
    w.execute(QString(), QString());
}

// A trigger makes the database refuse the delete after the back office has already accepted it.
// The window stays open, the second box is a critical one titled VELMARO that ends with the retry
// advice, the back office no longer holds 503, the row is still there, and no activity is
// reopened.
TEST_F(FrmMandatoAttivitaTest, ADatabaseFailureOfTheDeletionSaysTheBackOfficeHasDeletedIt) {
    exec(
        u"INSERT INTO mandato_attivita (operatore, anno, mandato, data, idProgetto, idAttivita, descrizione) "
        u"VALUES ('NC', 0, 503, '2024-06-10', 2401, 2, 'Bloccato')"_s);
    holdInBackoffice(u"GES"_s, u"000503"_s);
    QTemporaryDir dir;
    // Writes the statement to a file because TestDatabase::loadFiles takes files; Truncate makes
    // the second call replace the trigger text rather than append to it.
    auto sql = [&](const QString& text) {
        const QString path = dir.filePath(u"trigger.sql"_s);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toUtf8());
        f.close();
        TestDatabase::loadFiles(databaseName(), {path});
    };
    sql(u"CREATE TRIGGER blocca_cancellazione BEFORE DELETE ON mandato_attivita FOR EACH ROW "
        u"SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'cancellazione bloccata';"_s);
    boxes.answers.enqueue(MsgAnswer::Yes);
    frmMandatoAttivita w;
    bool stillOpen = false;
    whenModal([&](QWidget*) {
        w.imgCancellaMandato->click();
        stillOpen = w.isVisible();
        w.imgEsci->click();
    });
    w.executeModificaMandatoExt(u"NC"_s, u"503"_s);
    // Dropped once execute returns, so the trigger does not outlast this test.
    sql(u"DROP TRIGGER blocca_cancellazione;"_s);

    EXPECT_TRUE(stillOpen);
    // Exactly two boxes: the confirmation and the failure that carries the database's message.
    ASSERT_EQ(boxes.shown.size(), 2);
    EXPECT_TRUE(boxes.last().text.contains(u"cancellazione bloccata"_s)) << boxes.last().text.toStdString();
    EXPECT_TRUE(boxes.last().text.endsWith(
        u"\r\nIl mandato è già stato cancellato nel gestionale: il database non è stato modificato."
        u"\r\nRipetere la cancellazione per completarla."_s));
    EXPECT_EQ(boxes.last().title, u"VELMARO"_s);
    EXPECT_EQ(boxes.last().icon, MsgIcon::Critical);
    EXPECT_TRUE(bookedRecord(u"GES"_s, u"000503"_s).isEmpty());
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM mandato_attivita WHERE mandato=503"_s), 1);
    // The activity is not reopened for an entry that is still there.
    EXPECT_FALSE(runs().join(u"\n"_s).contains(u"VARS"_s));
}

// The stored texts end their lines with CR LF while the box shows LF alone. Saving without changes
// books once in the back office and writes CR LF back, not the LF the box holds.
TEST_F(FrmMandatoAttivitaTest, NotesAndDescriptionsSavedUnchangedKeepTheirLineEnds) {
    exec(u"INSERT INTO mandato_attivita (operatore, anno, mandato, data, idProgetto, idAttivita, causale, "
         u"oreContratto, flagTrasferta, flagDirittoChiamata, partenza, note, descrizione) "
         u"VALUES ('NC', 0, 505, '2024-06-10', 2401, 2, 'F', 1, 'N', 'N', 'CASA', "
         u"'Nota uno\r\nNota due', 'Riga uno\r\nRiga due')"_s);
    holdInBackoffice(u"GES"_s, u"000505"_s);
    frmMandatoAttivita w;
    whenModal([&](QWidget*) {
        EXPECT_EQ(w.txtDescrizione->toPlainText(), u"Riga uno\nRiga due"_s);
        w.imgAggiornaMandato->click();
        // The save may already have closed the edit-mode window, so Esci is clicked only if it is
        // still open.
        if (w.isVisible())
            w.imgEsci->click();
    });
    w.executeModificaMandatoExt(u"NC"_s, u"505"_s);
    // One GES call in the run log: the unchanged save books exactly once.
    EXPECT_EQ(runs().filter(u"GES,"_s).size(), 1) << boxes.texts().join(u" | "_s).toStdString();
    const QString row = u" FROM mandato_attivita WHERE mandato=505"_s;
    EXPECT_EQ(value(u"SELECT note"_s + row), u"Nota uno\r\nNota due"_s);
    EXPECT_EQ(value(u"SELECT descrizione"_s + row), u"Riga uno\r\nRiga due"_s);
}

// Codes with no matching item (cause X, travel Q, an empty call flag, a padded departure, project
// 9999) leave each list unselected instead of picking a wrong item, and the save then names the
// missing project.
TEST_F(FrmMandatoAttivitaTest, CodesWithoutAnItemLeaveTheirListsWithoutAChoice) {
    exec(u"INSERT INTO mandato_attivita (operatore, anno, mandato, data, idProgetto, idAttivita, causale, "
         u"flagTrasferta, flagDirittoChiamata, partenza, descrizione) "
         u"VALUES ('GD', 0, 504, '2024-06-10', 9999, 1, 'X', 'Q', '', ' 999 ', 'Codici sconosciuti')"_s);
    frmMandatoAttivita w;
    whenModal([&](QWidget*) {
        EXPECT_EQ(w.cmbCausale->currentIndex(), -1);
        EXPECT_EQ(w.cmbFlagTrasferta->currentIndex(), -1);
        EXPECT_EQ(w.cmbDirittoChiamata->currentIndex(), -1);
        EXPECT_EQ(w.cmbPartenze->currentIndex(), -1);
        EXPECT_EQ(w.cmbProgetti->currentIndex(), -1);
        EXPECT_EQ(w.txtDescrizione->toPlainText(), u"Codici sconosciuti"_s);
        // The save names what is missing.
        w.imgAggiornaMandato->click();
        EXPECT_EQ(boxes.texts(), QStringList{u"Selezionare il Progetto."_s});
        w.imgEsci->click();
    });
    w.executeModificaMandatoExt(u"GD"_s, u"504"_s);
}

// The extra row adds 2 contract hours by another consultant on the same activity, to check that
// totals count every stored entry, whoever booked it.
TEST_F(FrmMandatoAttivitaTest, TheTotalsOfANewEntryCountEveryStoredEntry) {
    RecordingLauncher windows;
    windows.results[kEntrySelezionaAttivita] = {true, u"00001"_s};
    exec(u"INSERT INTO mandato_attivita (operatore, anno, mandato, idProgetto, idAttivita, oreContratto) "
         u"VALUES ('NC', 0, 9999, 2401, 1, 2)"_s);
    frmMandatoAttivita w;
    whenModal([&](QWidget*) {
        w.imgNuovoMandato->click();
        w.cmbProgetti->setCurrentIndex(indexOfProject(w.cmbProgetti, 2401));
        w.imgCercaAttivitaProgetto->click();
        // 4 + 3.5 + 2 stored, and the hours and minutes typed.
        typeText(w.txtOreContratto, u"1:30"_s);
        leave(w.txtOreContratto, w.txtOrePerse);
        // Worked totals: 4 + 3.5 + 2 stored plus 1:30 typed, read as 1.5, gives 11; the 0,5 extra
        // total is entry 102's stored extra hours.
        EXPECT_EQ(w.txtTotaleOreSuContratto->text(), u"11"_s);
        EXPECT_EQ(w.txtTotaleOreExtraContratto->text(), u"0,5"_s);
        w.imgEsci->click();
    });
    w.execute(QString(), QString());
}

// Pasted text obeys the same rules as typing: 12ab|34 keeps 1234, and a pasted description loses
// its pipe and ends at 254 or 255 characters, both of which the test accepts.
TEST_F(FrmMandatoAttivitaTest, PastedTextObeysTheFieldsRules) {
    frmMandatoAttivita w;
    whenModal([&](QWidget*) {
        w.imgNuovoMandato->click();
        QApplication::clipboard()->setText(u"12ab|34"_s);
        w.txtMandato->paste();
        EXPECT_EQ(w.txtMandato->text(), u"1234"_s);
        QApplication::clipboard()->setText(u"a|b"_s + QString(300, u'c'));
        w.txtDescrizione->paste();
        EXPECT_LE(w.txtDescrizione->toPlainText().size(), 255);
        EXPECT_GE(w.txtDescrizione->toPlainText().size(), 254);
        EXPECT_FALSE(w.txtDescrizione->toPlainText().contains(u'|'));
        // Text the program sets is not cut.
        w.txtDescrizione->setPlainText(QString(300, u'd'));
        EXPECT_EQ(w.txtDescrizione->toPlainText().size(), 300);
        w.imgEsci->click();
    });
    w.execute(QString(), QString());
}

// The hot-line entry 1000001 shows the duration label, and Nuovo must hide it again along with the
// entry.
TEST_F(FrmMandatoAttivitaTest, TheDurationLabelGoesWithTheHotLineEntry) {
    frmMandatoAttivita w;
    bool ran = false;
    whenModal([&](QWidget*) {
        ran = true;
        w.cmbOperatori->setCurrentIndex(getIndiceOperatore(gOperatoriAttivita, u"GD"_s));
        typeText(w.txtMandato, u"1000001"_s);
        leave(w.txtMandato, w.txtDataMandato);
        EXPECT_TRUE(w.lblCronoHL->isVisibleTo(&w));
        // "Nuovo": no entry shown, no duration label.
        w.imgNuovoMandato->click();
        QApplication::processEvents();
        EXPECT_EQ(w.txtMandato->text(), QString());
        EXPECT_FALSE(w.lblCronoHL->isVisibleTo(&w));
        w.imgEsci->click();
    });
    w.execute(QString(), QString());
    EXPECT_TRUE(ran);
}

// With the counter at 5000200 the next number is 5000201. Nuovo right after a work order must
// empty it along with number, project and consultant. A refused database write then keeps 5000201,
// and the retry books that same number: one ULT numbering call, two GESNA,000201 bookings, and
// 000202 never booked.
TEST_F(FrmMandatoAttivitaTest, NuovoEmptiesTheWorkOrderAndARetryKeepsTheBackOfficesNumber) {
    setCounter(u"mandatiNA"_s, 5000200);
    RecordingLauncher windows;
    windows.results[kEntrySelezionaAttivita] = {true, u"00001"_s};
    frmMandatoAttivita w;
    bool ran = false;
    whenModal([&](QWidget*) {
        ran = true;
        w.cmbOperatori->setCurrentIndex(getIndiceOperatore(gOperatoriAttivita, u"GD"_s));
        typeText(w.txtMandato, u"601"_s);
        leave(w.txtMandato, w.txtDataMandato);
        typeText(w.txtIdLumo03, u"10003"_s);
        leave(w.txtIdLumo03, w.txtDataMandato);
        ASSERT_EQ(w.cmbProgetti->currentData().toInt(), 2404);
        // "Nuovo" right after typing in the work-order box.
        w.txtIdLumo03->setFocus();
        QApplication::processEvents();
        w.imgNuovoMandato->click();
        QApplication::processEvents();
        EXPECT_EQ(w.txtIdLumo03->text(), QString());
        EXPECT_EQ(w.txtMandato->text(), QString());
        EXPECT_EQ(w.cmbProgetti->currentIndex(), -1);
        EXPECT_EQ(w.cmbOperatori->currentIndex(), -1);

        // Typing stops at what the column holds.
        w.txtMezzo->clear();
        typeText(w.txtMezzo, QString(300, u'M'));
        EXPECT_EQ(w.txtMezzo->text().size(), 255);
        w.txtMezzo->setText(u"PROPRIO"_s);

        // A new entry numbered by the back office; the database refuses it once.
        w.cmbOperatori->setCurrentIndex(getIndiceOperatore(gOperatoriAttivita, u"GD"_s));
        w.cmbProgetti->setCurrentIndex(indexOfProject(w.cmbProgetti, 2401));
        w.imgCercaAttivitaProgetto->click();
        typeText(w.txtOreContratto, u"2.5"_s);
        leave(w.txtOreContratto, w.txtOreExtraContratto);
        sim.clearJournal();
        boxes.shown.clear();
        {
            // The refusal lasts only for this block, so the retry after it writes normally.
            WriteRefusal rifiuto(conn(), u"mandato_attivita"_s, u"UPDATE"_s);
            w.imgAggiornaMandato->click();
        }
        ASSERT_EQ(boxes.shown.size(), 1);
        EXPECT_TRUE(boxes.texts().first().endsWith(
            u"Il mandato 5000201 è già stato inviato al gestionale: il database non è stato modificato. "
            u"Per completarlo, ripetere il salvataggio (anche dopo aver chiuso la finestra: digitare "
            u"5000201 in \"N° Mandato\" e salvare)."_s))
            << boxes.texts().first().toStdString();
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM mandato_attivita WHERE mandato=5000201"_s), 0);

        // The retry books the same number again, and only it.
        boxes.shown.clear();
        w.imgAggiornaMandato->click();
        EXPECT_EQ(boxes.texts(), QStringList{u"CREATO MANDATO 5000201"_s});
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM mandato_attivita WHERE mandato=5000201"_s), 1);
        EXPECT_EQ(value(u"SELECT oreContratto FROM mandato_attivita WHERE mandato=5000201"_s), u"2.50"_s);
        // One ULT call in the log means the back office was asked for a number once, even though
        // the entry was booked twice.
        EXPECT_EQ(runs().filter(u"TRBKNS.int ULT"_s).size(), 1);
        EXPECT_EQ(runs().filter(u"TRBKNS.int GESNA,000201"_s).size(), 2);
        EXPECT_EQ(bookedRecord(u"NA"_s, u"000202"_s), QJsonObject());
        w.imgEsci->click();
    });
    w.execute(QString(), QString());
    ASSERT_TRUE(ran);
}

// A new entry the back office books while the database's table is held: the
// number stays in its box and the entry is kept as booked; leaving it asks
// first, and its number typed again after leaving shows it, whose save writes
// the row under that number without booking a second entry.
TEST_F(FrmMandatoAttivitaTest, AnEntryTheDatabaseDidNotTakeIsNamedGuardedAndFinishedUnderItsNumber) {
    // With the counter at 5000400 the new entry is numbered 5000401.
    setCounter(u"mandatiNA"_s, 5000400);
    RecordingLauncher windows;
    windows.results[kEntrySelezionaAttivita] = {true, u"00001"_s};
    const QString numero = u"5000401"_s;
    const QString domanda =
        u"Il mandato 5000401 è nel gestionale ma non nel database.\r\n"
        u"Per completarlo, digitare 5000401 in \"N° Mandato\" del \"Rapporto consulente\" "
        u"e salvare.\r\nLasciare comunque la registrazione in sospeso?"_s;
    frmMandatoAttivita w;
    bool ran = false;
    whenModal([&](QWidget*) {
        ran = true;
        w.imgNuovoMandato->click();
        w.cmbOperatori->setCurrentIndex(getIndiceOperatore(gOperatoriAttivita, u"GD"_s));
        w.cmbProgetti->setCurrentIndex(indexOfProject(w.cmbProgetti, 2401));
        w.imgCercaAttivitaProgetto->click();
        typeText(w.txtOreContratto, u"2.5"_s);
        leave(w.txtOreContratto, w.txtOreExtraContratto);
        boxes.shown.clear();
        {
            // While the rows are held the write waits out the lock, so the message begins with the
            // lock-wait text before the advice to repeat the save.
            RowsHeld tenute(conn(), databaseName(), u"mandato_attivita"_s);
            w.imgAggiornaMandato->click();
        }
        ASSERT_EQ(boxes.shown.size(), 1);
        EXPECT_EQ(boxes.last().text,
                  kMessaggioAttesaBlocco +
                      u"\r\nIl mandato 5000401 è già stato inviato al gestionale: il database non è stato "
                      u"modificato. Per completarlo, ripetere il salvataggio (anche dopo aver chiuso la "
                      u"finestra: digitare 5000401 in \"N° Mandato\" e salvare)."_s);
        EXPECT_EQ(w.txtMandato->text(), numero);

        // No, to the window's cross, "Nuovo Mandato" and another number typed:
        // the window stays as it was.
        for (const auto& [come, lascia] :
             std::initializer_list<std::pair<const char*, std::function<void()>>>{
                 {"cross", [&] { w.close(); }},
                 {"Nuovo Mandato", [&] { w.imgNuovoMandato->click(); }},
                 {"another number", [&] {
                      w.txtMandato->clear();
                      typeText(w.txtMandato, u"102"_s);
                      leave(w.txtMandato, w.txtDataMandato);
                  }}}) {
            SCOPED_TRACE(come);
            boxes.shown.clear();
            boxes.answers.enqueue(MsgAnswer::No);
            lascia();
            // Needed so that the close event, or the focus leaving the number box, is handled
            // before the boxes are checked.
            QApplication::processEvents();
            expectMessages(boxes, {domanda}, u"ATTENZIONE"_s, MsgIcon::Question);
            EXPECT_EQ(boxes.last().buttons, MsgButtons::YesNo);
            EXPECT_TRUE(w.isVisible());
            EXPECT_EQ(w.txtMandato->text(), numero);
            EXPECT_EQ(w.txtOreContratto->text(), u"2.5"_s);
            EXPECT_EQ(w.cmbOperatori->currentText(), u"Giulia D'Angelo"_s);
        }
        // Yes to "Esci": the window goes, the entry stays kept.
        boxes.shown.clear();
        boxes.answers.enqueue(MsgAnswer::Yes);
        // Yes on Esci lets the window go while the entry stays kept, and the choice is logged as
        // PC07 below.
        w.imgEsci->click();
        EXPECT_EQ(boxes.texts(), QStringList{domanda});
    });
    w.execute(QString(), QString());
    ASSERT_TRUE(ran);
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(logLines().contains(
        u"PC07 - Lasciato in sospeso, nel gestionale e non nel database: Il mandato 5000401"_s))
        << logLines().join(u"\n"_s).toStdString();
    // No row but a booking: the entry lives only in the back office and in the list of kept
    // entries.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM mandato_attivita WHERE mandato=5000401"_s), 0);
    EXPECT_FALSE(bookedRecord(u"NA"_s, u"000401"_s).isEmpty());

    // The sheet opened again: the number typed shows the entry as booked, and
    // its save writes the row under it.
    boxes.shown.clear();
    frmMandatoAttivita again;
    whenModal([&](QWidget*) {
        // In a fresh sheet the kept entry fills from what was kept, with no box, and its activity
        // shows as 00001, as the search gave it, not as the stored form 1.
        typeText(again.txtMandato, numero);
        leave(again.txtMandato, again.txtDataMandato);
        EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join(u" | "_s).toStdString();
        EXPECT_EQ(again.cmbOperatori->currentText(), u"Giulia D'Angelo"_s);
        EXPECT_EQ(again.cmbProgetti->currentData().toInt(), 2401);
        EXPECT_EQ(again.txtIdattivita->text(), u"00001"_s);
        EXPECT_EQ(again.txtOreContratto->text(), u"2.5"_s);
        EXPECT_EQ(again.txtDescrizione->toPlainText(), u"Incontri con l'ufficio acquisti e il magazzino."_s);
        EXPECT_TRUE(again.imgAggiornaMandato->isEnabled());
        again.imgAggiornaMandato->click();
        EXPECT_EQ(boxes.texts(), QStringList{u"CREATO MANDATO 5000401"_s});
        // Saved in both: nothing left to ask on leaving.
        again.imgEsci->click();
        // The single box is the creation message: Esci asks nothing once the entry is in both
        // stores.
        EXPECT_EQ(boxes.shown.size(), 1);
    });
    again.execute(QString(), QString());
    EXPECT_FALSE(again.isVisible());
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM mandato_attivita WHERE mandato=5000401"_s), 1);
    EXPECT_EQ(value(u"SELECT oreContratto FROM mandato_attivita WHERE mandato=5000401"_s), u"2.50"_s);
    EXPECT_EQ(value(u"SELECT operatore FROM mandato_attivita WHERE mandato=5000401"_s), u"GD"_s);
    // Booked twice under the one number, numbered once: no second entry.
    EXPECT_EQ(runs().filter(u"TRBKNS.int ULT"_s).size(), 1);
    EXPECT_EQ(runs().filter(u"TRBKNS.int GESNA,000401"_s).size(), 2);
    EXPECT_TRUE(bookedRecord(u"NA"_s, u"000402"_s).isEmpty());
    // A finished entry leaves the kept list, so nothing about it is asked at exit.
    EXPECT_FALSE(registrazioniSospese().contiene(GenereRegistrazione::MandatoConsulente, numero));
}

// Opened by another window, the sheet names the sheet of the menu as the road
// that still finishes the entry once it is closed.
TEST_F(FrmMandatoAttivitaTest, FromTheWorkspaceTheEntryTheDatabaseDidNotTakeNamesTheConsultantsSheet) {
    // With the counter at 5000500 the entry saved here is numbered 5000501.
    setCounter(u"mandatiNA"_s, 5000500);
    frmMandatoAttivita w;
    whenModal([&](QWidget*) {
        // Only the hours are typed: the workspace opening already set consultant, project and
        // activity.
        typeText(w.txtOreContratto, u"1"_s);
        {
            // The INSERT is cut for this block only, reported as -1 lettura interrotta; because
            // this window came from the workspace, the advice names the consultant sheet of the
            // menu as the place to finish the entry.
            StatementInterrupted interrotta(conn(), u"INSERT INTO mandato_attivita"_s);
            w.imgAggiornaMandato->click();
        }
        ASSERT_FALSE(boxes.shown.isEmpty());
        EXPECT_EQ(boxes.last().text,
                  u"-1 - lettura interrotta\r\nIl mandato 5000501 è già stato inviato al gestionale: il "
                  u"database non è stato modificato. Per completarlo, ripetere il salvataggio (anche dopo "
                  u"aver chiuso la finestra: digitare 5000501 in \"N° Mandato\" del \"Rapporto consulente\" "
                  u"e salvare)."_s);
        EXPECT_EQ(w.txtMandato->text(), u"5000501"_s);
        // The retry in the window writes it.
        boxes.shown.clear();
        // The retry saves and the workspace window closes, so the creation message and the row are
        // checked after execute returns.
        w.imgAggiornaMandato->click();
    });
    w.executeInserimentoMandatoExt(u"GD"_s, u"2401"_s, u"1"_s);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(boxes.texts(), QStringList{u"CREATO MANDATO 5000501"_s});
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM mandato_attivita WHERE mandato=5000501"_s), 1);
    // Two bookings under 000501, the interrupted one and the retry, and no entry left kept
    // afterwards.
    EXPECT_EQ(runs().filter(u"TRBKNS.int GESNA,000501"_s).size(), 2);
    EXPECT_TRUE(registrazioniSospese().vuoto());
}
