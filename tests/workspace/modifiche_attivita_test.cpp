// A change of a stored activity or call that the back office booked and the
// database refused is kept as booked, named as the change: every way of
// leaving the panel asks first, every road that shows it again shows what
// was booked, the totals count it once, and its next save updates the row
// it has, with no second booking.
#include "workspace/workspacetest.h"

#include "backoffice/cancellazione.h"
#include "common/registrazionisospese.h"
#include "db/totaliprogetto.h"
#include "support/dbfaults.h"

namespace {

const QString kLascia = QStringLiteral("\r\nLasciare comunque la registrazione in sospeso?");
const QString kSelettore = QStringLiteral("frmSelectLumoXXProgetto.getAttivitaSelezionata");

class ModificheAttivitaTest : public WorkspaceTest {
  protected:
    bool titoliAperti() { return controlTag(w.lstTitoloAttivita) == QLatin1String("V"); }
    void scegliTitolo(const QString& titolo) {
        w.panelConsulenza->imgSelectDescrizione->click();
        ASSERT_TRUE(titoliAperti());
        const auto trovati = w.lstTitoloAttivita->findItems(titolo, Qt::MatchExactly);
        ASSERT_EQ(trovati.size(), 1) << titolo.toStdString();
        trovati.first()->setSelected(true);
    }
    // The save's own words when the back office took a stored record's change.
    static QString inviata(const QString& chiave) {
        return kMessaggioAttesaBlocco + QStringLiteral("\r\nL'attività ") + chiave +
               QStringLiteral(" è già stata inviata al gestionale: il database non è stato modificato. Per "
                              "completarla, ripetere il salvataggio.");
    }
    // The panel's save while another connection holds the rows of attivita.
    QStringList salvaConRigheTenute(AttivitaPanel* p) {
        RowsHeld tenute(conn(), databaseName(), QStringLiteral("attivita"), 1);
        p->imgAggiornaAttivita->click();
        return takeMessages();
    }
    QString riga(const QString& colonne, int progetto, int numero) {
        return value(QStringLiteral("SELECT CONCAT_WS('|', %1) FROM attivita WHERE idProgetto=%2 AND "
                                    "idAttivita=%3")
                         .arg(colonne)
                         .arg(progetto)
                         .arg(numero));
    }
    int righe(int progetto) {
        return count(QStringLiteral("SELECT COUNT(*) FROM attivita WHERE idProgetto=%1").arg(progetto));
    }
    QString nelGestionale(const QString& chiave, const QString& campo) const {
        return sim.state().value("attivita").toObject().value(chiave).toObject().value(campo).toString();
    }
    QString forfaitInviato(const QString& progetto) const {
        const QJsonObject f = sim.state().value("forfaitAttivita").toObject().value(progetto).toObject();
        return f.value("forfait").toString() + QLatin1Char('|') + f.value("ore").toString();
    }
    // The main window's Esci, answered No: the records it names.
    QStringList nominatiAllUscita() {
        boxes.answers.enqueue(MsgAnswer::No);
        EXPECT_FALSE(esciConRegistrazioniSospese());
        const QStringList detto = takeMessages();
        if (detto.size() != 1)
            return detto;
        const QStringList r = detto.first().split(QStringLiteral("\r\n"));
        return r.mid(1, r.size() - 3);
    }
    // The panel shows 2402/1 as its change was booked.
    static void modificaComePrenotata(const AttivitaPanel* p) {
        EXPECT_EQ(p->txtIdattivita->text(), QStringLiteral("1"));
        EXPECT_EQ(p->txtDescrizioneAttivita->text(), QStringLiteral("Riunione di avanzamento"));
        EXPECT_EQ(p->txtNote->toPlainText(), QStringLiteral("Riunione modificata"));
        EXPECT_EQ(p->txtOrePreviste->text(), QStringLiteral("3"));
        EXPECT_EQ(p->cmbOperatori->currentText(), QStringLiteral("Giulia D'Angelo"));
    }
};

// Project 2402, whose consulting titles are picked: 2402/1 "Riunione di
// avanzamento" changed (note, 3 planned hours, operator) while the rows are
// held, beside new activity 2402/2 kept the same way.
TEST_F(ModificheAttivitaTest, AChangeOfAStoredActivityIsKeptAskedAboutShownAsBookedAndFinishedAsAnUpdate) {
    const QString modifica = QStringLiteral("La modifica dell'attività 2402/1");
    const QString domanda =
        modifica +
        QStringLiteral(" è nel gestionale ma non nel database.\r\nPer completarla, aprire \"Attività\", "
                       "scegliere il progetto 2402, scegliere il titolo \"Riunione di avanzamento\" "
                       "dall'elenco dei titoli e salvare.") +
        kLascia;
    const int righePrima = righe(2402);
    withWorkspace([&] {
        scegliProgetto(2402);
        tab(0);
        AttivitaPanel* p = w.panelConsulenza;
        ASSERT_TRUE(p->imgCercaAttivitaProgetto->isHidden());

        // The new one, kept.
        p->imgNuovaAttivita->click();
        p->txtDescrizioneAttivita->setText(QStringLiteral("Verifica dell'archivio"));
        selectByText(p->cmbTipoAttivita, QStringLiteral("Tecnica"));
        selectByText(p->cmbOperatori, QStringLiteral("Giulia D'Angelo"));
        selectByText(p->cmbExtraFatturazione, QStringLiteral("G =Garanzia"));
        const QStringList detti = salvaConRigheTenute(p);
        ASSERT_EQ(detti.size(), 1);
        ASSERT_EQ(p->txtIdattivita->text(), QStringLiteral("2")) << detti.first().toStdString();
        boxes.answers.enqueue(MsgAnswer::Yes);
        p->imgNuovaAttivita->click();
        ASSERT_EQ(takeMessages().size(), 1);

        // The stored one, changed and refused.
        scegliTitolo(QStringLiteral("Riunione di avanzamento"));
        EXPECT_TRUE(takeMessages().isEmpty());
        ASSERT_EQ(p->txtIdattivita->text(), QStringLiteral("1"));
        EXPECT_EQ(p->txtOrePreviste->text(), QStringLiteral("2"));
        p->txtNote->setPlainText(QStringLiteral("Riunione modificata"));
        p->txtOrePreviste->setText(QStringLiteral("3"));
        selectByText(p->cmbOperatori, QStringLiteral("Giulia D'Angelo"));
        EXPECT_EQ(salvaConRigheTenute(p), QStringList{inviata(QStringLiteral("2402/1"))});
        modificaComePrenotata(p);
        EXPECT_EQ(registrazioniSospese().chiavi(GenereRegistrazione::Attivita),
                  (QStringList{QStringLiteral("2402/2"), QStringLiteral("2402/1")}));
        EXPECT_EQ(riga(QStringLiteral("orePreviste, IFNULL(note, '-'), operatore"), 2402, 1),
                  QStringLiteral("2.00|-|MR"));
        EXPECT_EQ(nelGestionale(QStringLiteral("2402/1"), QStringLiteral("operatore")), QStringLiteral("GD"));
        // The project's planned hours count each kept activity once, as booked.
        EXPECT_EQ(calcolaTotaliAttivitaProgetto(QStringLiteral("2402")).orePreviste,
                  Decimal::parse(QStringLiteral("3")).value());

        // Every way of leaving asks; No keeps the panel as it was.
        const std::vector<std::pair<const char*, std::function<void()>>> vie{
            {"the title picker", [&] { scegliTitolo(QStringLiteral("Formazione utenti")); }},
            {"another project", [&] { scegliProgetto(2401); }},
            {"Nuova Attività", [&] { p->imgNuovaAttivita->click(); }},
            {"Esci", [&] { w.imgEsci->click(); }},
        };
        for (const auto& [via, lascia] : vie) {
            SCOPED_TRACE(via);
            boxes.answers.enqueue(MsgAnswer::No);
            lascia();
            EXPECT_EQ(takeMessages(), QStringList{domanda});
            EXPECT_TRUE(w.isVisible());
            EXPECT_EQ(w.txtIdprogetto->text(), QStringLiteral("2402"));
            modificaComePrenotata(p);
        }
        EXPECT_EQ(nominatiAllUscita(), (QStringList{QStringLiteral("L'attività 2402/2"), modifica}));

        // Yes: the picker shows the other kept one, then, asked about it,
        // the change again as it was booked, not as the database holds it.
        boxes.answers.enqueue(MsgAnswer::Yes);
        scegliTitolo(QStringLiteral("Verifica dell'archivio"));
        EXPECT_EQ(takeMessages(), QStringList{domanda});
        EXPECT_EQ(p->txtIdattivita->text(), QStringLiteral("2"));
        EXPECT_EQ(p->cmbExtraFatturazione->currentText(), QStringLiteral("G =Garanzia"));
        boxes.answers.enqueue(MsgAnswer::Yes);
        scegliTitolo(QStringLiteral("Riunione di avanzamento"));
        EXPECT_EQ(takeMessages().size(), 1);
        modificaComePrenotata(p);
        // Its own title again asks nothing and shows it as booked.
        p->txtNote->setPlainText(QStringLiteral("Scritta e non salvata"));
        scegliTitolo(QStringLiteral("Riunione di avanzamento"));
        EXPECT_TRUE(takeMessages().isEmpty());
        modificaComePrenotata(p);

        // Refused once more: still the one change kept, nothing booked anew.
        EXPECT_EQ(salvaConRigheTenute(p), QStringList{inviata(QStringLiteral("2402/1"))});
        EXPECT_EQ(registrazioniSospese().nome(GenereRegistrazione::Attivita, QStringLiteral("2402/1")),
                  modifica);
        EXPECT_EQ(riga(QStringLiteral("orePreviste"), 2402, 1), QStringLiteral("2.00"));

        // Saved: the row updated with what was booked; no creation, no new number.
        p->imgAggiornaAttivita->click();
        EXPECT_TRUE(takeMessages().isEmpty());
        EXPECT_TRUE(p->txtIdattivita->text().isEmpty());
        EXPECT_EQ(registrazioniSospese().chiavi(GenereRegistrazione::Attivita),
                  QStringList{QStringLiteral("2402/2")});
        // The totals sent with it: the change once, as stored now.
        EXPECT_EQ(forfaitInviato(QStringLiteral("2402")), QStringLiteral("0|3"));
    });
    takeMessages();
    EXPECT_EQ(riga(QStringLiteral("orePreviste, note, operatore, extraFatturazione"), 2402, 1),
              QStringLiteral("3.00|Riunione modificata|GD|P"));
    EXPECT_EQ(righe(2402), righePrima);
    EXPECT_EQ(nelGestionale(QStringLiteral("2402/1"), QStringLiteral("operatore")), QStringLiteral("GD"));
    EXPECT_EQ(runs().filter(QStringLiteral("TRB372.int ULT")).size(), 1);
    EXPECT_EQ(runs().filter(QStringLiteral("TRB372.int VAR")).size(), 4);
}

// Project 2401, with its search: consulting activity 2401/1 (16 planned
// hours) and call 2401/3 changed while the rows are held. Each search and the
// selector's list show them as booked; a save of another activity sends the
// forfait totals with the change counted once; each change's save updates
// its row.
TEST_F(ModificheAttivitaTest, ChangesOfAStoredActivityAndCallAreShownAsBookedByTheSearchesAndCountedOnce) {
    const auto offerta = [](const QString& n) {
        return QStringLiteral("La modifica dell'attività 2401/") + n +
               QStringLiteral(" è nel gestionale ma non nel database.\r\nMostrarla per completarla?");
    };
    const QString domanda1 =
        QStringLiteral("La modifica dell'attività 2401/1 è nel gestionale ma non nel database.\r\nPer "
                       "completarla, aprire \"Attività\", scegliere il progetto 2401, cercare l'attività con "
                       "la ricerca accanto a \"N° Consulenze\" e salvare.") +
        kLascia;
    withWorkspace([&] {
        scegliProgetto(2401);
        tab(0);
        AttivitaPanel* p = w.panelConsulenza;
        launcher.results[kSelettore] = {true, QStringLiteral("1")};
        p->imgCercaAttivitaProgetto->click();
        ASSERT_EQ(p->txtIdattivita->text(), QStringLiteral("1"));
        p->txtNote->setPlainText(QStringLiteral("Requisiti rivisti"));
        p->txtOrePreviste->setText(QStringLiteral("20"));
        EXPECT_EQ(salvaConRigheTenute(p), QStringList{inviata(QStringLiteral("2401/1"))});

        // The search asks first; No keeps it.
        boxes.answers.enqueue(MsgAnswer::No);
        p->imgCercaAttivitaProgetto->click();
        EXPECT_EQ(takeMessages(), QStringList{domanda1});
        EXPECT_EQ(p->txtNote->toPlainText(), QStringLiteral("Requisiti rivisti"));

        // The call.
        tab(4);
        AttivitaPanel* h = w.panelHotLine;
        launcher.results[kSelettore] = {true, QStringLiteral("3")};
        h->imgCercaAttivitaProgetto->click();
        ASSERT_EQ(h->txtIdattivita->text(), QStringLiteral("3"));
        h->txtNote->setPlainText(QStringLiteral("Logo ripristinato"));
        h->txtCronoManuale->setText(QStringLiteral("00:20"));
        EXPECT_EQ(salvaConRigheTenute(h), QStringList{inviata(QStringLiteral("2401/3"))});
        EXPECT_EQ(registrazioniSospese().nomi(),
                  (QStringList{QStringLiteral("La modifica dell'attività 2401/1"),
                               QStringLiteral("La modifica dell'attività 2401/3")}));
        EXPECT_TRUE(launcher.entries().filter(kEntryMandatoHotLineSilent).isEmpty());
        // Leaving the call asks (Yes); its search offers it and shows it as booked.
        boxes.answers.enqueue(MsgAnswer::Yes);
        h->imgNuovaAttivita->click();
        EXPECT_TRUE(takeMessages().first().startsWith(QStringLiteral("La modifica dell'attività 2401/3")));
        EXPECT_TRUE(h->txtIdattivita->text().isEmpty());
        boxes.answers.enqueue(MsgAnswer::Yes);
        h->imgCercaAttivitaProgetto->click();
        EXPECT_EQ(takeMessages(), QStringList{offerta(QStringLiteral("3"))});
        EXPECT_EQ(h->txtIdattivita->text(), QStringLiteral("3"));
        EXPECT_EQ(h->txtNote->toPlainText(), QStringLiteral("Logo ripristinato"));
        EXPECT_EQ(h->txtCronoManuale->text(), QStringLiteral("00:20"));

        // The consulting one: left on Yes, its offer declined, then picked
        // from the selector's list: as booked.
        tab(0);
        boxes.answers.enqueue(MsgAnswer::Yes);
        boxes.answers.enqueue(MsgAnswer::No);
        launcher.results[kSelettore] = {true, QStringLiteral("1")};
        p->imgCercaAttivitaProgetto->click();
        EXPECT_EQ(takeMessages(), (QStringList{domanda1, offerta(QStringLiteral("1"))}));
        EXPECT_EQ(p->txtIdattivita->text(), QStringLiteral("1"));
        EXPECT_EQ(p->txtNote->toPlainText(), QStringLiteral("Requisiti rivisti"));
        EXPECT_EQ(p->txtOrePreviste->text(), QStringLiteral("20"));
        // The time sheets' road to the panel shows it as booked too.
        w.mostraAttivita(2401, 1);
        EXPECT_EQ(p->txtOrePreviste->text(), QStringLiteral("20"));

        // Another activity saved: the totals with the change once (20 in
        // place of 16; 2401/2's forfait, not shown outside billing mode P,
        // is saved as none).
        boxes.answers.enqueue(MsgAnswer::Yes);
        launcher.results[kSelettore] = {true, QStringLiteral("2")};
        boxes.answers.enqueue(MsgAnswer::No);
        p->imgCercaAttivitaProgetto->click();
        EXPECT_EQ(takeMessages().size(), 2);
        ASSERT_EQ(p->txtIdattivita->text(), QStringLiteral("2"));
        p->imgAggiornaAttivita->click();
        EXPECT_TRUE(takeMessages().isEmpty());
        EXPECT_EQ(forfaitInviato(QStringLiteral("2401")), QStringLiteral("0|20"));

        // Each change finished by its panel's save, as an update.
        boxes.answers.enqueue(MsgAnswer::Yes);
        p->imgCercaAttivitaProgetto->click();
        EXPECT_EQ(takeMessages(), QStringList{offerta(QStringLiteral("1"))});
        p->imgAggiornaAttivita->click();
        EXPECT_TRUE(takeMessages().isEmpty());
        EXPECT_EQ(forfaitInviato(QStringLiteral("2401")), QStringLiteral("0|20"));
        tab(4);
        h->imgAggiornaAttivita->click();
        EXPECT_TRUE(takeMessages().isEmpty());
    });
    takeMessages();
    EXPECT_EQ(riga(QStringLiteral("note, orePreviste"), 2401, 1), QStringLiteral("Requisiti rivisti|20.00"));
    EXPECT_EQ(riga(QStringLiteral("note, hotLine"), 2401, 3), QStringLiteral("Logo ripristinato|X"));
    EXPECT_EQ(righe(2401), 3);
    EXPECT_TRUE(runs().filter(QStringLiteral("TRB372.int ULT")).isEmpty());
    EXPECT_TRUE(registrazioniSospese().vuoto());
    // The call's time entry booked once, with the finished call.
    EXPECT_EQ(launcher.entries().filter(kEntryMandatoHotLineSilent).size(), 1);
}

// A kept change deleted while the database refuses: today's text, nothing
// sent, still kept; the retry deletes it from both stores.
TEST_F(ModificheAttivitaTest, AKeptChangeWhoseDeletionTheDatabaseRefusesIsDeletedByTheRetry) {
    withWorkspace([&] {
        scegliProgetto(2403);
        tab(0);
        AttivitaPanel* p = w.panelConsulenza;
        launcher.results[kSelettore] = {true, QStringLiteral("1")};
        p->imgCercaAttivitaProgetto->click();
        ASSERT_EQ(p->txtIdattivita->text(), QStringLiteral("1"));
        p->txtNote->setPlainText(QStringLiteral("Server sostituito"));
        EXPECT_EQ(salvaConRigheTenute(p), QStringList{inviata(QStringLiteral("2403/1"))});
        sim.clearJournal();
        {
            RowsHeld tenute(conn(), databaseName(), QStringLiteral("attivita"), 1);
            boxes.answers.enqueue(MsgAnswer::Yes);
            p->imgCancellaAttivita->click();
        }
        const QStringList detti = takeMessages();
        ASSERT_EQ(detti.size(), 2);
        EXPECT_TRUE(detti.last().endsWith(QStringLiteral(
            "Il database ha rifiutato la cancellazione: l'attività non è stata cancellata né dal database "
            "né dal gestionale. Ripetere la cancellazione per completarla.")))
            << detti.last().toStdString();
        EXPECT_TRUE(runs().filter(QStringLiteral("TRB372.int DEL")).isEmpty());
        EXPECT_TRUE(registrazioniSospese().contiene(GenereRegistrazione::Attivita, QStringLiteral("2403/1")));
        EXPECT_EQ(p->txtNote->toPlainText(), QStringLiteral("Server sostituito"));
        boxes.answers.enqueue(MsgAnswer::Yes);
        p->imgCancellaAttivita->click();
        EXPECT_EQ(takeMessages().size(), 1);
        EXPECT_TRUE(p->txtIdattivita->text().isEmpty());
    });
    takeMessages();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM attivita WHERE idProgetto=2403 AND idAttivita=1")),
              0);
    EXPECT_FALSE(sim.state().value("attivita").toObject().contains(QStringLiteral("2403/1")));
    EXPECT_TRUE(registrazioniSospese().vuoto());
}

} // namespace
