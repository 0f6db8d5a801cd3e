// The consultant time sheet's searches, the activity titles and the note
// editor; the windows it opens are answered by a recording launcher.
#include "forms/windowentries.h"
#include "lists/combos.h"
#include "support/dbfaults.h"
#include "support/keyinput.h"
#include "support/recordinglauncher.h"
#include "timesheets/frmmandatoattivita.h"
#include "timesheetsfixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <optional>

using namespace Qt::Literals::StringLiterals;

// Fixture for the consultant time sheet's searches: nelMenu opens the window as from the menu and
// runs the checks while it is modal, and scegliProgetto picks a project in the combo by its id,
// not by its row.
class RicercheMandatoTest : public TimesheetsTest {
  protected:
    // Runs the checks in the window opened from the menu, a consultant chosen.
    void nelMenu(const std::function<void(frmMandatoAttivita&)>& checks) {
        // The window is built before whenModal registers the checks, since execute below blocks
        // until the window closes and the checks can only run inside that loop.
        frmMandatoAttivita w;
        // Set by the callback, so a window that never turns modal fails the test instead of
        // silently skipping every check.
        bool ran = false;
        whenModal([&](QWidget*) {
            ran = true;
            // Each test starts from a new entry with consultant GD chosen, so the searches run
            // with a consultant already set.
            w.imgNuovoMandato->click();
            w.cmbOperatori->setCurrentIndex(getIndiceOperatore(gOperatoriAttivita, u"GD"_s));
            checks(w);
            // Closing the window is what lets execute return; checks that return early still reach
            // this line.
            w.imgEsci->click();
        });
        w.execute(QString(), QString());
        EXPECT_TRUE(ran);
    }
    static void scegliProgetto(frmMandatoAttivita& w, qint64 id) {
        w.cmbProgetti->setCurrentIndex(getIndiceDaItemData(w.cmbProgetti, id));
    }
};

// The activity search needs a project; it passes the project as text, an empty argument and ALL,
// then loads the picked activity's description, state and closing date over what the form held.
TEST_F(RicercheMandatoTest, TheActivitySearchOpensTheSelectorOnAllTheProjectsActivities) {
    RecordingLauncher windows;
    nelMenu([&](frmMandatoAttivita& w) {
        // Without a project nothing opens.
        w.imgCercaAttivitaProgetto->click();
        EXPECT_TRUE(windows.opened.isEmpty());
        EXPECT_FALSE(w.txtOreContratto->isVisibleTo(&w));

        scegliProgetto(w, 2401);
        w.txtDescrizione->setPlainText(u"da sostituire"_s);
        // The launcher answers the selector as if activity 00002 had been picked; the id is shown
        // exactly as returned, leading zeros kept.
        windows.results[kEntrySelezionaAttivita] = {true, u"00002"_s};
        w.imgCercaAttivitaProgetto->click();
        ASSERT_EQ(windows.entries(), QStringList{kEntrySelezionaAttivita});
        EXPECT_EQ(windows.opened.first().arguments, (QVariantList{u"2401"_s, QString(), u"ALL"_s}));
        EXPECT_EQ(w.txtIdattivita->text(), u"00002"_s);
        // The text set two lines earlier is replaced by the activity's own description.
        EXPECT_EQ(w.txtDescrizione->toPlainText(), u"Due mezze giornate per sei persone."_s);
        // Activity 2 is closed: its state and closing date are shown.
        EXPECT_EQ(w.cmbStatoAttivita->currentText(), u"C Chiuso"_s);
        // Closing dates use the same six-digit form as the entry dates in these tests.
        EXPECT_EQ(w.txtDataChiusuraAttivita->text(), u"260424"_s);

        // Leaving the selector without a choice leaves no activity.
        windows.results[kEntrySelezionaAttivita] = {};
        // An empty result stands for the selector being left without a choice: the activity is
        // cleared and its state picture hidden.
        w.imgCercaAttivitaProgetto->click();
        EXPECT_EQ(w.txtIdattivita->text(), QString());
        EXPECT_FALSE(w.picStatoAttivita->isVisibleTo(&w));
    });
    // Nothing in the whole run raised a message box.
    EXPECT_TRUE(boxes.shown.isEmpty());
}

// The activity search and the title list with a table they read held by
// another connection: told once as a read, and no activity is chosen (none
// whose state or hot-line flag was not read).
TEST_F(RicercheMandatoTest, TheActivitySearchesWithATableHeldChooseNothing) {
    RecordingLauncher windows;
    // Each case's message ends with this text after the part naming what could not be read.
    const QString occupato =
        u": il database è occupato da un'altra operazione. Riprovare tra qualche istante."_s;
    const struct {
        const char* nome;
        QString tabella;
        qint64 progetto;
        // The title picked from the list the search shows, the table held
        // for the pick; none: held for the search itself.
        QString titolo;
        QString detto;
    } casi[] = {
        {"il progetto", u"progetti"_s, 2401, {}, u"Impossibile leggere il progetto 2401"_s},
        {"l'attività scelta", u"attivita"_s, 2401, {}, u"Impossibile leggere l'attività 2401/2"_s},
        {"i titoli", u"titoliattivita"_s, 2402, {}, u"Impossibile leggere i titoli delle attività"_s},
        {"il titolo scelto", u"attivita"_s, 2402, u"Analisi dei requisiti"_s,
         u"Impossibile leggere l'attività \"Analisi dei requisiti\" del progetto 2402"_s},
    };
    // Boxes and windows are cleared per case, so the single-message check at the end counts only
    // this case's messages.
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        boxes.shown.clear();
        windows.opened.clear();
        windows.results[kEntrySelezionaAttivita] = {true, u"00002"_s};
        nelMenu([&](frmMandatoAttivita& w) {
            scegliProgetto(w, c.progetto);
            // The hold starts before the search when no title is given, or else after the title
            // list is shown and before the pick, so only the read that follows the pick is
            // blocked.
            std::optional<TableHeld> tenuta;
            if (c.titolo.isEmpty()) {
                tenuta.emplace(conn(), databaseName(), c.tabella, 1);
                w.imgCercaAttivitaProgetto->click();
            } else {
                w.imgCercaAttivitaProgetto->click();
                const QList<QListWidgetItem*> titoli =
                    w.lstTitoloAttivita->findItems(c.titolo, Qt::MatchExactly);
                ASSERT_EQ(titoli.size(), 1);
                tenuta.emplace(conn(), databaseName(), c.tabella, 1);
                // Selecting the title triggers the read of the activity it names, made while the
                // table is held.
                titoli.first()->setSelected(true);
            }
            // The hold is released before the checks and before the window closes, so later reads
            // in this case see the table free again.
            tenuta.reset();
            EXPECT_EQ(w.txtIdattivita->text(), QString());
            EXPECT_FALSE(w.picStatoAttivita->isVisibleTo(&w));
            // The title list is hidden by moving it left of the window, so its x coordinate tells
            // whether it shows.
            EXPECT_LT(w.lstTitoloAttivita->x(), 0) << "the title list is not shown";
        });
        // The failure is told exactly once, whichever read was blocked.
        EXPECT_EQ(boxes.texts(), QStringList{c.detto + occupato});
    }
}

TEST_F(RicercheMandatoTest, AHotLineActivityIsRefusedFromTheMenuOnly) {
    RecordingLauncher windows;
    windows.results[kEntrySelezionaAttivita] = {true, u"00003"_s};
    nelMenu([&](frmMandatoAttivita& w) {
        scegliProgetto(w, 2401);
        w.imgCercaAttivitaProgetto->click();
        expectMessages(boxes,
                       {u"Attivita' HOTLINE: Non è consentita alcuna operazione sui mandati relativi ad una "
                        u"attività HOTLINE"_s},
                       u"VELMARO"_s, MsgIcon::Exclamation);
        // After the refusal no project stays chosen and the entry cannot be saved or dated.
        EXPECT_EQ(w.cmbProgetti->currentIndex(), -1);
        EXPECT_FALSE(w.imgAggiornaMandato->isEnabled());
        EXPECT_FALSE(w.txtDataMandato->isEnabled());
    });

    // Opened by the workspace, the same choice is taken.
    boxes.shown.clear();
    // From the workspace (consultant GD, project 2401) the same hot-line pick gives no message and
    // keeps the save enabled.
    frmMandatoAttivita w;
    whenModal([&](QWidget*) {
        // The button is enabled here so that the click reaches the search in this mode.
        w.imgCercaAttivitaProgetto->setEnabled(true);
        w.imgCercaAttivitaProgetto->click();
        EXPECT_TRUE(boxes.shown.isEmpty());
        EXPECT_EQ(w.txtIdattivita->text(), u"00003"_s);
        EXPECT_TRUE(w.imgAggiornaMandato->isEnabled());
        w.imgEsci->click();
    });
    w.executeInserimentoMandatoExt(u"GD"_s, u"2401"_s, u"1"_s);
}

// Project 2402 shows a list of activity titles in place of the selector window; picking a title
// looks up the activity of that title in the project.
TEST_F(RicercheMandatoTest, ProjectsOfMiscellaneousActivitiesOfferTheTitleList) {
    RecordingLauncher windows;
    nelMenu([&](frmMandatoAttivita& w) {
        scegliProgetto(w, 2402);
        w.imgCercaAttivitaProgetto->click();
        EXPECT_TRUE(windows.opened.isEmpty());
        ASSERT_EQ(w.lstTitoloAttivita->count(), 5);
        EXPECT_EQ(w.lstTitoloAttivita->item(0)->text(), u"Analisi dei requisiti"_s);
        // Right under the activity strip, ending where it ends: inside the
        // window and clear of the commands.
        const QPoint numero = w.txtIdattivita->mapTo(&w, QPoint(0, 0));
        const QRect striscia(w.picAttivita->mapTo(&w, QPoint(0, 0)), w.picAttivita->size());
        const QRect lista = w.lstTitoloAttivita->geometry();
        // The list's top is the strip's bottom plus the id field's offset inside the strip: with
        // the strip at y 100, 40 high (bottom 139) and the field at y 108, the top is 139 + 1 + 8
        // = 148.
        EXPECT_EQ(lista.top(), striscia.bottom() + 1 + numero.y() - striscia.y());
        EXPECT_EQ(lista.right(), striscia.right());
        EXPECT_TRUE(w.rect().contains(lista));
        EXPECT_FALSE(lista.intersects(
            QRect(w.picBottoniAttivita->mapTo(&w, QPoint(0, 0)), w.picBottoniAttivita->size())));

        // A title that names no activity of the project.
        w.lstTitoloAttivita->setCurrentRow(1);
        EXPECT_EQ(w.txtIdattivita->text(), QString());
        EXPECT_EQ(w.lstTitoloAttivita->count(), 0);
        EXPECT_LT(w.lstTitoloAttivita->y(), 0);

        // The search rebuilds the list; row 3 is the title of activity 1.
        w.imgCercaAttivitaProgetto->click();
        w.lstTitoloAttivita->setCurrentRow(3); // "Riunione di avanzamento"
        EXPECT_EQ(w.txtIdattivita->text(), u"1"_s);
        EXPECT_TRUE(w.picStatoAttivita->isVisibleTo(&w));
        // The description is not taken from a title.
        EXPECT_EQ(w.txtDescrizione->toPlainText(), QString());
    });
}

// The entries search is opened with the consultant and two empty arguments; the picked number
// loads that stored entry, hours included.
TEST_F(RicercheMandatoTest, TheConsultantsEntriesSearchLoadsThePickedEntry) {
    RecordingLauncher windows;
    windows.results[kEntryMandatoOperatore] = {true, u"102"_s};
    nelMenu([&](frmMandatoAttivita& w) {
        w.imgCercaMandatiOperatore->click();
        ASSERT_EQ(windows.entries(), QStringList{kEntryMandatoOperatore});
        EXPECT_EQ(windows.opened.first().arguments, (QVariantList{u"GD"_s, QString(), QString()}));
        EXPECT_EQ(w.txtMandato->text(), u"102"_s);
        EXPECT_EQ(w.txtOreContratto->text(), u"03.50"_s);

        windows.results[kEntryMandatoOperatore] = {};
        w.imgCercaMandatiOperatore->click();
        // A search left without a choice clears the loaded entry number.
        EXPECT_EQ(w.txtMandato->text(), QString());

        // No consultant, no search.
        w.cmbOperatori->setCurrentIndex(-1);
        w.imgCercaMandatiOperatore->click();
        // Only the two earlier clicks opened the search; without a consultant the third opened
        // nothing.
        EXPECT_EQ(windows.opened.size(), 2);
    });
}

TEST_F(RicercheMandatoTest, TheProjectSearchRebuildsTheProjectList) {
    RecordingLauncher windows;
    nelMenu([&](frmMandatoAttivita& w) {
        scegliProgetto(w, 2401);
        w.txtIdattivita->setText(u"1"_s);
        // With no answer set for the project search, the project and the activity stay as they
        // were.
        w.imgCercaProgetto->click();
        EXPECT_EQ(w.cmbProgetti->currentData().toInt(), 2401);
        EXPECT_EQ(w.txtIdattivita->text(), u"1"_s);

        windows.results[kEntryCercaProgetti] = {true, u"2403"_s};
        w.imgCercaProgetto->click();
        EXPECT_EQ(w.cmbProgetti->currentData().toInt(), 2403);
        // Choosing another project drops the activity of the previous one.
        EXPECT_EQ(w.txtIdattivita->text(), QString());
    });
    // Both clicks opened the project search, including the first, which returned no project.
    EXPECT_EQ(windows.entries(), (QStringList{kEntryCercaProgetti, kEntryCercaProgetti}));
}

TEST_F(RicercheMandatoTest, TheNoteEditorEditsTheNote) {
    nelMenu([&](frmMandatoAttivita& w) {
        w.txtNote->setPlainText(u"prima"_s);
        // The editor opens during the click below, so its handler must be registered first; it
        // types padded text and confirms.
        whenWindow(u"frmText"_s, [](QWidget* editor) {
            auto* box = child<QPlainTextEdit>(editor, "txtText");
            box->setPlainText(u"  dopo  "_s);
            child<CommandImage>(editor, "imgConferma")->click();
        });
        w.imgEspandiNotaMandato->click();
        // The note comes back with the editor's surrounding spaces trimmed.
        EXPECT_EQ(w.txtNote->toPlainText(), u"dopo"_s);
    });
}
