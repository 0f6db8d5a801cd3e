/*
 * Checks the technician-side exchange with the simulated back office: intervention bookings and
 * deletions through TRB301.int, and programmer entries through TRBPGM.int, including the number
 * each entry gets. Helpers build the calls from default values so each test changes only the
 * fields it concerns. Tests compare the run lines, uploaded or stored server files, the
 * simulator's JSON state, the log and the message boxes. Most end with the local transfer folder
 * empty.
 */
#include "support/timesheetexchangetest.h"

#include "backoffice/mandatitecnici.h"

#include <QJsonObject>

namespace {

using bosim::JournalEntry;

// Header rows after the single data line of an intervention file and of a programmer-entry file.
const QByteArray kNomiLumoXL =
    "c-num|c-data-c|c-op|c-stato|c-tipo-tar|c-prog|c-ore|c-des|c-dir-chia|c-caus-c|"
    "c-prezzo-odl|c-costo-est|c-mat-cons|c-sost|c-ore-tot|";
const QByteArray kNomiLumo03 = "o-num|o-prg|o-ore|o-des|o-data-man|";

// An intervention as the technician window supplies it.
struct Intervento {
    QString idLumoXL = QStringLiteral("123");
    QString progressivo = QStringLiteral("00002");
    QString data = QStringLiteral("10/12/2004");
    QString operatore = QStringLiteral("BIAN");
    QString stato = QStringLiteral("C");
    QString tariffa = QStringLiteral("N");
    QString ore = QStringLiteral("01,50");
    QString descrizione = QStringLiteral("Sostituito alimentatore");
    QString dirittoChiamata = QStringLiteral("S");
    QString reparto = QStringLiteral("5");
    QString importo = QStringLiteral("000000120,00");
    QString costoEsterno = QStringLiteral("000000000,00");
    QString materiale = QStringLiteral("000000045,50");
    QString sostituzioni = QStringLiteral("000000000,00");
    QString oreTotali = QStringLiteral("03,00");
    QString modo = QStringLiteral("NORMALE");
    QString dataChiusura = QStringLiteral("12/12/2004");
};

// modo goes through modoIntervento; dataChiusura comes last and only changes the file under the
// SILENT mode.
bool prenota(const Intervento& i) {
    return trasferisciMandatoLumoXL(i.idLumoXL, i.progressivo, i.data, i.operatore, i.stato, i.tariffa, i.ore,
                                    i.descrizione, i.dirittoChiamata, i.reparto, i.importo, i.costoEsterno,
                                    i.materiale, i.sostituzioni, i.oreTotali, modoIntervento(i.modo),
                                    i.dataChiusura);
}

// Books a programmer entry for operator VERD with fixed hours, date and type ORE; the result is
// the entry number as text, 0 on failure.
QString invia(const QString& mandato, const QString& descrizione = QStringLiteral("Analisi tracciato"),
              const QString& ordine = QStringLiteral("4711")) {
    return inviaMandatoLumo03(QStringLiteral("VERD"), mandato, ordine, QStringLiteral("02,50"), descrizione,
                              QStringLiteral("14/02/2005"), QStringLiteral("ORE"));
}

class MandatiTecniciTest : public TimesheetExchangeTest {
  protected:
    // One named object of the simulator's state, such as mandatiLumoXL keyed request/intervention.
    QJsonObject stato(const char* name) const { return sim.state().value(QLatin1String(name)).toObject(); }
};

// --- Technician interventions ---

TEST_F(MandatiTecniciTest, InterventionIsBooked) {
    EXPECT_TRUE(prenota({}));
    expectMessages({});
    // One MANDATO run with an empty number and the server path; the file is named
    // mandato_<request>_<intervention>.txt.
    EXPECT_EQ(runs(), QStringList{"TRB301.int MANDATO,,/usr/tmp/mandato_123_00002.txt"});
    EXPECT_EQ(logLines(), QStringList{"PC07 - Scedulo Programma=TRB301.int Funzione=MANDATO "
                                      "FileParametri=/usr/tmp/mandato_123_00002.txt"});
    const QList<JournalEntry> up = sim.journal().uploads();
    ASSERT_EQ(up.size(), 1);
    EXPECT_TRUE(up[0].conversion);
    EXPECT_EQ(up[0].data, QByteArray("123|10/12/2004|BIAN|C|N|00002|01,50|Sostituito alimentatore|S|5|"
                                     "000000120,00|000000000,00|000000045,50|000000000,00|03,00|\n") +
                              kNomiLumoXL + "\n");
    // The record key drops the intervention's leading zeros: 00002 is stored under 123/2.
    const QJsonObject r = stato("mandatiLumoXL").value("123/2").toObject();
    EXPECT_EQ(r.value("funzione").toString(), QStringLiteral("MANDATO"));
    EXPECT_EQ(r.value("materiale").toString(), QStringLiteral("000000045,50"));
    EXPECT_TRUE(transferFiles().isEmpty());
}

TEST_F(MandatiTecniciTest, ModeChoosesFunctionAndDate) {
    struct Case {
        const char* modo;
        const char* chiusura;
        const char* funzione;
        const char* data; // in field 2
    };
    // Only SILENT in capitals selects MANDATOS. With it, a closing date that is not blank replaces
    // the intervention date in field 2, while an empty or two-blank one keeps 10/12/2004. NORMALE
    // and lower-case silent ignore the closing date.
    const std::vector<Case> cases = {
        {"SILENT", "12/12/2004", "MANDATOS", "12/12/2004"}, {"SILENT", "", "MANDATOS", "10/12/2004"},
        {"SILENT", "  ", "MANDATOS", "10/12/2004"},         {"silent", "12/12/2004", "MANDATO", "10/12/2004"},
        {"NORMALE", "12/12/2004", "MANDATO", "10/12/2004"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.modo) + " " + c.chiusura);
        sim.clearJournal();
        Intervento i;
        i.modo = QString::fromLatin1(c.modo);
        i.dataChiusura = QString::fromLatin1(c.chiusura);
        EXPECT_TRUE(prenota(i));
        EXPECT_EQ(runs(), QStringList{"TRB301.int " + QString::fromLatin1(c.funzione) +
                                      ",,/usr/tmp/mandato_123_00002.txt"});
        // serverFile gives an optional, hence value(); the second field is index 1 after splitting
        // on |.
        const QByteArray data = sim.serverFile(QStringLiteral("/usr/tmp/mandato_123_00002.txt")).value();
        EXPECT_EQ(data.split('|').value(1), QByteArray(c.data));
        EXPECT_EQ(stato("mandatiLumoXL").value("123/2").toObject().value("funzione").toString(),
                  QString::fromLatin1(c.funzione));
    }
    expectMessages({});
}

TEST_F(MandatiTecniciTest, EmptyFieldsAndTypedSeparators) {
    Intervento i;
    i.reparto = QString();
    i.operatore = QString();
    i.tariffa = QStringLiteral(" ");
    i.descrizione = QStringLiteral("Cavo|rete\r\nsostituito");
    // Empty operator and department and a blank tariff each become one blank; the | and the CR LF
    // in the description become one and two blanks.
    EXPECT_TRUE(prenota(i));
    // The two numbers as passed, never a blank; a "|" and a line break
    // typed in the description become blanks, so the fields stay in place.
    EXPECT_EQ(sim.serverFile(QStringLiteral("/usr/tmp/mandato_123_00002.txt")),
              QByteArray("123|10/12/2004| |C| |00002|01,50|Cavo rete  sostituito|S| |"
                         "000000120,00|000000000,00|000000045,50|000000000,00|03,00|\n") +
                  kNomiLumoXL + "\n");
    EXPECT_EQ(stato("mandatiLumoXL").value("123/2").toObject().value("reparto").toString(),
              QStringLiteral(" "));
}

TEST_F(MandatiTecniciTest, InterventionFailures) {
    const QString na = QStringLiteral("MANDATO NON AGGIORNATO");
    struct Case {
        const char* name;
        std::function<void()> arrange;
        Intervento intervento;
        QStringList messages;
        bool reachesServer;
    };
    // A request with non-digits and an empty intervention number are refused before any upload or
    // run, as is a server that is down; the other cases reach the server.
    Intervento badRequest;
    badRequest.idLumoXL = QStringLiteral("123;ls");
    Intervento badNumber;
    badNumber.progressivo = QString();
    const std::vector<Case> cases = {
        {"upload fails", [&] { sim.failNextUpload(); }, {}, {"Trasferimento in Errore", na}, true},
        {"run fails", [&] { sim.failNextRun(); }, {}, {"Errore Cobol", na}, true},
        {"a reply line",
         [&] { sim.scriptReply({QStringLiteral("ERRORE 22")}); },
         {},
         {"Errore Cobol ERRORE 22", na},
         true},
        {"request not a number", [] {}, badRequest, {"Errore Cobol", na}, false},
        {"no intervention number", [] {}, badNumber, {"Errore Cobol", na}, false},
        {"server down", [&] { takeServerDown(); }, {}, {"Errore Connessione SOCKET", na}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.shown.clear();
        sim.clearJournal();
        c.arrange();
        EXPECT_FALSE(prenota(c.intervento));
        expectMessages(c.messages);
        // Reaching the server means at least one upload or run was recorded.
        EXPECT_EQ(!sim.journal().uploads().isEmpty() || !runs().isEmpty(), c.reachesServer);
        EXPECT_TRUE(transferFiles().isEmpty());
    }
}

TEST_F(MandatiTecniciTest, InterventionDeletion) {
    EXPECT_TRUE(prenota({}));
    sim.clearJournal();
    EXPECT_TRUE(gestionaleFatto(cancellaMandatoLumoXL(QStringLiteral("00123"), QStringLiteral("00002"))));
    expectMessages({});
    // The DELMAN parameter joins the two numbers: 00123 and 00002 give 0012300002.
    EXPECT_EQ(runs(), QStringList{"TRB301.int DELMAN,0012300002"});
    EXPECT_EQ(logLines().last(),
              QStringLiteral("PC07 - Scedulo Programma=TRB301.int Funzione=DELMAN Parametri=0012300002"));
    EXPECT_FALSE(stato("mandatiLumoXL").contains("123/2"));

    // A request above 99999 keeps all its digits.
    Intervento grande;
    grande.idLumoXL = QStringLiteral("123456");
    EXPECT_TRUE(prenota(grande));
    sim.clearJournal();
    // A six-digit request gives an eleven-digit parameter, 12345600002.
    EXPECT_TRUE(gestionaleFatto(cancellaMandatoLumoXL(QStringLiteral("123456"), QStringLiteral("00002"))));
    EXPECT_EQ(runs(), QStringList{"TRB301.int DELMAN,12345600002"});

    const QString nd = QStringLiteral("MANDATO NON CANCELLATO");
    // Only a lone DELMAN OK, blanks aside, confirms; DEL OK is shown as an error here. The unknown
    // case relies on the simulator's own answer for 00123/00009.
    const std::vector<ReplyCase<bool>> cases = {
        {"between blanks", [&] { sim.scriptReply({QStringLiteral(" DELMAN OK ")}); }, true, {}},
        {"another confirmation",
         [&] { sim.scriptReply({QStringLiteral("DEL OK")}); },
         false,
         {"Errore Cobol DEL OK", nd}},
        {"unknown intervention", [] {}, false, {"Errore Cobol MANDATO INESISTENTE 0012300009", nd}},
        {"two lines",
         [&] {
             sim.scriptReply({QStringLiteral("DELMAN OK"), QStringLiteral("X")});
         },
         false,
         {"Errore Cobol: non specificato. ", nd}},
        {"no line", [&] { sim.scriptReply(QStringList{}); }, false, {"Errore Cobol: non specificato. ", nd}},
        {"run fails", [&] { sim.failNextRun(); }, false, {"Errore Cobol", nd}},
    };
    checkReplies(cases, [] {
        return gestionaleFatto(cancellaMandatoLumoXL(QStringLiteral("00123"), QStringLiteral("00009")));
    });

    boxes.shown.clear();
    sim.clearJournal();
    // An intervention number with other characters is refused before any session opens.
    EXPECT_FALSE(gestionaleFatto(cancellaMandatoLumoXL(QStringLiteral("00123"), QStringLiteral("2 ; rm"))));
    expectMessages({"Errore Cobol", nd});
    EXPECT_TRUE(sim.journal().sessions().isEmpty());

    boxes.shown.clear();
    takeServerDown();
    EXPECT_FALSE(gestionaleFatto(cancellaMandatoLumoXL(QStringLiteral("00123"), QStringLiteral("00002"))));
    // With the server down the deletion fails without any box.
    expectMessages({});
}

// --- Programmer entries ---

TEST_F(MandatiTecniciTest, ProgrammerEntryIsNumberedAndBooked) {
    // Seventy-five characters: only the first sixty travel, all fifty a and ten b.
    const QString lunga = QString(50, QLatin1Char('a')) + QString(25, QLatin1Char('b'));
    // A blank entry number asks for a new one; the simulator answers 1, and the run carries the
    // blank as given.
    EXPECT_EQ(invia(QStringLiteral(" "), lunga), QStringLiteral("1"));
    expectMessages({});
    EXPECT_EQ(runs(), QStringList{"TRBPGM.int ORE, ,/usr/tmp/mand_lumo03__4711.txt"});
    EXPECT_EQ(logLines(), QStringList{"PC07 - Scedulo Programma=TRBPGM.int Funzione=ORE Parametri=  "
                                      "FileParametri=/usr/tmp/mand_lumo03__4711.txt"});
    // Only the first 60 characters of the description travel.
    const QList<JournalEntry> up = sim.journal().uploads();
    ASSERT_EQ(up.size(), 1);
    EXPECT_TRUE(up[0].conversion);
    // Data line order: order, operator, hours, description, date.
    EXPECT_EQ(up[0].data, "4711|VERD|02,50|" + QByteArray(50, 'a') + QByteArray(10, 'b') + "|14/02/2005|\n" +
                              kNomiLumo03 + "\n");

    // An existing entry keeps its number.
    sim.clearJournal();
    // An existing number is padded to six digits in the run, 1 -> 000001; the stored description
    // has the usual blanks, and the next new entry gets 2.
    EXPECT_EQ(invia(QStringLiteral("1"), QStringLiteral("Riga\r\ncon|barra")), QStringLiteral("1"));
    EXPECT_EQ(runs(), QStringList{"TRBPGM.int ORE,000001,/usr/tmp/mand_lumo03__4711.txt"});
    EXPECT_EQ(sim.serverFile(QStringLiteral("/usr/tmp/mand_lumo03__4711.txt")),
              QByteArray("4711|VERD|02,50|Riga  con barra|14/02/2005|\n") + kNomiLumo03 + "\n");
    EXPECT_EQ(stato("mandatiLumo03").value("1").toObject().value("descrizione").toString(),
              QStringLiteral("Riga  con barra"));
    EXPECT_EQ(invia(QStringLiteral(" ")), QStringLiteral("2"));
    EXPECT_TRUE(transferFiles().isEmpty());
}

TEST_F(MandatiTecniciTest, ProgrammerEntryEmptyOptionalFields) {
    // Empty hours, description and date each become one blank; the existing number 42 is returned.
    EXPECT_EQ(inviaMandatoLumo03(QStringLiteral("VERD"), QStringLiteral("42"), QStringLiteral("4711"),
                                 QString(), QString(), QString(), QStringLiteral("ORE")),
              QStringLiteral("42"));
    EXPECT_EQ(runs(), QStringList{"TRBPGM.int ORE,000042,/usr/tmp/mand_lumo03__4711.txt"});
    EXPECT_EQ(sim.serverFile(QStringLiteral("/usr/tmp/mand_lumo03__4711.txt")),
              QByteArray("4711|VERD| | | |\n") + kNomiLumo03 + "\n");
}

TEST_F(MandatiTecniciTest, ProgrammerEntryReplies) {
    const QString na = QStringLiteral("MANDATO LUMO03 NON AGGIORNATO");
    struct Case {
        const char* name;
        std::function<void()> arrange;
        const char* result;
        QStringList messages;
    };
    // A result needs one line that, trimmed, is Numero Mandato and a whole number above 0, leading
    // zeros dropped (001234 -> 1234). Any other line shows Errore Cobol with it and returns 0. No
    // line shows only MANDATO LUMO03 NON AGGIORNATO; run, upload and connection failures show
    // their cause before it.
    const std::vector<Case> cases = {
        {"a number", [&] { sim.scriptReply({QStringLiteral("Numero Mandato 1234")}); }, "1234", {}},
        // The label is found on the trimmed line; the number is read there too.
        {"leading blanks",
         [&] { sim.scriptReply({QStringLiteral("   Numero Mandato 001234  ")}); },
         "1234",
         {}},
        // No number: the save must stop, and the user is told why.
        {"label alone",
         [&] { sim.scriptReply({QStringLiteral("Numero Mandato")}); },
         "0",
         {"Errore Cobol Numero Mandato"}},
        {"letters",
         [&] { sim.scriptReply({QStringLiteral("Numero Mandato xyz")}); },
         "0",
         {"Errore Cobol Numero Mandato xyz"}},
        // The back office's own refusal: said, as a save must never fail
        // silently.
        {"number 0",
         [&] { sim.scriptReply({QStringLiteral("Numero Mandato 0")}); },
         "0",
         {"Errore Cobol Numero Mandato 0"}},
        {"zeros",
         [&] { sim.scriptReply({QStringLiteral("Numero Mandato 000000")}); },
         "0",
         {"Errore Cobol Numero Mandato 000000"}},
        {"trailing garbage",
         [&] { sim.scriptReply({QStringLiteral("Numero Mandato 12X4")}); },
         "0",
         {"Errore Cobol Numero Mandato 12X4"}},
        {"negative",
         [&] { sim.scriptReply({QStringLiteral("Numero Mandato -7")}); },
         "0",
         {"Errore Cobol Numero Mandato -7"}},
        {"two lines",
         [&] {
             sim.scriptReply({QStringLiteral("Numero Mandato 1234"), QStringLiteral("X")});
         },
         "0",
         {"Errore Cobol Numero Mandato 1234"}},
        {"other line",
         [&] { sim.scriptReply({QStringLiteral("ERRORE 9")}); },
         "0",
         {"Errore Cobol ERRORE 9"}},
        {"no line", [&] { sim.scriptReply(QStringList{}); }, "0", {na}},
        {"run fails", [&] { sim.failNextRun(); }, "0", {"Errore Cobol", na}},
        {"upload fails", [&] { sim.failNextUpload(); }, "0", {"Trasferimento in Errore", na}},
        {"server down", [&] { takeServerDown(); }, "0", {"Errore Connessione SOCKET", na}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.shown.clear();
        c.arrange();
        EXPECT_EQ(invia(QStringLiteral("42")), QString::fromLatin1(c.result));
        expectMessages(c.messages);
        EXPECT_TRUE(transferFiles().isEmpty());
    }
}

// A caller that asks what a failure left unknown is told when the answer was
// lost after the run (and says it itself), and gets the number an answer
// named before a line too many.
TEST_F(MandatiTecniciTest, ProgrammerEntryTellsWhatAFailureLeftUnknown) {
    const QString na = QStringLiteral("MANDATO LUMO03 NON AGGIORNATO");
    struct Case {
        const char* name;
        std::function<void()> arrange;
        bool rispostaPersa;
        const char* numeroLetto;
        QStringList messages;
        const char* rigaIllegibile = "";
    };
    const std::vector<Case> cases = {
        {"cut off", [&] { sim.storeThenDrop(QStringLiteral("TRBPGM.int")); }, true, "", {}},
        // A number that cannot be read may be a booked entry; one below 1 is
        // the back office's refusal.
        {"unreadable number",
         [&] { sim.scriptReply({QStringLiteral("Numero Mandato 2403X")}); },
         false,
         "",
         {},
         "Numero Mandato 2403X"},
        {"number below 1",
         [&] { sim.scriptReply({QStringLiteral("Numero Mandato 0")}); },
         false,
         "",
         {"Errore Cobol Numero Mandato 0"}},
        {"late", [&] { sim.storeThenStall(QStringLiteral("TRBPGM.int")); }, true, "", {}},
        {"extra line",
         [&] { sim.extraLines(QStringLiteral("TRBPGM.int"), {QStringLiteral("ALTRO")}); },
         false,
         "1",
         {"Errore Cobol Numero Mandato 1"}},
        {"upload fails", [&] { sim.failNextUpload(); }, false, "", {"Trasferimento in Errore", na}},
        {"server down",
         [&] { sim.setRefuseConnections(true); },
         false,
         "",
         {"Errore Connessione SOCKET", na}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim.setRefuseConnections(false);
        // Removing contatori makes each case number from scratch, so the extra-line case reads 1.
        sim.updateState([](QJsonObject& s) { s.remove(QStringLiteral("contatori")); });
        boxes.shown.clear();
        c.arrange();
        // Filled even when the result is 0: rispostaPersa when the entry was stored but the answer
        // was dropped or stalled, numeroLetto when a valid number preceded an extra line,
        // rigaIllegibile when the number could not be read. Only the extra-line case of these
        // shows a box.
        InvioLumo03 invio;
        EXPECT_EQ(inviaMandatoLumo03(QStringLiteral("VERD"), QStringLiteral(" "), QStringLiteral("4711"),
                                     QStringLiteral("02,50"), QStringLiteral("Analisi"),
                                     QStringLiteral("14/02/2005"), QStringLiteral("ORE"), &invio),
                  QStringLiteral("0"));
        EXPECT_EQ(invio.rispostaPersa, c.rispostaPersa);
        EXPECT_EQ(invio.numeroLetto, QString::fromLatin1(c.numeroLetto));
        EXPECT_EQ(invio.rigaIllegibile, QString::fromLatin1(c.rigaIllegibile));
        expectMessages(c.messages);
        EXPECT_TRUE(transferFiles().isEmpty());
    }
}

TEST_F(MandatiTecniciTest, ProgrammerEntryRefusesUncheckedValues) {
    const QString na = QStringLiteral("MANDATO LUMO03 NON AGGIORNATO");
    // A non-digit entry number, an order with other characters and a type with other characters
    // are each refused with the usual two boxes, and no session is ever opened.
    EXPECT_EQ(invia(QStringLiteral("4a")), QStringLiteral("0"));
    expectMessages({"Errore Cobol", na});
    boxes.shown.clear();
    EXPECT_EQ(invia(QStringLiteral("42"), QStringLiteral("x"), QStringLiteral("47/../11")),
              QStringLiteral("0"));
    expectMessages({"Errore Cobol", na});
    boxes.shown.clear();
    EXPECT_EQ(inviaMandatoLumo03(QStringLiteral("VERD"), QStringLiteral("42"), QStringLiteral("4711"),
                                 QString(), QString(), QString(), QStringLiteral("ORE;id")),
              QStringLiteral("0"));
    expectMessages({"Errore Cobol", na});
    EXPECT_TRUE(sim.journal().sessions().isEmpty());
    EXPECT_TRUE(transferFiles().isEmpty());
}

TEST_F(MandatiTecniciTest, ProgrammerEntryDeletion) {
    EXPECT_EQ(invia(QStringLiteral(" ")), QStringLiteral("1"));
    sim.clearJournal();
    EXPECT_TRUE(gestionaleFatto(cancellaMandatoLumo03(QStringLiteral("000001"))));
    expectMessages({});
    // ORED carries the six-digit number and no file.
    EXPECT_EQ(runs(), QStringList{"TRBPGM.int ORED,000001"});
    EXPECT_EQ(logLines().last(),
              QStringLiteral("PC07 - Scedulo Programma=TRBPGM.int Funzione=ORED Parametri=000001"));
    EXPECT_FALSE(stato("mandatiLumo03").contains("1"));

    const QString nd = QStringLiteral("MANDATO NON CANCELLATO");
    boxes.shown.clear();
    // A number with other characters is refused before the back office is asked.
    EXPECT_FALSE(gestionaleFatto(cancellaMandatoLumo03(QStringLiteral("42 x"))));
    expectMessages({"Errore Cobol", nd});

    // A lone DEL OK, blanks aside, confirms; the unknown case relies on the simulator's answer for
    // 000042; a server that is down fails with no box.
    const std::vector<ReplyCase<bool>> cases = {
        {"between blanks", [&] { sim.scriptReply({QStringLiteral("  DEL OK ")}); }, true, {}},
        {"unknown entry", [] {}, false, {"Errore Cobol MANDATO INESISTENTE 000042", nd}},
        {"no line", [&] { sim.scriptReply(QStringList{}); }, false, {"Errore Cobol: non specificato. ", nd}},
        {"run fails", [&] { sim.failNextRun(); }, false, {"Errore Cobol", nd}},
        {"server down", [&] { takeServerDown(); }, false, {}},
    };
    checkReplies(cases, [] { return gestionaleFatto(cancellaMandatoLumo03(QStringLiteral("000042"))); });
}

} // namespace
