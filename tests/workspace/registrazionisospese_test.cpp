// An activity, a call or a request the back office booked and the database
// did not take: the box names it and says how to finish it, the panel keeps
// its number, leaving it asks, and after the window was left the record is
// shown again as booked and its save writes the row under the same number,
// with no second booking.
#include "workspace/workspacetest.h"

#include "common/registrazionisospese.h"
#include "support/dbfaults.h"
#include "timesheets/timesheetswindows.h"
#include "workspace/lumoxlpanel.h"

#include <optional>

namespace {

const QString kLascia = QStringLiteral("\r\nLasciare comunque la registrazione in sospeso?");

class SospeseWorkspaceTest : public WorkspaceTest {
  protected:
    void SetUp() override {
        WorkspaceTest::SetUp();
        semeRichieste();
    }

    // Another workspace, opened after the first was left: nothing of the
    // first one's panels is in it.
    void inUnaNuovaFinestra(const std::function<void(frmAttivita&)>& body) {
        frmAttivita altra;
        withWindow(altra, QString(), QString(), QString(), [&] { body(altra); });
    }
    static void scegli(frmAttivita& f, int progetto) {
        const int index = f.cmbProgetti->findData(progetto);
        ASSERT_GE(index, 0) << progetto;
        f.cmbProgetti->setCurrentIndex(index);
    }
    // The records of the back office's archive whose key starts so.
    int nelGestionale(const QString& archivio, const QString& prefisso = QString()) {
        int n = 0;
        const QJsonObject records = sim.state().value(archivio).toObject();
        for (auto it = records.begin(); it != records.end(); ++it)
            n += it.key().startsWith(prefisso) ? 1 : 0;
        return n;
    }
    void nuovaAttivita(AttivitaPanel* p, const QString& titolo) {
        p->imgNuovaAttivita->click();
        p->txtDescrizioneAttivita->setText(titolo);
        p->txtNote->setPlainText(QStringLiteral("Prima riga\nseconda riga"));
        selectByText(p->cmbTipoAttivita, QStringLiteral("Tecnica"));
        selectByText(p->cmbOperatori, QStringLiteral("Giulia D'Angelo"));
        selectByText(p->cmbResponsabili, QStringLiteral("Mario Rossi"));
    }
    // How the kind's panel shows a record kept again.
    static QString cercaLa(bool hotLine) {
        return hotLine ? QStringLiteral("cercare la chiamata con la ricerca accanto a \"N° Hot Line\"")
                       : QStringLiteral("cercare l'attività con la ricerca accanto a \"N° Consulenze\"");
    }
    // The kind's question before an activity of project 2401 is left, and
    // the search's offer to show it.
    static QString domandaAttivita(const QString& n, bool hotLine) {
        return QStringLiteral("L'attività 2401/") + n +
               QStringLiteral(
                   " è nel gestionale ma non nel database.\r\nPer completarla, aprire \"Attività\", "
                   "scegliere il progetto 2401, ") +
               cercaLa(hotLine) + QStringLiteral(" e salvare.") + kLascia;
    }
    static QString offertaAttivita(const QString& n) {
        return QStringLiteral("L'attività 2401/") + n +
               QStringLiteral(" è nel gestionale ma non nel database.\r\nMostrarla per completarla?");
    }
    // A new activity of the panel's kind on project 2401 whose row waits out
    // the rows held: kept under the number the panel then shows.
    void tieniAttivita(AttivitaPanel* p, const QString& titolo, const QString& n) {
        const bool hotLine = p->genere() == workspace::GenereAttivita::HotLine;
        nuovaAttivita(p, titolo);
        if (hotLine)
            p->txtCronoManuale->setText(QStringLiteral("00:10"));
        {
            RowsHeld tenute(conn(), databaseName(), QStringLiteral("attivita"), 1);
            p->imgAggiornaAttivita->click();
        }
        EXPECT_EQ(
            takeMessages(),
            QStringList{kMessaggioAttesaBlocco + QStringLiteral("\r\nL'attività 2401/") + n +
                        QStringLiteral(" è già stata inviata al gestionale: il database non è stato "
                                       "modificato. Per completarla, ripetere il salvataggio (anche dopo "
                                       "aver chiuso la finestra: scegliere il progetto 2401, ") +
                        cercaLa(hotLine) + QStringLiteral(" e salvare).")});
        EXPECT_EQ(p->txtIdattivita->text(), n);
    }
    QString attivita(const QString& colonne, int numero) {
        return value(
            QStringLiteral("SELECT CONCAT_WS('|', %1) FROM attivita WHERE idProgetto=2401 AND idAttivita=%2")
                .arg(colonne)
                .arg(numero));
    }
};

// A consulting activity whose row waits out a lock after the back office
// took it.
TEST_F(SospeseWorkspaceTest, AConsultingActivityHeldAfterItsBookingIsKeptAndFinishedUnderItsNumber) {
    const QString nome = QStringLiteral("L'attività 2401/4");
    const QString domanda =
        nome +
        QStringLiteral(" è nel gestionale ma non nel database.\r\nPer completarla, aprire \"Attività\", "
                       "scegliere il progetto 2401, cercare l'attività con la ricerca accanto a "
                       "\"N° Consulenze\" e salvare.") +
        kLascia;
    const int attivitaPrima = count(QStringLiteral("SELECT COUNT(*) FROM attivita WHERE idProgetto=2401"));
    withWorkspace([&] {
        scegliProgetto(2401);
        tab(0);
        AttivitaPanel* p = w.panelConsulenza;
        nuovaAttivita(p, QStringLiteral("Verifica archivio"));
        {
            RowsHeld tenute(conn(), databaseName(), QStringLiteral("attivita"), 1);
            p->imgAggiornaAttivita->click();
        }
        const QStringList fallito = takeMessages();
        ASSERT_EQ(fallito.size(), 1);
        EXPECT_EQ(
            fallito.first(),
            kMessaggioAttesaBlocco +
                QStringLiteral("\r\nL'attività 2401/4 è già stata inviata al gestionale: il database non è "
                               "stato modificato. Per completarla, ripetere il salvataggio (anche dopo "
                               "aver chiuso la finestra: scegliere il progetto 2401, cercare l'attività "
                               "con la ricerca accanto a \"N° Consulenze\" e salvare)."));
        EXPECT_EQ(p->txtIdattivita->text(), QStringLiteral("4"));

        // "Nuova Attività", another project, the search, "Nuovo Progetto" and
        // Esci each ask; No keeps the panel, the project and the window as
        // they were.
        const auto restaComEra = [&] {
            EXPECT_EQ(p->txtIdattivita->text(), QStringLiteral("4"));
            EXPECT_EQ(p->txtDescrizioneAttivita->text(), QStringLiteral("Verifica archivio"));
            EXPECT_EQ(w.txtIdprogetto->text(), QStringLiteral("2401"));
            EXPECT_EQ(w.cmbProgetti->currentData().toInt(), 2401);
            EXPECT_TRUE(w.isVisible());
        };
        const int finestre = launcher.entries().size();
        for (const auto& [comando, azione] : std::vector<std::pair<const char*, std::function<void()>>>{
                 {"Nuova Attività", [&] { p->imgNuovaAttivita->click(); }},
                 {"another project", [&] { scegliProgetto(2402); }},
                 {"the activity search", [&] { p->imgCercaAttivitaProgetto->click(); }},
                 {"Nuovo Progetto", [&] { w.imgCmdProgetto[0]->click(); }},
                 {"Esci", [&] { w.imgEsci->click(); }},
                 {"the window's cross", [&] { w.close(); }}}) {
            SCOPED_TRACE(comando);
            boxes.answers.enqueue(MsgAnswer::No);
            azione();
            ASSERT_EQ(boxes.texts(), QStringList{domanda});
            EXPECT_EQ(boxes.last().title, QStringLiteral("ATTENZIONE"));
            boxes.shown.clear();
            restaComEra();
        }
        // Neither the search nor "Nuovo Progetto" opened a window.
        EXPECT_EQ(launcher.entries().size(), finestre);
        // Yes leaves it, kept for later.
        boxes.answers.enqueue(MsgAnswer::Yes);
    });
    EXPECT_EQ(boxes.texts(), QStringList{domanda});
    EXPECT_EQ(logLines()
                  .filter(QStringLiteral("Lasciato in sospeso, nel gestionale e non nel database: ") + nome)
                  .size(),
              1);
    EXPECT_TRUE(registrazioniSospese().contiene(GenereRegistrazione::Attivita, QStringLiteral("2401/4")));

    // Another window: the search offers it, shown as booked, and its save
    // inserts the row under 4 without a new number.
    boxes.shown.clear();
    inUnaNuovaFinestra([&](frmAttivita& f) {
        scegli(f, 2401);
        f.lblTab[0]->click();
        AttivitaPanel* p = f.panelConsulenza;
        EXPECT_TRUE(p->txtIdattivita->text().isEmpty());
        p->imgCercaAttivitaProgetto->click();
        ASSERT_EQ(takeMessages(),
                  QStringList{nome + QStringLiteral(" è nel gestionale ma non nel database.\r\n"
                                                    "Mostrarla per completarla?")});
        EXPECT_EQ(p->txtIdattivita->text(), QStringLiteral("4"));
        EXPECT_EQ(p->txtDescrizioneAttivita->text(), QStringLiteral("Verifica archivio"));
        EXPECT_EQ(p->cmbTipoAttivita->currentText(), QStringLiteral("Tecnica"));
        EXPECT_EQ(p->cmbOperatori->currentText(), QStringLiteral("Giulia D'Angelo"));
        p->imgAggiornaAttivita->click();
        EXPECT_EQ(takeMessages(), QStringList{QStringLiteral("CREATA ATTIVITÀ 4")});
    });
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM attivita WHERE idProgetto=2401")),
              attivitaPrima + 1);
    EXPECT_EQ(attivita(QStringLiteral("descrizione, note, tipoAttivita, operatore, responsabile"), 4),
              QStringLiteral("Verifica archivio|Prima riga\nseconda riga|T|GD|MR"));
    EXPECT_EQ(runs().filter(QStringLiteral("TRB372.int ULT")).size(), 1);
    EXPECT_EQ(runs().filter(QStringLiteral("TRB372.int VAR")),
              (QStringList{QStringLiteral("TRB372.int VAR,/usr/tmp/attivita_2401_4.txt"),
                           QStringLiteral("TRB372.int VAR,/usr/tmp/attivita_2401_4.txt")}));
    EXPECT_EQ(sim.state().value("attivita").toObject().keys(), QStringList{QStringLiteral("2401/4")});
    EXPECT_TRUE(registrazioniSospese().vuoto());
}

// A call whose row the database refuses after the back office took it.
TEST_F(SospeseWorkspaceTest, ACallInterruptedAfterItsBookingIsKeptAndFinishedUnderItsNumber) {
    const QString nome = QStringLiteral("L'attività 2401/4");
    withWorkspace([&] {
        tab(4);
        scegliProgetto(2401);
        AttivitaPanel* p = w.panelHotLine;
        nuovaAttivita(p, QStringLiteral("Errore in stampa"));
        p->txtCronoManuale->setText(QStringLiteral("00:10"));
        {
            StatementInterrupted interrotta(conn(), QStringLiteral("INSERT INTO attivita"));
            p->imgAggiornaAttivita->click();
        }
        const QStringList fallito = takeMessages();
        ASSERT_EQ(fallito.size(), 1);
        EXPECT_TRUE(fallito.first().startsWith(QStringLiteral("-1 - "))) << fallito.first().toStdString();
        EXPECT_TRUE(fallito.first().endsWith(QStringLiteral(
            "\r\nL'attività 2401/4 è già stata inviata al gestionale: il database non è stato "
            "modificato. Per completarla, ripetere il salvataggio (anche dopo aver chiuso la "
            "finestra: scegliere il progetto 2401, cercare la chiamata con la ricerca accanto a "
            "\"N° Hot Line\" e salvare).")))
            << fallito.first().toStdString();
        EXPECT_EQ(p->txtIdattivita->text(), QStringLiteral("4"));
        // "Nuova Attività" asks; No keeps the call.
        boxes.answers.enqueue(MsgAnswer::No);
        p->imgNuovaAttivita->click();
        EXPECT_EQ(takeMessages().size(), 1);
        EXPECT_EQ(p->txtIdattivita->text(), QStringLiteral("4"));
        EXPECT_EQ(p->txtCronoManuale->text(), QStringLiteral("00:10"));
        boxes.answers.enqueue(MsgAnswer::Yes);
    });
    EXPECT_EQ(takeMessages().size(), 1);
    EXPECT_TRUE(launcher.entries().filter(kEntryMandatoHotLineSilent).isEmpty());

    inUnaNuovaFinestra([&](frmAttivita& f) {
        f.lblTab[4]->click();
        scegli(f, 2401);
        AttivitaPanel* p = f.panelHotLine;
        p->imgCercaAttivitaProgetto->click();
        ASSERT_EQ(takeMessages(),
                  QStringList{nome + QStringLiteral(" è nel gestionale ma non nel database.\r\n"
                                                    "Mostrarla per completarla?")});
        EXPECT_EQ(p->txtIdattivita->text(), QStringLiteral("4"));
        EXPECT_EQ(p->txtCronoManuale->text(), QStringLiteral("00:10"));
        EXPECT_EQ(p->txtNote->toPlainText(), QStringLiteral("Prima riga\nseconda riga"));
        p->imgAggiornaAttivita->click();
        EXPECT_EQ(takeMessages(), QStringList{QStringLiteral("CREATA ATTIVITÀ HOTLINE 4")});
    });
    EXPECT_EQ(attivita(QStringLiteral("hotLine, descrizione"), 4), QStringLiteral("X|Errore in stampa"));
    EXPECT_EQ(runs().filter(QStringLiteral("TRB372.int ULT")).size(), 1);
    EXPECT_EQ(runs().filter(QStringLiteral("TRB372.int VAR")).size(), 2);
    EXPECT_EQ(sim.state().value("attivita").toObject().keys(), QStringList{QStringLiteral("2401/4")});
    // The call's time entry is booked once, with the finished call.
    EXPECT_EQ(launcher.entries().filter(kEntryMandatoHotLineSilent).size(), 1);
    EXPECT_TRUE(registrazioniSospese().vuoto());
}

// A new request whose row waits out a lock after the back office took it.
TEST_F(SospeseWorkspaceTest, ARequestHeldAfterItsBookingIsKeptAndFinishedUnderItsNumber) {
    const QString nome = QStringLiteral("La richiesta 20001");
    const QString domanda =
        nome +
        QStringLiteral(" è nel gestionale ma non nel database.\r\nPer completarla, aprire \"Attività\", "
                       "digitare 20001 in \"N° Richiesta\" della scheda \"Assistenza Tecnica\", premere "
                       "Invio e salvare.") +
        kLascia;
    const int richiestePrima = count(QStringLiteral("SELECT COUNT(*) FROM lumoxl"));
    const int nelGestionalePrima = nelGestionale(QStringLiteral("lumoxl"));
    withWorkspace([&] {
        scegliProgetto(2403);
        tab(1);
        LumoXLPanel& p = *w.lumoXL;
        selectByText(p.cmbRichiedenti, QStringLiteral("Mario Rossi"));
        selectByText(p.cmbTecnici, QStringLiteral("Niccolò Conti"));
        p.txtClienteRichiedente->setText(QStringLiteral("Sig. Bruno Galli"));
        p.txtCausaleSezioneContratto->setText(QStringLiteral("B1 Assistenza Rete (Senza Contratto)"));
        p.txtDescrizioneLumoXL->setPlainText(QStringLiteral("Rete lenta"));
        selectByText(p.cmbTipoTariffa, QStringLiteral("S =Tariffa standard"));
        {
            RowsHeld tenute(conn(), databaseName(), QStringLiteral("lumoxl"), 1);
            p.imgAggiornaLumoXL->click();
        }
        EXPECT_EQ(
            takeMessages(),
            QStringList{kMessaggioAttesaBlocco +
                        QStringLiteral("\r\nLa richiesta 20001 è già stata inviata al gestionale: il "
                                       "database non è stato modificato. Per completarla, ripetere il "
                                       "salvataggio (anche dopo aver chiuso la finestra: digitare 20001 "
                                       "in \"N° Richiesta\", premere Invio e salvare).")});
        EXPECT_EQ(p.txtIdManualeLumoXL->text(), QStringLiteral("20001"));
        EXPECT_EQ(controlTag(p.txtIdManualeLumoXL), QStringLiteral("R20001"));

        // "Nuova Richiesta" asks; No keeps it.
        boxes.answers.enqueue(MsgAnswer::No);
        p.imgNuovoLumoXL->click();
        EXPECT_EQ(takeMessages(), QStringList{domanda});
        EXPECT_EQ(p.txtIdManualeLumoXL->text(), QStringLiteral("20001"));
        // Another number typed over it asks; No puts its number back.
        p.txtIdManualeLumoXL->setText(QStringLiteral("501"));
        boxes.answers.enqueue(MsgAnswer::No);
        p.executeCercaLumoXL();
        EXPECT_EQ(takeMessages(), QStringList{domanda});
        EXPECT_EQ(p.txtIdManualeLumoXL->text(), QStringLiteral("20001"));
        EXPECT_EQ(controlTag(p.txtIdManualeLumoXL), QStringLiteral("R20001"));
        EXPECT_EQ(p.txtDescrizioneLumoXL->toPlainText(), QStringLiteral("Rete lenta"));
        // Its own number again is no other request: shown as booked.
        p.executeCercaLumoXL();
        EXPECT_TRUE(takeMessages().isEmpty());
        EXPECT_EQ(controlTag(p.txtIdManualeLumoXL), QStringLiteral("R20001"));
        EXPECT_EQ(p.txtClienteRichiedente->text(), QStringLiteral("Sig. Bruno Galli"));
        boxes.answers.enqueue(MsgAnswer::Yes);
    });
    EXPECT_EQ(boxes.texts(), QStringList{domanda});
    EXPECT_EQ(logLines()
                  .filter(QStringLiteral("Lasciato in sospeso, nel gestionale e non nel database: ") + nome)
                  .size(),
              1);

    // Another window: the number typed shows it in its project, and the save
    // books it again under 20001 and inserts its row.
    boxes.shown.clear();
    inUnaNuovaFinestra([&](frmAttivita& f) {
        f.lblTab[1]->click();
        LumoXLPanel& p = *f.lumoXL;
        p.txtIdManualeLumoXL->setText(QStringLiteral("20001"));
        p.executeCercaLumoXL();
        EXPECT_TRUE(takeMessages().isEmpty());
        EXPECT_EQ(f.txtIdprogetto->text(), QStringLiteral("2403"));
        EXPECT_EQ(controlTag(p.txtIdManualeLumoXL), QStringLiteral("R20001"));
        EXPECT_EQ(p.txtDescrizioneLumoXL->toPlainText(), QStringLiteral("Rete lenta"));
        EXPECT_EQ(p.cmbTecnici->currentText(), QStringLiteral("Niccolò Conti"));
        EXPECT_EQ(p.cmbTipoTariffa->currentText(), QStringLiteral("S =Tariffa standard"));
        p.imgAggiornaLumoXL->click();
        EXPECT_EQ(takeMessages(), QStringList{QStringLiteral("CREATO LUMOXL 20001")});
    });
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM lumoxl")), richiestePrima + 1);
    EXPECT_EQ(
        value(QStringLiteral("SELECT CONCAT_WS('|', idProgetto, clienteRichiedente, descrizione) FROM lumoxl "
                             "WHERE idLumoXL=20001")),
        QStringLiteral("2403|Sig. Bruno Galli|Rete lenta"));
    EXPECT_EQ(runs().filter(QStringLiteral("TRB301.int ULT")).size(), 1);
    EXPECT_EQ(runs().filter(QStringLiteral("TRB301.int VAR")),
              (QStringList{QStringLiteral("TRB301.int VAR,245,/usr/tmp/lumoxl_2403_20001.txt"),
                           QStringLiteral("TRB301.int VAR,245,/usr/tmp/lumoxl_2403_20001.txt")}));
    EXPECT_EQ(nelGestionale(QStringLiteral("lumoxl")), nelGestionalePrima + 1);
    EXPECT_TRUE(registrazioniSospese().vuoto());
}

} // namespace

namespace {

// A stored activity or request whose changes the back office took and the
// database refused: the database still has its row, so the box names it and
// the route is the save repeated. Each change is kept, named as the change
// (leaving its project, or the window, asks).
TEST_F(SospeseWorkspaceTest, AStoredRecordTheDatabaseRefusedIsNamedAsSavedAndItsChangeIsKept) {
    const QString riga = u" è già stata inviata al gestionale: il database non è stato modificato. Per "
                         "completarla, ripetere il salvataggio."_qs;
    withWorkspace([&] {
        scegliProgetto(2401);
        tab(0);
        w.panelConsulenza->displayAttivita(2401, 2);
        w.panelConsulenza->txtDescrizioneAttivita->setText(QStringLiteral("Formazione rinviata"));
        boxes.shown.clear();
        {
            RowsHeld tenute(conn(), databaseName(), QStringLiteral("attivita"), 1);
            w.panelConsulenza->imgAggiornaAttivita->click();
        }
        EXPECT_EQ(takeMessages(),
                  QStringList{kMessaggioAttesaBlocco + QStringLiteral("\r\nL'attività 2401/2") + riga});
        EXPECT_EQ(w.panelConsulenza->txtIdattivita->text(), QStringLiteral("2"));
        EXPECT_EQ(registrazioniSospese().nomi(),
                  QStringList{QStringLiteral("La modifica dell'attività 2401/2")});

        boxes.answers.enqueue(MsgAnswer::Yes);
        scegliProgetto(2403);
        EXPECT_EQ(takeMessages().size(), 1);
        tab(1);
        w.txtIdManualeLumoXL->setText(QStringLiteral("501"));
        w.lumoXL->executeCercaLumoXL();
        boxes.shown.clear();
        {
            RowsHeld tenute(conn(), databaseName(), QStringLiteral("lumoxl"), 1);
            w.lumoXL->imgAggiornaLumoXL->click();
        }
        // (after the question of a paid request on a contract)
        EXPECT_EQ(takeMessages().last(),
                  kMessaggioAttesaBlocco + QStringLiteral("\r\nLa richiesta 501") + riga);
        EXPECT_EQ(controlTag(w.txtIdManualeLumoXL), QStringLiteral("L501"));
        EXPECT_EQ(registrazioniSospese().chiavi(GenereRegistrazione::Richiesta), QStringList{u"501"_qs});
        EXPECT_EQ(registrazioniSospese().nomi(),
                  (QStringList{QStringLiteral("La modifica dell'attività 2401/2"),
                               QStringLiteral("La modifica della richiesta 501")}));
        boxes.answers.enqueue(MsgAnswer::Yes);
    });
    // Esci asked about the change the request panel shows.
    EXPECT_EQ(
        takeMessages(),
        QStringList{QStringLiteral("La modifica della richiesta 501 è nel gestionale ma non nel database.\r\n"
                                   "Per completarla, aprire \"Attività\", digitare 501 in \"N° Richiesta\" "
                                   "della scheda \"Assistenza Tecnica\", premere Invio e salvare.") +
                    kLascia});
    EXPECT_EQ(attivita(QStringLiteral("descrizione"), 2), QStringLiteral("Formazione utenti"));
}

} // namespace

namespace {

const QString kConfermaCancellazioneRichiesta = QStringLiteral("Confermi cancellazione lumoxl selezionato?");
const QString kConfermaCancellazioneAttivita = QStringLiteral("Confermi cancellazione attivita selezionata?");

// Records kept as booked in the back office alone, then deleted there: once
// the back office has done its part the program no longer keeps them,
// whatever the database did. No question, no name at the main window's Esci,
// the number shown again brings nothing back, and a save under it books
// nothing; the other record kept is still finished under its own number.
class SospeseCancellateTest : public SospeseWorkspaceTest {
  protected:
    static QString domandaRichiesta(const QString& n) {
        return QStringLiteral("La richiesta ") + n +
               QStringLiteral(
                   " è nel gestionale ma non nel database.\r\nPer completarla, aprire \"Attività\", "
                   "digitare ") +
               n +
               QStringLiteral(" in \"N° Richiesta\" della scheda \"Assistenza Tecnica\", premere Invio e "
                              "salvare.") +
               kLascia;
    }
    static QString richiestaInviata(const QString& n) {
        return kMessaggioAttesaBlocco + QStringLiteral("\r\nLa richiesta ") + n +
               QStringLiteral(" è già stata inviata al gestionale: il database non è stato modificato. Per "
                              "completarla, ripetere il salvataggio (anche dopo aver chiuso la finestra: "
                              "digitare ") +
               n + QStringLiteral(" in \"N° Richiesta\", premere Invio e salvare).");
    }
    // A new request of project 2403 whose row waits out the rows held: kept
    // under the number the box then shows.
    void tieniRichiesta(LumoXLPanel& p, const QString& descrizione, const QString& n) {
        selectByText(p.cmbRichiedenti, QStringLiteral("Mario Rossi"));
        selectByText(p.cmbTecnici, QStringLiteral("Niccolò Conti"));
        p.txtClienteRichiedente->setText(QStringLiteral("Sig. Bruno Galli"));
        p.txtCausaleSezioneContratto->setText(QStringLiteral("B1 Assistenza Rete (Senza Contratto)"));
        p.txtDescrizioneLumoXL->setPlainText(descrizione);
        selectByText(p.cmbTipoTariffa, QStringLiteral("S =Tariffa standard"));
        {
            RowsHeld tenute(conn(), databaseName(), QStringLiteral("lumoxl"), 1);
            p.imgAggiornaLumoXL->click();
        }
        EXPECT_EQ(takeMessages(), QStringList{richiestaInviata(n)});
        EXPECT_EQ(controlTag(p.txtIdManualeLumoXL), QStringLiteral("R") + n);
    }
    // The number typed in "N° Richiesta" and confirmed.
    static void digita(LumoXLPanel& p, const QString& n) {
        p.txtIdManualeLumoXL->setText(n);
        p.executeCercaLumoXL();
    }
    bool richiestaNelGestionale(const QString& n) const {
        return sim.state().value("lumoxl").toObject().contains(n);
    }
    int richiesteNelDatabase(const QString& n) {
        return count(QStringLiteral("SELECT COUNT(*) FROM lumoxl WHERE idLumoXL=") + n);
    }
    // The main window's Esci, answered No: the records it names.
    QStringList nominatiAllUscita() {
        boxes.shown.clear();
        boxes.answers.enqueue(MsgAnswer::No);
        EXPECT_FALSE(esciConRegistrazioniSospese());
        const QStringList detto = takeMessages();
        if (detto.size() != 1)
            return detto;
        const QStringList righe = detto.first().split(QStringLiteral("\r\n"));
        return righe.mid(1, righe.size() - 3);
    }

    // Activities 2401/4 and 2401/5 of the panel's kind kept; 4 shown again
    // through the search (5 left on the user's yes).
    void dueAttivitaTenute(AttivitaPanel* p, const QString& primo, const QString& secondo) {
        const bool hotLine = p->genere() == workspace::GenereAttivita::HotLine;
        tieniAttivita(p, primo, QStringLiteral("4"));
        boxes.answers.enqueue(MsgAnswer::Yes);
        p->imgNuovaAttivita->click();
        EXPECT_EQ(takeMessages(), QStringList{domandaAttivita(QStringLiteral("4"), hotLine)});
        tieniAttivita(p, secondo, QStringLiteral("5"));
        boxes.answers.enqueue(MsgAnswer::Yes);
        boxes.answers.enqueue(MsgAnswer::Yes);
        p->imgCercaAttivitaProgetto->click();
        EXPECT_EQ(takeMessages(), (QStringList{domandaAttivita(QStringLiteral("5"), hotLine),
                                               offertaAttivita(QStringLiteral("4"))}));
        EXPECT_EQ(p->txtIdattivita->text(), QStringLiteral("4"));
        EXPECT_EQ(p->txtDescrizioneAttivita->text(), primo);
        EXPECT_EQ(registrazioniSospese().chiavi(GenereRegistrazione::Attivita),
                  (QStringList{QStringLiteral("2401/4"), QStringLiteral("2401/5")}));
    }
    // The deletion of the activity shown, confirmed.
    void cancellaAttivita(AttivitaPanel* p) {
        boxes.answers.enqueue(MsgAnswer::Yes);
        p->imgCancellaAttivita->click();
    }
    // 2401/5 shown from the search and finished under its number, its row
    // refused once more first.
    void finisciLaQuinta(AttivitaPanel* p, const QString& creata) {
        boxes.answers.enqueue(MsgAnswer::Yes);
        p->imgCercaAttivitaProgetto->click();
        EXPECT_EQ(takeMessages(), QStringList{offertaAttivita(QStringLiteral("5"))});
        ASSERT_EQ(p->txtIdattivita->text(), QStringLiteral("5"));
        {
            RowsHeld tenute(conn(), databaseName(), QStringLiteral("attivita"), 1);
            p->imgAggiornaAttivita->click();
        }
        const QStringList fallito = takeMessages();
        ASSERT_EQ(fallito.size(), 1);
        EXPECT_TRUE(fallito.first().startsWith(kMessaggioAttesaBlocco +
                                               QStringLiteral("\r\nL'attività 2401/5 è già stata inviata")))
            << fallito.first().toStdString();
        EXPECT_EQ(registrazioniSospese().chiavi(GenereRegistrazione::Attivita),
                  QStringList{QStringLiteral("2401/5")});
        p->imgAggiornaAttivita->click();
        EXPECT_EQ(takeMessages(), QStringList{creata});
    }
    // What each store holds of project 2401's activities 4 and 5 at the end.
    void soloLaQuintaInEntrambi() {
        const QJsonObject nelGestionale = sim.state().value("attivita").toObject();
        EXPECT_FALSE(nelGestionale.contains(QStringLiteral("2401/4")));
        EXPECT_TRUE(nelGestionale.contains(QStringLiteral("2401/5")));
        EXPECT_EQ(
            count(QStringLiteral("SELECT COUNT(*) FROM attivita WHERE idProgetto=2401 AND idAttivita=4")), 0);
        EXPECT_EQ(
            count(QStringLiteral("SELECT COUNT(*) FROM attivita WHERE idProgetto=2401 AND idAttivita=5")), 1);
        EXPECT_EQ(runs().filter(QStringLiteral("TRB372.int ULT")).size(), 2);
        EXPECT_EQ(runs().filter(QStringLiteral("VAR,/usr/tmp/attivita_2401_4.txt")).size(), 1);
        EXPECT_TRUE(registrazioniSospese().vuoto());
    }

    // Two requests kept (20001 and 20002), 20001 shown again and deleted, the
    // database's part refused or not; then everything the user could do with
    // 20001, and 20002 finished with the database refusing its second write.
    void dueRichiesteUnaCancellata(bool databaseRifiuta) {
        withWorkspace([&] {
            scegliProgetto(2403);
            tab(1);
            LumoXLPanel& p = *w.lumoXL;
            tieniRichiesta(p, QStringLiteral("Rete lenta"), QStringLiteral("20001"));
            boxes.answers.enqueue(MsgAnswer::Yes);
            p.imgNuovoLumoXL->click();
            EXPECT_EQ(takeMessages(), QStringList{domandaRichiesta(QStringLiteral("20001"))});
            tieniRichiesta(p, QStringLiteral("Stampante ferma"), QStringLiteral("20002"));
            boxes.answers.enqueue(MsgAnswer::Yes);
            digita(p, QStringLiteral("20001"));
            EXPECT_EQ(takeMessages(), QStringList{domandaRichiesta(QStringLiteral("20002"))});
            ASSERT_EQ(controlTag(p.txtIdManualeLumoXL), QStringLiteral("R20001"));
            ASSERT_EQ(p.txtDescrizioneLumoXL->toPlainText(), QStringLiteral("Rete lenta"));

            {
                std::optional<TableHeld> tenuta;
                if (databaseRifiuta)
                    tenuta.emplace(conn(), databaseName(), QStringLiteral("lumoxl"), 1);
                p.imgCancellaLumoXL->click();
            }
            // Never in the database: once the back office deleted it, nothing
            // is left to repeat, whatever the database answers.
            EXPECT_EQ(takeMessages(), QStringList{kConfermaCancellazioneRichiesta});
            EXPECT_FALSE(richiestaNelGestionale(QStringLiteral("20001")));
            EXPECT_TRUE(richiestaNelGestionale(QStringLiteral("20002")));
            EXPECT_EQ(registrazioniSospese().chiavi(GenereRegistrazione::Richiesta),
                      QStringList{QStringLiteral("20002")});
            EXPECT_EQ(nominatiAllUscita(), QStringList{QStringLiteral("La richiesta 20002")});

            EXPECT_TRUE(controlTag(p.txtIdManualeLumoXL).isEmpty());
            EXPECT_TRUE(p.txtIdManualeLumoXL->text().isEmpty());
            EXPECT_EQ(richiesteNelDatabase(QStringLiteral("20001")), 0);
            // "Nuova Richiesta" asks nothing; the number typed back finds nothing.
            p.imgNuovoLumoXL->click();
            EXPECT_TRUE(takeMessages().isEmpty());
            digita(p, QStringLiteral("20001"));
            EXPECT_EQ(takeMessages(),
                      QStringList{QStringLiteral("Richiesta assistenza tecnica inesistente.")});
            EXPECT_TRUE(controlTag(p.txtIdManualeLumoXL).isEmpty());
            EXPECT_TRUE(p.txtDescrizioneLumoXL->toPlainText().isEmpty());

            // 20002 is finished under its number, its row refused once more first.
            digita(p, QStringLiteral("20002"));
            EXPECT_TRUE(takeMessages().isEmpty());
            ASSERT_EQ(controlTag(p.txtIdManualeLumoXL), QStringLiteral("R20002"));
            {
                RowsHeld tenute(conn(), databaseName(), QStringLiteral("lumoxl"), 1);
                p.imgAggiornaLumoXL->click();
            }
            EXPECT_EQ(takeMessages(), QStringList{richiestaInviata(QStringLiteral("20002"))});
            EXPECT_EQ(registrazioniSospese().chiavi(GenereRegistrazione::Richiesta),
                      QStringList{QStringLiteral("20002")});
            p.imgAggiornaLumoXL->click();
            EXPECT_EQ(takeMessages(), QStringList{QStringLiteral("CREATO LUMOXL 20002")});
        });
        // Esci asked nothing.
        EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join(u" / "_qs).toStdString();
        EXPECT_EQ(runs().filter(QStringLiteral("TRB301.int ULT")).size(), 2);
        EXPECT_EQ(runs().filter(QStringLiteral("lumoxl_2403_20001.txt")),
                  QStringList{QStringLiteral("TRB301.int VAR,245,/usr/tmp/lumoxl_2403_20001.txt")});
        EXPECT_EQ(runs().filter(QStringLiteral("VAR,245,/usr/tmp/lumoxl_2403_20002.txt")).size(), 3);
        EXPECT_FALSE(richiestaNelGestionale(QStringLiteral("20001")));
        EXPECT_TRUE(richiestaNelGestionale(QStringLiteral("20002")));
        EXPECT_EQ(richiesteNelDatabase(QStringLiteral("20001")), 0);
        EXPECT_EQ(richiesteNelDatabase(QStringLiteral("20002")), 1);
        EXPECT_TRUE(registrazioniSospese().vuoto());
    }
};

TEST_F(SospeseCancellateTest, ARequestKeptWhoseDeletionTheDatabaseRefusedIsNoLongerKept) {
    dueRichiesteUnaCancellata(true);
}

TEST_F(SospeseCancellateTest, ARequestKeptAndDeletedFromBothStoresIsNoLongerKept) {
    dueRichiesteUnaCancellata(false);
}

// A consulting activity's deletion reaches the back office only after its
// row's: the database refusing that leaves it kept, as the back office still
// holds it. Once the back office took it, a failure of the database's part
// (here the project's totals that follow it) leaves it kept no more.
TEST_F(SospeseCancellateTest, AConsultingActivityKeptIsNoLongerKeptOnceTheBackOfficeTookItsDeletion) {
    const QString rifiutata = QStringLiteral(
        "Il database ha rifiutato la cancellazione: l'attività non è stata cancellata né dal database né dal "
        "gestionale. Ripetere la cancellazione per completarla.");
    const QString soloNelGestionale =
        QStringLiteral("L'attività è già stata cancellata dal gestionale ma non dal database: ripetere la "
                       "cancellazione per completarla.");
    withWorkspace([&] {
        scegliProgetto(2401);
        tab(0);
        AttivitaPanel* p = w.panelConsulenza;
        dueAttivitaTenute(p, QStringLiteral("Verifica archivio"), QStringLiteral("Collaudo finale"));

        {
            TableHeld tenuta(conn(), databaseName(), QStringLiteral("attivita"), 1);
            cancellaAttivita(p);
        }
        EXPECT_EQ(takeMessages(), (QStringList{kConfermaCancellazioneAttivita,
                                               kMessaggioAttesaBlocco + QStringLiteral("\r\n") + rifiutata}));
        EXPECT_EQ(nelGestionale(QStringLiteral("attivita"), QStringLiteral("2401/")), 2);
        EXPECT_EQ(registrazioniSospese().chiavi(GenereRegistrazione::Attivita),
                  (QStringList{QStringLiteral("2401/4"), QStringLiteral("2401/5")}));
        p->imgNuovaAttivita->click(); // left on No: still shown
        EXPECT_EQ(takeMessages(), QStringList{domandaAttivita(QStringLiteral("4"), false)});
        EXPECT_EQ(p->txtIdattivita->text(), QStringLiteral("4"));

        {
            StatementInterrupted interrotta(conn(), QStringLiteral("SumOfforfaitPrevisto"));
            cancellaAttivita(p);
        }
        EXPECT_EQ(takeMessages(),
                  (QStringList{kConfermaCancellazioneAttivita,
                               QStringLiteral("-1 - lettura interrotta\r\n") + soloNelGestionale}));
        EXPECT_EQ(nelGestionale(QStringLiteral("attivita"), QStringLiteral("2401/")), 1);
        EXPECT_EQ(registrazioniSospese().chiavi(GenereRegistrazione::Attivita),
                  QStringList{QStringLiteral("2401/5")});
        EXPECT_EQ(nominatiAllUscita(), QStringList{QStringLiteral("L'attività 2401/5")});

        // Still shown: a save books nothing, the table held or not.
        EXPECT_EQ(p->txtIdattivita->text(), QStringLiteral("4"));
        for (const bool tenuta : {true, false}) {
            SCOPED_TRACE(tenuta ? "table held" : "table free");
            {
                std::optional<TableHeld> tenute;
                if (tenuta)
                    tenute.emplace(conn(), databaseName(), QStringLiteral("attivita"), 1);
                p->imgAggiornaAttivita->click();
            }
            EXPECT_EQ(takeMessages(),
                      QStringList{tenuta
                                      ? QStringLiteral("Impossibile leggere l'attività 2401/4: il database è "
                                                       "occupato da un'altra operazione. Riprovare tra "
                                                       "qualche istante.")
                                      : QStringLiteral("L'attività 2401/4 risulta inesistente: nessun dato "
                                                       "è stato salvato.")});
        }
        EXPECT_EQ(nelGestionale(QStringLiteral("attivita"), QStringLiteral("2401/")), 1);
        // "Nuova Attività" asks nothing; the search offers only the other one.
        p->imgNuovaAttivita->click();
        EXPECT_TRUE(takeMessages().isEmpty());
        boxes.answers.enqueue(MsgAnswer::No);
        p->imgCercaAttivitaProgetto->click();
        EXPECT_EQ(takeMessages(), QStringList{offertaAttivita(QStringLiteral("5"))});
        EXPECT_TRUE(p->txtIdattivita->text().isEmpty());

        finisciLaQuinta(p, QStringLiteral("CREATA ATTIVITÀ 5"));
    });
    // Esci asked nothing.
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join(u" / "_qs).toStdString();
    soloLaQuintaInEntrambi();
}

// A call's deletion too: refused by the database it stays kept, as it does
// when the back office's answer is lost; once the back office has done its
// part and the database its own, nothing of it is kept.
TEST_F(SospeseCancellateTest, ACallKeptIsNoLongerKeptOnceItsDeletionIsDone) {
    const QString rifiutata = QStringLiteral(
        "Il database ha rifiutato la cancellazione: l'attività non è stata cancellata né dal database né dal "
        "gestionale. Ripetere la cancellazione per completarla.");
    withWorkspace([&] {
        tab(4);
        scegliProgetto(2401);
        AttivitaPanel* p = w.panelHotLine;
        dueAttivitaTenute(p, QStringLiteral("Errore in stampa"), QStringLiteral("Stampa lenta"));

        {
            TableHeld tenuta(conn(), databaseName(), QStringLiteral("attivita"), 1);
            cancellaAttivita(p);
        }
        EXPECT_EQ(takeMessages(), (QStringList{kConfermaCancellazioneAttivita,
                                               kMessaggioAttesaBlocco + QStringLiteral("\r\n") + rifiutata}));
        EXPECT_EQ(nelGestionale(QStringLiteral("attivita"), QStringLiteral("2401/")), 2);
        sim.storeThenDrop(QStringLiteral("TRB372.int"));
        cancellaAttivita(p);
        EXPECT_EQ(takeMessages(), (QStringList{kConfermaCancellazioneAttivita, QStringLiteral("Errore Cobol"),
                                               QStringLiteral("ATTIVITA NON AGGIORNATA")}));
        EXPECT_EQ(registrazioniSospese().chiavi(GenereRegistrazione::Attivita),
                  (QStringList{QStringLiteral("2401/4"), QStringLiteral("2401/5")}));
        p->imgNuovaAttivita->click(); // left on No: still shown
        EXPECT_EQ(takeMessages(), QStringList{domandaAttivita(QStringLiteral("4"), true)});
        EXPECT_EQ(p->txtIdattivita->text(), QStringLiteral("4"));

        cancellaAttivita(p);
        EXPECT_EQ(takeMessages(), QStringList{kConfermaCancellazioneAttivita});
        EXPECT_TRUE(p->txtIdattivita->text().isEmpty());
        EXPECT_EQ(registrazioniSospese().chiavi(GenereRegistrazione::Attivita),
                  QStringList{QStringLiteral("2401/5")});
        EXPECT_EQ(nominatiAllUscita(), QStringList{QStringLiteral("L'attività 2401/5")});

        finisciLaQuinta(p, QStringLiteral("CREATA ATTIVITÀ HOTLINE 5"));
    });
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join(u" / "_qs).toStdString();
    soloLaQuintaInEntrambi();
}

} // namespace

namespace {

// The fixture's recording launcher, but a call's time entry booked by the
// time sheet as the program books it.
class MandatoChiamataVero final : public WindowLauncher {
  public:
    explicit MandatoChiamataVero(WindowLauncher& registrate) : m_registrate(registrate) {
        registerTimesheetsWindows();
        setWindowLauncher(this);
    }
    ~MandatoChiamataVero() override { setWindowLauncher(&m_registrate); }
    MandatoChiamataVero(const MandatoChiamataVero&) = delete;
    MandatoChiamataVero& operator=(const MandatoChiamataVero&) = delete;

    WindowResult open(const QString& entry, const QVariantList& arguments) override {
        if (entry != kEntryMandatoHotLineSilent)
            return m_registrate.open(entry, arguments);
        setWindowLauncher(nullptr);
        const WindowResult result = openWindow(entry, arguments);
        setWindowLauncher(this);
        return result;
    }

  private:
    WindowLauncher& m_registrate;
};

// A new call stored while its time entry's row waits out the rows held: the
// back office holds the entry, the database does not. The panel is cleared
// for the next call, yet every way of leaving it asks first, naming the
// entry; No keeps the window as it was, and a yes lets each entry go.
TEST_F(SospeseWorkspaceTest, ACallsTimeEntryTheDatabaseDidNotTakeIsAskedAboutBeforeThePanelIsLeft) {
    sim.updateState([](QJsonObject& s) {
        s.insert("dataFatturazione", "31/05/2024");
        QJsonObject contatori = s.value("contatori").toObject();
        contatori.insert("mandatiHL", 1000002);
        s.insert("contatori", contatori);
    });
    const auto domanda = [](const QString& n) {
        return QStringLiteral("Il mandato ") + n +
               QStringLiteral(" è nel gestionale ma non nel database.\r\nPer completarlo, digitare ") + n +
               QStringLiteral(" in \"N° Mandato\" del \"Rapporto consulente\" e salvare.") + kLascia;
    };
    MandatoChiamataVero mandatoVero(launcher);
    withWorkspace([&] {
        tab(4);
        scegliProgetto(2401);
        AttivitaPanel* p = w.panelHotLine;
        // The second call's "Nuova Attività" asks about the first one's entry
        // (its No leaves the panel as it was: empty, ready for the call).
        struct Chiamata {
            QString titolo, numero, mandato;
            QStringList domandePrima;
        };
        for (const Chiamata& c :
             {Chiamata{
                  QStringLiteral("Errore in stampa"), QStringLiteral("4"), QStringLiteral("1000003"), {}},
              Chiamata{QStringLiteral("Stampa lenta"),
                       QStringLiteral("5"),
                       QStringLiteral("1000004"),
                       {domanda(QStringLiteral("1000003"))}}}) {
            nuovaAttivita(p, c.titolo);
            p->txtCronoManuale->setText(QStringLiteral("00:10"));
            {
                RowsHeld tenute(conn(), databaseName(), QStringLiteral("mandato_attivita"), 1);
                p->imgAggiornaAttivita->click();
            }
            const QStringList attesi =
                c.domandePrima +
                QStringList{QStringLiteral("CREATA ATTIVITÀ HOTLINE ") + c.numero,
                            kMessaggioAttesaBlocco + QStringLiteral("\r\nIl mandato ") + c.mandato +
                                QStringLiteral(" è già stato inviato al gestionale: il database non è stato "
                                               "modificato. Per completarlo, digitare ") +
                                c.mandato +
                                QStringLiteral(" in \"N° Mandato\" del \"Rapporto consulente\" e salvare.")};
            EXPECT_EQ(takeMessages(), attesi);
            // Cleared for the next call.
            EXPECT_TRUE(p->txtIdattivita->text().isEmpty());
        }
        EXPECT_EQ(registrazioniSospese().chiavi(GenereRegistrazione::MandatoConsulente),
                  (QStringList{QStringLiteral("1000003"), QStringLiteral("1000004")}));

        const auto restaComEra = [&] {
            EXPECT_TRUE(p->txtIdattivita->text().isEmpty());
            EXPECT_EQ(w.txtIdprogetto->text(), QStringLiteral("2401"));
            EXPECT_EQ(w.cmbProgetti->currentData().toInt(), 2401);
            EXPECT_TRUE(w.isVisible());
        };
        const int finestre = launcher.entries().size();
        for (const auto& [comando, azione] : std::vector<std::pair<const char*, std::function<void()>>>{
                 {"Nuova Attività", [&] { p->imgNuovaAttivita->click(); }},
                 {"the call search", [&] { p->imgCercaAttivitaProgetto->click(); }},
                 {"another project", [&] { scegliProgetto(2402); }},
                 {"Nuovo Progetto", [&] { w.imgCmdProgetto[0]->click(); }},
                 {"Esci", [&] { w.imgEsci->click(); }},
                 {"the window's cross", [&] { w.close(); }}}) {
            SCOPED_TRACE(comando);
            boxes.answers.enqueue(MsgAnswer::No);
            azione();
            EXPECT_EQ(takeMessages(), QStringList{domanda(QStringLiteral("1000003"))});
            restaComEra();
        }
        EXPECT_EQ(launcher.entries().size(), finestre);

        // A yes lets the first go; the second is still asked about.
        boxes.answers.enqueue(MsgAnswer::Yes);
        boxes.answers.enqueue(MsgAnswer::No);
        p->imgNuovaAttivita->click();
        EXPECT_EQ(takeMessages(),
                  (QStringList{domanda(QStringLiteral("1000003")), domanda(QStringLiteral("1000004"))}));
        restaComEra();
        boxes.answers.enqueue(MsgAnswer::Yes);
    });
    EXPECT_EQ(takeMessages(), QStringList{domanda(QStringLiteral("1000004"))});
    for (const char* n : {"1000003", "1000004"})
        EXPECT_EQ(logLines()
                      .filter(QStringLiteral(
                                  "Lasciato in sospeso, nel gestionale e non nel database: Il mandato ") +
                              QString::fromLatin1(n))
                      .size(),
                  1)
            << n;
    // Both calls stored; their entries in the back office alone, still kept.
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM attivita WHERE idProgetto=2401 AND idAttivita IN (4,5)")),
        2);
    EXPECT_EQ(runs().filter(QStringLiteral("GESHL,,")).size(), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM mandato_attivita WHERE mandato>1000002")), 0);
    EXPECT_EQ(registrazioniSospese().chiavi(GenereRegistrazione::MandatoConsulente),
              (QStringList{QStringLiteral("1000003"), QStringLiteral("1000004")}));
}

} // namespace

namespace {

// Each panel's search offers the records kept of its own kind only: the
// consulting search never a call, the hot-line search never a consulting
// activity, with calls 2401/4 and 2401/5 and activity 2401/6 kept.
TEST_F(SospeseWorkspaceTest, EachSearchOffersOnlyTheRecordsKeptOfItsKind) {
    const QString selettore = QStringLiteral("frmSelectLumoXXProgetto.getAttivitaSelezionata");
    withWorkspace([&] {
        tab(4);
        scegliProgetto(2401);
        AttivitaPanel* chiamate = w.panelHotLine;
        AttivitaPanel* consulenze = w.panelConsulenza;
        tieniAttivita(chiamate, QStringLiteral("Errore in stampa"), QStringLiteral("4"));
        boxes.answers.enqueue(MsgAnswer::Yes);
        chiamate->imgNuovaAttivita->click();
        takeMessages();
        tieniAttivita(chiamate, QStringLiteral("Stampa lenta"), QStringLiteral("5"));
        tab(0);
        tieniAttivita(consulenze, QStringLiteral("Verifica archivio"), QStringLiteral("6"));

        // Leaving the one shown (yes), then each offer declined: the selector
        // of the kind opens.
        for (const auto& [pannello, hotLine, mostrata, offerte, genere] :
             {std::tuple{consulenze, false, QStringLiteral("6"), QStringList{QStringLiteral("6")},
                         QStringLiteral("N")},
              std::tuple{chiamate, true, QStringLiteral("5"),
                         QStringList{QStringLiteral("4"), QStringLiteral("5")}, QStringLiteral("Y")}}) {
            SCOPED_TRACE(hotLine ? "hot line" : "consulting");
            tab(hotLine ? 4 : 0);
            boxes.answers.enqueue(MsgAnswer::Yes);
            for (qsizetype i = 0; i < offerte.size(); ++i)
                boxes.answers.enqueue(MsgAnswer::No);
            launcher.opened.clear();
            pannello->imgCercaAttivitaProgetto->click();
            QStringList attesi{domandaAttivita(mostrata, hotLine)};
            for (const QString& n : offerte)
                attesi << offertaAttivita(n);
            EXPECT_EQ(takeMessages(), attesi);
            ASSERT_EQ(launcher.entries(), QStringList{selettore});
            EXPECT_EQ(launcher.opened.first().arguments.value(2).toString(), genere);
            EXPECT_TRUE(pannello->txtIdattivita->text().isEmpty());
        }
    });
    // Esci asked nothing: no panel shows a record kept.
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join(u" / "_qs).toStdString();
    EXPECT_EQ(registrazioniSospese().chiavi(GenereRegistrazione::Attivita),
              (QStringList{QStringLiteral("2401/4"), QStringLiteral("2401/5"), QStringLiteral("2401/6")}));
}

// The project's planned totals the back office receives after a consulting
// activity's save or deletion count each activity kept as booked in the back
// office alone once, with the planned amounts it was booked with: 2401/4 (10
// hours) and 2401/5 (300 of forfait) kept, beside the demo's 16 hours stored.
TEST_F(SospeseWorkspaceTest, TheProjectsForfaitTotalsCountEachActivityKeptOnce) {
    const auto totali = [&] {
        const QJsonObject forf = sim.state().value("forfaitAttivita").toObject().value("2401").toObject();
        return forf.value("forfait").toString() + QLatin1Char('|') + forf.value("ore").toString();
    };
    withWorkspace([&] {
        scegliProgetto(2401);
        tab(0);
        AttivitaPanel* p = w.panelConsulenza;
        struct Prevista {
            QString titolo, numero, ore, forfait;
        };
        for (const Prevista& k : {Prevista{QStringLiteral("Verifica archivio"), QStringLiteral("4"),
                                           QStringLiteral("10"), QString()},
                                  Prevista{QStringLiteral("Collaudo finale"), QStringLiteral("5"), QString(),
                                           QStringLiteral("300")}}) {
            SCOPED_TRACE(k.numero.toStdString());
            boxes.answers.enqueue(MsgAnswer::Yes); // leaves the one kept before, if any
            p->imgNuovaAttivita->click();
            takeMessages();
            boxes.answers.clear();
            nuovaAttivita(p, k.titolo);
            selectByText(p->cmbExtraFatturazione, QStringLiteral("P =A Carico Progetto"));
            p->txtOrePreviste->setText(k.ore);
            p->txtForfaitPrevisto->setText(k.forfait);
            {
                RowsHeld tenute(conn(), databaseName(), QStringLiteral("attivita"), 1);
                p->imgAggiornaAttivita->click();
            }
            ASSERT_EQ(takeMessages().size(), 1);
            ASSERT_EQ(p->txtIdattivita->text(), k.numero);
        }
        // Nothing sent so far: each save stopped before its totals.
        EXPECT_TRUE(runs().filter(QStringLiteral("FORF")).isEmpty());

        // A stored activity saved: the totals with both kept.
        boxes.answers.enqueue(MsgAnswer::Yes); // leaves 5
        boxes.answers.enqueue(MsgAnswer::No);  // not 4
        boxes.answers.enqueue(MsgAnswer::No);  // nor 5
        launcher.results[QStringLiteral("frmSelectLumoXXProgetto.getAttivitaSelezionata")] = {
            true, QStringLiteral("1")};
        p->imgCercaAttivitaProgetto->click();
        EXPECT_EQ(takeMessages().size(), 3);
        ASSERT_EQ(p->txtIdattivita->text(), QStringLiteral("1"));
        p->imgAggiornaAttivita->click();
        EXPECT_TRUE(takeMessages().isEmpty());
        EXPECT_EQ(totali(), QStringLiteral("300|26"));

        // 4 deleted: without it, with 5 still kept.
        launcher.results.remove(QStringLiteral("frmSelectLumoXXProgetto.getAttivitaSelezionata"));
        boxes.answers.enqueue(MsgAnswer::Yes);
        p->imgCercaAttivitaProgetto->click();
        EXPECT_EQ(takeMessages(), QStringList{offertaAttivita(QStringLiteral("4"))});
        ASSERT_EQ(p->txtIdattivita->text(), QStringLiteral("4"));
        boxes.answers.enqueue(MsgAnswer::Yes);
        p->imgCancellaAttivita->click();
        EXPECT_EQ(takeMessages(),
                  QStringList{QStringLiteral("Confermi cancellazione attivita selezionata?")});
        EXPECT_EQ(totali(), QStringLiteral("300|16"));

        // 5 finished, its row refused once more first: counted once, stored.
        boxes.answers.enqueue(MsgAnswer::Yes);
        p->imgCercaAttivitaProgetto->click();
        EXPECT_EQ(takeMessages(), QStringList{offertaAttivita(QStringLiteral("5"))});
        ASSERT_EQ(p->txtIdattivita->text(), QStringLiteral("5"));
        const int inviati = runs().filter(QStringLiteral("FORF")).size();
        {
            RowsHeld tenute(conn(), databaseName(), QStringLiteral("attivita"), 1);
            p->imgAggiornaAttivita->click();
        }
        EXPECT_EQ(takeMessages().size(), 1);
        EXPECT_EQ(runs().filter(QStringLiteral("FORF")).size(), inviati);
        p->imgAggiornaAttivita->click();
        EXPECT_EQ(takeMessages(), QStringList{QStringLiteral("CREATA ATTIVITÀ 5")});
        EXPECT_EQ(totali(), QStringLiteral("300|16"));
    });
    EXPECT_EQ(attivita(QStringLiteral("orePreviste, forfaitPrevisto, extraFatturazione"), 5),
              QStringLiteral("0.00|300.00|P"));
    EXPECT_TRUE(registrazioniSospese().vuoto());
}

} // namespace
