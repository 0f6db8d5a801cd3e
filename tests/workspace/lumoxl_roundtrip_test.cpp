// A stored request shown in the panel and saved without a change keeps its
// row: what the panel does not show (the suspension flag, Null amounts) and
// the codes its lists no longer offer included.
#include "lists/combofill.h"
#include "support/roundtrip.h"
#include "workspace/lumoxltest.h"

namespace {

const char* const kColonne =
    "idProgetto, idLumoXL, descrizione, descrizioneProdotto, note, dataApertura, dataAssegnata, "
    "dataChiusura, "
    "richiedente, tecnico, clienteRichiedente, riferimentoChiamataCliente, causale, causaleChiusura, "
    "descrizioneSezioneContratto, flagContratto, tipoTariffa, importoFattura, importoAlternativo, "
    "forfaitPrevisto, orePreviste, fasciaAssegnata, stato, costoEsterno, costoInterno, costoMateriale, "
    "valoreMateriale, ore, flagSospeso, flagFatturato, ConfermaSerie, ConfermaAnno, ConfermaNumero, "
    "ConfermaDettaglio, ConfermaRiga, valoreConferma, recuperato";

struct Richiesta {
    int numero;
    const char* valori;  // after idProgetto, idLumoXL
    const char* tariffa; // the tariff list's text shown
    const char* tecnico; // the technician list's text shown
};

// Project 2403 is of type T: tariff R is offered to no type, and PS is no
// longer active.
const Richiesta kRichieste[] = {
    {611,
     "'Guasto al router', 'Router Cisco 900', 'Nota\\r\\nsu due righe', '2024-06-03', '2024-06-04', NULL, "
     "'PS', 'PS', 'Sig. Bruno Galli', 'TK-611', 'B1', 'B1', 'Assistenza Rete', 'N', 'R', NULL, 0.00, 0.00, "
     "0.00, 'P', 'L', NULL, 3.00, 12.34, NULL, NULL, 'S', 'X', NULL, NULL, NULL, NULL, NULL, 99.00, NULL",
     "R", "PS"},
    {612,
     "'Stampante bloccata', 'HP LaserJet', NULL, '2024-06-05', NULL, '2024-07-09', 'MR', 'NC', "
     "'Sig.ra Paola Riva', NULL, 'B2', 'B2', 'Assistenza Periferiche', 'N', 'H', 1234.56, 45.50, 0.00, 0.00, "
     "'M', 'C', 10.10, 0.00, 20.20, 30.30, 12.75, 'N', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL",
     "H =Costo orario concordato", "Niccolò Conti"},
    {613,
     "'Backup da configurare', NULL, 'Solo il sabato', '2024-06-06', '2024-06-07', NULL, 'MR', NULL, "
     "'Dott. Carlo Neri', 'RIF-613', 'A2', 'A2', 'Assistenza Hardware Server', 'N', NULL, 0.00, 0.00, 0.00, "
     "0.00, NULL, 'A', 0.00, 0.00, 0.00, 0.00, 0.00, NULL, NULL, 'A', '24', 123, 1, 1, 1500.00, NULL",
     "", ""},
};

class LumoXLRoundTrip : public LumoXLTest {};

TEST_F(LumoXLRoundTrip, AStoredRequestSavedWithoutAChangeKeepsItsRow) {
    for (const Richiesta& r : kRichieste) {
        SCOPED_TRACE(r.numero);
        const QString n = QString::number(r.numero);
        exec(QStringLiteral("INSERT INTO lumoxl (%1) VALUES (2403, %2, %3)")
                 .arg(QLatin1String(kColonne), n, QString::fromUtf8(r.valori)));
        sim.updateState([&](QJsonObject& s) {
            QJsonObject richieste = s.value("lumoxl").toObject();
            richieste.insert(n, QJsonObject{});
            s.insert("lumoxl", richieste);
        });
        const QString sql = QStringLiteral("SELECT * FROM lumoxl WHERE idLumoXL=") + n;
        const auto prima = rigaPerColonna(sql);

        mostra(n);
        // What is stored is what is shown, also where the list no longer offers it.
        EXPECT_EQ(panel->cmbTipoTariffa->currentText(), QString::fromUtf8(r.tariffa));
        EXPECT_EQ(panel->cmbTecnici->currentText(), QString::fromUtf8(r.tecnico));
        panel->imgAggiornaLumoXL->click();
        EXPECT_EQ(takeMessages(), QStringList{});
        EXPECT_EQ(panel->txtIdManualeLumoXL->text(), QString()); // saved: the panel is emptied

        // The save's rules give these their own value: never invoiced, no internal cost.
        EXPECT_EQ(colonneCambiate(prima, rigaPerColonna(sql), {"flagFatturato", "costoInterno"}),
                  QStringList{});
        EXPECT_EQ(row(QStringLiteral("SELECT flagFatturato, costoInterno FROM lumoxl WHERE idLumoXL=") + n),
                  (QStringList{"NULL", "0.00"}));
    }
}

TEST_F(LumoXLRoundTrip, TheEntryOfAStoredCodeGoesWithTheRequestAndAnotherChoiceReplacesIt) {
    exec(QStringLiteral("INSERT INTO lumoxl (%1) VALUES (2403, 611, %2)")
             .arg(QLatin1String(kColonne), QString::fromUtf8(kRichieste[0].valori)));
    sim.updateState([&](QJsonObject& s) {
        QJsonObject richieste = s.value("lumoxl").toObject();
        richieste.insert("611", QJsonObject{});
        s.insert("lumoxl", richieste);
    });
    const int tecnici = panel->cmbTecnici->count();
    mostra(QStringLiteral("611"));
    EXPECT_EQ(panel->cmbTecnici->count(), tecnici + 1);
    EXPECT_EQ(codiceMemorizzatoScelto(panel->cmbTecnici), QStringLiteral("PS"));

    // Another request shows its own technician, without the entry.
    mostra(QStringLiteral("501"));
    EXPECT_EQ(panel->cmbTecnici->count(), tecnici);
    EXPECT_EQ(panel->cmbTecnici->currentText(), QStringLiteral("Niccolò Conti"));
    panel->executeNuovoLumoXL();
    EXPECT_EQ(panel->cmbTecnici->count(), tecnici);
    EXPECT_EQ(panel->cmbTipoTariffa->findText(QStringLiteral("R")), -1);

    // A user's choice replaces the stored code.
    mostra(QStringLiteral("611"));
    scegli(panel->cmbTecnici, QStringLiteral("Niccol"));
    scegli(panel->cmbTipoTariffa, QStringLiteral("S"));
    panel->imgAggiornaLumoXL->click();
    EXPECT_EQ(takeMessages(), QStringList{});
    EXPECT_EQ(row(QStringLiteral("SELECT tecnico, richiedente, tipoTariffa FROM lumoxl WHERE idLumoXL=611")),
              (QStringList{"NC", "PS", "S"}));
}

} // namespace
