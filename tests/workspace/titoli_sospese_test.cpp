// The consulting title picker of a project whose titles are picked (type D,
// company 600: project 2402) is one more way of leaving the activity shown:
// one kept as booked in the back office alone is left only on the user's
// yes, and a kept activity picked again shows as booked.
#include "workspace/workspacetest.h"

#include "common/registrazionisospese.h"
#include "support/dbfaults.h"

namespace {

class TitoliSospeseTest : public WorkspaceTest {
  protected:
    bool titoliAperti() { return controlTag(w.lstTitoloAttivita) == QLatin1String("V"); }
    void scegliTitolo(const QString& titolo) {
        w.panelConsulenza->imgSelectDescrizione->click();
        ASSERT_TRUE(titoliAperti());
        const auto trovati = w.lstTitoloAttivita->findItems(titolo, Qt::MatchExactly);
        ASSERT_EQ(trovati.size(), 1) << titolo.toStdString();
        trovati.first()->setSelected(true);
    }
    static QString domanda(const QString& n) {
        return QStringLiteral("L'attività 2402/") + n +
               QStringLiteral(
                   " è nel gestionale ma non nel database.\r\nPer completarla, aprire \"Attività\", "
                   "scegliere il progetto 2402, ");
    }
    // A new activity of project 2402 whose row waits out the rows held: kept
    // under the number the panel then shows. The title is set as the picker
    // of a title no activity bears would leave it.
    void tieni(AttivitaPanel* p, const QString& titolo, const QString& nota, const QString& n) {
        p->imgNuovaAttivita->click();
        p->txtDescrizioneAttivita->setText(titolo);
        p->txtNote->setPlainText(nota);
        selectByText(p->cmbTipoAttivita, QStringLiteral("Tecnica"));
        selectByText(p->cmbOperatori, QStringLiteral("Giulia D'Angelo"));
        selectByText(p->cmbResponsabili, QStringLiteral("Mario Rossi"));
        {
            RowsHeld tenute(conn(), databaseName(), QStringLiteral("attivita"), 1);
            p->imgAggiornaAttivita->click();
        }
        const QStringList detti = takeMessages();
        ASSERT_EQ(detti.size(), 1);
        EXPECT_TRUE(detti.first().contains(QStringLiteral("L'attività 2402/") + n +
                                           QStringLiteral(" è già stata inviata al gestionale")))
            << detti.first().toStdString();
        ASSERT_EQ(p->txtIdattivita->text(), n);
    }
    // The panel shows the kept activity as booked.
    static void comePrenotata(AttivitaPanel* p, const QString& n, const QString& titolo,
                              const QString& nota) {
        EXPECT_EQ(p->txtIdattivita->text(), n);
        EXPECT_EQ(p->txtDescrizioneAttivita->text(), titolo);
        EXPECT_EQ(p->txtNote->toPlainText(), nota);
        EXPECT_EQ(p->cmbOperatori->currentText(), QStringLiteral("Giulia D'Angelo"));
        EXPECT_EQ(p->cmbTipoAttivita->currentText(), QStringLiteral("Tecnica"));
    }
    int righe2402() { return count(QStringLiteral("SELECT COUNT(*) FROM attivita WHERE idProgetto=2402")); }
    bool nelGestionale(const QString& chiave) const {
        return sim.state().value("attivita").toObject().contains(chiave);
    }
};

TEST_F(TitoliSospeseTest, ThePickerAsksBeforeLeavingAKeptActivityAndShowsOneAsBooked) {
    withWorkspace([&] {
        scegliProgetto(2402);
        tab(0);
        AttivitaPanel* p = w.panelConsulenza;
        ASSERT_FALSE(p->imgSelectDescrizione->isHidden());
        const int righe = righe2402();
        tieni(p, QStringLiteral("Verifica dell'archivio"), QStringLiteral("Prima nota"), QStringLiteral("2"));
        boxes.answers.enqueue(MsgAnswer::Yes);
        p->imgNuovaAttivita->click();
        EXPECT_EQ(takeMessages().size(), 1);
        tieni(p, QStringLiteral("Formazione utenti"), QStringLiteral("Seconda nota"), QStringLiteral("3"));
        const QStringList tenute{QStringLiteral("2402/2"), QStringLiteral("2402/3")};
        ASSERT_EQ(registrazioniSospese().chiavi(GenereRegistrazione::Attivita), tenute);

        // Another title: asked first; No keeps the panel as it was.
        sim.clearJournal();
        boxes.answers.enqueue(MsgAnswer::No);
        scegliTitolo(QStringLiteral("Verifica dell'archivio"));
        QStringList detti = takeMessages();
        ASSERT_EQ(detti.size(), 1);
        EXPECT_TRUE(detti.first().startsWith(domanda(QStringLiteral("3")))) << detti.first().toStdString();
        EXPECT_FALSE(titoliAperti());
        EXPECT_TRUE(w.lstTitoloAttivita->selectedItems().isEmpty());
        comePrenotata(p, QStringLiteral("3"), QStringLiteral("Formazione utenti"),
                      QStringLiteral("Seconda nota"));

        // Its own title again is no other activity: nothing asked, shown as booked.
        p->txtNote->setPlainText(QStringLiteral("Scritta e non salvata"));
        scegliTitolo(QStringLiteral("Formazione utenti"));
        EXPECT_TRUE(takeMessages().isEmpty());
        comePrenotata(p, QStringLiteral("3"), QStringLiteral("Formazione utenti"),
                      QStringLiteral("Seconda nota"));

        // Yes: the other kept activity, found by its title though the
        // database has no row of it, as booked.
        boxes.answers.enqueue(MsgAnswer::Yes);
        scegliTitolo(QStringLiteral("Verifica dell'archivio"));
        detti = takeMessages();
        ASSERT_EQ(detti.size(), 1);
        EXPECT_TRUE(detti.first().startsWith(domanda(QStringLiteral("3")))) << detti.first().toStdString();
        comePrenotata(p, QStringLiteral("2"), QStringLiteral("Verifica dell'archivio"),
                      QStringLiteral("Prima nota"));

        // A stored activity in its place: asked about 2402/2 too.
        boxes.answers.enqueue(MsgAnswer::Yes);
        scegliTitolo(QStringLiteral("Riunione di avanzamento"));
        detti = takeMessages();
        ASSERT_EQ(detti.size(), 1);
        EXPECT_TRUE(detti.first().startsWith(domanda(QStringLiteral("2")))) << detti.first().toStdString();
        EXPECT_EQ(p->txtIdattivita->text(), QStringLiteral("1"));
        // Leaving a stored activity asks nothing.
        scegliTitolo(QStringLiteral("Formazione utenti"));
        EXPECT_TRUE(takeMessages().isEmpty());
        comePrenotata(p, QStringLiteral("3"), QStringLiteral("Formazione utenti"),
                      QStringLiteral("Seconda nota"));
        // Nothing was sent or written on the way.
        EXPECT_TRUE(runs().filter(QStringLiteral("TRB372.int")).isEmpty());
        EXPECT_EQ(righe2402(), righe);
        EXPECT_EQ(registrazioniSospese().chiavi(GenereRegistrazione::Attivita), tenute);

        // Saved as shown, its row refused once more first: booked again under 3.
        {
            RowsHeld tenuteRighe(conn(), databaseName(), QStringLiteral("attivita"), 1);
            p->imgAggiornaAttivita->click();
        }
        EXPECT_EQ(takeMessages().size(), 1);
        EXPECT_EQ(registrazioniSospese().chiavi(GenereRegistrazione::Attivita), tenute);
        p->imgAggiornaAttivita->click();
        EXPECT_EQ(takeMessages(), QStringList{QStringLiteral("CREATA ATTIVITÀ 3")});
        EXPECT_EQ(value(QStringLiteral("SELECT CONCAT_WS('|', descrizione, note, operatore) FROM attivita "
                                       "WHERE idProgetto=2402 AND idAttivita=3")),
                  QStringLiteral("Formazione utenti|Seconda nota|GD"));
        EXPECT_EQ(registrazioniSospese().chiavi(GenereRegistrazione::Attivita),
                  QStringList{QStringLiteral("2402/2")});
        EXPECT_TRUE(nelGestionale(QStringLiteral("2402/2")));
        EXPECT_TRUE(nelGestionale(QStringLiteral("2402/3")));
        EXPECT_EQ(righe2402(), righe + 1);
    });
    takeMessages();
}

} // namespace
