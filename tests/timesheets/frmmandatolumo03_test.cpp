// The programmer time sheet, driven offscreen through its controls against
// the demo database, the back-office simulator and the report server.
#include "common/registrazionisospese.h"
#include "forms/windowentries.h"
#include "forms/windowlauncher.h"
#include "lists/combos.h"
#include "lumo03fixture.h"
#include "orders/documentiordine.h"
#include "support/dbfaults.h"
#include "support/keyinput.h"
#include "support/recordinglauncher.h"
#include "timesheets/frmmandatolumo03.h"
#include "timesheets/timesheetsupport.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollBar>

using namespace Qt::Literals::StringLiterals;

namespace {

// The time sheet that is up (the launcher made it).
frmMandatoLumo03* aperta() {
    return qobject_cast<frmMandatoLumo03*>(QApplication::activeModalWidget());
}

// A window that should have closed by itself is closed after a long while,
// so that a failing test ends; the flag tells it happened.
void chiudiSeResta(QWidget* w, bool& rimasta) {
    QPointer<QWidget> guarded(w);
    QTimer::singleShot(20000, w, [guarded, &rimasta] {
        if (guarded && guarded->isVisible()) {
            rimasta = true;
            static_cast<QDialog*>(guarded.data())->done(0);
        }
    });
}

// The line of a programmer's entry the back office holds and the database
// does not, with the route to finish it (where to type its number).
QString daCompletare(const QString& mandato, const QString& dove) {
    return u"Il mandato "_s + mandato +
           u" è già stato inviato al gestionale: il database non è stato modificato. Per completarlo, "_s +
           u"ripetere il salvataggio (anche dopo aver chiuso la finestra: digitare "_s + mandato + u" in "_s +
           dove + u" e salvare)."_s;
}

// The question before such an entry is left, the entry named as kept ("Il
// mandato 2005", "La modifica del mandato 2005"), its route agreeing with
// the name.
QString domandaLascia(const QString& mandato, const QString& nome) {
    return nome + u" è nel gestionale ma non nel database.\r\nPer completarl"_s +
           (nome.startsWith(u"La "_s) ? u"a"_s : u"o"_s) + u", digitare "_s + mandato +
           u" in \"Archivio Mandato\" del \"Rapporto programmatore\" e salvare.\r\n"_s +
           u"Lasciare comunque la registrazione in sospeso?"_s;
}
QString domandaLascia(const QString& mandato) {
    return domandaLascia(mandato, u"Il mandato "_s + mandato);
}

// A save under a number neither stored nor kept, refused.
QString inesistente(const QString& mandato) {
    return u"Il mandato "_s + mandato + u" risulta inesistente: nessun dato è stato salvato."_s;
}

} // namespace

class FrmMandatoLumo03Test : public Lumo03Test {
  protected:
    int nelGestionale() const { return int(sim.state().value(u"mandatiLumo03"_s).toObject().size()); }
    // The entries the back office holds, and the last number it gave.
    QJsonObject mandatiNelGestionale() const { return sim.state().value(u"mandatiLumo03"_s).toObject(); }
    qint64 contatore() const {
        return sim.state().value(u"contatori"_s).toObject().value(u"mandatiLumo03"_s).toInteger();
    }

    // A box's text typed over as a user would: the box entered first (the
    // leave check of the one left runs), then left for the next one.
    static void scrivi(QLineEdit* box, const QString& testo, QWidget* poi) {
        box->window()->activateWindow();
        box->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        box->clear();
        typeText(box, testo);
        leave(box, poi);
    }
    // The entry of that number typed in "Archivio Mandato".
    static void mostra(frmMandatoLumo03& w, const QString& numero) {
        scrivi(w.txtMandato, numero, w.txtDataMandato);
    }
    // The order and the hours typed.
    static void digita(frmMandatoLumo03& w, const QString& ordine, const QString& ore) {
        scrivi(w.txtLumo03, ordine, w.txtOreLavorate);
        scrivi(w.txtOreLavorate, ore, w.txtDescrizione);
    }
    // "Totale Ore Lavorate" once the hours' box is left again.
    static QString totale(frmMandatoLumo03& w) {
        leave(w.txtOreLavorate, w.txtDescrizione);
        return w.txtTotaleOreLavorate->text();
    }
    // "Aggiorna Mandato" while another connection holds the table's rows.
    static void salvaConRigheTenute(frmMandatoLumo03& w) {
        RowsHeld bloccata(conn(), databaseName(), u"mandato_lumo03"_s);
        w.imgAggiornaMandato->click();
    }
};

TEST_F(FrmMandatoLumo03Test, FromTheMainWindowAnEntryIsCreatedLoadedAndDeleted) {
    bool ran = false;
    whenWindow(u"frmMandatoLumo03"_s, [&](QWidget*) {
        ran = true;
        frmMandatoLumo03& w = *aperta();
        EXPECT_EQ(w.windowTitle(), u"RAPPORTO PROGRAMMATORE"_s);
        EXPECT_EQ(w.modo(), QString());
        // No programmer: nothing can be typed yet.
        EXPECT_EQ(w.cmbProgrammatori->currentIndex(), -1);
        EXPECT_FALSE(w.txtLumo03->isEnabled());
        EXPECT_FALSE(w.txtOreLavorate->isEnabled());
        EXPECT_EQ(w.txtDataMandato->text(), QString());

        w.cmbProgrammatori->setCurrentIndex(getIndiceOperatore(gProgrammatori, u"LB"_s));
        EXPECT_TRUE(w.txtLumo03->isEnabled());
        EXPECT_EQ(w.txtDataMandato->text(), u"141226"_s);

        typeText(w.txtLumo03, u"10001"_s);
        leave(w.txtLumo03, w.txtOreLavorate);
        EXPECT_EQ(w.txtDescrizioneOrdine->toPlainText(), u"Stampa delle giacenze per ubicazione"_s);
        // No annotation file yet: the order's note.
        EXPECT_EQ(w.txtNote->toPlainText(), u"Ordinare per scaffale e ripiano."_s);
        // Entries 2001 and 2002 booked 6.5 and 3.25 hours.
        EXPECT_EQ(w.txtTotaleOreLavorate->text(), u"9.75"_s);
        typeText(w.txtOreLavorate, u"3x.5"_s);
        leave(w.txtOreLavorate, w.txtDescrizione);
        EXPECT_EQ(w.txtOreLavorate->text(), u"3.5"_s);
        EXPECT_EQ(w.txtTotaleOreLavorate->text(), u"13.25"_s);
        typeText(w.txtDescrizione, u"Prove|di stampa"_s);
        EXPECT_EQ(w.txtDescrizione->toPlainText(), u"Provedi stampa"_s);

        w.imgAggiornaMandato->click();
        expectMessages(boxes, {u"CREATO MANDATO 2005"_s}, u"ATTENZIONE"_s, MsgIcon::Information);
        EXPECT_EQ(column(u"oreLavorate"_s, u"2005"_s), u"3.50"_s);
        EXPECT_EQ(column(u"idLumo03"_s, u"2005"_s), u"10001"_s);
        EXPECT_EQ(column(u"descrizione"_s, u"2005"_s), u"Provedi stampa"_s);
        EXPECT_EQ(column(u"note"_s, u"2005"_s), u"Ordinare per scaffale e ripiano."_s);
        EXPECT_EQ(pagesAsked(), QStringList{u"10001"_s});
        // Ready for the next entry of the same programmer.
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(w.cmbProgrammatori->currentText(), u"Luca Bianchi"_s);
        EXPECT_EQ(w.txtDataMandato->text(), u"141226"_s);
        for (QLineEdit* box : {w.txtMandato, w.txtLumo03, w.txtOreLavorate, w.txtTotaleOreLavorate})
            EXPECT_EQ(box->text(), QString()) << box->objectName().toStdString();
        EXPECT_EQ(w.txtDescrizioneOrdine->toPlainText(), QString());
        EXPECT_EQ(w.focusWidget(), w.txtLumo03);

        // An entry of the demo, by its number.
        typeText(w.txtMandato, u"2001"_s);
        leave(w.txtMandato, w.txtDataMandato);
        EXPECT_EQ(w.txtOreLavorate->text(), u"06.50"_s);
        EXPECT_EQ(w.txtDataMandato->text(), u"060324"_s);
        EXPECT_EQ(w.txtLumo03->text(), u"10001"_s);
        EXPECT_EQ(w.txtDescrizione->toPlainText(), u"Query delle giacenze"_s);
        EXPECT_EQ(w.txtMezzo->text(), u"PROPRIO"_s);
        // The order's hours with this entry's stored hours replaced by the typed ones.
        EXPECT_EQ(w.txtTotaleOreLavorate->text(), u"13.25"_s);
        w.txtOreLavorate->setText(u"2"_s);
        leave(w.txtOreLavorate, w.txtDescrizione);
        EXPECT_EQ(w.txtTotaleOreLavorate->text(), u"8.75"_s);

        boxes.shown.clear();
        sim.clearJournal();
        boxes.answers.enqueue(MsgAnswer::Yes);
        w.imgCancellaMandato->click();
        EXPECT_EQ(boxes.texts(), QStringList{u"Confermi cancellazione del Mandato selezionato?"_s});
        EXPECT_EQ(boxes.last().buttons, MsgButtons::YesNo);
        EXPECT_EQ(runs(), QStringList{u"TRBPGM.int ORED,002001"_s});
        EXPECT_EQ(rows(u"2001"_s), 0);
        EXPECT_EQ(w.txtMandato->text(), QString());
        EXPECT_EQ(w.txtLumo03->text(), QString());
        EXPECT_EQ(pagesAsked(), (QStringList{u"10001"_s, u"10001"_s}));
        EXPECT_TRUE(w.isVisible());
        w.imgEsci->click();
    });
    openWindow(kEntryMandatoLumo03);
    EXPECT_TRUE(ran);
}

TEST_F(FrmMandatoLumo03Test, AnOrderWithoutFolderIsRefusedOnceTheOrderBoxIsLeft) {
    frmMandatoLumo03 w;
    bool rimasta = false;
    whenModal([&](QWidget*) {
        chiudiSeResta(&w, rimasta);
        w.cmbProgrammatori->setCurrentIndex(getIndiceOperatore(gProgrammatori, u"LB"_s));
        typeText(w.txtDescrizione, u"Analisi"_s);
        // An unknown order, and a number that is not whole: no order at all.
        for (const QString& ordine : {u"99999"_s, u"100.5"_s}) {
            SCOPED_TRACE(ordine.toStdString());
            w.txtMandato->setText(u"2001"_s);
            typeText(w.txtLumo03, ordine);
            leave(w.txtLumo03, w.txtOreLavorate);
            for (QLineEdit* box : {w.txtLumo03, w.txtMandato, w.txtTotaleOreLavorate})
                EXPECT_EQ(box->text(), QString()) << box->objectName().toStdString();
            EXPECT_EQ(w.txtDescrizione->toPlainText(), QString());
        }
        // Neither reached the back office.
        EXPECT_TRUE(runs().isEmpty());

        typeText(w.txtOreLavorate, u"2"_s);
        typeText(w.txtLumo03, u"10002"_s);
        leave(w.txtLumo03, w.txtOreLavorate);
    });
    w.execute();
    EXPECT_FALSE(rimasta);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.last().text, u"L'ordine selezionato non risulta Dematerializato.\r\n"
                                 u"Occorre confermare l'ordine dalla maschera \r\n"
                                 u"Attivita/Ordine di lavoro."_s);
    EXPECT_EQ(boxes.last().title, u"VELMARO"_s);
    EXPECT_EQ(boxes.last().icon, MsgIcon::None);
    EXPECT_EQ(boxes.last().buttons, MsgButtons::Ok);
    // Refused as it was: the fields disabled, nothing else changed or booked.
    EXPECT_FALSE(w.txtOreLavorate->isEnabled());
    EXPECT_FALSE(w.txtLumo03->isEnabled());
    EXPECT_EQ(w.txtLumo03->text(), u"10002"_s);
    EXPECT_EQ(w.txtOreLavorate->text(), u"2"_s);
    EXPECT_EQ(w.txtDescrizioneOrdine->toPlainText(), QString());
    for (const QString& run : runs())
        EXPECT_TRUE(run.contains(u" ORELAV,10002"_s)) << run.toStdString();
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM mandato_lumo03"_s), 4);
}

TEST_F(FrmMandatoLumo03Test, TheWorkOrderPanelsNewEntryIsLockedAndClosesAfterTheSave) {
    bool rimasta = false;
    whenWindow(u"frmMandatoLumo03"_s, [&](QWidget*) {
        frmMandatoLumo03& w = *aperta();
        chiudiSeResta(&w, rimasta);
        EXPECT_EQ(w.modo(), u"EXT"_s);
        EXPECT_EQ(w.cmbProgrammatori->currentText(), u"Luca Bianchi"_s);
        EXPECT_EQ(w.txtLumo03->text(), u"10001"_s);
        EXPECT_EQ(w.txtDescrizioneOrdine->toPlainText(), u"Stampa delle giacenze per ubicazione"_s);
        EXPECT_EQ(w.txtTotaleOreLavorate->text(), u"9.75"_s);
        for (QWidget* locked :
             std::initializer_list<QWidget*>{w.cmbProgrammatori, w.txtLumo03, w.txtMandato, w.imgNuovoMandato,
                                             w.imgCercaMandatiLumo03, w.imgCancellaMandato})
            EXPECT_FALSE(locked->isEnabled()) << locked->objectName().toStdString();
        EXPECT_TRUE(w.txtOreLavorate->isEnabled());
        typeText(w.txtOreLavorate, u"1:15"_s);
        w.imgAggiornaMandato->click();
    });
    openWindow(kEntryInserimentoMandatoLumo03, {u"10001"_s, u"LB"_s});
    EXPECT_FALSE(rimasta);
    EXPECT_EQ(boxes.texts(), QStringList{u"CREATO MANDATO 2005"_s});
    EXPECT_EQ(column(u"oreLavorate"_s, u"2005"_s), u"1.25"_s);
    EXPECT_EQ(pagesAsked(), QStringList{u"10001"_s});
}

TEST_F(FrmMandatoLumo03Test, AnUnknownProgrammerSavesNothingAndExitCloses) {
    bool rimasta = false;
    whenWindow(u"frmMandatoLumo03"_s, [&](QWidget*) {
        frmMandatoLumo03& w = *aperta();
        chiudiSeResta(&w, rimasta);
        EXPECT_EQ(w.cmbProgrammatori->currentIndex(), -1);
        w.txtOreLavorate->setText(u"2"_s);
        sim.clearJournal();
        w.imgAggiornaMandato->click();
        EXPECT_TRUE(w.isVisible());
        EXPECT_TRUE(runs().isEmpty());
        w.imgEsci->click();
    });
    openWindow(kEntryInserimentoMandatoLumo03, {u"10001"_s, u"ZZ"_s});
    EXPECT_FALSE(rimasta);
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM mandato_lumo03"_s), 4);
}

TEST_F(FrmMandatoLumo03Test, AChangeFromTheWorkOrderPanelClosesAfterTheDeletionQuestion) {
    bool rimasta = false;
    whenWindow(u"frmMandatoLumo03"_s, [&](QWidget*) {
        frmMandatoLumo03& w = *aperta();
        chiudiSeResta(&w, rimasta);
        EXPECT_EQ(w.txtMandato->text(), u"2002"_s);
        EXPECT_EQ(w.txtOreLavorate->text(), u"03.25"_s);
        EXPECT_EQ(w.txtLumo03->text(), u"10001"_s);
        EXPECT_FALSE(w.imgNuovoMandato->isEnabled());
        EXPECT_FALSE(w.imgCercaMandatiLumo03->isEnabled());
        EXPECT_TRUE(w.imgCancellaMandato->isEnabled());
        boxes.answers.enqueue(MsgAnswer::No);
        w.imgCancellaMandato->click();
    });
    openWindow(kEntryModificaMandatoLumo03, {u"LB"_s, u"2002"_s});
    EXPECT_FALSE(rimasta);
    // Nothing deleted, yet the order's page is published again.
    EXPECT_EQ(rows(u"2002"_s), 1);
    EXPECT_FALSE(runs().join(u"\n"_s).contains(u"ORED"_s));
    EXPECT_EQ(pagesAsked(), QStringList{u"10001"_s});
}

// An unreachable back office is told, and a deletion that changed nothing
// publishes nothing; the log's scheduled command is followed by the failure.
TEST_F(FrmMandatoLumo03Test, ADeletionWithTheBackOfficeDownIsToldAndPublishesNothing) {
    bool rimasta = false;
    qsizetype righeLog = 0;
    whenWindow(u"frmMandatoLumo03"_s, [&](QWidget*) {
        frmMandatoLumo03& w = *aperta();
        chiudiSeResta(&w, rimasta);
        boxes.shown.clear();
        righeLog = logLines().size();
        sim.setRefuseConnections(true);
        boxes.answers.enqueue(MsgAnswer::Yes);
        w.imgCancellaMandato->click();
        sim.setRefuseConnections(false);
    });
    openWindow(kEntryModificaMandatoLumo03, {u"LB"_s, u"2002"_s});
    EXPECT_FALSE(rimasta);
    EXPECT_EQ(boxes.texts(), (QStringList{u"Confermi cancellazione del Mandato selezionato?"_s,
                                          u"Errore Connessione SOCKET"_s, u"MANDATO NON CANCELLATO"_s}));
    EXPECT_EQ(rows(u"2002"_s), 1);
    EXPECT_TRUE(pagesAsked().isEmpty());
    const QStringList log = logLines().mid(righeLog);
    const qsizetype scedulo =
        log.indexOf(QRegularExpression(u".*Scedulo Programma=TRBPGM.int Funzione=ORED.*"_s));
    ASSERT_GE(scedulo, 0) << log.join(u"\n"_s).toStdString();
    EXPECT_FALSE(log.mid(scedulo + 1).filter(u"Errore Connessione SOCKET"_s).isEmpty());
}

TEST_F(FrmMandatoLumo03Test, ADescriptionSavedUnchangedKeepsItsLineEnds) {
    exec(u"UPDATE mandato_lumo03 SET descrizione='Prima riga\r\nSeconda riga' WHERE mandato=2002"_s);
    bool rimasta = false;
    whenWindow(u"frmMandatoLumo03"_s, [&](QWidget*) {
        frmMandatoLumo03& w = *aperta();
        chiudiSeResta(&w, rimasta);
        EXPECT_EQ(w.txtDescrizione->toPlainText(), u"Prima riga\nSeconda riga"_s);
        w.imgAggiornaMandato->click();
    });
    openWindow(kEntryModificaMandatoLumo03, {u"LB"_s, u"2002"_s});
    EXPECT_FALSE(rimasta);
    EXPECT_EQ(column(u"descrizione"_s, u"2002"_s), u"Prima riga\r\nSeconda riga"_s);
}

TEST_F(FrmMandatoLumo03Test, TheSharedAnnotationsOfAnOrderWithFolder) {
    const QString file = fileAnnotazioni(folder10001(), u"10001"_s);
    ASSERT_TRUE(aggiungiAnnotazione(file, u"Ubicazioni su tre livelli."_s));
    RecordingLauncher windows;
    frmMandatoLumo03 w;
    bool ran = false;
    whenModal([&](QWidget*) {
        ran = true;
        // The first block of the file, not the order's note.
        EXPECT_EQ(w.txtNote->toPlainText(), u"Ubicazioni su tre livelli."_s);
        // The editor opens only for fields that could be saved.
        w.imgEspandiNotaMandato->click();
        EXPECT_EQ(boxes.texts(), QStringList{u"Inserire le ore lavorate."_s});
        EXPECT_TRUE(windows.opened.isEmpty());

        w.txtOreLavorate->setText(u"2"_s);
        w.imgEspandiNotaMandato->click();
        ASSERT_EQ(windows.entries(), QStringList{u"frmAnnotazioneCondivisa.UpdateAnnotazione"_s});
        EXPECT_EQ(windows.opened.first().arguments, QVariantList{file});

        // Left without a new annotation: the box keeps what it shows, even
        // when another one reached the file meanwhile.
        ASSERT_TRUE(aggiungiAnnotazione(file, u"Scritta da un'altra postazione."_s));
        w.txtNote->setPlainText(u"Ubicazioni su tre livelli, rivista."_s);
        w.imgEspandiNotaMandato->click();
        EXPECT_EQ(w.txtNote->toPlainText(), u"Ubicazioni su tre livelli, rivista."_s);
        // A new one (the window answers it added the block written here) is
        // shown.
        ASSERT_TRUE(aggiungiAnnotazione(file, u"Nuova dal foglio."_s));
        windows.results.insert(kEntryAnnotazioneCondivisa, {true, {}});
        w.imgEspandiNotaMandato->click();
        EXPECT_EQ(w.txtNote->toPlainText(), u"Nuova dal foglio."_s);
        EXPECT_EQ(windows.opened.size(), 3);
        EXPECT_EQ(boxes.texts(), QStringList{u"Inserire le ore lavorate."_s});
        w.imgEsci->click();
    });
    w.executeInserimentoMandatoExt(u"10001"_s, u"LB"_s);
    EXPECT_TRUE(ran);
}

// A failure of the annotation image that is no read is told, never only
// logged; the note box stays as it was.
TEST_F(FrmMandatoLumo03Test, AnAnnotationWindowThatFailsIsTold) {
    class Rotto final : public WindowLauncher {
      public:
        Rotto() { setWindowLauncher(this); }
        ~Rotto() override { setWindowLauncher(nullptr); }
        WindowResult open(const QString& entry, const QVariantList&) override {
            if (entry == kEntryAnnotazioneCondivisa)
                throw VelmaroError(-1, u"finestra non aperta"_s);
            return {};
        }
    } windows;
    frmMandatoLumo03 w;
    bool ran = false;
    whenModal([&](QWidget*) {
        ran = true;
        const QString nota = w.txtNote->toPlainText();
        EXPECT_EQ(nota, u"Ordinare per scaffale e ripiano."_s);
        w.txtOreLavorate->setText(u"2"_s);
        w.imgEspandiNotaMandato->click();
        EXPECT_EQ(boxes.texts(), QStringList{u"-1 - finestra non aperta"_s});
        EXPECT_EQ(w.txtNote->toPlainText(), nota);
        w.imgEsci->click();
    });
    w.executeInserimentoMandatoExt(u"10001"_s, u"LB"_s);
    EXPECT_TRUE(ran);
}

TEST_F(FrmMandatoLumo03Test, OnAn800x600ScreenTheShiftBarMovesThePanels) {
    host.screen = QSize(800, 600);
    RecordingLauncher windows;
    frmMandatoLumo03 w;
    bool ran = false;
    whenModal([&](QWidget*) {
        ran = true;
        EXPECT_TRUE(w.hScrollShiftForm->isVisible());
        EXPECT_EQ(w.height(), w.hScrollShiftForm->geometry().bottom() + 1);
        const int dati = w.picMandatoAttivita->x();
        const int bottoni = w.picBottoniAttivita->x();
        w.hScrollShiftForm->setValue(1);
        EXPECT_EQ(w.picMandatoAttivita->x(), dati - twips(12975) / 3);
        EXPECT_EQ(w.picBottoniAttivita->x(), bottoni - twips(12975) / 3);
        w.hScrollShiftForm->setValue(0);
        EXPECT_EQ(w.picMandatoAttivita->x(), dati);
        EXPECT_EQ(w.picBottoniAttivita->x(), bottoni);
        w.imgEsci->click();
    });
    w.execute();
    EXPECT_TRUE(ran);
}

// A new entry booked while the database's rows were held: the box names its
// number and the route, the number box keeps it, and every way of leaving
// or clearing the window asks first (no keeps the window as it was). Left
// after a yes (logged), the number typed back in a new window shows the
// entry as booked, and its save writes the row under that number, booked
// again under it, never under a new one.
TEST_F(FrmMandatoLumo03Test, AnEntryTheDatabaseDidNotTakeIsKeptAskedForAndFinishedAfterTheWindowIsLeft) {
    const int gestionalePrima = nelGestionale();
    const QString descrizione = u"Stampa delle etichette"_s;
    bool rimasta = false;
    bool ran = false;
    qsizetype righeLog = 0;
    whenWindow(u"frmMandatoLumo03"_s, [&](QWidget*) {
        frmMandatoLumo03& w = *aperta();
        chiudiSeResta(&w, rimasta);
        const int lb = getIndiceOperatore(gProgrammatori, u"LB"_s);
        w.cmbProgrammatori->setCurrentIndex(lb);
        typeText(w.txtLumo03, u"10001"_s);
        leave(w.txtLumo03, w.txtOreLavorate);
        typeText(w.txtOreLavorate, u"0:30"_s);
        leave(w.txtOreLavorate, w.txtDescrizione);
        typeText(w.txtDescrizione, descrizione);
        boxes.shown.clear();
        {
            RowsHeld bloccata(conn(), databaseName(), u"mandato_lumo03"_s);
            w.imgAggiornaMandato->click();
        }
        ASSERT_EQ(boxes.shown.size(), 1);
        EXPECT_EQ(boxes.last().text,
                  kMessaggioAttesaBlocco + u"\r\n"_s + daCompletare(u"2005"_s, u"\"Archivio Mandato\""_s));
        EXPECT_EQ(w.txtMandato->text(), u"2005"_s);
        EXPECT_EQ(rows(u"2005"_s), 0);
        EXPECT_EQ(nelGestionale(), gestionalePrima + 1);

        ASSERT_GT(w.cmbProgrammatori->count(), 1);
        const std::vector<std::pair<const char*, std::function<void()>>> vie = {
            {"Nuovo Mandato", [&] { w.imgNuovoMandato->click(); }},
            {"another number typed",
             [&] {
                 w.txtMandato->clear();
                 typeText(w.txtMandato, u"2001"_s);
                 leave(w.txtMandato, w.txtDataMandato);
             }},
            {"the number box emptied",
             [&] {
                 w.txtMandato->clear();
                 leave(w.txtMandato, w.txtDataMandato);
             }},
            {"another entry picked",
             [&] {
                 RecordingLauncher finestre;
                 finestre.results.insert(kEntryMandatoProgrammatore, {true, u"2001"_s});
                 w.imgCercaMandatiLumo03->click();
                 EXPECT_EQ(finestre.entries(), QStringList{kEntryMandatoProgrammatore});
             }},
            {"another programmer", [&] { w.cmbProgrammatori->setCurrentIndex(lb == 0 ? 1 : 0); }},
            {"Esci", [&] { w.imgEsci->click(); }},
            {"the window's cross", [&] { w.close(); }},
        };
        for (const auto& [via, fai] : vie) {
            SCOPED_TRACE(via);
            boxes.shown.clear();
            fai();
            ASSERT_EQ(boxes.texts(), QStringList{domandaLascia(u"2005"_s)});
            EXPECT_EQ(boxes.last().title, u"ATTENZIONE"_s);
            EXPECT_EQ(boxes.last().buttons, MsgButtons::YesNo);
            // The default, no: nothing changed.
            EXPECT_TRUE(w.isVisible());
            EXPECT_EQ(w.cmbProgrammatori->currentIndex(), lb);
            EXPECT_EQ(w.txtMandato->text(), u"2005"_s);
            EXPECT_EQ(w.txtLumo03->text(), u"10001"_s);
            EXPECT_EQ(w.txtOreLavorate->text(), u"0:30"_s);
            EXPECT_EQ(w.txtDescrizione->toPlainText(), descrizione);
        }
        righeLog = logLines().size();
        boxes.shown.clear();
        boxes.answers.enqueue(MsgAnswer::Yes);
        w.imgEsci->click();
        ran = true;
    });
    openWindow(kEntryMandatoLumo03);
    ASSERT_TRUE(ran);
    EXPECT_FALSE(rimasta);
    EXPECT_EQ(boxes.texts(), QStringList{domandaLascia(u"2005"_s)});
    const QStringList lasciato = logLines().mid(righeLog).filter(u"Lasciato in sospeso"_s);
    ASSERT_EQ(lasciato.size(), 1);
    EXPECT_TRUE(lasciato.first().endsWith(
        u" - Lasciato in sospeso, nel gestionale e non nel database: Il mandato 2005"_s))
        << lasciato.first().toStdString();
    EXPECT_EQ(registrazioniSospese().nomi(), QStringList{u"Il mandato 2005"_s});

    ran = false;
    whenWindow(u"frmMandatoLumo03"_s, [&](QWidget*) {
        frmMandatoLumo03& w = *aperta();
        chiudiSeResta(&w, rimasta);
        w.cmbProgrammatori->setCurrentIndex(getIndiceOperatore(gProgrammatori, u"LB"_s));
        typeText(w.txtMandato, u"2005"_s);
        leave(w.txtMandato, w.txtDataMandato);
        // Shown as booked.
        EXPECT_EQ(w.txtMandato->text(), u"2005"_s);
        EXPECT_EQ(w.txtLumo03->text(), u"10001"_s);
        EXPECT_EQ(w.txtOreLavorate->text(), u"0:30"_s);
        EXPECT_EQ(w.txtDescrizione->toPlainText(), descrizione);
        EXPECT_EQ(w.txtDescrizioneOrdine->toPlainText(), u"Stampa delle giacenze per ubicazione"_s);
        boxes.shown.clear();
        sim.clearJournal();
        w.imgAggiornaMandato->click();
        EXPECT_EQ(boxes.texts(), QStringList{u"CREATO MANDATO 2005"_s});
        EXPECT_EQ(runs().filter(u"TRBPGM.int ORE"_s),
                  QStringList{u"TRBPGM.int ORE,002005,/usr/tmp/mand_lumo03__10001.txt"_s});
        EXPECT_EQ(w.txtMandato->text(), QString());
        // Nothing is left to ask for.
        boxes.shown.clear();
        w.imgEsci->click();
        EXPECT_TRUE(boxes.shown.isEmpty());
        ran = true;
    });
    openWindow(kEntryMandatoLumo03);
    ASSERT_TRUE(ran);
    EXPECT_FALSE(rimasta);
    EXPECT_EQ(rows(u"2005"_s), 1);
    EXPECT_EQ(column(u"oreLavorate"_s, u"2005"_s), u"0.50"_s);
    EXPECT_EQ(column(u"descrizione"_s, u"2005"_s), descrizione);
    EXPECT_EQ(nelGestionale(), gestionalePrima + 1);
    EXPECT_EQ(booked(u"2005"_s).value(u"ore"_s).toString(), u"00,50"_s);
    EXPECT_TRUE(registrazioniSospese().vuoto());
}

// The sheet a work order's panel opens locks its number box: the line names
// the main window's sheet, where the entry is finished; the window's cross
// asks, and a yes closes it.
TEST_F(FrmMandatoLumo03Test, AnEntryOfTheWorkOrdersSheetIsFinishedFromTheMainWindowsSheet) {
    bool rimasta = false;
    bool ran = false;
    whenWindow(u"frmMandatoLumo03"_s, [&](QWidget*) {
        frmMandatoLumo03& w = *aperta();
        chiudiSeResta(&w, rimasta);
        typeText(w.txtOreLavorate, u"1:15"_s);
        boxes.shown.clear();
        {
            StatementInterrupted interrotta(conn(), u"UPDATE mandato_lumo03 SET"_s);
            w.imgAggiornaMandato->click();
        }
        EXPECT_EQ(
            boxes.texts(),
            QStringList{u"-1 - lettura interrotta\r\n"_s +
                        daCompletare(u"2005"_s, u"\"Archivio Mandato\" del \"Rapporto programmatore\""_s)});
        EXPECT_EQ(w.txtMandato->text(), u"2005"_s);
        EXPECT_FALSE(w.txtMandato->isEnabled());
        boxes.shown.clear();
        w.close();
        EXPECT_EQ(boxes.texts(), QStringList{domandaLascia(u"2005"_s)});
        EXPECT_TRUE(w.isVisible());
        boxes.answers.enqueue(MsgAnswer::Yes);
        w.close();
        ran = true;
    });
    openWindow(kEntryInserimentoMandatoLumo03, {u"10001"_s, u"LB"_s});
    ASSERT_TRUE(ran);
    EXPECT_FALSE(rimasta);
    EXPECT_EQ(rows(u"2005"_s), 0);

    ran = false;
    whenWindow(u"frmMandatoLumo03"_s, [&](QWidget*) {
        frmMandatoLumo03& w = *aperta();
        chiudiSeResta(&w, rimasta);
        w.cmbProgrammatori->setCurrentIndex(getIndiceOperatore(gProgrammatori, u"LB"_s));
        typeText(w.txtMandato, u"2005"_s);
        leave(w.txtMandato, w.txtDataMandato);
        EXPECT_EQ(w.txtOreLavorate->text(), u"1:15"_s);
        boxes.shown.clear();
        w.imgAggiornaMandato->click();
        EXPECT_EQ(boxes.texts(), QStringList{u"CREATO MANDATO 2005"_s});
        w.imgEsci->click();
        ran = true;
    });
    openWindow(kEntryMandatoLumo03);
    ASSERT_TRUE(ran);
    EXPECT_FALSE(rimasta);
    EXPECT_EQ(column(u"oreLavorate"_s, u"2005"_s), u"1.25"_s);
    EXPECT_EQ(runs().filter(u"TRBPGM.int ORE,"_s),
              (QStringList{u"TRBPGM.int ORE, ,/usr/tmp/mand_lumo03__10001.txt"_s,
                           u"TRBPGM.int ORE,002005,/usr/tmp/mand_lumo03__10001.txt"_s}));
    EXPECT_TRUE(registrazioniSospese().vuoto());
}

// --- Entries kept as booked in the back office alone ---

// The order's total is the back office's hours worked on it, which count
// every entry it booked (those the database did not take too), with the
// entry shown counted by its hours typed instead of those the back office
// holds for it: a kept entry's booked hours, never the database's (or none);
// an entry booked on another order is not in this order's hours at all.
TEST_F(FrmMandatoLumo03Test, TheOrdersTotalCountsEveryKeptEntryOnceWithItsBookedHours) {
    ASSERT_TRUE(QDir().mkpath(docPath(u"doc/2024/10005"_s)));
    frmMandatoLumo03 w;
    bool rimasta = false;
    bool ran = false;
    whenModal([&](QWidget*) {
        chiudiSeResta(&w, rimasta);
        w.cmbProgrammatori->setCurrentIndex(getIndiceOperatore(gProgrammatori, u"LB"_s));
        // 2001 and 2002 booked 9.75 hours on 10001. A new entry of 2 hours,
        // kept as 2005, and saved again with the rows still held.
        digita(w, u"10001"_s, u"2"_s);
        EXPECT_EQ(w.txtTotaleOreLavorate->text(), u"11.75"_s);
        for (int prova = 1; prova <= 2; ++prova) {
            SCOPED_TRACE(prova);
            salvaConRigheTenute(w);
            ASSERT_EQ(w.txtMandato->text(), u"2005"_s);
            EXPECT_EQ(totale(w), u"11.75"_s);
        }
        EXPECT_EQ(contatore(), 2005);
        EXPECT_EQ(rows(u"2005"_s), 0);

        // Another of 1 hour kept as 2006: 2005 counts once, in the back
        // office's hours.
        boxes.answers.enqueue(MsgAnswer::Yes);
        w.imgNuovoMandato->click();
        digita(w, u"10001"_s, u"1"_s);
        EXPECT_EQ(w.txtTotaleOreLavorate->text(), u"12.75"_s);
        salvaConRigheTenute(w);
        ASSERT_EQ(w.txtMandato->text(), u"2006"_s);
        EXPECT_EQ(totale(w), u"12.75"_s);
        // Moved to order 10005 (7.75 hours), whose hours do not hold it.
        scrivi(w.txtLumo03, u"10005"_s, w.txtOreLavorate);
        EXPECT_EQ(w.txtTotaleOreLavorate->text(), u"8.75"_s);
        scrivi(w.txtLumo03, u"10001"_s, w.txtOreLavorate);
        EXPECT_EQ(w.txtTotaleOreLavorate->text(), u"12.75"_s);

        // 2005 typed back: shown with its booked hours, counted once.
        boxes.answers.enqueue(MsgAnswer::Yes);
        mostra(w, u"2005"_s);
        EXPECT_EQ(w.txtOreLavorate->text(), u"2"_s);
        EXPECT_EQ(w.txtTotaleOreLavorate->text(), u"12.75"_s);

        // A stored entry's change kept: 2001's 6.5 hours are 2 in the back
        // office, still 6.5 in the database.
        boxes.answers.enqueue(MsgAnswer::Yes);
        mostra(w, u"2001"_s);
        EXPECT_EQ(w.txtTotaleOreLavorate->text(), u"12.75"_s);
        w.txtOreLavorate->setText(u"2"_s);
        EXPECT_EQ(totale(w), u"8.25"_s);
        for (int prova = 1; prova <= 2; ++prova) {
            SCOPED_TRACE(prova);
            salvaConRigheTenute(w);
            EXPECT_EQ(totale(w), u"8.25"_s);
        }
        EXPECT_EQ(column(u"oreLavorate"_s, u"2001"_s), u"6.50"_s);
        EXPECT_EQ(booked(u"2001"_s).value(u"ore"_s).toString(), u"02,00"_s);

        // 2005 finished: its row counts as its booking did.
        boxes.answers.enqueue(MsgAnswer::Yes);
        mostra(w, u"2005"_s);
        EXPECT_EQ(w.txtTotaleOreLavorate->text(), u"8.25"_s);
        boxes.shown.clear();
        w.imgAggiornaMandato->click();
        EXPECT_EQ(boxes.texts(), QStringList{u"CREATO MANDATO 2005"_s});
        mostra(w, u"2005"_s);
        EXPECT_EQ(w.txtOreLavorate->text(), u"02.00"_s);
        EXPECT_EQ(w.txtTotaleOreLavorate->text(), u"8.25"_s);

        // A new entry beside the two still kept, neither shown.
        w.imgNuovoMandato->click();
        digita(w, u"10001"_s, u"0.5"_s);
        EXPECT_EQ(w.txtTotaleOreLavorate->text(), u"8.75"_s);
        boxes.shown.clear();
        w.imgEsci->click();
        EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join(u" | "_s).toStdString();
        ran = true;
    });
    w.execute();
    ASSERT_TRUE(ran);
    EXPECT_FALSE(rimasta);
    EXPECT_EQ(registrazioniSospese().nomi(),
              (QStringList{u"Il mandato 2006"_s, u"La modifica del mandato 2001"_s}));
    EXPECT_EQ(rows(u"2005"_s), 1);
    EXPECT_EQ(rows(u"2006"_s), 0);
}

// A save under a number typed in "Archivio Mandato" that the database does
// not hold and the program does not keep (never issued, or an entry just
// deleted) is refused before anything is booked, again alike; the number box
// keeps it, and the entries kept stay as they were and are finished after.
TEST_F(FrmMandatoLumo03Test, ATypedNumberNeitherStoredNorKeptIsRefusedBeforeTheBooking) {
    frmMandatoLumo03 w;
    bool rimasta = false;
    bool ran = false;
    whenModal([&](QWidget*) {
        chiudiSeResta(&w, rimasta);
        w.cmbProgrammatori->setCurrentIndex(getIndiceOperatore(gProgrammatori, u"LB"_s));
        // Two new entries kept: 2005 and 2006.
        digita(w, u"10001"_s, u"2"_s);
        salvaConRigheTenute(w);
        ASSERT_EQ(w.txtMandato->text(), u"2005"_s);
        boxes.answers.enqueue(MsgAnswer::Yes);
        w.imgNuovoMandato->click();
        digita(w, u"10001"_s, u"1"_s);
        salvaConRigheTenute(w);
        ASSERT_EQ(w.txtMandato->text(), u"2006"_s);
        // 2002 deleted from both stores.
        boxes.answers.enqueue(MsgAnswer::Yes);
        mostra(w, u"2002"_s);
        boxes.answers.enqueue(MsgAnswer::Yes);
        w.imgCancellaMandato->click();
        ASSERT_EQ(rows(u"2002"_s), 0);
        ASSERT_FALSE(mandatiNelGestionale().contains(u"2002"_s));

        const QJsonObject gestionale = mandatiNelGestionale();
        for (const QString& numero : {u"2999"_s, u"2002"_s}) {
            SCOPED_TRACE(numero.toStdString());
            mostra(w, numero);
            EXPECT_EQ(w.txtOreLavorate->text(), QString());
            digita(w, u"10001"_s, u"1"_s);
            sim.clearJournal();
            for (int prova = 1; prova <= 2; ++prova) {
                SCOPED_TRACE(prova);
                boxes.shown.clear();
                w.imgAggiornaMandato->click();
                ASSERT_EQ(boxes.texts(), QStringList{inesistente(numero)});
                EXPECT_EQ(boxes.last().title, u"VELMARO"_s);
                EXPECT_EQ(boxes.last().icon, MsgIcon::Exclamation);
                EXPECT_EQ(w.txtMandato->text(), numero);
                EXPECT_EQ(w.txtLumo03->text(), u"10001"_s);
                EXPECT_EQ(w.txtOreLavorate->text(), u"1"_s);
            }
            EXPECT_TRUE(runs().filter(u"TRBPGM.int ORE,"_s).isEmpty()) << runs().join(u"\n"_s).toStdString();
            EXPECT_EQ(mandatiNelGestionale(), gestionale);
            EXPECT_EQ(contatore(), 2006);
            EXPECT_EQ(rows(numero), 0);
            EXPECT_EQ(registrazioniSospese().nomi(),
                      (QStringList{u"Il mandato 2005"_s, u"Il mandato 2006"_s}));
        }

        // The entries kept, typed back, are finished under their numbers.
        for (const QString& numero : {u"2005"_s, u"2006"_s}) {
            SCOPED_TRACE(numero.toStdString());
            mostra(w, numero);
            boxes.shown.clear();
            w.imgAggiornaMandato->click();
            EXPECT_EQ(boxes.texts(), QStringList{u"CREATO MANDATO "_s + numero});
        }
        w.imgEsci->click();
        ran = true;
    });
    w.execute();
    ASSERT_TRUE(ran);
    EXPECT_FALSE(rimasta);
    EXPECT_TRUE(registrazioniSospese().vuoto());
    EXPECT_EQ(rows(u"2005"_s), 1);
    EXPECT_EQ(rows(u"2006"_s), 1);
    EXPECT_EQ(contatore(), 2006);
    EXPECT_EQ(runs().filter(u"ORE,002999"_s), QStringList());
}

// A kept entry deleted while the database is busy (a stored entry's change,
// and a new entry): once the back office has deleted it the program keeps it
// no more. The change leaves the stored row, which the busy database kept:
// the deletion says so and its retry, still refused, says so again; the
// table free, it ends in neither store. The new entry has no row to delete:
// it is gone at once, nothing to repeat. Nothing is asked before the window
// is cleared, the exit names nothing, its number typed back shows nothing
// kept and saves nothing.
TEST_F(FrmMandatoLumo03Test, AKeptEntryTheBackOfficeDeletedIsNoLongerKept) {
    frmMandatoLumo03 w;
    bool rimasta = false;
    bool ran = false;
    const QString conferma = u"Confermi cancellazione del Mandato selezionato?"_s;
    whenModal([&](QWidget*) {
        chiudiSeResta(&w, rimasta);
        w.cmbProgrammatori->setCurrentIndex(getIndiceOperatore(gProgrammatori, u"LB"_s));
        digita(w, u"10001"_s, u"2"_s);
        salvaConRigheTenute(w);
        ASSERT_EQ(w.txtMandato->text(), u"2005"_s);
        boxes.answers.enqueue(MsgAnswer::Yes);
        mostra(w, u"2001"_s);
        w.txtOreLavorate->setText(u"2"_s);
        // Kept, and kept again as a change.
        salvaConRigheTenute(w);
        salvaConRigheTenute(w);
        ASSERT_EQ(registrazioniSospese().nomi(),
                  (QStringList{u"Il mandato 2005"_s, u"La modifica del mandato 2001"_s}));

        struct Caso {
            QString numero;
            QString oreNelDatabase; // what its number typed back shows
            QStringList ancoraTenuti;
            // The deletion's messages while the database is busy: the line
            // of a row left, or nothing (a new entry has none).
            QStringList detti;
            int prove; // deletions tried with the database busy
        };
        const std::vector<Caso> casi = {
            {u"2001"_s,
             u"06.50"_s,
             {u"Il mandato 2005"_s},
             {conferma, kMessaggioAttesaBlocco + u"\r\n"_s + timesheets::kCancellatoNelGestionale},
             2},
            {u"2005"_s, QString(), {}, {conferma}, 1},
        };
        for (const Caso& caso : casi) {
            SCOPED_TRACE(caso.numero.toStdString());
            if (w.txtMandato->text() != caso.numero)
                mostra(w, caso.numero);
            ASSERT_EQ(w.txtOreLavorate->text(), u"2"_s);
            for (int prova = 1; prova <= caso.prove; ++prova) {
                SCOPED_TRACE(prova);
                boxes.shown.clear();
                boxes.answers.enqueue(MsgAnswer::Yes);
                {
                    TableHeld tenuta(conn(), databaseName(), u"mandato_lumo03"_s);
                    w.imgCancellaMandato->click();
                }
                EXPECT_EQ(boxes.texts(), caso.detti);
                EXPECT_FALSE(mandatiNelGestionale().contains(caso.numero));
                EXPECT_EQ(registrazioniSospese().nomi(), caso.ancoraTenuti);
                // Nothing to ask before the window is cleared; typed back,
                // nothing kept comes back.
                boxes.shown.clear();
                w.imgNuovoMandato->click();
                EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join(u" | "_s).toStdString();
                mostra(w, caso.numero);
                EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join(u" | "_s).toStdString();
                EXPECT_EQ(w.txtOreLavorate->text(), caso.oreNelDatabase);
            }
            if (rows(caso.numero) > 0) {
                boxes.shown.clear();
                boxes.answers.enqueue(MsgAnswer::Yes);
                w.imgCancellaMandato->click();
                EXPECT_EQ(boxes.texts(), QStringList{conferma});
            }
            EXPECT_EQ(rows(caso.numero), 0);
            EXPECT_FALSE(mandatiNelGestionale().contains(caso.numero));
        }

        // Typed back and saved: no entry of that number is booked again.
        mostra(w, u"2005"_s);
        digita(w, u"10001"_s, u"2"_s);
        boxes.shown.clear();
        sim.clearJournal();
        w.imgAggiornaMandato->click();
        EXPECT_EQ(boxes.texts(), QStringList{inesistente(u"2005"_s)});
        EXPECT_TRUE(runs().filter(u"TRBPGM.int ORE,"_s).isEmpty());
        boxes.shown.clear();
        w.imgEsci->click();
        EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join(u" | "_s).toStdString();
        ran = true;
    });
    w.execute();
    ASSERT_TRUE(ran);
    EXPECT_FALSE(rimasta);
    EXPECT_TRUE(registrazioniSospese().vuoto());
    boxes.shown.clear();
    EXPECT_TRUE(esciConRegistrazioniSospese());
    EXPECT_TRUE(boxes.shown.isEmpty());
    for (const QString& numero : {u"2001"_s, u"2005"_s}) {
        EXPECT_EQ(rows(numero), 0);
        EXPECT_FALSE(mandatiNelGestionale().contains(numero));
    }
    EXPECT_EQ(contatore(), 2005);
}

// A change of a stored entry the database did not take: its box says what
// it says of any entry booked and not stored, while the leaving question
// and the main window's exit list speak of the change (the database holds the
// entry with its older values). Saved again and refused again it keeps that
// name, beside a new entry kept under its own; both are finished after.
TEST_F(FrmMandatoLumo03Test, AKeptChangeOfAStoredEntryIsNamedAsTheChange) {
    frmMandatoLumo03 w;
    bool rimasta = false;
    bool ran = false;
    const QString modifica = u"La modifica del mandato 2005"_s;
    whenModal([&](QWidget*) {
        chiudiSeResta(&w, rimasta);
        w.cmbProgrammatori->setCurrentIndex(getIndiceOperatore(gProgrammatori, u"LB"_s));
        digita(w, u"10001"_s, u"2"_s);
        typeText(w.txtDescrizione, u"Prima stesura"_s);
        boxes.shown.clear();
        w.imgAggiornaMandato->click();
        ASSERT_EQ(boxes.texts(), QStringList{u"CREATO MANDATO 2005"_s});

        mostra(w, u"2005"_s);
        w.txtDescrizione->clear();
        typeText(w.txtDescrizione, u"Seconda stesura"_s);
        for (int prova = 1; prova <= 2; ++prova) {
            SCOPED_TRACE(prova);
            boxes.shown.clear();
            salvaConRigheTenute(w);
            EXPECT_EQ(boxes.texts(), QStringList{kMessaggioAttesaBlocco + u"\r\n"_s +
                                                 daCompletare(u"2005"_s, u"\"Archivio Mandato\""_s)});
            EXPECT_EQ(registrazioniSospese().nomi(), QStringList{modifica});
        }
        EXPECT_EQ(column(u"descrizione"_s, u"2005"_s), u"Prima stesura"_s);
        EXPECT_EQ(booked(u"2005"_s).value(u"descrizione"_s).toString(), u"Seconda stesura"_s);
        EXPECT_EQ(contatore(), 2005);

        const std::vector<std::pair<const char*, std::function<void()>>> vie = {
            {"Esci", [&] { w.imgEsci->click(); }},
            {"Nuovo Mandato", [&] { w.imgNuovoMandato->click(); }},
        };
        for (const auto& [via, fai] : vie) {
            SCOPED_TRACE(via);
            boxes.shown.clear();
            fai();
            EXPECT_EQ(boxes.texts(), QStringList{domandaLascia(u"2005"_s, modifica)});
            EXPECT_TRUE(w.isVisible());
            EXPECT_EQ(w.txtMandato->text(), u"2005"_s);
            EXPECT_EQ(w.txtDescrizione->toPlainText(), u"Seconda stesura"_s);
        }

        // A new entry kept beside it, saved again too, keeps its own name.
        boxes.answers.enqueue(MsgAnswer::Yes);
        w.imgNuovoMandato->click();
        digita(w, u"10001"_s, u"1"_s);
        salvaConRigheTenute(w);
        ASSERT_EQ(w.txtMandato->text(), u"2006"_s);
        salvaConRigheTenute(w);
        EXPECT_EQ(registrazioniSospese().nomi(), (QStringList{modifica, u"Il mandato 2006"_s}));
        EXPECT_EQ(contatore(), 2006);
        boxes.shown.clear();
        EXPECT_FALSE(esciConRegistrazioniSospese());
        EXPECT_EQ(boxes.texts(),
                  QStringList{u"Sono nel gestionale ma non nel database:\r\n"_s + modifica +
                              u"\r\nIl mandato 2006\r\nChiudendo il programma non potranno più essere "_s +
                              u"completati da qui.\r\nUscire comunque?"_s});

        // Both finished.
        boxes.shown.clear();
        w.imgAggiornaMandato->click();
        EXPECT_EQ(boxes.texts(), QStringList{u"CREATO MANDATO 2006"_s});
        mostra(w, u"2005"_s);
        EXPECT_EQ(w.txtDescrizione->toPlainText(), u"Seconda stesura"_s);
        boxes.shown.clear();
        w.imgAggiornaMandato->click();
        EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join(u" | "_s).toStdString();
        w.imgEsci->click();
        ran = true;
    });
    w.execute();
    ASSERT_TRUE(ran);
    EXPECT_FALSE(rimasta);
    EXPECT_TRUE(registrazioniSospese().vuoto());
    EXPECT_EQ(column(u"descrizione"_s, u"2005"_s), u"Seconda stesura"_s);
    EXPECT_EQ(rows(u"2005"_s), 1);
    EXPECT_EQ(rows(u"2006"_s), 1);
    EXPECT_EQ(contatore(), 2006);
}
