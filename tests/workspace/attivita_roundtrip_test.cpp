// A stored consulting activity or hot-line call shown in its panel and saved
// without a change keeps its row, also where a list no longer offers the
// code stored and where a call shown after another has Nulls of its own.
#include "support/roundtrip.h"
#include "workspace/workspacetest.h"

namespace {

const char* const kColonne =
    "idProgetto, idAttivita, hotLine, descrizione, note, operatore, responsabile, tipoAttivita, "
    "dataConsegna, "
    "stato, dataStato, dataApertura, dataAssegnata, fasciaAssegnata, orePreviste, forfaitPrevisto, "
    "extraFatturazione";

struct Attivita {
    int progetto, attivita;
    const char* valori;    // after idProgetto, idAttivita
    const char* operatore; // the operator list's text shown
    const char* extra;     // the billing list's text shown
};

// 2403 is of type T (no "P" among the activities' billing modes, no "P" nor
// "R" for calls), 2401 of type P; PS is no longer active.
const Attivita kConsulenze[] = {
    {2403, 11,
     "NULL, 'Migrazione archivi', 'Nota\\r\\ndi due righe', 'PS', 'PS', 'C', '2025-03-31', 'A', "
     "'2025-03-01', "
     "'2025-03-01', '2025-03-05', 'M', 10.50, 0.00, 'P'",
     "PS", "P"},
    {2401, 12,
     "NULL, 'Formazione magazzino', NULL, 'GD', 'MR', 'T', '2025-04-30', 'C', '2025-04-02', '2025-04-02', "
     "NULL, NULL, NULL, NULL, 'R'",
     "Giulia D'Angelo", "R =Da Fatt. ad attività chiusa"},
};

const Attivita kChiamate[] = {
    {2401, 13,
     "'X', 'Errore in stampa', 'Bolla senza logo', 'GD', 'MR', 'A', '2025-05-06', 'A', '2025-05-06', "
     "'2025-05-06', NULL, 'P', NULL, NULL, 'G'",
     "Giulia D'Angelo", "G =Garanzia"},
    // Shown after the call above: none of its choices may stay.
    {2403, 14,
     "'X', 'Blocco del gestionale', NULL, NULL, NULL, 'S', '2025-05-07', 'A', '2025-05-07', '2025-05-07', "
     "NULL, NULL, NULL, NULL, 'R'",
     "", "R"},
};

class AttivitaRoundTrip : public WorkspaceTest {
  protected:
    void inserisci(const Attivita& a) {
        exec(QStringLiteral("INSERT INTO attivita (%1) VALUES (%2, %3, %4)")
                 .arg(QLatin1String(kColonne))
                 .arg(a.progetto)
                 .arg(a.attivita)
                 .arg(QString::fromUtf8(a.valori)));
    }
    static QString sql(const Attivita& a) {
        return QStringLiteral("SELECT * FROM attivita WHERE idProgetto=%1 AND idAttivita=%2")
            .arg(a.progetto)
            .arg(a.attivita);
    }
    // Shows each activity in the panel, checks what it shows and saves it
    // without a change; the rows as they were before.
    void mostraESalva(AttivitaPanel* panel, int scheda, const Attivita* attivita, int quante) {
        withWorkspace([&] {
            tab(scheda);
            for (int i = 0; i < quante; ++i) {
                const Attivita& a = attivita[i];
                SCOPED_TRACE(a.attivita);
                scegliProgetto(a.progetto);
                panel->displayAttivita(a.progetto, a.attivita);
                EXPECT_EQ(panel->cmbOperatori->currentText(), QString::fromUtf8(a.operatore));
                EXPECT_EQ(panel->cmbExtraFatturazione->currentText(), QString::fromUtf8(a.extra));
                panel->imgAggiornaAttivita->click();
                EXPECT_EQ(boxes.texts(), QStringList{});
                boxes.shown.clear();
            }
        });
    }
};

TEST_F(AttivitaRoundTrip, AStoredConsultingActivitySavedWithoutAChangeKeepsItsRow) {
    QList<QMap<QString, QString>> prima;
    for (const Attivita& a : kConsulenze) {
        inserisci(a);
        prima << rigaPerColonna(sql(a));
    }
    mostraESalva(w.panelConsulenza, 0, kConsulenze, 2);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(kConsulenze[i].attivita);
        // The opening date follows the state date on every save.
        EXPECT_EQ(colonneCambiate(prima[i], rigaPerColonna(sql(kConsulenze[i])), {"dataApertura"}),
                  QStringList{});
    }
}

TEST_F(AttivitaRoundTrip, AStoredCallSavedWithoutAChangeKeepsItsRowAfterAnotherCall) {
    QList<QMap<QString, QString>> prima;
    for (const Attivita& a : kChiamate) {
        inserisci(a);
        prima << rigaPerColonna(sql(a));
    }
    mostraESalva(w.panelHotLine, 4, kChiamate, 2);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(kChiamate[i].attivita);
        EXPECT_EQ(colonneCambiate(prima[i], rigaPerColonna(sql(kChiamate[i])), {"dataApertura"}),
                  QStringList{});
    }
    EXPECT_TRUE(launcher.entries().filter("Mandato").isEmpty());
}

TEST_F(AttivitaRoundTrip, AStoredCallShowsItsOwnNullsWhateverThePanelKeptForANewCall) {
    inserisci(kChiamate[0]);
    inserisci(
        {2401, 15,
         "'X', NULL, NULL, NULL, NULL, NULL, '2025-05-08', NULL, '2025-05-08', '2025-05-08', NULL, NULL, "
         "NULL, NULL, NULL",
         "", ""});
    withWorkspace([&] {
        tab(4);
        scegliProgetto(2401);
        AttivitaPanel* p = w.panelHotLine;
        p->displayAttivita(2401, 13);
        // A new call keeps who took the last one, its title and how it is billed.
        p->imgNuovaAttivita->click();
        EXPECT_EQ(p->cmbOperatori->currentText(), QStringLiteral("Giulia D'Angelo"));
        EXPECT_EQ(p->txtDescrizioneAttivita->text(), QStringLiteral("Errore in stampa"));
        p->displayAttivita(2401, 15);
        EXPECT_EQ(p->txtIdattivita->text(), QStringLiteral("15"));
        for (QComboBox* combo : {p->cmbOperatori, p->cmbResponsabili})
            EXPECT_EQ(combo->currentIndex(), -1) << combo->objectName().toStdString();
        EXPECT_EQ(p->txtDescrizioneAttivita->text(), QString());
        // A Null billing mode is a call to invoice.
        EXPECT_EQ(p->cmbExtraFatturazione->currentText(), QStringLiteral("F =Da Fatturare"));
    });
}

} // namespace
