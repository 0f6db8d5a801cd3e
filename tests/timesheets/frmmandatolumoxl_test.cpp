// The technician time sheet, driven offscreen through its controls against
// the demo database and the simulator, and through its launcher entries.
#include "app/windows.h"
#include "common/errorbox.h"
#include "forms/fieldwidgets.h"
#include "forms/windowentries.h"
#include "mandatolumoxlfixture.h"
#include "support/dbfaults.h"
#include "support/keyinput.h"
#include "support/recordinglauncher.h"
#include "timesheets/frmchiusuraattivita.h"
#include "timesheets/frmmandatolumoxl.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>

using namespace Qt::Literals::StringLiterals;

namespace {

// Types a request number and leaves the box for the one field that is
// never locked.
void apri(frmMandatoLumoXL& w, const QString& numero) {
    w.txtIdLumoXL->clear();
    typeText(w.txtIdLumoXL, numero);
    leave(w.txtIdLumoXL, w.txtDescrizione);
}

// Selects the request's number, as the user would before typing over it,
// and does the edit.
void sopraIlNumero(frmMandatoLumoXL& w, const std::function<void()>& modifica) {
    w.txtIdLumoXL->setFocus(Qt::MouseFocusReason);
    w.txtIdLumoXL->selectAll();
    modifica();
}

// Closes the sheet when the test's steps end, a failed assertion included.
struct ChiudiAllaFine {
    frmMandatoLumoXL& w;
    ~ChiudiAllaFine() {
        if (w.isVisible())
            w.done(0);
    }
};

// Pastes text into the box through the clipboard (Ctrl+V).
void incolla(QLineEdit* box, const QString& testo) {
    QGuiApplication::clipboard()->setText(testo);
    pressKey(box, Qt::Key_V, QString(), Qt::ControlModifier);
}

QStringList voci(const QComboBox* combo) {
    QStringList out;
    for (int i = 0; i < combo->count(); ++i)
        out << combo->itemText(i);
    return out;
}

} // namespace

class FrmMandatoLumoXLTest : public MandatoLumoXLTest {
  protected:
    // What both stores hold of request n: its row, its interventions' rows,
    // and its interventions in the back office.
    QString dueArchivi(int n) const;
    // Request a shown with two new interventions kept (2 of 1:30, 3 of 2
    // hours, the database refusing 3's second write too), then its stored 1
    // chosen.
    void dueTenuti(frmMandatoLumoXL& w, int a);
};

TEST_F(FrmMandatoLumoXLTest, FromTheMainWindowARequestIsLoadedSteppedAndGetsANewIntervention) {
    fatturazione(501, u"S"_s);
    boxes.answers.enqueue(MsgAnswer::Yes); // the request has a contract and a paid tariff
    frmMandatoLumoXL w;
    bool ran = false;
    whenModal([&](QWidget*) {
        ran = true;
        // As opened: no request, the intervention part locked.
        EXPECT_EQ(w.cmbOperatori->count(), gTecnici.count());
        EXPECT_FALSE(w.txtOre->isEnabled());
        EXPECT_FALSE(w.imgNuovoMandato->isEnabled());
        EXPECT_EQ(w.lblNextMandato->text(), QString());

        apri(w, u"501"_s);
        EXPECT_EQ(controlTag(w.txtIdLumoXL), u"2403"_s);
        EXPECT_TRUE(w.txtDitta->text().startsWith(u"245 "_s));
        EXPECT_EQ(w.txtDescrizioneLumoXL->toPlainText(), u"Il server non si avvia dopo il blackout"_s);
        EXPECT_EQ(w.txtCausaleContrattoLumoXL->text(),
                  u"A1 Assistenza Operativa Server Dell PowerEdge T150 (Con Contratto)"_s);
        EXPECT_EQ(w.cmbTipoTariffa->currentText(), u"S Standard"_s);
        // Ready for a new intervention of the request's technician.
        EXPECT_EQ(voci(w.cmbProgressivo), QStringList{u"1"_s});
        EXPECT_EQ(w.cmbProgressivo->currentIndex(), -1);
        EXPECT_EQ(w.cmbOperatori->currentText(), u"Niccolò Conti"_s);
        EXPECT_EQ(w.txtMezzo->text(), u"Fiat Doblò - EF789GH"_s);
        EXPECT_EQ(w.txtDataMandato->text(), u"141226"_s);
        EXPECT_TRUE(w.txtOre->isEnabled());
        EXPECT_TRUE(w.txtKMFinali->isEnabled());
        EXPECT_FALSE(w.txtKMPercorsi->isEnabled());                // computed, never typed
        EXPECT_EQ(w.cmbFlagSospeso->currentText(), u"N Chiusa"_s); // the request's flag
        EXPECT_TRUE(w.cmbDirittoChiamata->isEnabled());
        EXPECT_EQ(w.txtTotaleOre->text(), u"01.00"_s);

        typeText(w.txtOre, u"2:30"_s);
        leave(w.txtOre, w.txtDescrizione);
        EXPECT_EQ(w.txtTotaleOre->text(), u"03.50"_s);
        EXPECT_EQ(w.txtImportoCalcolato->text(), u"192.50"_s); // 3.5 hours at 55
        typeText(w.txtDescrizione, u"Sostituito l'alimentatore"_s);
        w.cmbFlagSospeso->setCurrentIndex(0);
        EXPECT_FALSE(w.cmbDirittoChiamata->isEnabled());
        w.imgAggiornaMandato->click();
        EXPECT_EQ(boxes.texts(),
                  (QStringList{u"Stai creando un LUMOXL a pagamento su un contratto. Continui? "_s,
                               u"CREATO MANDATO 2"_s}));
        // Emptied for the next request, still open.
        EXPECT_EQ(w.txtIdLumoXL->text(), QString());
        EXPECT_EQ(w.cmbProgressivo->count(), 0);
        EXPECT_TRUE(w.isVisible());

        // Loaded again, the arrows step through the two interventions.
        apri(w, u"501"_s);
        EXPECT_EQ(voci(w.cmbProgressivo), (QStringList{u"1"_s, u"2"_s}));
        w.lblBackMandato->click();
        EXPECT_EQ(w.cmbProgressivo->currentIndex(), -1);
        w.lblNextMandato->click();
        EXPECT_EQ(w.txtOre->text(), u"01.00"_s);
        EXPECT_EQ(w.txtDescrizione->toPlainText(), u"Diagnosi: alimentatore guasto"_s);
        w.lblNextMandato->click();
        EXPECT_EQ(w.txtOre->text(), u"02.50"_s);
        EXPECT_EQ(w.txtDescrizione->toPlainText(), u"Sostituito l'alimentatore"_s);
        EXPECT_EQ(w.txtTotaleOre->text(), u"03.50"_s);
        w.lblNextMandato->click();
        EXPECT_EQ(w.cmbProgressivo->currentText(), u"2"_s);
        w.lblBackMandato->click();
        EXPECT_EQ(w.cmbProgressivo->currentText(), u"1"_s);
        w.imgEsci->click();
    });
    w.execute();
    EXPECT_TRUE(ran);
    EXPECT_EQ(value(u"SELECT ore FROM mandato_lumoxl WHERE idLumoXL=501 AND progressivo=2"_s), u"2.50"_s);
    EXPECT_EQ(value(u"SELECT ore FROM lumoxl WHERE idLumoXL=501"_s), u"3.50"_s);
    EXPECT_TRUE(runs().contains(u"TRB301.int MANDATO,,/usr/tmp/mandato_501_00002.txt"_s));
}

TEST_F(FrmMandatoLumoXLTest, TheBackOfficeAndTheRecoveredMarkLockTheInterventions) {
    fatturazione(502, u"N"_s);
    richiesta(651, u"recuperato='X'"_s);
    intervento(651, 1, u"1.00"_s);
    fatturazione(651, u"S"_s);
    fatturazione(501, u"S"_s);
    frmMandatoLumoXL w;
    whenModal([&](QWidget*) {
        // Not changeable: locked on its last intervention.
        apri(w, u"502"_s);
        EXPECT_EQ(w.cmbProgressivo->currentText(), u"1"_s);
        EXPECT_FALSE(w.txtOre->isEnabled());
        EXPECT_FALSE(w.cmbProgressivo->isEnabled());
        EXPECT_FALSE(w.imgNuovoMandato->isEnabled());
        EXPECT_TRUE(w.txtDescrizione->isEnabled());
        EXPECT_TRUE(w.imgAggiornaMandato->isEnabled());
        EXPECT_EQ(w.txtOre->text(), u"02.50"_s);
        EXPECT_EQ(w.cmbPartenze->currentText(), u"NORVADELI"_s);
        EXPECT_EQ(w.txtKMPercorsi->text(), u"26"_s);
        EXPECT_EQ(w.cmbDirittoChiamata->currentText(), u"S"_s);
        EXPECT_EQ(w.txtImportoDaFatturare->text(), u"112.5"_s);
        EXPECT_EQ(w.cmbTipoTariffa->currentText(), u"H Orario Concordato"_s);
        EXPECT_TRUE(w.txtImportoAlternativo->isVisibleTo(&w));
        EXPECT_EQ(w.txtImportoAlternativo->text(), u"45"_s);
        EXPECT_EQ(w.txtTotaleOre->text(), u"02.50"_s);

        // Recovered: locked although the back office allows changes.
        apri(w, u"651"_s);
        EXPECT_EQ(w.cmbProgressivo->currentIndex(), -1);
        EXPECT_FALSE(w.txtOre->isEnabled());

        // Backspace, Tab and line feed drop a loaded request at once (the
        // focus stays elsewhere, so no leave check loads it again).
        struct Tasto {
            int key;
            Qt::KeyboardModifiers mods;
        };
        for (const Tasto& t : {Tasto{Qt::Key_Backspace, Qt::NoModifier}, Tasto{Qt::Key_Tab, Qt::NoModifier},
                               Tasto{Qt::Key_Return, Qt::ControlModifier}}) {
            SCOPED_TRACE(t.key);
            apri(w, u"501"_s);
            ASSERT_TRUE(w.txtOre->isEnabled());
            pressKey(w.txtIdLumoXL, t.key, QString(), t.mods);
            EXPECT_EQ(controlTag(w.txtIdLumoXL), QString());
            EXPECT_EQ(w.txtDitta->text(), QString());
            EXPECT_FALSE(w.txtOre->isEnabled());
        }
        // A digit keeps the request until the box is left.
        apri(w, u"501"_s);
        pressKey(w.txtIdLumoXL, Qt::Key_2, u"2"_s);
        EXPECT_EQ(controlTag(w.txtIdLumoXL), u"2403"_s);
        pressKey(w.txtIdLumoXL, Qt::Key_Backspace);
        // Without a loaded request nothing is saved or asked: the number the
        // box holds is read first, and the save stops there.
        const QStringList before = runs();
        w.imgAggiornaMandato->click();
        EXPECT_EQ(runs(), before + QStringList{u"TRB301.int FAT,00501"_s});
        EXPECT_EQ(controlTag(w.txtIdLumoXL), u"2403"_s);
        w.imgEsci->click();
    });
    w.execute();
    EXPECT_EQ(boxes.texts(), QStringList());
}

TEST_F(FrmMandatoLumoXLTest, DeletingAnInterventionReopensTheRequestWithTheRemainingTotals) {
    richiesta(621, u"stato='C', dataChiusura='2024-06-11', importoFattura=100, ore=5, costoEsterno=30"_s);
    intervento(621, 1, u"2.00"_s, u"10"_s);
    intervento(621, 2, u"3.00"_s, u"20"_s, u"0"_s, u"0"_s, u"N"_s);
    prenota(u"621/1"_s);
    prenota(u"621/2"_s);
    fatturazione(621, u"S"_s);
    frmMandatoLumoXL w;
    whenModal([&](QWidget*) {
        apri(w, u"621"_s);
        w.cmbProgressivo->setCurrentIndex(1);
        EXPECT_EQ(w.txtTotaleOre->text(), u"05.00"_s);
        boxes.answers.enqueue(MsgAnswer::No);
        w.imgCancellaMandato->click();
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM mandato_lumoxl WHERE idLumoXL=621"_s), 2);
        EXPECT_EQ(w.cmbProgressivo->currentText(), u"2"_s);

        boxes.answers.enqueue(MsgAnswer::Yes);
        w.imgCancellaMandato->click();
        EXPECT_EQ(w.txtIdLumoXL->text(), QString());
        EXPECT_TRUE(w.isVisible());
        w.imgEsci->click();
    });
    w.execute();
    EXPECT_EQ(boxes.texts(), (QStringList{u"Confermi cancellazione del Mandato selezionato?"_s,
                                          u"Confermi cancellazione del Mandato selezionato?"_s}));
    EXPECT_EQ(boxes.last().title, u"ATTENZIONE"_s);
    EXPECT_EQ(boxes.last().icon, MsgIcon::None);
    EXPECT_EQ(runs().filter(u"DELMAN"_s), QStringList{u"TRB301.int DELMAN,0062100002"_s});
    EXPECT_TRUE(prenotato(u"621/2"_s).isEmpty());
    EXPECT_EQ(value(u"SELECT progressivo FROM mandato_lumoxl WHERE idLumoXL=621"_s), u"1"_s);
    const QString req = u" FROM lumoxl WHERE idLumoXL=621"_s;
    EXPECT_EQ(value(u"SELECT ore"_s + req), u"2.00"_s);
    EXPECT_EQ(value(u"SELECT costoEsterno"_s + req), u"10.00"_s);
    EXPECT_EQ(value(u"SELECT stato"_s + req), u"A"_s);
    EXPECT_EQ(value(u"SELECT dataChiusura"_s + req), u"NULL"_s);
    EXPECT_EQ(value(u"SELECT importoFattura"_s + req), u"NULL"_s);
}

TEST_F(FrmMandatoLumoXLTest, NotesAndDescriptionsSavedUnchangedKeepTheirLineEnds) {
    richiesta(625, u"tipoTariffa='S'"_s);
    intervento(625, 1, u"2.00"_s);
    exec(u"UPDATE mandato_lumoxl SET note='Nota uno\r\nNota due', descrizione='Riga uno\r\nRiga due' "
         u"WHERE idLumoXL=625"_s);
    prenota(u"625/1"_s);
    fatturazione(625, u"S"_s);
    frmMandatoLumoXL w;
    whenModal([&](QWidget*) {
        apri(w, u"625"_s);
        w.cmbProgressivo->setCurrentIndex(0);
        EXPECT_EQ(w.txtNote->toPlainText(), u"Nota uno\nNota due"_s);
        w.imgAggiornaMandato->click();
        w.imgEsci->click();
    });
    w.execute();
    EXPECT_EQ(runs().filter(u"MANDATO"_s).size(), 1) << boxes.texts().join(u" | "_s).toStdString();
    const QString row = u" FROM mandato_lumoxl WHERE idLumoXL=625 AND progressivo=1"_s;
    EXPECT_EQ(value(u"SELECT note"_s + row), u"Nota uno\r\nNota due"_s);
    EXPECT_EQ(value(u"SELECT descrizione"_s + row), u"Riga uno\r\nRiga due"_s);
}

TEST_F(FrmMandatoLumoXLTest, TheWorkspaceOpensItOnARequestAndItClosesAfterTheSave) {
    registerWindows();
    fatturazione(503, u"S"_s, u"150,50"_s);
    bool ran = false;
    whenWindow(u"frmMandatoLumoXL"_s, [&](QWidget* window) {
        ran = true;
        auto* w = static_cast<frmMandatoLumoXL*>(window);
        EXPECT_EQ(w->modo(), u"EXT"_s);
        EXPECT_EQ(w->txtDescrizioneLumoXL->toPlainText(), u"Configurazione lettori di codici a barre"_s);
        EXPECT_EQ(w->cmbOperatori->currentText(), u"Giulia D'Angelo"_s);
        EXPECT_EQ(w->txtMezzo->text(), u"Lancia Ypsilon - CD456EF"_s);
        EXPECT_FALSE(w->imgNuovoMandato->isEnabled());
        EXPECT_FALSE(w->imgCancellaMandato->isEnabled());
        EXPECT_FALSE(w->imgModificaAttivita->isEnabled());
        // The confirmation price is the computed amount.
        EXPECT_EQ(w->txtImportoCalcolato->text(), u"150.50"_s);

        typeText(w->txtOre, u"1"_s);
        typeText(w->txtDescrizione, u"Configurati due lettori"_s);
        w->cmbFlagSospeso->setCurrentIndex(1);
        typeText(w->txtImportoDaFatturare, u"100"_s);
        w->imgAggiornaMandato->click();
        EXPECT_EQ(boxes.texts(), QStringList{u"L'importo da fatturare deve essere EURO 150.5"_s});
        EXPECT_EQ(w->txtImportoDaFatturare->text(), u"150.5"_s);
        EXPECT_TRUE(w->isVisible());
        w->imgAggiornaMandato->click();
    });
    // As the workspace's request panel calls it.
    openWindow(u"frmMandatoLumoXL.executeInserimentoMandatoExt"_s, {u"GD"_s, u"503"_s});
    EXPECT_TRUE(ran);
    EXPECT_EQ(boxes.texts().last(), u"CREATO MANDATO 1"_s);
    EXPECT_EQ(value(u"SELECT operatore FROM mandato_lumoxl WHERE idLumoXL=503 AND progressivo=1"_s), u"GD"_s);
    EXPECT_EQ(value(u"SELECT importoFattura FROM lumoxl WHERE idLumoXL=503"_s), u"150.50"_s);
    EXPECT_EQ(value(u"SELECT stato FROM lumoxl WHERE idLumoXL=503"_s), u"C"_s);
}

TEST_F(FrmMandatoLumoXLTest, TheOpenCloseDialogClosesAndReopensARequestSilently) {
    registerWindows();
    richiesta(631, u"tipoTariffa='G'"_s);
    intervento(631, 1, u"2.00"_s, u"15"_s);
    fatturazione(631, u"S"_s);
    const auto cambia = [&](const QString& statoMostrato, const QString& data, int scelta) {
        frmChiusuraAttivita dialog;
        whenModal([&](QWidget*) {
            child<QComboBox>(&dialog, "cmbStatoAttivita")->setCurrentIndex(scelta);
            child<QLineEdit>(&dialog, "txtDataStatoAttivita")->setText(data);
            child<CommandImage>(&dialog, "imgConferma")->click();
        });
        ModalGuard guard; // the technician sheet never shows itself
        dialog.loadForm(statoMostrato, data, u"00631"_s, u"2403"_s, u"LUMOXL"_s);
        EXPECT_EQ(guard.opened, 0);
    };

    cambia(u"Aperto"_s, u"140624"_s, 1);
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_TRUE(runs().contains(u"TRB301.int MANDATOS,,/usr/tmp/mandato_631_00001.txt"_s));
    EXPECT_EQ(prenotato(u"631/1"_s).value(u"funzione"_s).toString(), u"MANDATOS"_s);
    EXPECT_EQ(prenotato(u"631/1"_s).value(u"data"_s).toString(), u"14/06/2024"_s);
    EXPECT_EQ(value(u"SELECT stato FROM lumoxl WHERE idLumoXL=631"_s), u"C"_s);
    EXPECT_EQ(value(u"SELECT dataChiusura FROM lumoxl WHERE idLumoXL=631"_s), u"2024-06-14"_s);
    EXPECT_EQ(value(u"SELECT flagSospeso FROM mandato_lumoxl WHERE idLumoXL=631"_s), u"N"_s);
    EXPECT_EQ(value(u"SELECT costoEsterno FROM lumoxl WHERE idLumoXL=631"_s), u"15.00"_s);

    cambia(u"Chiuso"_s, u"150624"_s, 0);
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_EQ(value(u"SELECT stato FROM lumoxl WHERE idLumoXL=631"_s), u"A"_s);
    EXPECT_EQ(value(u"SELECT dataChiusura FROM lumoxl WHERE idLumoXL=631"_s), u"NULL"_s);
    EXPECT_EQ(value(u"SELECT flagSospeso FROM mandato_lumoxl WHERE idLumoXL=631"_s), u"S"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM mandato_lumoxl WHERE idLumoXL=631"_s), 1);

    // The silent save tells whether it saved: a request without interventions
    // has no hours; a number that is not one reaches nothing.
    richiesta(632);
    fatturazione(632, u"S"_s);
    const WindowResult senzaInterventi =
        openWindow(kEntryAggiornaMandatoLumoXLSilent, {u"2403"_s, u"632"_s, u"C"_s, u"140624"_s});
    EXPECT_FALSE(senzaInterventi.value.toBool());
    EXPECT_EQ(boxes.texts(), QStringList{u"Specificare le ore."_s});
    const int prima = sim.journal().commands().size();
    frmMandatoLumoXL w;
    EXPECT_FALSE(w.executeAggiornaMandatoSilent(u"2403"_s, u"631 OR 1=1"_s, u"C"_s, u"140624"_s));
    EXPECT_EQ(sim.journal().commands().size(), prima);
}

TEST_F(FrmMandatoLumoXLTest, EachChangeOfTheShiftBarTogglesThePanels) {
    frmMandatoLumoXL w;
    const QPoint dati = w.picMandato->pos();
    const QPoint bottoni = w.picBottoniAttivita->pos();
    const int passo = w.picAttivita->width() / 3;
    w.hScrollShiftForm->setValue(1);
    EXPECT_EQ(w.picMandato->pos(), dati - QPoint(passo, 0));
    EXPECT_EQ(w.picAttivita->x(), -passo);
    EXPECT_EQ(w.picBottoniAttivita->pos(), bottoni - QPoint(passo, 0));
    w.hScrollShiftForm->setValue(0);
    EXPECT_EQ(w.picMandato->pos(), dati);
    EXPECT_EQ(w.picAttivita->x(), 0);
    EXPECT_EQ(w.picBottoniAttivita->pos(), bottoni);
}

// The state list of a new intervention: the reset selects "S Sospesa", a
// request shown selects its own flag, and every way to a new intervention of
// the request shows that flag and books it when the list is left alone.
TEST_F(FrmMandatoLumoXLTest, ANewInterventionShowsAndBooksTheRequestsState) {
    // Types the hours and the description a save asks for, and saves.
    const auto salva = [](frmMandatoLumoXL& w) {
        typeText(w.txtOre, u"1"_s);
        leave(w.txtOre, w.txtDescrizione);
        typeText(w.txtDescrizione, u"Intervento"_s);
        w.imgAggiornaMandato->click();
    };
    struct Via {
        const char* nome;
        // From the window as opened (a second window when it takes one) to a
        // new intervention of request n.
        std::function<void(frmMandatoLumoXL& w, int n)> vai;
        bool secondaFinestra = false;
    };
    const std::vector<Via> vie = {
        {"first opening", [](frmMandatoLumoXL& w, int n) { apri(w, QString::number(n)); }},
        {"after a save",
         [&](frmMandatoLumoXL& w, int n) {
             apri(w, QString::number(n));
             salva(w);
             apri(w, QString::number(n));
         }},
        {"the request typed again",
         [](frmMandatoLumoXL& w, int n) {
             apri(w, QString::number(n));
             apri(w, QString::number(n));
         }},
        {"the window opened again", [](frmMandatoLumoXL& w, int n) { apri(w, QString::number(n)); }, true},
        {"Crea Nuovo Mandato",
         [](frmMandatoLumoXL& w, int n) {
             apri(w, QString::number(n));
             w.cmbProgressivo->setCurrentIndex(0);
             EXPECT_EQ(w.cmbFlagSospeso->currentText(), u"S Sospesa"_s); // the intervention's own
             w.imgNuovoMandato->click();
         }},
    };
    int n = 640;
    for (const Via& via : vie) {
        SCOPED_TRACE(via.nome);
        ++n;
        // Two interventions suspended: the list of interventions has more
        // than one entry, as a request worked on has.
        richiesta(n, u"flagSospeso='N', tipoTariffa='G'"_s);
        intervento(n, 1, u"1.00"_s);
        intervento(n, 2, u"1.00"_s);
        fatturazione(n, u"S"_s);
        if (via.secondaFinestra) {
            frmMandatoLumoXL prima;
            whenModal([&](QWidget*) {
                apri(prima, QString::number(n));
                salva(prima);
                prima.imgEsci->click();
            });
            prima.execute();
        }
        boxes.shown.clear();
        frmMandatoLumoXL w;
        whenModal([&](QWidget*) {
            via.vai(w, n);
            EXPECT_EQ(w.cmbProgressivo->currentIndex(), -1);
            EXPECT_EQ(w.cmbFlagSospeso->currentText(), u"N Chiusa"_s);
            boxes.shown.clear();
            salva(w);
            // The reset alone, with no request shown.
            EXPECT_EQ(w.txtIdLumoXL->text(), QString());
            EXPECT_EQ(w.cmbFlagSospeso->currentText(), u"S Sospesa"_s);
            w.imgEsci->click();
        });
        w.execute();
        EXPECT_EQ(boxes.texts().filter(u"CREATO MANDATO"_s).size(), 1)
            << boxes.texts().join(u" | "_s).toStdString();
        EXPECT_EQ(value(u"SELECT flagSospeso FROM mandato_lumoxl WHERE idLumoXL="_s + QString::number(n) +
                        u" ORDER BY progressivo DESC LIMIT 1"_s),
                  u"N"_s);
    }
}

// A request whose state is blank leaves a new intervention on the
// reset's "S Sospesa", also after "Crea Nuovo Mandato".
TEST_F(FrmMandatoLumoXLTest, ARequestWithoutAStateLeavesANewInterventionSuspended) {
    richiesta(650, u"flagSospeso='', tipoTariffa='G'"_s);
    intervento(650, 1, u"1.00"_s);
    intervento(650, 2, u"1.00"_s);
    fatturazione(650, u"S"_s);
    frmMandatoLumoXL w;
    whenModal([&](QWidget*) {
        apri(w, u"650"_s);
        EXPECT_EQ(w.cmbFlagSospeso->currentText(), u"S Sospesa"_s);
        w.cmbProgressivo->setCurrentIndex(0);
        w.imgNuovoMandato->click();
        EXPECT_EQ(w.cmbProgressivo->currentIndex(), -1);
        EXPECT_EQ(w.cmbFlagSospeso->currentText(), u"S Sospesa"_s);
        w.imgEsci->click();
    });
    w.execute();
}

// The state of a request shown before is no state of the next one: a request
// without a state, shown after one closed ("N"), leaves a new intervention on
// "S Sospesa".
TEST_F(FrmMandatoLumoXLTest, TheStateOfTheRequestBeforeIsNotOfferedForOneWithout) {
    for (int n : {655, 656}) {
        richiesta(n, n == 655 ? u"flagSospeso='N', tipoTariffa='G'"_s : u"flagSospeso='', tipoTariffa='G'"_s);
        intervento(n, 1, u"1.00"_s);
        intervento(n, 2, u"1.00"_s);
        fatturazione(n, u"S"_s);
    }
    frmMandatoLumoXL w;
    whenModal([&](QWidget*) {
        apri(w, u"655"_s);
        EXPECT_EQ(w.cmbFlagSospeso->currentText(), u"N Chiusa"_s);
        apri(w, u"656"_s);
        EXPECT_EQ(w.cmbFlagSospeso->currentText(), u"S Sospesa"_s);
        w.imgEsci->click();
    });
    w.execute();
}

// A request closed from the request picker while the user list is held: the
// technician's car is read once, and its failure ends the booking, told once
// as the save's failure. Nothing is booked or stored, whether the billing is
// open (a new intervention) or not (the last one shown, then shown again by
// the booking, whose own vehicle does not make the reset wait out the lock
// again).
TEST_F(FrmMandatoLumoXLTest, ARequestClosedWhileTheUserListIsHeldStopsAtTheCarNotRead) {
    for (const auto& [n, billing] : {std::pair{633, u"N"_s}, std::pair{634, u"S"_s}}) {
        SCOPED_TRACE(billing.toStdString());
        richiesta(n, u"tipoTariffa='G'"_s);
        intervento(n, 1, u"2.00"_s, u"15"_s);
        fatturazione(n, billing);
        boxes.shown.clear();
        const QStringList logPrima = logLines();
        const qsizetype prima = runs().size();
        StatementRecorder istruzioni(conn());
        bool salvato = true;
        {
            const TableHeld tenuta(conn(), databaseName(), u"nomiutenti"_s, 1);
            frmMandatoLumoXL w;
            salvato = w.executeAggiornaMandatoSilent(u"2403"_s, QString::number(n), u"C"_s, u"140624"_s);
        }
        QStringList macchina;
        for (const auto& s : istruzioni.statements())
            if (s.sql.contains(u"FROM nomiutenti WHERE codice_utente='NC'"_s, Qt::CaseInsensitive))
                macchina << s.sql;
        EXPECT_EQ(macchina.size(), 1) << macchina.join(u"\n"_s).toStdString();
        const QStringList log = logLines().mid(logPrima.size());
        EXPECT_EQ(log.filter(u"LETTURA NON RIUSCITA - il mezzo di NC"_s).size(), 1)
            << log.join(u"\n"_s).toStdString();
        EXPECT_FALSE(salvato);
        expectMessages(boxes, {kMessaggioAttesaBlocco + u"\r\n"_s + kNessunDatoSalvato}, u"VELMARO"_s,
                       MsgIcon::Critical);
        const QStringList dopo = runs().mid(prima);
        EXPECT_TRUE(dopo.filter(u"MANDATO"_s).isEmpty()) << dopo.join(u"\n"_s).toStdString();
        const QString richiesta = QString::number(n);
        EXPECT_EQ(value(u"SELECT stato FROM lumoxl WHERE idLumoXL="_s + richiesta), u"A"_s);
        EXPECT_EQ(value(u"SELECT flagSospeso FROM mandato_lumoxl WHERE idLumoXL="_s + richiesta), u"S"_s);
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM mandato_lumoxl WHERE idLumoXL="_s + richiesta), 1);
    }
}

namespace {

// A new intervention of 1:30 on the request shown, saved while fault lives.
void salvaConGuasto(frmMandatoLumoXL& w, const std::function<std::shared_ptr<void>()>& guasto) {
    typeText(w.txtOre, u"1:30"_s);
    leave(w.txtOre, w.txtDescrizione);
    typeText(w.txtDescrizione, u"Cablaggio del rack"_s);
    const std::shared_ptr<void> attivo = guasto();
    w.imgAggiornaMandato->click();
}

// The line of intervention 2 of request r that the back office alone holds.
QString giaInviato2(const QString& r) {
    return u"Il mandato 2 della richiesta "_s + r +
           u" è già stato inviato al gestionale: il database non è stato modificato. Per completarlo, "
           u"ripetere il salvataggio (anche dopo aver chiuso la finestra: digitare "_s +
           r + u" in \"N° Attività\", scegliere 2 in \"N° Intervento\" e salvare)."_s;
}

} // namespace

// A new intervention the back office took and the database did not: the box
// names its request and number and how to finish it, the boxes keep them,
// Esci asks (No stays, Yes closes and is logged). Typed back in another
// window, it is listed and shown as booked, and its save writes it under its
// number: one record in each store, never a second booking.
TEST_F(FrmMandatoLumoXLTest, AnInterventionTheDatabaseDidNotTakeIsNamedKeptAndFinishedFromTheSheet) {
    struct Guasto {
        const char* nome;
        std::function<std::shared_ptr<void>()> attiva;
        QString errore; // the failure's line, before the outcome's
    };
    const std::vector<Guasto> guasti = {
        {"interventions held",
         [] { return std::make_shared<RowsHeld>(conn(), databaseName(), u"mandato_lumoxl"_s); },
         kMessaggioAttesaBlocco},
        {"its write interrupted",
         [] { return std::make_shared<StatementInterrupted>(conn(), u"INSERT INTO mandato_lumoxl"_s); },
         u"-1 - lettura interrotta"_s},
    };
    int n = 670;
    for (const Guasto& g : guasti) {
        SCOPED_TRACE(g.nome);
        const QString r = QString::number(++n);
        richiesta(n, u"tipoTariffa='G'"_s);
        intervento(n, 1, u"1.00"_s);
        fatturazione(n, u"S"_s);
        boxes.shown.clear();
        const qsizetype logPrima = logLines().size();
        const QString domanda =
            u"Il mandato 2 della richiesta "_s + r +
            u" è nel gestionale ma non nel database.\r\nPer completarlo, digitare "_s + r +
            u" in \"N° Attività\" del \"Rapporto tecnico\", scegliere 2 in \"N° Intervento\" "
            u"e salvare.\r\nLasciare comunque la registrazione in sospeso?"_s;
        {
            frmMandatoLumoXL w;
            whenModal([&](QWidget*) {
                apri(w, r);
                salvaConGuasto(w, g.attiva);
                EXPECT_EQ(boxes.texts(), QStringList{g.errore + u"\r\n"_s + giaInviato2(r)});
                EXPECT_EQ(boxes.last().title, u"VELMARO"_s);
                // The boxes keep the request and the intervention's number.
                EXPECT_EQ(w.txtIdLumoXL->text(), r);
                EXPECT_EQ(controlTag(w.txtIdLumoXL), u"2403"_s);
                EXPECT_EQ(voci(w.cmbProgressivo), (QStringList{u"1"_s, u"2"_s}));
                EXPECT_EQ(w.cmbProgressivo->currentText(), u"2"_s);
                EXPECT_EQ(w.txtOre->text(), u"1:30"_s);

                boxes.shown.clear();
                boxes.answers.enqueue(MsgAnswer::No);
                w.imgEsci->click();
                EXPECT_TRUE(w.isVisible());
                expectMessages(boxes, {domanda}, u"ATTENZIONE"_s, MsgIcon::Question);
                EXPECT_EQ(boxes.last().buttons, MsgButtons::YesNo);
                EXPECT_EQ(w.cmbProgressivo->currentText(), u"2"_s);
                EXPECT_EQ(w.txtDescrizione->toPlainText(), u"Cablaggio del rack"_s);
                boxes.answers.enqueue(MsgAnswer::Yes);
                w.imgEsci->click();
                if (w.isVisible()) {
                    ADD_FAILURE() << "still open after Yes";
                    w.done(0);
                }
            });
            w.execute();
        }
        EXPECT_EQ(boxes.texts(), (QStringList{domanda, domanda}));
        EXPECT_EQ(logLines()
                      .mid(logPrima)
                      .filter(u"Lasciato in sospeso, nel gestionale e non nel database: Il mandato 2 della "
                              u"richiesta "_s +
                              r)
                      .size(),
                  1);
        EXPECT_EQ(prenotatiDi(n), QStringList{r + u"/2"_s});
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM mandato_lumoxl WHERE idLumoXL="_s + r), 1);

        boxes.shown.clear();
        frmMandatoLumoXL w;
        whenModal([&](QWidget*) {
            apri(w, r);
            EXPECT_EQ(voci(w.cmbProgressivo), (QStringList{u"1"_s, u"2"_s}));
            EXPECT_EQ(w.cmbProgressivo->currentIndex(), -1);
            w.cmbProgressivo->setCurrentIndex(1);
            EXPECT_EQ(w.txtOre->text(), u"1:30"_s);
            EXPECT_EQ(w.txtDescrizione->toPlainText(), u"Cablaggio del rack"_s);
            EXPECT_EQ(w.cmbOperatori->currentText(), u"Niccolò Conti"_s);
            EXPECT_EQ(w.cmbTipoTariffa->currentText(), u"G Garanzia"_s);
            EXPECT_EQ(w.txtTotaleOre->text(), u"02.50"_s);
            w.imgAggiornaMandato->click();
            EXPECT_EQ(boxes.texts(), QStringList{u"CREATO MANDATO 2"_s});
            // Both stores hold it: leaving asks nothing.
            w.imgEsci->click();
            if (w.isVisible()) {
                ADD_FAILURE() << "still open";
                w.done(0);
            }
        });
        w.execute();
        EXPECT_EQ(boxes.texts(), QStringList{u"CREATO MANDATO 2"_s});
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM mandato_lumoxl WHERE idLumoXL="_s + r), 2);
        EXPECT_EQ(value(u"SELECT ore FROM mandato_lumoxl WHERE idLumoXL="_s + r + u" AND progressivo=2"_s),
                  u"1.50"_s);
        EXPECT_EQ(value(u"SELECT ore FROM lumoxl WHERE idLumoXL="_s + r), u"2.50"_s);
        EXPECT_EQ(prenotatiDi(n), QStringList{r + u"/2"_s});
        EXPECT_EQ(runs().filter(u"mandato_"_s + r + u"_00002"_s).size(), 2);
        EXPECT_TRUE(runs().filter(u"mandato_"_s + r + u"_00003"_s).isEmpty());
        EXPECT_TRUE(registrazioniSospese().vuoto());
    }
}

namespace {

// The request dropped from the number box after a yes to leaving the kept
// intervention: the locked boxes show nothing of it.
void nienteDelLasciato(const frmMandatoLumoXL& w) {
    EXPECT_EQ(controlTag(w.txtIdLumoXL), QString());
    EXPECT_FALSE(w.txtOre->isEnabled());
    EXPECT_EQ(w.cmbProgressivo->currentIndex(), -1);
    EXPECT_EQ(w.txtOre->text(), QString());
    EXPECT_EQ(w.txtDescrizione->toPlainText(), QString());
    EXPECT_EQ(w.txtTotaleOre->text(), QString());
    EXPECT_EQ(w.txtDescrizioneLumoXL->toPlainText(), QString());
}

} // namespace

// Every way of leaving or clearing the intervention the back office alone
// holds asks first: No keeps the window as it was (the request typed over
// shown again), Yes goes on, logged.
TEST_F(FrmMandatoLumoXLTest, LeavingAnInterventionTheDatabaseDidNotTakeAsksFirst) {
    richiesta(690, u"tipoTariffa='G'"_s);
    fatturazione(690, u"S"_s);
    struct Via {
        const char* nome;
        std::function<void(frmMandatoLumoXL&)> fai;
        // What the window shows after a yes.
        std::function<void(frmMandatoLumoXL&)> dopo;
    };
    RecordingLauncher finestre;
    const std::vector<Via> vie = {
        {"Esci", [](frmMandatoLumoXL& w) { w.imgEsci->click(); },
         [](frmMandatoLumoXL& w) { EXPECT_FALSE(w.isVisible()); }},
        {"the window's cross", [](frmMandatoLumoXL& w) { w.close(); },
         [](frmMandatoLumoXL& w) { EXPECT_FALSE(w.isVisible()); }},
        {"Nuovo Intervento", [](frmMandatoLumoXL& w) { w.imgNuovoMandato->click(); },
         [](frmMandatoLumoXL& w) {
             EXPECT_EQ(w.cmbProgressivo->currentIndex(), -1);
             EXPECT_EQ(w.txtOre->text(), QString());
         }},
        {"another intervention chosen", [](frmMandatoLumoXL& w) { w.cmbProgressivo->setCurrentIndex(0); },
         [](frmMandatoLumoXL& w) { EXPECT_EQ(w.txtOre->text(), u"01.00"_s); }},
        {"the arrow", [](frmMandatoLumoXL& w) { w.lblBackMandato->click(); },
         [](frmMandatoLumoXL& w) { EXPECT_EQ(w.cmbProgressivo->currentText(), u"1"_s); }},
        {"another request pasted over the number",
         [](frmMandatoLumoXL& w) {
             sopraIlNumero(w, [&] { incolla(w.txtIdLumoXL, u"690"_s); });
             leave(w.txtIdLumoXL, w.txtDescrizione);
         },
         [](frmMandatoLumoXL& w) {
             EXPECT_EQ(w.txtIdLumoXL->text(), u"690"_s);
             EXPECT_EQ(w.cmbProgressivo->count(), 0);
         }},
        {"a digit typed over the number",
         [](frmMandatoLumoXL& w) { sopraIlNumero(w, [&] { typeText(w.txtIdLumoXL, u"6"_s); }); },
         [](frmMandatoLumoXL& w) {
             EXPECT_EQ(w.txtIdLumoXL->text(), u"6"_s);
             nienteDelLasciato(w);
         }},
        {"the number cut",
         [](frmMandatoLumoXL& w) {
             sopraIlNumero(w, [&] { pressKey(w.txtIdLumoXL, Qt::Key_X, QString(), Qt::ControlModifier); });
         },
         [](frmMandatoLumoXL& w) {
             EXPECT_EQ(w.txtIdLumoXL->text(), QString());
             nienteDelLasciato(w);
         }},
        {"Delete on the number",
         [](frmMandatoLumoXL& w) { sopraIlNumero(w, [&] { pressKey(w.txtIdLumoXL, Qt::Key_Delete); }); },
         [](frmMandatoLumoXL& w) {
             EXPECT_EQ(w.txtIdLumoXL->text(), QString());
             nienteDelLasciato(w);
         }},
        {"Backspace in the request's box",
         [](frmMandatoLumoXL& w) { pressKey(w.txtIdLumoXL, Qt::Key_Backspace); },
         [](frmMandatoLumoXL& w) { nienteDelLasciato(w); }},
        {"Modifica Attività", [](frmMandatoLumoXL& w) { w.imgModificaAttivita->click(); },
         [&finestre](frmMandatoLumoXL& w) {
             EXPECT_EQ(finestre.opened.size(), 1);
             // The request shown again: a new intervention, the one left listed.
             EXPECT_EQ(w.cmbProgressivo->currentIndex(), -1);
             EXPECT_EQ(voci(w.cmbProgressivo), (QStringList{u"1"_s, u"2"_s}));
         }},
    };
    int n = 720;
    int mostrate = 0;
    for (const Via& via : vie) {
        SCOPED_TRACE(via.nome);
        const QString r = QString::number(++n);
        richiesta(n, u"tipoTariffa='G'"_s);
        intervento(n, 1, u"1.00"_s);
        fatturazione(n, u"S"_s);
        finestre.opened.clear();
        const qsizetype logPrima = logLines().size();
        frmMandatoLumoXL w;
        whenModal([&](QWidget*) {
            ++mostrate;
            apri(w, r);
            salvaConGuasto(w, [] {
                return std::make_shared<StatementInterrupted>(conn(), u"INSERT INTO mandato_lumoxl"_s);
            });
            EXPECT_EQ(w.cmbProgressivo->currentText(), u"2"_s);

            boxes.shown.clear();
            boxes.answers.enqueue(MsgAnswer::No);
            via.fai(w);
            EXPECT_EQ(boxes.shown.size(), 1) << boxes.texts().join(u" | "_s).toStdString();
            EXPECT_EQ(boxes.last().title, u"ATTENZIONE"_s);
            EXPECT_TRUE(boxes.last().text.startsWith(u"Il mandato 2 della richiesta "_s + r))
                << boxes.last().text.toStdString();
            EXPECT_TRUE(w.isVisible());
            EXPECT_EQ(w.txtIdLumoXL->text(), r);
            EXPECT_EQ(controlTag(w.txtIdLumoXL), u"2403"_s);
            EXPECT_EQ(w.cmbProgressivo->currentText(), u"2"_s);
            EXPECT_EQ(w.txtOre->text(), u"1:30"_s);
            EXPECT_TRUE(finestre.opened.isEmpty());

            boxes.answers.enqueue(MsgAnswer::Yes);
            via.fai(w);
            EXPECT_EQ(boxes.shown.size(), 2);
            via.dopo(w);
            // Left: Esci asks no more.
            if (w.isVisible())
                w.imgEsci->click();
            EXPECT_EQ(boxes.shown.size(), 2) << boxes.texts().join(u" | "_s).toStdString();
            if (w.isVisible()) {
                ADD_FAILURE() << "still open";
                w.done(0);
            }
        });
        w.execute();
        EXPECT_EQ(logLines().mid(logPrima).filter(u"Lasciato in sospeso"_s).size(), 1);
        // Still finishable: the program keeps it.
        EXPECT_TRUE(registrazioniSospese().contiene(GenereRegistrazione::MandatoTecnico, r + u"/2"_s));
    }
    EXPECT_EQ(mostrate, int(vie.size()));
}

// The open/close dialog's silent booking of the request's last intervention,
// the database not taking it: told with the way through the sheet, which
// shows the intervention as booked and writes it.
TEST_F(FrmMandatoLumoXLTest, ASilentBookingTheDatabaseDidNotTakeIsFinishedFromTheSheet) {
    richiesta(695, u"tipoTariffa='G'"_s);
    intervento(695, 1, u"2.00"_s);
    fatturazione(695, u"S"_s);
    bool salvato = true;
    {
        RowsHeld tenute(conn(), databaseName(), u"mandato_lumoxl"_s);
        frmMandatoLumoXL silenziosa;
        salvato = silenziosa.executeAggiornaMandatoSilent(u"2403"_s, u"695"_s, u"C"_s, u"140624"_s);
    }
    EXPECT_FALSE(salvato);
    expectMessages(
        boxes,
        {kMessaggioAttesaBlocco +
         u"\r\nIl mandato 1 della richiesta 695 è già stato inviato al gestionale: il database non "
         u"è stato modificato. Per completarlo, digitare 695 in \"N° Attività\" del \"Rapporto "
         u"tecnico\", scegliere 1 in \"N° Intervento\" e salvare."_s},
        u"VELMARO"_s, MsgIcon::Critical);
    EXPECT_EQ(prenotato(u"695/1"_s).value(u"funzione"_s).toString(), u"MANDATOS"_s);
    EXPECT_EQ(value(u"SELECT flagSospeso FROM mandato_lumoxl WHERE idLumoXL=695"_s), u"S"_s);
    EXPECT_TRUE(registrazioniSospese().contiene(GenereRegistrazione::MandatoTecnico, u"695/1"_s));

    boxes.shown.clear();
    frmMandatoLumoXL w;
    whenModal([&](QWidget*) {
        apri(w, u"695"_s);
        EXPECT_EQ(voci(w.cmbProgressivo), QStringList{u"1"_s});
        w.cmbProgressivo->setCurrentIndex(0);
        EXPECT_EQ(w.cmbFlagSospeso->currentText(), u"N Chiusa"_s);
        EXPECT_EQ(w.txtOre->text(), u"02.00"_s);
        w.imgAggiornaMandato->click();
        w.imgEsci->click();
        if (w.isVisible()) {
            ADD_FAILURE() << "still open";
            w.done(0);
        }
    });
    w.execute();
    EXPECT_EQ(boxes.texts(), QStringList());
    EXPECT_EQ(value(u"SELECT flagSospeso FROM mandato_lumoxl WHERE idLumoXL=695"_s), u"N"_s);
    EXPECT_EQ(value(u"SELECT stato FROM lumoxl WHERE idLumoXL=695"_s), u"C"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM mandato_lumoxl WHERE idLumoXL=695"_s), 1);
    EXPECT_EQ(prenotatiDi(695), QStringList{u"695/1"_s});
    EXPECT_EQ(prenotato(u"695/1"_s).value(u"stato"_s).toString(), u"C"_s);
    EXPECT_TRUE(registrazioniSospese().vuoto());
}

namespace {

// A new intervention typed on the request shown and saved.
void salvaNuovo(frmMandatoLumoXL& w, const QString& ore, const QString& descrizione) {
    typeText(w.txtOre, ore);
    leave(w.txtOre, w.txtDescrizione);
    typeText(w.txtDescrizione, descrizione);
    w.imgAggiornaMandato->click();
}

// What leaving a kept intervention asks, its route agreeing with the name.
QString domandaSospeso(const QString& nome, const QString& r, const QString& numero) {
    return nome + u" è nel gestionale ma non nel database.\r\nPer completarl"_s +
           (nome.startsWith(u"La "_s) ? u"a"_s : u"o"_s) + u", digitare "_s + r +
           u" in \"N° Attività\" del \"Rapporto tecnico\", scegliere "_s + numero +
           u" in \"N° Intervento\" e salvare.\r\nLasciare comunque la registrazione in sospeso?"_s;
}

// Closes the window with Esci; fails if it asked to stay.
void esci(frmMandatoLumoXL& w) {
    w.imgEsci->click();
    if (w.isVisible()) {
        ADD_FAILURE() << "still open";
        w.done(0);
    }
}

} // namespace

// Two interventions kept (the database refusing the second write too); the
// one shown is 3. Another request's number typed or pasted over the box asks
// first, naming it; No gives the box 711 back with the window as it was, and
// moving on from the box then asks nothing and leaves it shown. The save books
// it under 711 only; the totals shown count each kept one once.
TEST_F(FrmMandatoLumoXLTest, AnotherRequestsNumberOverAKeptInterventionAsksAndNoGivesItsNumberBack) {
    richiesta(711, u"tipoTariffa='G'"_s);
    intervento(711, 1, u"1.00"_s);
    fatturazione(711, u"S"_s);
    richiesta(712, u"tipoTariffa='G', stato='C'"_s);
    fatturazione(712, u"S"_s);
    const QString domanda = domandaSospeso(u"Il mandato 3 della richiesta 711"_s, u"711"_s, u"3"_s);
    frmMandatoLumoXL w;
    whenModal([&](QWidget*) {
        apri(w, u"711"_s);
        {
            RowsHeld tenute(conn(), databaseName(), u"mandato_lumoxl"_s);
            salvaNuovo(w, u"1:30"_s, u"Cablaggio del rack"_s);
            EXPECT_EQ(w.cmbProgressivo->currentText(), u"2"_s);
            boxes.answers.enqueue(MsgAnswer::Yes); // leaving 2 kept
            w.imgNuovoMandato->click();
            salvaNuovo(w, u"2"_s, u"Collaudo"_s);
            EXPECT_EQ(w.cmbProgressivo->currentText(), u"3"_s);
            boxes.shown.clear();
            w.imgAggiornaMandato->click();
            ASSERT_EQ(boxes.shown.size(), 1);
            EXPECT_TRUE(boxes.last().text.contains(u"Il mandato 3 della richiesta 711 è già stato inviato"_s))
                << boxes.last().text.toStdString();
        }
        EXPECT_EQ(mandatolumoxl::interventiSospesi(711), (QList<qint32>{2, 3}));
        EXPECT_EQ(w.txtTotaleOre->text(), u"04.50"_s);

        boxes.shown.clear();
        sopraIlNumero(w, [&] { typeText(w.txtIdLumoXL, u"712"_s); });
        EXPECT_EQ(w.txtIdLumoXL->text(), u"711"_s);
        pressKey(w.txtIdLumoXL, Qt::Key_Tab);
        leave(w.txtIdLumoXL, w.txtDescrizione);
        sopraIlNumero(w, [&] { incolla(w.txtIdLumoXL, u"712"_s); });
        EXPECT_EQ(w.txtIdLumoXL->text(), u"711"_s);
        leave(w.txtIdLumoXL, w.txtDescrizione);
        // One question a key typed, one for the paste, each answered No.
        EXPECT_EQ(boxes.texts(), QStringList(4, domanda));
        EXPECT_EQ(controlTag(w.txtIdLumoXL), u"2403"_s);
        EXPECT_EQ(voci(w.cmbProgressivo), (QStringList{u"1"_s, u"2"_s, u"3"_s}));
        EXPECT_EQ(w.cmbProgressivo->currentText(), u"3"_s);
        EXPECT_EQ(w.txtOre->text(), u"2"_s);
        EXPECT_EQ(w.txtDescrizione->toPlainText(), u"Collaudo"_s);
        EXPECT_EQ(w.txtTotaleOre->text(), u"04.50"_s);
        EXPECT_TRUE(w.txtOre->isEnabled());

        boxes.shown.clear();
        w.imgAggiornaMandato->click();
        EXPECT_EQ(boxes.texts(), QStringList{u"CREATO MANDATO 3"_s});

        // The other one, finished from the sheet opened on it again.
        apri(w, u"711"_s);
        w.cmbProgressivo->setCurrentIndex(1);
        EXPECT_EQ(w.txtTotaleOre->text(), u"04.50"_s);
        w.imgAggiornaMandato->click();
        EXPECT_EQ(boxes.texts(), (QStringList{u"CREATO MANDATO 3"_s, u"CREATO MANDATO 2"_s}));
        esci(w);
    });
    w.execute();
    EXPECT_TRUE(registrazioniSospese().vuoto());
    EXPECT_EQ(prenotatiDi(711), (QStringList{u"711/2"_s, u"711/3"_s}));
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM mandato_lumoxl WHERE idLumoXL=711"_s), 3);
    EXPECT_EQ(value(u"SELECT descrizione FROM mandato_lumoxl WHERE idLumoXL=711 AND progressivo=3"_s),
              u"Collaudo"_s);
    EXPECT_EQ(value(u"SELECT ore FROM lumoxl WHERE idLumoXL=711"_s), u"4.50"_s);
    EXPECT_TRUE(prenotatiDi(712).isEmpty());
    EXPECT_TRUE(runs().filter(u"mandato_712_"_s).isEmpty());
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM mandato_lumoxl WHERE idLumoXL=712"_s), 0);
}

QString FrmMandatoLumoXLTest::dueArchivi(int n) const {
    const QString r = QString::number(n);
    QStringList prenotati;
    for (const QString& chiave : prenotatiDi(n))
        prenotati << chiave + u"="_s +
                         QString::fromUtf8(QJsonDocument(prenotato(chiave)).toJson(QJsonDocument::Compact));
    return value(u"SELECT CONCAT_WS('|', stato, ore, costoEsterno, importoFattura, dataChiusura) FROM lumoxl "
                 u"WHERE idLumoXL="_s +
                 r) +
           u" # "_s +
           value(u"SELECT GROUP_CONCAT(CONCAT_WS(',', progressivo, ore, flagSospeso, descrizione, note) "
                 u"ORDER BY progressivo SEPARATOR ';') FROM mandato_lumoxl WHERE idLumoXL="_s +
                 r) +
           u" # "_s + prenotati.join(u";"_s);
}

void FrmMandatoLumoXLTest::dueTenuti(frmMandatoLumoXL& w, int a) {
    apri(w, QString::number(a));
    RowsHeld tenute(conn(), databaseName(), u"mandato_lumoxl"_s);
    salvaNuovo(w, u"1:30"_s, u"Cablaggio del rack"_s);
    boxes.answers.enqueue(MsgAnswer::Yes); // leaving 2 kept
    w.imgNuovoMandato->click();
    salvaNuovo(w, u"2"_s, u"Collaudo"_s);
    w.imgAggiornaMandato->click();
    boxes.answers.enqueue(MsgAnswer::Yes); // leaving 3 kept
    w.cmbProgressivo->setCurrentIndex(0);
}

// Another request's number typed or pasted over the request shown and not
// yet read (the box not left), two interventions of the request kept: each
// command that books, deletes or opens the request's editor reads that
// number first, as leaving the box does, and stops there. Nothing of either
// request is booked, deleted, written or opened, in either store; the window
// shows the request it read, and the two stay kept. Clicked again, the
// command acts on the request read.
TEST_F(FrmMandatoLumoXLTest, ACommandReadsANumberTypedOverTheRequestFirstAndStops) {
    struct Comando {
        const char* nome;
        std::function<CommandImage*(frmMandatoLumoXL&)> immagine;
        // Clicked again on intervention 1 of request b, now read.
        std::function<void(frmMandatoLumoXL&, int b, const RecordingLauncher&)> ancora;
    };
    const std::vector<Comando> comandi = {
        {"Aggiorna Intervento", [](frmMandatoLumoXL& w) { return w.imgAggiornaMandato; },
         [this](frmMandatoLumoXL& w, int b, const RecordingLauncher&) {
             w.imgAggiornaMandato->click();
             EXPECT_EQ(prenotato(QString::number(b) + u"/1"_s).value(u"ore"_s).toString(), u"04,00"_s);
         }},
        {"Cancella Intervento", [](frmMandatoLumoXL& w) { return w.imgCancellaMandato; },
         [this](frmMandatoLumoXL& w, int b, const RecordingLauncher&) {
             boxes.answers.enqueue(MsgAnswer::Yes);
             w.imgCancellaMandato->click();
             EXPECT_TRUE(prenotatiDi(b).isEmpty());
             EXPECT_EQ(count(u"SELECT COUNT(*) FROM mandato_lumoxl WHERE idLumoXL="_s + QString::number(b)),
                       0);
         }},
        {"Modifica Attività", [](frmMandatoLumoXL& w) { return w.imgModificaAttivita; },
         [](frmMandatoLumoXL& w, int b, const RecordingLauncher& finestre) {
             w.imgModificaAttivita->click();
             ASSERT_EQ(finestre.opened.size(), 1);
             EXPECT_EQ(finestre.opened[0].entry, kEntryAttivita);
             EXPECT_EQ(finestre.opened[0].arguments,
                       (QVariantList{u"2403"_s, QString::number(b), QString()}));
         }},
    };
    struct Digitazione {
        const char* nome;
        std::function<void(QLineEdit*, const QString&)> fai;
    };
    const std::vector<Digitazione> digitazioni = {
        {"typed", [](QLineEdit* box, const QString& t) { typeText(box, t); }},
        {"pasted", [](QLineEdit* box, const QString& t) { incolla(box, t); }},
    };
    int n = 740;
    for (const Comando& comando : comandi) {
        for (const Digitazione& d : digitazioni) {
            SCOPED_TRACE(std::string(comando.nome) + ", " + d.nome);
            const int a = ++n;
            const int b = ++n;
            const QString ra = QString::number(a);
            const QString rb = QString::number(b);
            for (const int r : {a, b}) {
                richiesta(r, u"tipoTariffa='G'"_s);
                intervento(r, 1, r == a ? u"1.00"_s : u"4.00"_s);
                prenota(QString::number(r) + u"/1"_s);
                fatturazione(r, u"S"_s);
            }
            RecordingLauncher finestre;
            bool mostrata = false;
            frmMandatoLumoXL w;
            whenModal([&](QWidget*) {
                const ChiudiAllaFine chiudi{w};
                mostrata = true;
                dueTenuti(w, a);
                ASSERT_EQ(w.cmbProgressivo->currentText(), u"1"_s);
                const QStringList tenuti{u"Il mandato 2 della richiesta "_s + ra,
                                         u"Il mandato 3 della richiesta "_s + ra};
                ASSERT_EQ(registrazioniSospese().nomi(), tenuti);
                const QString primaA = dueArchivi(a);
                const QString primaB = dueArchivi(b);
                const QStringList corse = runs();

                boxes.shown.clear();
                sopraIlNumero(w, [&] { d.fai(w.txtIdLumoXL, rb); });
                comando.immagine(w)->click();
                EXPECT_EQ(boxes.texts(), QStringList());
                EXPECT_TRUE(finestre.opened.isEmpty());
                // Only the read of the number typed reached the back office.
                EXPECT_EQ(runs(), corse + QStringList{u"TRB301.int FAT,00"_s + rb});
                EXPECT_EQ(dueArchivi(a), primaA);
                EXPECT_EQ(dueArchivi(b), primaB);
                EXPECT_EQ(registrazioniSospese().nomi(), tenuti);
                // What it read.
                EXPECT_EQ(w.txtIdLumoXL->text(), rb);
                EXPECT_EQ(controlTag(w.txtIdLumoXL), u"2403"_s);
                EXPECT_EQ(w.txtDescrizioneLumoXL->toPlainText(), u"Richiesta "_s + rb);
                EXPECT_EQ(voci(w.cmbProgressivo), QStringList{u"1"_s});
                EXPECT_EQ(w.cmbProgressivo->currentIndex(), -1);
                EXPECT_EQ(w.txtTotaleOre->text(), u"04.00"_s);

                w.cmbProgressivo->setCurrentIndex(0);
                EXPECT_EQ(w.txtOre->text(), u"04.00"_s);
                comando.ancora(w, b, finestre);
                EXPECT_EQ(dueArchivi(a), primaA);
                EXPECT_EQ(registrazioniSospese().nomi(), tenuti);
            });
            w.execute();
            EXPECT_TRUE(mostrata);
            registrazioniSospese().svuota();
        }
    }
}

// A number typed over the request read, then another intervention picked in
// the list: it is one of the request read, shown with that request's totals;
// one kept is shown as booked, and the number typed then leaves it only on
// the user's yes: Esci and the save ask, No gives the box the request back.
// Saved with the database refusing again, it stays kept under the request
// read: Esci asks. Nothing of the other request is written in either store.
TEST_F(FrmMandatoLumoXLTest, AnInterventionPickedUnderANumberTypedIsOneOfTheRequestRead) {
    richiesta(760, u"tipoTariffa='G'"_s);
    intervento(760, 1, u"1.00"_s);
    prenota(u"760/1"_s);
    fatturazione(760, u"S"_s);
    richiesta(761, u"tipoTariffa='G'"_s);
    intervento(761, 1, u"4.00"_s);
    intervento(761, 2, u"5.00"_s);
    prenota(u"761/1"_s);
    prenota(u"761/2"_s);
    fatturazione(761, u"S"_s);
    const QString domanda3 = domandaSospeso(u"Il mandato 3 della richiesta 760"_s, u"760"_s, u"3"_s);
    const QString altra = dueArchivi(761);
    const QStringList tenuti{u"Il mandato 2 della richiesta 760"_s, u"Il mandato 3 della richiesta 760"_s};
    frmMandatoLumoXL w;
    whenModal([&](QWidget*) {
        const ChiudiAllaFine chiudi{w};
        dueTenuti(w, 760);
        ASSERT_EQ(registrazioniSospese().nomi(), tenuti);
        boxes.shown.clear();
        sopraIlNumero(w, [&] { typeText(w.txtIdLumoXL, u"761"_s); });

        // Kept 2, picked: shown as booked, with the totals of 760.
        w.cmbProgressivo->setCurrentIndex(1);
        EXPECT_EQ(w.txtOre->text(), u"1:30"_s);
        EXPECT_EQ(w.txtDescrizione->toPlainText(), u"Cablaggio del rack"_s);
        EXPECT_EQ(w.txtTotaleOre->text(), u"04.50"_s);
        // Stored 1, picked again: 760's (1 hour), not 761's (4).
        boxes.answers.enqueue(MsgAnswer::Yes); // leaving 2 kept
        w.cmbProgressivo->setCurrentIndex(0);
        EXPECT_EQ(w.txtOre->text(), u"01.00"_s);
        EXPECT_EQ(w.txtTotaleOre->text(), u"04.50"_s);
        // Kept 3.
        w.cmbProgressivo->setCurrentIndex(2);
        EXPECT_EQ(w.txtDescrizione->toPlainText(), u"Collaudo"_s);
        EXPECT_EQ(w.txtIdLumoXL->text(), u"761"_s);

        boxes.shown.clear();
        boxes.answers.enqueue(MsgAnswer::No);
        w.imgEsci->click();
        EXPECT_TRUE(w.isVisible());
        boxes.answers.enqueue(MsgAnswer::No);
        w.imgAggiornaMandato->click();
        EXPECT_EQ(boxes.texts(), (QStringList{domanda3, domanda3}));
        EXPECT_EQ(w.txtIdLumoXL->text(), u"760"_s);
        EXPECT_EQ(w.cmbProgressivo->currentText(), u"3"_s);
        EXPECT_EQ(w.txtDescrizione->toPlainText(), u"Collaudo"_s);

        {
            RowsHeld tenute(conn(), databaseName(), u"mandato_lumoxl"_s);
            boxes.shown.clear();
            w.imgAggiornaMandato->click();
            ASSERT_EQ(boxes.shown.size(), 1);
            EXPECT_TRUE(boxes.last().text.contains(u"Il mandato 3 della richiesta 760 è già stato inviato"_s))
                << boxes.last().text.toStdString();
        }
        EXPECT_EQ(registrazioniSospese().nomi(), tenuti);
        boxes.shown.clear();
        boxes.answers.enqueue(MsgAnswer::No);
        w.imgEsci->click();
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(boxes.texts(), QStringList{domanda3});
    });
    w.execute();
    EXPECT_EQ(dueArchivi(761), altra);
    EXPECT_EQ(prenotatiDi(760), (QStringList{u"760/1"_s, u"760/2"_s, u"760/3"_s}));
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM mandato_lumoxl WHERE idLumoXL=760"_s), 1);
}

namespace {

// While it lives, another connection holds the table for reading (LOCK
// TABLES ... READ): reads go on, while a write of the program's connection
// gives up after a second.
class TabellaInLettura {
  public:
    TabellaInLettura(OdbcConnection& program, const QString& database, const QString& table)
        : m_program(program), m_saved(program.queryTimeout()) {
        m_other.open(TestDatabase::connectionString(database));
        m_other.execute(u"LOCK TABLES "_s + table + u" READ"_s);
        m_program.setQueryTimeout(1);
    }
    ~TabellaInLettura() {
        m_program.setQueryTimeout(m_saved);
        m_other.close();
    }

  private:
    OdbcConnection& m_program;
    int m_saved;
    OdbcConnection m_other;
};

// What the deletion of new intervention numero of request r says when the
// back office took it and the database refused the request's totals.
QString totaliDaCorreggere(const QString& r, const QString& numero) {
    return u"Il mandato "_s + numero + u" della richiesta "_s + r +
           u" è stato cancellato dal gestionale (il database non lo conteneva), ma i totali della "
           u"richiesta "_s +
           r +
           u" nel database lo contano ancora (il database è occupato da un'altra operazione. Riprovare "
           u"tra qualche istante): saranno corretti al prossimo salvataggio di un intervento della "
           u"richiesta."_s;
}

} // namespace

// Request r: 1 and 2 stored (1 hour each), 3 kept as new (1:30), 4 kept as
// new (1 hour, the database refusing its second write too), 5 saved (0:30):
// the request's stored hours 5.00, counting 3 and 4. New intervention 3
// chosen and deleted while the interventions are held, however: the database
// never held it, so nothing is left to repeat. The back office deletes it,
// the program keeps it no more, nothing but the question is shown, the
// window is emptied, and the request's hours no longer count it (3.50).
TEST_F(FrmMandatoLumoXLTest, AKeptNewInterventionDeletedWhileTheInterventionsAreHeldIsGoneFromBoth) {
    struct Tenuta {
        const char* nome;
        std::function<std::shared_ptr<void>()> attiva;
    };
    const std::vector<Tenuta> tenute = {
        {"locked for reading",
         [] { return std::make_shared<TabellaInLettura>(conn(), databaseName(), u"mandato_lumoxl"_s); }},
        {"rows held", [] { return std::make_shared<RowsHeld>(conn(), databaseName(), u"mandato_lumoxl"_s); }},
    };
    int n = 765;
    for (const Tenuta& t : tenute) {
        SCOPED_TRACE(t.nome);
        const QString r = QString::number(++n);
        richiesta(n, u"tipoTariffa='G'"_s);
        intervento(n, 1, u"1.00"_s);
        intervento(n, 2, u"1.00"_s);
        fatturazione(n, u"S"_s);
        const QString nome4 = u"Il mandato 4 della richiesta "_s + r;
        frmMandatoLumoXL w;
        whenModal([&](QWidget*) {
            const ChiudiAllaFine chiudi{w};
            apri(w, r);
            {
                RowsHeld tenute(conn(), databaseName(), u"mandato_lumoxl"_s);
                salvaNuovo(w, u"1:30"_s, u"Cablaggio del rack"_s);
                boxes.answers.enqueue(MsgAnswer::Yes); // leaving 3 kept
                w.imgNuovoMandato->click();
                salvaNuovo(w, u"1"_s, u"Collaudo"_s);
                w.imgAggiornaMandato->click();
            }
            boxes.answers.enqueue(MsgAnswer::Yes); // leaving 4 kept
            w.imgNuovoMandato->click();
            boxes.shown.clear();
            salvaNuovo(w, u"0:30"_s, u"Verifica"_s);
            EXPECT_EQ(boxes.texts(), QStringList{u"CREATO MANDATO 5"_s});
            EXPECT_EQ(value(u"SELECT ore FROM lumoxl WHERE idLumoXL="_s + r), u"5.00"_s);

            apri(w, r);
            w.cmbProgressivo->setCurrentIndex(2);
            EXPECT_EQ(w.txtDescrizione->toPlainText(), u"Cablaggio del rack"_s);
            boxes.shown.clear();
            {
                const std::shared_ptr<void> tenuta = t.attiva();
                boxes.answers.enqueue(MsgAnswer::Yes);
                w.imgCancellaMandato->click();
            }
            EXPECT_EQ(boxes.texts(), QStringList{u"Confermi cancellazione del Mandato selezionato?"_s});
            EXPECT_EQ(w.txtIdLumoXL->text(), QString());
            EXPECT_EQ(w.txtOre->text(), QString());
            EXPECT_EQ(registrazioniSospese().nomi(), QStringList{nome4});
        });
        w.execute();
        EXPECT_EQ(prenotatiDi(n), (QStringList{r + u"/4"_s, r + u"/5"_s}));
        EXPECT_EQ(value(u"SELECT ore FROM lumoxl WHERE idLumoXL="_s + r), u"3.50"_s);
        EXPECT_EQ(value(u"SELECT GROUP_CONCAT(progressivo ORDER BY progressivo) FROM mandato_lumoxl "
                        u"WHERE idLumoXL="_s +
                        r),
                  u"1,2,5"_s);
        registrazioniSospese().svuota();
    }
}

// Two new interventions kept (2, and 3 refused twice), 4 saved: the
// request's stored hours count both (5.00). 2 chosen and deleted while the
// request is held: gone from both stores (the database never held it) and
// kept no more; one message says so, and that the request's totals count it
// until the next save of one of its interventions. The window is emptied;
// leaving asks nothing of it, the main window's exit names only the other,
// and typed back it is not listed. The next save, the request held again,
// keeps 3; released, it finishes it, and the hours count 2 no more.
TEST_F(FrmMandatoLumoXLTest, AKeptNewInterventionDeletedWithTheRequestHeldIsGoneAndSaysWhenTheHoursAreRight) {
    richiesta(715, u"tipoTariffa='G'"_s);
    intervento(715, 1, u"1.00"_s);
    fatturazione(715, u"S"_s);
    const QString nome3 = u"Il mandato 3 della richiesta 715"_s;
    {
        frmMandatoLumoXL w;
        whenModal([&](QWidget*) {
            const ChiudiAllaFine chiudi{w};
            apri(w, u"715"_s);
            {
                RowsHeld tenute(conn(), databaseName(), u"mandato_lumoxl"_s);
                salvaNuovo(w, u"1:30"_s, u"Cablaggio del rack"_s);
                boxes.answers.enqueue(MsgAnswer::Yes); // leaving 2 kept
                w.imgNuovoMandato->click();
                salvaNuovo(w, u"2"_s, u"Collaudo"_s);
                w.imgAggiornaMandato->click();
            }
            boxes.answers.enqueue(MsgAnswer::Yes); // leaving 3 kept
            w.imgNuovoMandato->click();
            salvaNuovo(w, u"0:30"_s, u"Verifica"_s);
            EXPECT_EQ(value(u"SELECT ore FROM lumoxl WHERE idLumoXL=715"_s), u"5.00"_s);
            apri(w, u"715"_s);
            w.cmbProgressivo->setCurrentIndex(1);
            EXPECT_EQ(w.txtDescrizione->toPlainText(), u"Cablaggio del rack"_s);

            boxes.shown.clear();
            {
                RowsHeld tenute(conn(), databaseName(), u"lumoxl"_s);
                boxes.answers.enqueue(MsgAnswer::Yes);
                w.imgCancellaMandato->click();
            }
            EXPECT_EQ(boxes.texts(), (QStringList{u"Confermi cancellazione del Mandato selezionato?"_s,
                                                  totaliDaCorreggere(u"715"_s, u"2"_s)}));
            EXPECT_EQ(boxes.last().title, u"ERRORE"_s);
            EXPECT_EQ(boxes.last().icon, MsgIcon::Critical);
            EXPECT_EQ(registrazioniSospese().nomi(), QStringList{nome3});
            EXPECT_TRUE(prenotato(u"715/2"_s).isEmpty());
            EXPECT_EQ(value(u"SELECT ore FROM lumoxl WHERE idLumoXL=715"_s), u"5.00"_s);
            // Gone: the window shows it no more.
            EXPECT_EQ(w.txtIdLumoXL->text(), QString());
            EXPECT_EQ(w.cmbProgressivo->count(), 0);
            EXPECT_EQ(w.txtDescrizione->toPlainText(), QString());

            // Leaving it asks nothing.
            boxes.shown.clear();
            esci(w);
            EXPECT_EQ(boxes.texts(), QStringList());
        });
        w.execute();
    }
    // The main window's exit names the other alone.
    boxes.shown.clear();
    EXPECT_FALSE(esciConRegistrazioniSospese());
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.last().text, u"Sono nel gestionale ma non nel database:\r\n"_s + nome3 +
                                     u"\r\nChiudendo il programma non potranno più essere completati da qui."
                                     u"\r\nUscire comunque?"_s);

    boxes.shown.clear();
    frmMandatoLumoXL w;
    whenModal([&](QWidget*) {
        const ChiudiAllaFine chiudi{w};
        apri(w, u"715"_s);
        EXPECT_EQ(voci(w.cmbProgressivo), (QStringList{u"1"_s, u"3"_s, u"4"_s}));
        w.cmbProgressivo->setCurrentIndex(1);
        EXPECT_EQ(w.txtDescrizione->toPlainText(), u"Collaudo"_s);
        {
            RowsHeld tenute(conn(), databaseName(), u"lumoxl"_s);
            w.imgAggiornaMandato->click();
        }
        EXPECT_EQ(registrazioniSospese().nomi(), QStringList{nome3});
        EXPECT_EQ(value(u"SELECT ore FROM lumoxl WHERE idLumoXL=715"_s), u"5.00"_s);
        boxes.shown.clear();
        w.imgAggiornaMandato->click();
        esci(w);
    });
    w.execute();
    EXPECT_EQ(boxes.texts(), QStringList{u"CREATO MANDATO 3"_s});
    EXPECT_TRUE(registrazioniSospese().vuoto());
    EXPECT_EQ(prenotatiDi(715), (QStringList{u"715/3"_s, u"715/4"_s}));
    EXPECT_EQ(value(u"SELECT GROUP_CONCAT(progressivo ORDER BY progressivo) FROM mandato_lumoxl "
                    u"WHERE idLumoXL=715"_s),
              u"1,3,4"_s);
    EXPECT_EQ(value(u"SELECT ore FROM lumoxl WHERE idLumoXL=715"_s), u"3.50"_s);
}

// A change of stored intervention 1 the back office took and the database
// did not (twice) is asked about, and named at the main window's exit, as a
// change; a new one kept beside it keeps its own name. The save's box says
// what it always said. Released, both are finished: one record in each store.
TEST_F(FrmMandatoLumoXLTest, AKeptChangeOfAStoredInterventionIsAskedAboutAsAChange) {
    richiesta(716, u"tipoTariffa='G'"_s);
    intervento(716, 1, u"1.00"_s);
    prenota(u"716/1"_s);
    fatturazione(716, u"S"_s);
    const QString modifica = u"La modifica del mandato 1 della richiesta 716"_s;
    const QString nuovo = u"Il mandato 2 della richiesta 716"_s;
    frmMandatoLumoXL w;
    whenModal([&](QWidget*) {
        apri(w, u"716"_s);
        w.cmbProgressivo->setCurrentIndex(0);
        w.txtDescrizione->selectAll();
        typeText(w.txtDescrizione, u"Intervento rivisto"_s);
        {
            RowsHeld tenute(conn(), databaseName(), u"mandato_lumoxl"_s);
            for (int volta = 1; volta <= 2; ++volta) {
                SCOPED_TRACE(volta);
                boxes.shown.clear();
                w.imgAggiornaMandato->click();
                expectMessages(boxes,
                               {kMessaggioAttesaBlocco +
                                u"\r\nIl mandato 1 della richiesta 716 è già stato inviato al gestionale: il "
                                u"database non è stato modificato. Per completarlo, ripetere il salvataggio "
                                u"(anche dopo aver chiuso la finestra: digitare 716 in \"N° Attività\", "
                                u"scegliere 1 in \"N° Intervento\" e salvare)."_s},
                               u"VELMARO"_s, MsgIcon::Critical);
                EXPECT_EQ(registrazioniSospese().nomi(), QStringList{modifica});
            }
            boxes.shown.clear();
            w.imgEsci->click();
            EXPECT_TRUE(w.isVisible());
            EXPECT_EQ(boxes.texts(), QStringList{domandaSospeso(modifica, u"716"_s, u"1"_s)});

            boxes.answers.enqueue(MsgAnswer::Yes);
            w.imgNuovoMandato->click();
            salvaNuovo(w, u"2"_s, u"Collaudo"_s);
            w.imgAggiornaMandato->click();
        }
        EXPECT_EQ(registrazioniSospese().nomi(), (QStringList{modifica, nuovo}));
        boxes.shown.clear();
        EXPECT_FALSE(esciConRegistrazioniSospese());
        EXPECT_EQ(boxes.texts(),
                  QStringList{u"Sono nel gestionale ma non nel database:\r\n"_s + modifica + u"\r\n"_s +
                              nuovo +
                              u"\r\nChiudendo il programma non potranno più essere completati da qui.\r\n"
                              u"Uscire comunque?"_s});

        // Both finished from the sheet.
        boxes.shown.clear();
        boxes.answers.enqueue(MsgAnswer::Yes); // leaving 2 kept
        w.cmbProgressivo->setCurrentIndex(0);
        EXPECT_EQ(w.txtDescrizione->toPlainText(), u"Intervento rivisto"_s);
        w.imgAggiornaMandato->click();
        apri(w, u"716"_s);
        w.cmbProgressivo->setCurrentIndex(1);
        w.imgAggiornaMandato->click();
        esci(w);
    });
    w.execute();
    EXPECT_EQ(boxes.texts(), (QStringList{domandaSospeso(nuovo, u"716"_s, u"2"_s), u"CREATO MANDATO 2"_s}));
    EXPECT_TRUE(registrazioniSospese().vuoto());
    EXPECT_EQ(prenotatiDi(716), (QStringList{u"716/1"_s, u"716/2"_s}));
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM mandato_lumoxl WHERE idLumoXL=716"_s), 2);
    EXPECT_EQ(value(u"SELECT descrizione FROM mandato_lumoxl WHERE idLumoXL=716 AND progressivo=1"_s),
              u"Intervento rivisto"_s);
    EXPECT_EQ(value(u"SELECT ore FROM lumoxl WHERE idLumoXL=716"_s), u"3.00"_s);
}

// The demo's request 501 with its stored totals Null, as an older program may
// have left them (one stored intervention of 1.00 h), in a database of its
// own.
class RichiestaDemoLumoXLTest : public FrmMandatoLumoXLTest {};

// A new intervention of 1:30 kept (both tables held during its save), then
// deleted with both tables held: gone from the back office and kept no more;
// the request's stored totals, Null, never counted it, so nothing but the
// question is shown. Both stores keep 501's first intervention and its row.
TEST_F(RichiestaDemoLumoXLTest, AKeptInterventionDeletedSaysNothingFalseOfTheDemosTotals) {
    exec(u"UPDATE lumoxl SET ore=NULL, costoEsterno=NULL, costoMateriale=NULL, valoreMateriale=NULL "
         u"WHERE idLumoXL=501"_s);
    fatturazione(501, u"S"_s);
    const QString richiesta = u"SELECT CONCAT_WS('|', idProgetto, stato, IFNULL(ore, 'Null'), "
                              u"IFNULL(costoEsterno, 'Null'), IFNULL(importoFattura, 'Null')) FROM lumoxl "
                              u"WHERE idLumoXL=501"_s;
    const QString interventi = u"SELECT GROUP_CONCAT(CONCAT_WS(',', progressivo, ore, descrizione) ORDER BY "
                               u"progressivo SEPARATOR ';') FROM mandato_lumoxl WHERE idLumoXL=501"_s;
    ASSERT_EQ(value(richiesta), u"2403|A|Null|Null|Null"_s);
    ASSERT_EQ(value(interventi), u"1,1.00,Diagnosi: alimentatore guasto"_s);
    const QStringList prenotatiPrima = prenotatiDi(501);
    frmMandatoLumoXL w;
    whenModal([&](QWidget*) {
        const ChiudiAllaFine chiudi{w};
        apri(w, u"501"_s);
        w.cmbFlagSospeso->setCurrentIndex(0);
        {
            RowsHeld interventiTenuti(conn(), databaseName(), u"mandato_lumoxl"_s);
            RowsHeld richiesteTenute(conn(), databaseName(), u"lumoxl"_s);
            boxes.answers.enqueue(MsgAnswer::Yes); // the request has a contract and a paid tariff
            salvaNuovo(w, u"1:30"_s, u"Sostituito l'alimentatore"_s);
            ASSERT_EQ(registrazioniSospese().nomi(), QStringList{u"Il mandato 2 della richiesta 501"_s});
            EXPECT_EQ(w.cmbProgressivo->currentText(), u"2"_s);
            EXPECT_EQ(w.txtTotaleOre->text(), u"02.50"_s);

            boxes.shown.clear();
            boxes.answers.enqueue(MsgAnswer::Yes);
            w.imgCancellaMandato->click();
        }
        EXPECT_EQ(boxes.texts(), QStringList{u"Confermi cancellazione del Mandato selezionato?"_s});
        EXPECT_EQ(w.txtIdLumoXL->text(), QString());
        esci(w);
    });
    w.execute();
    EXPECT_TRUE(registrazioniSospese().vuoto());
    EXPECT_EQ(prenotatiDi(501), prenotatiPrima);
    EXPECT_TRUE(prenotato(u"501/2"_s).isEmpty());
    EXPECT_EQ(value(richiesta), u"2403|A|Null|Null|Null"_s);
    EXPECT_EQ(value(interventi), u"1,1.00,Diagnosi: alimentatore guasto"_s);
}

// Request r (closed, totals 5 h and 30 of external cost) with 1 (2 h, 10)
// and 2 (3 h, 20) in both stores; r+1 beside it. 2 chosen, then its boxes
// changed (hours, costs, technician, date, flag) and, in some cases, the
// request moved to project 2402 by another program. "Cancella Intervento",
// Sì: 2 is gone from both stores and the request is reopened where it is
// stored, with 1's figures as stored, whatever the boxes hold; 1, r+1 and
// every other request stay as they were in both stores.
TEST_F(FrmMandatoLumoXLTest, ADeletionReopensTheRequestAsStoredWhateverTheBoxesHold) {
    struct Caso {
        const char* nome;
        bool spostata;       // moved to 2402 after the read
        bool modificaTenuta; // 2 shown as a kept change (5 h)
    };
    const std::vector<Caso> casi = {
        {"boxes changed", false, false},
        {"boxes changed, the request moved", true, false},
        {"a kept change, boxes changed, the request moved", true, true},
    };
    int n = 780;
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        const int a = ++n;
        const int b = ++n;
        const QString ra = QString::number(a);
        for (const int r : {a, b}) {
            richiesta(r, u"tipoTariffa='G', stato='C', dataChiusura='2024-06-11', importoFattura=100, ore=5, "
                         u"costoEsterno=30"_s);
            intervento(r, 1, u"2.00"_s, u"10"_s);
            intervento(r, 2, u"3.00"_s, u"20"_s);
            prenota(QString::number(r) + u"/1"_s);
            prenota(QString::number(r) + u"/2"_s);
            fatturazione(r, u"S"_s);
        }
        const QString altre = u"SELECT GROUP_CONCAT(CONCAT_WS('|', idProgetto, idLumoXL, stato, ore, "
                              u"costoEsterno, importoFattura, dataChiusura) ORDER BY idLumoXL SEPARATOR ';') "
                              u"FROM lumoxl WHERE idLumoXL<>"_s +
                              ra;
        const QString interventiAltri = u"SELECT GROUP_CONCAT(CONCAT_WS(',', idLumoXL, progressivo, data, "
                                        u"operatore, ore, costoEsterno, flagSospeso) ORDER BY idLumoXL, "
                                        u"progressivo SEPARATOR ';') FROM mandato_lumoxl WHERE idLumoXL<>"_s +
                                        ra;
        const QString primo = u"SELECT CONCAT_WS(',', data, operatore, ore, costoEsterno, flagSospeso) FROM "
                              u"mandato_lumoxl WHERE idLumoXL="_s +
                              ra + u" AND progressivo=1"_s;
        const QString primoPrima = value(primo);
        const QJsonObject prenotato1 = prenotato(ra + u"/1"_s);
        frmMandatoLumoXL w;
        whenModal([&](QWidget*) {
            const ChiudiAllaFine chiudi{w};
            apri(w, ra);
            w.cmbProgressivo->setCurrentIndex(1);
            if (caso.modificaTenuta) {
                RowsHeld tenute(conn(), databaseName(), u"mandato_lumoxl"_s);
                w.txtOre->selectAll();
                typeText(w.txtOre, u"5"_s);
                leave(w.txtOre, w.txtDescrizione);
                w.imgAggiornaMandato->click();
                ASSERT_EQ(registrazioniSospese().nomi(),
                          QStringList{u"La modifica del mandato 2 della richiesta "_s + ra});
            }
            const QString altrePrima = value(altre);
            const QString interventiAltriPrima = value(interventiAltri);
            // The boxes changed after the read.
            w.txtOre->selectAll();
            typeText(w.txtOre, u"7"_s);
            leave(w.txtOre, w.txtDescrizione);
            w.txtCostoEsterno->selectAll();
            typeText(w.txtCostoEsterno, u"99"_s);
            leave(w.txtCostoEsterno, w.txtDescrizione);
            w.txtDataMandato->selectAll();
            typeText(w.txtDataMandato, u"010224"_s);
            w.cmbOperatori->setCurrentIndex(w.cmbOperatori->currentIndex() == 0 ? 1 : 0);
            w.cmbFlagSospeso->setCurrentIndex(1);
            if (caso.spostata)
                exec(u"UPDATE lumoxl SET idProgetto=2402 WHERE idLumoXL="_s + ra);

            boxes.shown.clear();
            boxes.answers.enqueue(MsgAnswer::Yes);
            w.imgCancellaMandato->click();
            EXPECT_EQ(boxes.texts(), QStringList{u"Confermi cancellazione del Mandato selezionato?"_s});
            EXPECT_EQ(w.txtIdLumoXL->text(), QString());
            EXPECT_EQ(value(altre), altrePrima);
            EXPECT_EQ(value(interventiAltri), interventiAltriPrima);
            esci(w);
        });
        w.execute();
        EXPECT_TRUE(registrazioniSospese().vuoto());
        EXPECT_EQ(prenotatiDi(a), QStringList{ra + u"/1"_s});
        EXPECT_EQ(prenotato(ra + u"/1"_s), prenotato1);
        EXPECT_EQ(prenotatiDi(b), (QStringList{QString::number(b) + u"/1"_s, QString::number(b) + u"/2"_s}));
        EXPECT_EQ(value(u"SELECT GROUP_CONCAT(progressivo) FROM mandato_lumoxl WHERE idLumoXL="_s + ra),
                  u"1"_s);
        EXPECT_EQ(value(primo), primoPrima);
        EXPECT_EQ(value(u"SELECT CONCAT_WS('|', idProgetto, stato, ore, costoEsterno, IFNULL(importoFattura, "
                        u"'Null'), IFNULL(dataChiusura, 'Null')) FROM lumoxl WHERE idLumoXL="_s +
                        ra),
                  (caso.spostata ? u"2402"_s : u"2403"_s) + u"|A|2.00|10.00|Null|Null"_s);
        registrazioniSospese().svuota();
    }
}
