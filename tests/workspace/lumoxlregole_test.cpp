// The request panel's checks and the values a save hands on, without widgets.
#include "support/fakes.h"
#include "workspace/lumoxlregole.h"

#include <gtest/gtest.h>

using namespace lumoxl;

namespace {

// A request that passes every check: a reason without contract billed by a tariff.
CampiVerifica valida() {
    // This is the baseline every case starts from. Each case changes one or two fields, so that
    // only the rule it targets should fail. The opening date is six digits, day, month and year,
    // as in 141226.
    CampiVerifica c;
    c.dataApertura = QStringLiteral("141226");
    c.richiedenteScelto = true;
    c.clienteRichiedente = QStringLiteral("Sig. Galli");
    // The "(Senza Contratto)" reason keeps the paid-on-contract question of the later test out of
    // these cases.
    c.causale = QStringLiteral("A2 Assistenza Hardware Server (Senza Contratto)");
    c.tariffaScelta = true;
    // A whole-number agreed amount, which passes the two-decimal rule.
    c.importoAlternativo = QStringLiteral("45");
    c.descrizione = QStringLiteral("Disco guasto");
    c.statoScelto = true;
    return c;
}

// Pairs a change to the baseline with the one message it should raise. The name feeds
// SCOPED_TRACE.
struct Caso {
    const char* nome;
    std::function<void(CampiVerifica&)> cambia;
    QString messaggio; // "" : the check passes
};

class LumoXLRegole : public ::testing::Test {
  protected:
    // Records every box that verifyFieldsLumoXL shows, and supplies the answers queued in answers
    // to boxes that ask.
    RecordingMessageBox boxes;
};

// Cases are grouped by rule, and only the last case tests order, with the responsible checked
// before the description. Dates must exist, so 311126 and 990199 fail. Amounts allow at most two
// decimals and one point. Planned hours take quarters, or h:mm with 30 minutes. Blank optional
// fields pass.
TEST_F(LumoXLRegole, EachRuleInItsOrder) {
    const QString b2 =
        QStringLiteral("Per la causale selezionata occorre \r\nspecificare Descrizione Prodotto.");
    const QString ore = QStringLiteral("Numero ore previste non valido (NN o NN.25 o NN.50 o NN.75).");
    const std::vector<Caso> casi = {
        {"valid", [](CampiVerifica&) {}, ""},
        {"opening date of five digits", [](CampiVerifica& c) { c.dataApertura = "14122"; },
         "Data apertura non valida."},
        {"opening date 311126", [](CampiVerifica& c) { c.dataApertura = "311126"; },
         "Data apertura non valida."},
        {"no responsible", [](CampiVerifica& c) { c.richiedenteScelto = false; },
         "Selezionare il richiedente."},
        {"blank customer", [](CampiVerifica& c) { c.clienteRichiedente = "   "; }, "Specificare il cliente."},
        {"no reason", [](CampiVerifica& c) { c.causale = ""; }, "Selezionare la causale."},
        {"no contract, no tariff", [](CampiVerifica& c) { c.tariffaScelta = false; },
         "Selezionare il Tipo Tariffa."},
        {"no contract, no tariff, a confirmation",
         [](CampiVerifica& c) {
             // A confirmation lifts the tariff requirement: with no tariff chosen but a
             // confirmation set, the request still passes.
             c.tariffaScelta = false;
             c.conferma = "A..123/1 24";
         },
         ""},
        {"agreed amount 12.345", [](CampiVerifica& c) { c.importoAlternativo = "12.345"; },
         "Per Importo Alternativo max 2 decimali."},
        {"agreed amount 1.2.3", [](CampiVerifica& c) { c.importoAlternativo = "1.2.3"; },
         "Per Importo Alternativo max 2 decimali."},
        {"agreed amount 12.34", [](CampiVerifica& c) { c.importoAlternativo = "12.34"; }, ""},
        {"agreed amount empty", [](CampiVerifica& c) { c.importoAlternativo = ""; }, ""},
        {"blank description", [](CampiVerifica& c) { c.descrizione = " "; },
         "Specificare una descrizione per il LumoXL."},
        {"assignment date 3212", [](CampiVerifica& c) { c.dataAssegnata = "3212"; },
         "Data assegnata non valida."},
        {"assignment date blank", [](CampiVerifica& c) { c.dataAssegnata = "  "; }, ""},
        {"b2 without hardware",
         [](CampiVerifica& c) { c.causale = "b2 Assistenza Periferiche (Senza Contratto)"; }, b2},
        {"b2 with hardware",
         [](CampiVerifica& c) {
             // Together with the lowercase "b2" case above, this shows that the B2 match ignores
             // case and is satisfied by any product description.
             c.causale = "B2 Assistenza Periferiche (Senza Contratto)";
             c.descrizioneProdotto = "Stampante";
         },
         ""},
        {"no state", [](CampiVerifica& c) { c.statoScelto = false; }, "Selezionare lo stato del LumoXL."},
        {"closing date 990199", [](CampiVerifica& c) { c.dataChiusura = "990199"; },
         "Data Chiusura non valida."},
        {"closing date 010189", [](CampiVerifica& c) { c.dataChiusura = "010189"; }, ""},
        {"external cost 10.125", [](CampiVerifica& c) { c.costoEsterno = "10.125"; },
         "Per Costo Esterno max 2 decimali."},
        {"invoice 112.505", [](CampiVerifica& c) { c.importoFattura = "112.505"; },
         "Per Importo Fattura max 2 decimali."},
        {"invoice 112.5", [](CampiVerifica& c) { c.importoFattura = "112.5"; }, ""},
        {"planned hours 2.3", [](CampiVerifica& c) { c.orePreviste = "2.3"; }, ore},
        {"planned hours 2.5", [](CampiVerifica& c) { c.orePreviste = "2.5"; }, ""},
        {"planned hours 2.25", [](CampiVerifica& c) { c.orePreviste = "2.25"; }, ""},
        {"planned hours 7:30", [](CampiVerifica& c) { c.orePreviste = "7:30"; }, ""},
        {"planned hours 7:20", [](CampiVerifica& c) { c.orePreviste = "7:20"; }, ore},
        // The first failing rule speaks, the later ones are not reached.
        {"no responsible and no description",
         [](CampiVerifica& c) {
             // Two broken fields give only the responsible message, so the check stops at its
             // first failure.
             c.richiedenteScelto = false;
             c.descrizione = "";
         },
         "Selezionare il richiedente."},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        // The recorded boxes are cleared and the baseline rebuilt for each case, so nothing
        // carries over between cases.
        boxes.shown.clear();
        CampiVerifica c = valida();
        caso.cambia(c);
        // The check returns true exactly when no message is expected.
        EXPECT_EQ(verifyFieldsLumoXL(c), caso.messaggio.isEmpty());
        if (caso.messaggio.isEmpty()) {
            EXPECT_TRUE(boxes.shown.isEmpty());
        } else {
            // A failure shows one box with that text, titled ATTENZIONE, with the Information
            // icon.
            expectMessages(boxes, {caso.messaggio}, QStringLiteral("ATTENZIONE"), MsgIcon::Information);
        }
    }
}

// A reason with contract, billed by a tariff and with no confirmation, asks first with a Yes/No
// box.
TEST_F(LumoXLRegole, APaidRequestOnACoveredReasonAsksFirst) {
    const QString domanda = QStringLiteral("Stai creando un LUMOXL a pagamento su un contratto. Continui? ");
    CampiVerifica c = valida();
    c.causale = QStringLiteral("A1 Assistenza Operativa Server Dell PowerEdge T150 (Con Contratto)");

    // No is queued before the call. It stops the check at the question, which returns false after
    // one box.
    boxes.answers.enqueue(MsgAnswer::No);
    EXPECT_FALSE(verifyFieldsLumoXL(c));
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.last().text, domanda);
    EXPECT_EQ(boxes.last().buttons, MsgButtons::YesNo);
    EXPECT_EQ(boxes.last().icon, MsgIcon::Information);
    EXPECT_EQ(boxes.last().title, QStringLiteral("ATTENZIONE"));

    // Yes lets the later rules run.
    boxes.shown.clear();
    // Yes lets the check continue. The cleared description makes a later rule fail, so both the
    // question and that rule's message appear.
    boxes.answers.enqueue(MsgAnswer::Yes);
    c.descrizione.clear();
    EXPECT_FALSE(verifyFieldsLumoXL(c));
    EXPECT_EQ(boxes.texts(),
              (QStringList{domanda, QStringLiteral("Specificare una descrizione per il LumoXL.")}));

    // Covered and billed under a confirmation, or without a tariff: no question.
    for (const bool conConferma : {true, false}) {
        boxes.shown.clear();
        CampiVerifica d = valida();
        d.causale = c.causale;
        if (conConferma)
            d.conferma = QStringLiteral("A..123/1 24");
        else
            d.tariffaScelta = false;
        EXPECT_TRUE(verifyFieldsLumoXL(d));
        EXPECT_TRUE(boxes.shown.isEmpty());
    }
}

TEST_F(LumoXLRegole, MasksAndTheTransferFileForm) {
    FakeHostInfo host; // decimal comma
    // mascheraImporto trims the text and pads it to nine integer digits and two decimals with a
    // point, so " 45.5" gives 000000045.50. Empty or non-numeric text gives zero.
    EXPECT_EQ(mascheraImporto(QStringLiteral(" 45.5")), QStringLiteral("000000045.50"));
    EXPECT_EQ(mascheraImporto(QStringLiteral("112.5")), QStringLiteral("000000112.50"));
    EXPECT_EQ(mascheraImporto(QString()), QStringLiteral("000000000.00"));
    EXPECT_EQ(mascheraImporto(QStringLiteral("abc")), QStringLiteral("000000000.00"));
    EXPECT_EQ(mascheraOre(QStringLiteral("4")), QStringLiteral("04.00"));
    // mascheraOre turns h:mm into decimal hours. For 7:30, 30/60 = 0.50, giving 07.50, and whole
    // hours get .00.
    EXPECT_EQ(mascheraOre(QStringLiteral("7:30")), QStringLiteral("07.50"));
    EXPECT_EQ(mascheraOre(QStringLiteral("2.25")), QStringLiteral("02.25"));
    EXPECT_EQ(conVirgola(QStringLiteral("000000112.50"), kMascheraImporto), QStringLiteral("000000112,50"));
    EXPECT_EQ(conVirgola(QStringLiteral("02.50"), kMascheraOre), QStringLiteral("02,50"));
    // With the host's separator switched to a point, conVirgola still writes a comma, so the
    // transfer form does not follow the host.
    host.decimal = QStringLiteral(".");
    EXPECT_EQ(conVirgola(QStringLiteral("000001234.05"), kMascheraImporto), QStringLiteral("000001234,05"));
}

TEST_F(LumoXLRegole, TheReasonAndTheRecord) {
    FakeHostInfo host;
    ValoriLumoXL v;
    // The reason text splits into its two-letter code, the description without the contract
    // suffix, and the flag, S for "Con Contratto". The reparto ends in that flag, as in 5S here.
    leggiCausale(QStringLiteral("A1 Assistenza Operativa Server Dell PowerEdge T150 (Con Contratto)"), v);
    EXPECT_EQ(v.codiceCausale, QStringLiteral("A1"));
    EXPECT_EQ(v.descrizioneCausale, QStringLiteral("Assistenza Operativa Server Dell PowerEdge T150"));
    EXPECT_EQ(v.flagContratto, QStringLiteral("S"));
    EXPECT_EQ(v.reparto, QStringLiteral("5S"));
    leggiCausale(QStringLiteral("B2 Assistenza Periferiche (Senza Contratto)"), v);
    EXPECT_EQ(v.reparto, QStringLiteral("1N"));
    // An empty reason leaves the code, flag and reparto empty.
    leggiCausale(QString(), v);
    EXPECT_TRUE(v.codiceCausale.isEmpty() && v.flagContratto.isEmpty() && v.reparto.isEmpty());

    // Each value in its field; 20-22 of the save's values have none.
    v.idProgetto = "2403";
    v.idLumoXL = "20001";
    v.stato = "A";
    v.dataApertura = "14/12/2026";
    v.dataAssegnata = "15/12/2026";
    v.dataChiusura = "";
    v.clienteRichiedente = "D'Amico";
    v.riferimentoChiamataCliente = "TK-1";
    leggiCausale(QStringLiteral("A2 Assistenza Hardware Server (Senza Contratto)"), v);
    v.descrizione = "Disco";
    // The confirmation's tag A-24-123-1-2 is split on its dashes into series A, year 24, number
    // 123, detail 1 and row 2.
    v.conferma.setTag("A-24-123-1-2");
    v.importoFattura = "000000112.50";
    v.costoEsterno = "000000010.00";
    v.ore = "02.50";
    v.valoreMateriale = "000000025.00";
    v.costoMateriale = "000000015.00";
    v.richiedente = "MR";
    v.tecnico = "NC";
    v.descrizioneProdotto = "Dell";
    v.fasciaAssegnata = "M";
    v.tipoTariffa = "H";
    const LumoXLTrasferimento t =
        trasferimentoLumoXL(v, {QStringLiteral("A1"), QString(), QString(), QStringLiteral("B2")});
    const QStringList campi = {t.idLumoXL,
                               t.stato,
                               t.dataApertura,
                               t.dataChiusura,
                               t.clienteRichiedente,
                               t.riferimentoChiamataCliente,
                               t.causale,
                               t.causaleChiusura,
                               t.descrizione,
                               t.confSerie,
                               t.confAnno,
                               t.confNumero,
                               t.confDettaglio,
                               t.confRiga,
                               t.importoFattura,
                               t.preventivo,
                               t.costoEsterno,
                               t.richiedente,
                               t.tecnico,
                               t.idProgetto,
                               t.tecnicoAssegnato,
                               t.descrizioneProdotto,
                               t.dataAssegnata,
                               t.codiceFasciaAssegnata,
                               t.codiceTipoTariffa,
                               t.contrattoA1,
                               t.contrattoA2,
                               t.contrattoB1,
                               t.contrattoB2,
                               t.codiceSezioneContratto};
    // Both reason fields carry reason A2's reparto, 4N, not its code. Amounts get a comma, and the
    // unset preventivo becomes a zero amount. tecnicoAssegnato repeats tecnico, and
    // codiceSezioneContratto is the reason code A2.
    EXPECT_EQ(campi, (QStringList{"20001",
                                  "A",
                                  "14/12/2026",
                                  "",
                                  "D'Amico",
                                  "TK-1",
                                  "4N",
                                  "4N",
                                  "Disco",
                                  "A",
                                  "24",
                                  "123",
                                  "1",
                                  "2",
                                  "000000112,50",
                                  "000000000,00",
                                  "000000010,00",
                                  "MR",
                                  "NC",
                                  "2403",
                                  "NC",
                                  "Dell",
                                  "15/12/2026",
                                  "M",
                                  "H",
                                  "A1",
                                  "",
                                  "",
                                  "B2",
                                  "A2"}));

    // The record's fields take the reason code itself, A2, where the transfer took the reparto.
    // The flag is N for "Senza Contratto", and flagSospeso stays empty.
    const LumoXLFields f = campiLumoXL(v);
    EXPECT_EQ(f.causale, QStringLiteral("A2"));
    EXPECT_EQ(f.causaleChiusura, QStringLiteral("A2"));
    EXPECT_EQ(f.descrizioneSezioneContratto, QStringLiteral("Assistenza Hardware Server"));
    EXPECT_EQ(f.flagContratto, QStringLiteral("N"));
    EXPECT_EQ(f.ConfermaNumero, QStringLiteral("123"));
    EXPECT_TRUE(f.flagSospeso.isEmpty());
}

} // namespace
