/*
 * Tests the work-order rules that need no panel. verifyFieldsLumo03 checks an order's values and
 * reports the rule that fails, with its message, title and icon. It calls back for the back
 * office's invoicing date only when a closing needs it. posizioneCoda gives a programmer's queue
 * position from the company type and the old and new states, and calls back for the queue's
 * current maximum. The number helpers turn a box's text into the forms that are shown, proposed,
 * stored and sent. Three builders make orders that pass every rule, and each case changes one
 * field of one builder, so the expected rule is the one that change breaks.
 */
#include "common/error.h"
#include "support/fakes.h"
#include "workorders/lumo03rules.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

// An order that passes every rule: state "1", no billing mode, no hours.
Lumo03Values valido() {
    // Every combo counts as chosen except the billing mode. Leaving that mode unchosen passes
    // here, because rule 20 asks for it only on a closing or a queue state.
    Lumo03Values v;
    v.dataApertura = QStringLiteral("141226");
    v.dataConsegna = QStringLiteral("311226");
    v.clienteRichiedente = QStringLiteral("Dott. Neri");
    v.descrizione = QStringLiteral("Stampa");
    v.documentazioneScelta = v.testerScelto = v.richiedenteScelto = v.moduloScelto = v.avanzamentoScelto =
        true;
    v.codiceDocumentazione = QStringLiteral("P");
    v.codiceStato = QStringLiteral("1");
    v.captionDestinazione = QStringLiteral("Modalità Fatturazione");
    return v;
}

// Closing on 15/12/2026 a billed order with its documentation.
Lumo03Values chiusura() {
    // The closing date 15/12/2026 falls after the 30/11/2026 the date callback returns, which rule
    // 18 requires. The billing mode "F" carries 4 hours, because rule 25 needs hours or an amount.
    // The documentation text is set because code "P" needs it to close (rule 19).
    Lumo03Values v = valido();
    v.codiceStato = QStringLiteral("C");
    v.dataChiusura = QStringLiteral("151226");
    v.destinazioneScelta = true;
    v.codiceDestinazione = QStringLiteral("F");
    v.oreDaFatturare = QStringLiteral("4");
    v.testoDocumentazioneODL = QStringLiteral("Manuale");
    return v;
}

// In the programmer's queue.
Lumo03Values coda() {
    // State "6" needs a billing mode (rule 20) and an end-of-programming date (rule 21). Its
    // planned hours keep the queue cases free of rule 24.
    Lumo03Values v = valido();
    v.codiceStato = QStringLiteral("6");
    v.dataFineProgrammazione = QStringLiteral("201226");
    v.destinazioneScelta = true;
    v.codiceDestinazione = QStringLiteral("C");
    v.oreProgrammazionePreviste = QStringLiteral("8");
    return v;
}

// A rule of 0 means the order must pass. The title and icon default to the information box most
// rules show, and only rules 20, 24 and 25 override them with "ERRORE" and Critical.
struct RuleCase {
    const char* name;
    std::function<Lumo03Values()> values;
    int rule; // 0: passes
    QString message = {};
    QString title = QStringLiteral("ATTENZIONE");
    MsgIcon icon = MsgIcon::Information;
};

TEST(Lumo03RulesTest, TheChecksStopAtTheFirstFailingRule) {
    const QString erroreTitolo = QStringLiteral("ERRORE");
    // Returns a closure that rebuilds the base order and applies the change on each call. That is
    // why c.values() in the loop's last check gets the same order again, not one already changed.
    auto with = [](Lumo03Values (*base)(), std::function<void(Lumo03Values&)> change) {
        return [base, change] {
            Lumo03Values v = base();
            change(v);
            return v;
        };
    };
    const std::vector<RuleCase> cases = {
        {"every rule passes", valido, 0},
        {"closing passes", chiusura, 0},
        {"queue passes", coda, 0},
        {"opening date of five digits", with(valido, [](auto& v) { v.dataApertura = "14122"; }), 1,
         "Data apertura non valida."},
        {"opening 30 February", with(valido, [](auto& v) { v.dataApertura = "300208"; }), 1,
         "Data apertura non valida."},
        {"opening 29 February 2008", with(valido, [](auto& v) { v.dataApertura = "290208"; }), 0},
        {"end of programming not a date", with(valido, [](auto& v) { v.dataFineProgrammazione = "321226"; }),
         2, "Data fine programmazione non valida."},
        {"end of programming of blanks is empty",
         with(valido, [](auto& v) { v.dataFineProgrammazione = "   "; }), 0},
        {"referent of blanks", with(valido, [](auto& v) { v.clienteRichiedente = "  "; }), 3,
         "Specificare il referente per il LUMO03."},
        {"no description", with(valido, [](auto& v) { v.descrizione = " "; }), 4,
         "Specificare una descrizione per il LUMO03."},
        {"no delivery date", with(valido, [](auto& v) { v.dataConsegna.clear(); }), 5,
         "Data Consegna non valida."},
        {"assignment of blanks is not empty", with(valido, [](auto& v) { v.dataAssegnata = "      "; }), 6,
         "Data Assegnazione non valida."},
        {"closing not a date", with(valido, [](auto& v) { v.dataChiusura = "1512"; }), 7,
         "Data Chiusura non valida."},
        {"acceptance not a date", with(valido, [](auto& v) { v.dataAccettazione = "a"; }), 8,
         "Data Accettazione non valida."},
        {"offer not a date", with(valido, [](auto& v) { v.dataOfferta = "311326"; }), 9,
         "Data Offerta non valida."},
        {"no documentation", with(valido, [](auto& v) { v.documentazioneScelta = false; }), 10,
         "Selezionare la Documentazione."},
        {"no tester", with(valido, [](auto& v) { v.testerScelto = false; }), 11,
         "Specificare se occorre un TEST ed eventualmente l'operatore."},
        {"documentation *", with(valido, [](auto& v) { v.codiceDocumentazione = "*"; }), 12,
         "Codice documentazione non valido"},
        {"found with T, now N",
         with(valido,
              [](auto& v) {
                  // The T-to-N refusal needs a found order, meaning a key is set. The next cases
                  // show that with no key, or starting from "*", or going P to T, the change
                  // passes.
                  v.chiaveOrdine = "L10001";
                  v.oldCodiceDocumentazione = "T";
                  v.codiceDocumentazione = "N";
              }),
         13, "Ipossibile variare il codice documentazione da 'T' a 'N'"},
        {"a new order may be N whatever was found before",
         with(valido,
              [](auto& v) {
                  v.oldCodiceDocumentazione = "T";
                  v.codiceDocumentazione = "N";
              }),
         0},
        {"found with *, now N",
         with(valido,
              [](auto& v) {
                  v.chiaveOrdine = "L10001";
                  v.oldCodiceDocumentazione = "*";
                  v.codiceDocumentazione = "N";
              }),
         0},
        {"found with P, now T",
         with(valido,
              [](auto& v) {
                  v.chiaveOrdine = "R10007";
                  v.oldCodiceDocumentazione = "P";
                  v.codiceDocumentazione = "T";
              }),
         0},
        {"no requester", with(valido, [](auto& v) { v.richiedenteScelto = false; }), 14,
         "Selezionare il Richiedente."},
        {"no module", with(valido, [](auto& v) { v.moduloScelto = false; }), 15, "Selezionare il Modulo."},
        {"no state", with(valido, [](auto& v) { v.avanzamentoScelto = false; }), 16,
         "Selezionare l'Avanzamento."},
        {"closing without date", with(chiusura, [](auto& v) { v.dataChiusura.clear(); }), 17,
         "Data chiusura non valida."},
        {"closing on the invoicing day", with(chiusura, [](auto& v) { v.dataChiusura = "301126"; }), 18,
         "Data Chiusura ODL precedente data di fatturazione."},
        {"closing the day after invoicing", with(chiusura, [](auto& v) { v.dataChiusura = "011226"; }), 0},
        {"closing P without documentation", with(chiusura, [](auto& v) { v.testoDocumentazioneODL = "  "; }),
         19, "Non e' possibile chiudere l'ODL senza documentazione"},
        {"closing N without documentation",
         with(chiusura,
              [](auto& v) {
                  v.codiceDocumentazione = "N";
                  v.testoDocumentazioneODL.clear();
              }),
         0},
        {"closing without billing mode", with(chiusura, [](auto& v) { v.destinazioneScelta = false; }), 20,
         "Modalità Fatturazione obbligatoria ", erroreTitolo, MsgIcon::Critical},
        {"queue without billing mode", with(coda, [](auto& v) { v.destinazioneScelta = false; }), 20,
         "Modalità Fatturazione obbligatoria ", erroreTitolo, MsgIcon::Critical},
        {"queue without end of programming", with(coda, [](auto& v) { v.dataFineProgrammazione = " "; }), 21,
         "Data Fine Programmazione Obbligatoria"},
        {"planned hours 1.3", with(valido, [](auto& v) { v.oreProgrammazionePreviste = "1.3"; }), 22,
         "Numero ore previste non valido (NN o NN.25 o NN.50 o NN.75)."},
        {"hours to invoice 1.3", with(valido, [](auto& v) { v.oreDaFatturare = "1.3"; }), 23,
         "Numero ore da fatturare non valido (NN o NN.25 o NN.50 o NN.75)."},
        {"hours to invoice 1.5", with(valido, [](auto& v) { v.oreDaFatturare = "1.5"; }), 0},
        {"queue, P, no planned hours",
         with(coda,
              [](auto& v) {
                  v.codiceDestinazione = "P";
                  v.oreProgrammazionePreviste.clear();
              }),
         24, "Ore previste di programmazione obbligatorie ", erroreTitolo, MsgIcon::Critical},
        {"queue, G, no planned hours",
         with(coda,
              [](auto& v) {
                  v.codiceDestinazione = "G";
                  v.oreProgrammazionePreviste.clear();
              }),
         0},
        {"closing F with amount only",
         with(chiusura,
              [](auto& v) {
                  v.oreDaFatturare.clear();
                  v.importo = "400";
              }),
         0},
        {"closing F with neither", with(chiusura, [](auto& v) { v.oreDaFatturare.clear(); }), 25,
         "Ore da fatturare o Importo da fatturare obbligatori ", erroreTitolo, MsgIcon::Critical},
        {"99 hours to invoice", with(valido, [](auto& v) { v.oreDaFatturare = "99"; }), 0},
        {"100 hours to invoice", with(valido, [](auto& v) { v.oreDaFatturare = "100"; }), 26,
         "Non è possibile insere più di 99 ore da fatturare"},
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.name);
        int asked = 0;
        // The callback counts its calls and answers 30/11/2026. The closing on 301126 equals that
        // day and fails rule 18, while 011226 passes, so the closing must come strictly after the
        // invoicing date.
        const auto failure = verifyFieldsLumo03(c.values(), [&] {
            ++asked;
            return QStringLiteral("30/11/2026");
        });
        if (c.rule == 0) {
            EXPECT_FALSE(failure.has_value()) << failure->rule;
            continue;
        }
        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(failure->rule, c.rule);
        EXPECT_EQ(failure->message, c.message);
        EXPECT_EQ(failure->title, c.title);
        EXPECT_EQ(failure->icon, c.icon);
        // The back office is asked only for a closing that got past rule 17.
        EXPECT_EQ(asked, c.rule >= 18 && c.values().codiceStato == QLatin1String("C") ? 1 : 0);
    }
}

TEST(Lumo03RulesTest, AnInvoicingDateThatCannotBeReadRefusesTheClosing) {
    // An empty reply, a year-first date and a two-digit year all differ from the dd/MM/yyyy form
    // the passing reply uses. Each one stops the closing at rule 18 instead of letting it through.
    for (const QString& reply : {QString(), QStringLiteral("2026-11-30"), QStringLiteral("30/11/26")}) {
        SCOPED_TRACE(reply.toStdString());
        const auto failure = verifyFieldsLumo03(chiusura(), [&] { return reply; });
        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(failure->rule, 18);
    }
}

// The closing date is compared as the save stores it: a box whose blank
// makes it six characters has the form of a date but stores none.
TEST(Lumo03RulesTest, TheClosingDateIsComparedAsTheSaveStoresIt) {
    struct Case {
        const char* box;
        int rule; // 0: passes
        const char* stored;
    };
    // "010127" is stored as 01/01/2027 and passes. A leading or trailing blank keeps the box six
    // characters long but stores nothing, so the stored date fails rule 18 rather than the form
    // check.
    for (const Case& c : {Case{"010127", 0, "01/01/2027"}, Case{" 10127", 18, ""}, Case{"10127 ", 18, ""}}) {
        SCOPED_TRACE(c.box);
        Lumo03Values v = chiusura();
        v.dataChiusura = QString::fromLatin1(c.box);
        // This overload compares the dates as leggiLumo03 reads them for the save. That way the
        // check judges the very value the row would get.
        const Lumo03Letti letti = leggiLumo03(v);
        EXPECT_EQ(letti.dataChiusura, QString::fromLatin1(c.stored));
        const auto failure = verifyFieldsLumo03(v, letti, [] { return QStringLiteral("30/11/2026"); });
        EXPECT_EQ(failure ? failure->rule : 0, c.rule);
    }
}

TEST(Lumo03RulesTest, TheQueuePositionFollowsTheProgrammersCompanyType) {
    struct Case {
        const char* tipo;
        const char* vecchio;
        const char* nuovo;
        qint16 massimo;
        qint16 posizione;
    };
    // The position is the maximum plus one: 10000 gives 10001, and 3 gives 4. A position of 0
    // means none is assigned, and then the maximum is never asked for, as the check after each
    // call shows.
    const std::vector<Case> cases = {
        {"P", "2", "6", 10000, 10001},                        // enters the queue behind the others
        {"P", "", "6", 9999, 10000},                          // the first of an empty queue
        {"P", "", "A", 3, 4},          {"P", "6", "6", 3, 0}, // already in a queue: left as it is
        {"P", "6", "A", 3, 0},                                // from one queue state to the other
        {"P", "6", "C", 3, 0},                                // leaving a queue means nothing for type P
        {"C", "6", "C", 12, 13},                              // other types get one when leaving the queue
        {"C", "2", "6", 12, 0},        {"", "A", "X", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tipo) + " " + c.vecchio + " -> " + c.nuovo);
        int asked = 0;
        EXPECT_EQ(posizioneCoda(QString::fromLatin1(c.tipo), QString::fromLatin1(c.vecchio),
                                QString::fromLatin1(c.nuovo),
                                [&] {
                                    ++asked;
                                    return c.massimo;
                                }),
                  c.posizione);
        EXPECT_EQ(asked, c.posizione == 0 ? 0 : 1);
    }
    // A maximum of 32767 is the qint16 limit, so one more cannot fit and posizioneCoda throws
    // rather than wrapping.
    EXPECT_THROW(
        posizioneCoda(QStringLiteral("P"), QString(), QStringLiteral("6"), [] { return qint16(32767); }),
        VelmaroError);
}

TEST(Lumo03RulesTest, NumbersAsShownStoredAndSent) {
    // Only importoRegionale follows the host's decimal sign. The other forms keep a period
    // whatever the host uses.
    FakeHostInfo host; // an Italian workstation: decimal comma
    struct Case {
        QString box, mostrato, proposto, database, importo, backOffice, regionale;
    };
    // Trace "7.50": shown as "7.5", proposed as "8", stored as "07.50" and sent as "0008". The
    // proposal rounds 7.5 to 8 and 13.5 to 14 but 12.5 to 12, taking the even neighbour. The
    // back-office form rounds every half up (0008, 0013, 0014). A box of " 0 " reads like an empty
    // one.
    const std::vector<Case> cases = {
        {"", "", "", "00.00", "000000000.00", "0000", "000000000,00"},
        {"12.00", "12", "12", "12.00", "000000012.00", "0012", "000000012,00"},
        {"7.50", "7.5", "8", "07.50", "000000007.50", "0008", "000000007,50"},
        {"12.5", "12.5", "12", "12.50", "000000012.50", "0013", "000000012,50"},
        {"13.5", "13.5", "14", "13.50", "000000013.50", "0014", "000000013,50"},
        {"400", "400", "400", "400.00", "000000400.00", "0400", "000000400,00"},
        {" 0 ", "", "", "00.00", "000000000.00", "0000", "000000000,00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box.toStdString());
        EXPECT_EQ(numeroMostrato(c.box), c.mostrato);
        EXPECT_EQ(numeroInteroProposto(c.box), c.proposto);
        EXPECT_EQ(oreDatabase(c.box), c.database);
        EXPECT_EQ(importoDatabase(c.box), c.importo);
        EXPECT_EQ(oreBackOffice(c.box), c.backOffice);
        EXPECT_EQ(importoRegionale(c.box), c.regionale);
    }
    // With a period as the host's decimal sign, the regional amount matches the stored form,
    // "000000400.00".
    host.decimal = QStringLiteral(".");
    EXPECT_EQ(importoRegionale(QStringLiteral("400")), QStringLiteral("000000400.00"));
}

} // namespace
