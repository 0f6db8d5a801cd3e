// The consultant time sheet's save on the window's values: the back office
// first (simulator), then the database (private MariaDB).
#include "common/registrazionisospese.h"
#include "support/dbfaults.h"
#include "timesheets/salvamandato.h"
#include "timesheets/timesheetsupport.h"
#include "timesheetsfixture.h"

#include <functional>
#include <vector>

using namespace Qt::Literals::StringLiterals;
using namespace mandatoattivita;

namespace {

// A complete ordinary entry of Giulia D'Angelo on activity 1 of project 2401.
CampiMandato campiBase() {
    CampiMandato c;
    c.operatore = u"GD"_s;
    // dataMandato is ddMMyy: "140624" is written to the database as 2024-06-14 and booked with the
    // back office as 14/06/2024.
    c.dataMandato = u"140624"_s;
    c.idProgetto = 2401;
    c.idAttivita = u"1"_s;
    // Only the leading code of the reason is stored: "F Formazione" is read back from the causale
    // column as "F".
    c.causale = u"F Formazione"_s;
    c.oreContratto = u"2.5"_s;
    c.flagTrasferta = u"S"_s;
    c.flagDirittoChiamata = u"N"_s;
    c.partenza = u"NORVADELI"_s;
    c.kmIniziali = u"100"_s;
    c.kmFinali = u"120"_s;
    c.note = u"Nota con l'apostrofo\nsu due righe"_s;
    // The blanks around the description are trimmed before both the booking and the database
    // write, as the first test checks.
    c.descrizione = u"  Analisi in sede  "_s;
    // The state text starts with its code letter; the tests switch between "A Aperto" and "C
    // Chiuso", and "C" also needs dataChiusuraAttivita.
    c.statoAttivita = u"A Aperto"_s;
    // The billing date is dd/MM/yyyy. An entry dated before it changes only its texts, and an
    // empty one stops the save with error 13.
    c.dataFatturazione = u"31/05/2024"_s;
    return c;
}

// One save from a window that keeps no number from an earlier try.
EsitoMandato salva(const CampiMandato& c) {
    // A fresh NumeroRecord on each call, so no number carries over from one save to the next.
    // Tests that retry pass the kept entry again instead.
    NumeroRecord numero;
    return executeAggiornaMandato(c, numero);
}

} // namespace

class SalvaMandatoTest : public TimesheetsTest {
  protected:
    // Reads one column of the entry's row as text through the fixture's value(). A Null column is
    // expected back as the text "NULL".
    static QString column(const QString& name, const QString& mandato) {
        return value(u"SELECT "_s + name + u" FROM mandato_attivita WHERE mandato="_s + mandato);
    }
};

TEST_F(SalvaMandatoTest, ANewTypedNumberIsBookedThenWrittenWithEveryColumn) {
    CampiMandato c = campiBase();
    // Typed with leading zeros: the result's numero is "401", while the back office gets the
    // six-digit "000401" plus the file /usr/tmp/mand_att_401.txt.
    c.mandato = u"000401"_s;
    const EsitoMandato esito = salva(c);
    EXPECT_TRUE(esito.salvato());
    EXPECT_EQ(esito.numero, u"401"_s);
    expectMessages(boxes, {u"CREATO MANDATO 401"_s}, u"ATTENZIONE"_s, MsgIcon::Information);
    // Exactly one back-office run, the booking. Nothing else is called before the database write.
    EXPECT_EQ(runs(), QStringList{u"TRBKNS.int GES,000401,/usr/tmp/mand_att_401.txt"_s});
    const QJsonObject booked = bookedRecord(u"GES"_s, u"000401"_s);
    // The booking uses the back office's number format: "2.5" hours becomes "02,50", with a comma
    // and two digits on each side.
    EXPECT_EQ(booked.value(u"oreContratto"_s).toString(), u"02,50"_s);
    EXPECT_EQ(booked.value(u"data"_s).toString(), u"14/06/2024"_s);
    EXPECT_EQ(booked.value(u"descrizione"_s).toString(), u"Analisi in sede"_s);

    const QString n = u"401"_s;
    EXPECT_EQ(column(u"operatore"_s, n), u"GD"_s);
    EXPECT_EQ(column(u"data"_s, n), u"2024-06-14"_s);
    EXPECT_EQ(column(u"idAttivita"_s, n), u"1"_s);
    // Columns campiBase leaves unset come back as written by the save: NULL work order, 0.00 for
    // the other hour columns, NULL durataHL and "PROPRIO" as the vehicle.
    EXPECT_EQ(column(u"idLumo03"_s, n), u"NULL"_s);
    EXPECT_EQ(column(u"causale"_s, n), u"F"_s);
    EXPECT_EQ(column(u"oreContratto"_s, n), u"2.50"_s);
    EXPECT_EQ(column(u"oreExtraContratto"_s, n), u"0.00"_s);
    EXPECT_EQ(column(u"orePerse"_s, n), u"0.00"_s);
    EXPECT_EQ(column(u"durataHL"_s, n), u"NULL"_s);
    EXPECT_EQ(column(u"partenza"_s, n), u"NORVADELI"_s);
    EXPECT_EQ(column(u"mezzo"_s, n), u"PROPRIO"_s);
    EXPECT_EQ(column(u"kmIniziali"_s, n), u"100.00"_s);
    EXPECT_EQ(column(u"kmFinali"_s, n), u"120.00"_s);
    EXPECT_EQ(column(u"note"_s, n), u"Nota con l'apostrofo\nsu due righe"_s);
    EXPECT_EQ(column(u"descrizione"_s, n), u"Analisi in sede"_s);
    // State "A" outside mode "EXTATT" leaves the activity alone.
    EXPECT_EQ(value(u"SELECT dataStato FROM attivita WHERE idProgetto=2401 AND idAttivita=1"_s),
              u"2024-02-05"_s);
}

TEST_F(SalvaMandatoTest, TheNumberChoosesTheBackOfficeFunction) {
    // Each case pairs a mode and a typed number with the back-office function the save must run.
    // An empty run means the save is refused before any call.
    struct Case {
        const char* modo;
        const char* numero;
        const char* run; // "" when refused
    };
    // As traced from the table: 999999 and 2000000 go to GES unchanged, 5000007 goes to GESNA as
    // 000007, and 1000007 in mode EXT goes to GESHL as 000007. 1000008 outside EXT is refused with
    // the hot-line message.
    const Case cases[] = {
        {"", "999999", "GES,999999"},
        {"", "2000000", "GES,2000000"},
        {"", "5000007", "GESNA,000007"},
        {"EXT", "1000007", "GESHL,000007"},
        {"", "1000008", ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.numero);
        // Journal and boxes are cleared for each case, so runs() and the message check see only
        // this case's save.
        sim.clearJournal();
        boxes.shown.clear();
        CampiMandato c = campiBase();
        c.modo = QString::fromLatin1(k.modo);
        c.mandato = QString::fromLatin1(k.numero);
        const bool salvato = salva(c).salvato();
        const QString run = QString::fromLatin1(k.run);
        EXPECT_EQ(salvato, !run.isEmpty());
        if (run.isEmpty()) {
            EXPECT_TRUE(runs().isEmpty());
            expectMessages(
                boxes,
                {u"Attività di HOTLINE: impossibilie creare o modificare direttamente i mandati\r\n"
                 u"relativi ad una attività di HOTLINE"_s},
                u"VELMARO"_s, MsgIcon::Information);
            // A refused number must leave no row behind.
            EXPECT_EQ(count(u"SELECT COUNT(*) FROM mandato_attivita WHERE mandato="_s + c.mandato), 0);
        } else {
            ASSERT_EQ(runs().size(), 1);
            // contains is used rather than equality because the file path after the comma changes
            // with the number.
            EXPECT_TRUE(runs().first().contains(u"TRBKNS.int "_s + run + u","_s))
                << runs().first().toStdString();
            EXPECT_EQ(count(u"SELECT COUNT(*) FROM mandato_attivita WHERE mandato="_s + c.mandato), 1);
        }
    }
}

TEST_F(SalvaMandatoTest, AnEmptyNumberTakesTheBackOfficesLastNumberUnlessItIsMissingOrTaken) {
    // Sets the counter for GESNA numbers. With an empty typed number the save takes the next one:
    // 5000010 gives 5000011, sent as GESNA,000011.
    setCounter(u"mandatiNA"_s, 5000010);
    CampiMandato c = campiBase();
    EXPECT_EQ(salva(c).numero, u"5000011"_s);
    EXPECT_TRUE(runs().last().contains(u"GESNA,000011,"_s));
    EXPECT_EQ(column(u"operatore"_s, u"5000011"_s), u"GD"_s);

    // The same message is expected in two cases: when the next number already has a row, and when
    // the back office gives no number.
    const QString indisponibile = u"Ultimo mandato non disponibile da KORVEN."_s;
    // A number that already has an entry would overwrite it.
    exec(
        u"INSERT INTO mandato_attivita (operatore, anno, mandato, descrizione) VALUES ('NC', 0, 5000012, 'x')"_s);
    // Cleared so that only the second save is checked. Its run list then holds just the ULT query,
    // so nothing was booked over 5000012.
    boxes.shown.clear();
    sim.clearJournal();
    EXPECT_FALSE(salva(c).salvato());
    expectMessages(boxes, {indisponibile}, u"VELMARO"_s, MsgIcon::Information);
    EXPECT_EQ(runs(), QStringList{u"TRBKNS.int ULT,"_s});
    // The existing 5000012 row keeps its operator NC.
    EXPECT_EQ(column(u"operatore"_s, u"5000012"_s), u"NC"_s);

    // No number at all: the bridge's message, then the time sheet's.
    boxes.shown.clear();
    sim.scriptReply(QStringList{u"NUMERO NON DISPONIBILE"_s});
    EXPECT_FALSE(salva(c).salvato());
    EXPECT_EQ(boxes.texts(), (QStringList{u"ERRORE COBOL NUMERO NON DISPONIBILE"_s, indisponibile}));
}

TEST_F(SalvaMandatoTest, HotLineNumbersStoreHoursAndMinutes) {
    CampiMandato c = campiBase();
    // Mode EXT allows the hot-line number 1000020 with activity 3, whose hours are typed as hh:mm.
    c.modo = kModoExt;
    c.mandato = u"1000020"_s;
    c.idAttivita = u"3"_s; // a hot-line call
    c.oreContratto = u"01:30"_s;
    c.orePerse = u"00:15"_s;
    ASSERT_TRUE(salva(c).salvato());
    // hh:mm becomes decimal hours: 01:30 gives 1.50 and 00:15 gives 0.25, while durataHL is read
    // back as the time 00:15:00.
    EXPECT_EQ(column(u"oreContratto"_s, u"1000020"_s), u"1.50"_s);
    EXPECT_EQ(column(u"oreExtraContratto"_s, u"1000020"_s), u"0.00"_s);
    EXPECT_EQ(column(u"orePerse"_s, u"1000020"_s), u"0.25"_s);
    EXPECT_EQ(column(u"durataHL"_s, u"1000020"_s), u"00:15:00"_s);

    // Without any ":" a hot-line number holds no hours and no duration.
    c.mandato = u"1000021"_s;
    c.idAttivita = u"1"_s;
    c.oreContratto = u"2"_s;
    c.orePerse.clear();
    ASSERT_TRUE(salva(c).salvato());
    EXPECT_EQ(column(u"oreContratto"_s, u"1000021"_s), u"0.00"_s);
    EXPECT_EQ(column(u"durataHL"_s, u"1000021"_s), u"NULL"_s);
}

TEST_F(SalvaMandatoTest, OrdinaryHoursReadHoursAndMinutes) {
    CampiMandato c = campiBase();
    c.mandato = u"402"_s;
    // Ordinary activities also take h:mm with a one-digit hour: 1:30 gives 1.50 and 0:45 gives
    // 0.75.
    c.oreContratto = u"1:30"_s;
    c.oreExtraContratto = u"0:45"_s;
    ASSERT_TRUE(salva(c).salvato());
    EXPECT_EQ(column(u"oreContratto"_s, u"402"_s), u"1.50"_s);
    EXPECT_EQ(column(u"oreExtraContratto"_s, u"402"_s), u"0.75"_s);
}

TEST_F(SalvaMandatoTest, BeforeTheBillingDateOnlyTextsChange) {
    // Shown when the entry date (14/06/2024) falls before the billing date (30/06/2024).
    const QString avviso = u"Data del mandato precedente data fatturazione.\r\n"
                           u"Saranno variate solo la descrizione e le note."_s;
    CampiMandato c = campiBase();
    c.dataFatturazione = u"30/06/2024"_s;
    // A closed state with a closing date, so the test can check that the activity's state is not
    // touched before the billing date.
    c.statoAttivita = u"C Chiuso"_s;
    c.dataChiusuraAttivita = u"140624"_s;

    // An existing entry keeps its data; note and description change.
    c.mandato = u"102"_s;
    // 8 hours are booked as "08,00", but the stored 3.50 stays. The back office still gets the
    // full entry while the database takes only the texts.
    c.oreContratto = u"8"_s;
    EXPECT_TRUE(salva(c).salvato());
    expectMessages(boxes, {avviso}, u"ATTENZIONE"_s, MsgIcon::Information);
    EXPECT_EQ(column(u"oreContratto"_s, u"102"_s), u"3.50"_s);
    EXPECT_EQ(column(u"descrizione"_s, u"102"_s), u"Analisi in sede"_s);
    EXPECT_EQ(bookedRecord(u"GES"_s, u"000102"_s).value(u"oreContratto"_s).toString(), u"08,00"_s);

    // A new number gets the whole entry it was booked with.
    boxes.shown.clear();
    c.mandato = u"403"_s;
    EXPECT_TRUE(salva(c).salvato());
    // For a new number the warning comes before the creation message.
    EXPECT_EQ(boxes.texts(), (QStringList{avviso, u"CREATO MANDATO 403"_s}));
    EXPECT_EQ(column(u"oreContratto"_s, u"403"_s), u"8.00"_s);
    EXPECT_EQ(column(u"data"_s, u"403"_s), u"2024-06-14"_s);
    // Either way the activity keeps its state.
    EXPECT_EQ(value(u"SELECT stato FROM attivita WHERE idProgetto=2401 AND idAttivita=1"_s), u"A"_s);
    // No VARS run: the closed state never reaches the back office in this case.
    EXPECT_FALSE(runs().join(u"\n"_s).contains(u"VARS"_s));

    // The same day is not before; project 600's activities 91 and 33 are exempt.
    boxes.shown.clear();
    c.mandato = u"404"_s;
    c.statoAttivita = u"A Aperto"_s;
    // The billing date equals the entry date, so only the creation message appears.
    c.dataFatturazione = u"14/06/2024"_s;
    EXPECT_TRUE(salva(c).salvato());
    EXPECT_EQ(boxes.texts(), QStringList{u"CREATO MANDATO 404"_s});

    // Project 600 and a second activity 91 under project 2402 show that the exemption depends on
    // the project too. 600/91 saves without the warning; 2402/91 gets it.
    exec(u"INSERT INTO progetti (idProgetto, descrizione, ditta, TipologiaProgetto, stato) "
         u"VALUES (600, 'Varie', '600', 'D', 'A')"_s);
    exec(u"INSERT INTO attivita (idProgetto, idAttivita, descrizione, note, stato) VALUES "
         u"(600, 91, 'Ferie', 'Ferie', 'A'), (2402, 91, 'Ferie', 'Ferie', 'A')"_s);
    c.dataFatturazione = u"30/06/2024"_s;
    c.idAttivita = u"91"_s;
    c.idProgetto = 600;
    c.mandato = u"405"_s;
    boxes.shown.clear();
    EXPECT_TRUE(salva(c).salvato());
    EXPECT_EQ(boxes.texts(), QStringList{u"CREATO MANDATO 405"_s});
    c.idProgetto = 2402;
    c.mandato = u"406"_s;
    boxes.shown.clear();
    EXPECT_TRUE(salva(c).salvato());
    EXPECT_EQ(boxes.texts(), (QStringList{avviso, u"CREATO MANDATO 406"_s}));
}

TEST_F(SalvaMandatoTest, TheActivityStateFollowsModeAndState) {
    // Closing from the menu: back office, then the activity row.
    CampiMandato c = campiBase();
    // Closed with date 120624 from the menu (empty mode): the save ends with a TRB372 VARS run and
    // sets dataStato to 2024-06-12, the closing date.
    c.mandato = u"407"_s;
    c.idAttivita = u"2"_s;
    c.operatore = u"NC"_s;
    c.statoAttivita = u"C Chiuso"_s;
    c.dataChiusuraAttivita = u"120624"_s;
    ASSERT_TRUE(salva(c).salvato());
    EXPECT_TRUE(runs().last().contains(u"TRB372.int VARS,"_s));
    EXPECT_EQ(value(u"SELECT dataStato FROM attivita WHERE idProgetto=2401 AND idAttivita=2"_s),
              u"2024-06-12"_s);

    // Silent state change to "A": the entry date, and no creation message.
    boxes.shown.clear();
    // Mode EXTATT with state "A" shows no box at all, and dataStato takes the entry date
    // 2024-06-14.
    c.modo = kModoExtAtt;
    c.mandato = u"408"_s;
    c.statoAttivita = u"A Aperto"_s;
    c.dataChiusuraAttivita.clear();
    ASSERT_TRUE(salva(c).salvato());
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_EQ(value(u"SELECT stato FROM attivita WHERE idProgetto=2401 AND idAttivita=2"_s), u"A"_s);
    EXPECT_EQ(value(u"SELECT dataStato FROM attivita WHERE idProgetto=2401 AND idAttivita=2"_s),
              u"2024-06-14"_s);
}

TEST_F(SalvaMandatoTest, ANumberOfAnotherConsultantMovesTheEntry) {
    // Row 409 belongs to NC. Saving it as GD leaves a single row, with the operator and note from
    // the window.
    exec(
        u"INSERT INTO mandato_attivita (operatore, anno, mandato, descrizione) VALUES ('NC', 0, 409, 'x')"_s);
    CampiMandato c = campiBase();
    c.mandato = u"409"_s;
    ASSERT_TRUE(salva(c).salvato());
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM mandato_attivita WHERE mandato=409"_s), 1);
    EXPECT_EQ(column(u"operatore"_s, u"409"_s), u"GD"_s);
    EXPECT_EQ(column(u"note"_s, u"409"_s), u"Nota con l'apostrofo\nsu due righe"_s);
}

TEST_F(SalvaMandatoTest, ADatabaseFailureAfterTheBookingLeavesTheDatabaseAsItWas) {
    // The database refuses the data columns, after the booking.
    CampiMandato c = campiBase();
    c.mandato = u"410"_s;
    {
        // The refusal lasts only for this block, so later reads and saves run against a working
        // table.
        WriteRefusal rifiuto(conn(), u"mandato_attivita"_s, u"UPDATE"_s);
        EXPECT_FALSE(salva(c).salvato());
    }
    ASSERT_EQ(boxes.shown.size(), 1);
    // The message ends by telling how to finish: the booking is done, so typing 410 again and
    // saving completes it.
    EXPECT_TRUE(boxes.last().text.endsWith(
        u"\r\nIl mandato 410 è già stato inviato al gestionale: il database non è stato modificato. "
        u"Per completarlo, ripetere il salvataggio (anche dopo aver chiuso la finestra: digitare 410 in "
        u"\"N° Mandato\" e salvare)."_s))
        << boxes.last().text.toStdString();
    EXPECT_EQ(boxes.last().title, u"VELMARO"_s);
    EXPECT_EQ(boxes.last().icon, MsgIcon::Critical);
    // The booking stays in the back office while the table has no row 410.
    EXPECT_FALSE(bookedRecord(u"GES"_s, u"000410"_s).isEmpty());
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM mandato_attivita WHERE mandato=410"_s), 0);
    ASSERT_FALSE(logLines().isEmpty());
    // The failed write is logged with code PC07 and the entry's number.
    EXPECT_TRUE(logLines().last().startsWith(u"PC07 - Mandato 410 non scritto nel database: "_s));

    // On an existing entry the data columns stay as they were too.
    c.mandato = u"101"_s;
    // The 7 hours for the stored 101 are not written: its 4.00 and its description stay.
    c.oreContratto = u"7"_s;
    {
        WriteRefusal rifiuto(conn(), u"mandato_attivita"_s, u"UPDATE"_s);
        EXPECT_FALSE(salva(c).salvato());
    }
    EXPECT_EQ(column(u"oreContratto"_s, u"101"_s), u"4.00"_s);
    EXPECT_EQ(column(u"descrizione"_s, u"101"_s), u"Primo incontro con il magazzino"_s);
}

TEST_F(SalvaMandatoTest, ATextItsColumnCannotHoldIsRefusedBeforeTheBooking) {
    // The description column holds 257 characters.
    CampiMandato c = campiBase();
    // 300 characters against a limit of 257. The save is refused with no run, so this check comes
    // before the booking.
    c.descrizione = QString(300, u'd');
    c.mandato = u"412"_s;
    EXPECT_FALSE(salva(c).salvato());
    expectMessages(boxes, {u"Il campo Descrizione per Fatturazione accetta al massimo 257 caratteri."_s},
                   u"ATTENZIONE"_s, MsgIcon::Information);
    EXPECT_TRUE(runs().isEmpty());
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM mandato_attivita WHERE mandato=412"_s), 0);
}

TEST_F(SalvaMandatoTest, UnexpectedErrorsStopTheSaveWithTheirNumber) {
    CampiMandato c = campiBase();
    // Ten digits give the message "6 - Overflow", and no run is made.
    c.mandato = u"9999999999"_s;
    EXPECT_FALSE(salva(c).salvato());
    expectMessages(boxes, {u"6 - Overflow\r\nNessun dato è stato salvato."_s}, u"VELMARO"_s,
                   MsgIcon::Critical);
    EXPECT_TRUE(runs().isEmpty());

    // A billing date that is no date.
    boxes.shown.clear();
    c.mandato = u"411"_s;
    // An empty billing date gives an error numbered 13, again before any run.
    c.dataFatturazione.clear();
    EXPECT_FALSE(salva(c).salvato());
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_TRUE(boxes.last().text.startsWith(u"13 - "_s));
    EXPECT_TRUE(runs().isEmpty());
}

TEST_F(SalvaMandatoTest, ABackOfficeRefusalWritesNothing) {
    // The back office refuses the booking. Its message comes first, then "MANDATO NON AGGIORNATO",
    // and no row is written.
    sim.scriptReply(QStringList{u"MANDATO BLOCCATO"_s});
    CampiMandato c = campiBase();
    c.mandato = u"412"_s;
    EXPECT_FALSE(salva(c).salvato());
    EXPECT_EQ(boxes.texts(), (QStringList{u"Errore Cobol MANDATO BLOCCATO"_s, u"MANDATO NON AGGIORNATO"_s}));
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM mandato_attivita WHERE mandato=412"_s), 0);
}

TEST_F(SalvaMandatoTest, ValidationStopsAtTheFirstFailingRule) {
    using Change = std::function<void(CampiMandato&)>;
    // Each case changes campiBase and names the one message expected, or none.
    struct Case {
        const char* name;
        Change change;
        QString message; // "" when the entry passes
    };
    const QString quartiContratto =
        u"Specificato numero ore contratto non valido (NN o NN.25 o NN.50 o NN.75)."_s;
    const QString hhmmContratto = u"Specificata durata ore contratto non valida (hh:mm)."_s;
    auto hotLine = [](CampiMandato& c) { c.idAttivita = u"3"_s; };
    // The cases with two faults show the order of the checks: date before operator, operator
    // before project, activity before reason, reason before contract hours, description before
    // state.
    const std::vector<Case> cases = {
        {"complete", [](CampiMandato&) {}, QString()},
        {"no date, no operator",
         [](CampiMandato& c) {
             c.dataMandato.clear();
             c.operatore.clear();
         },
         u"Data mandato non valida."_s},
        {"31 February", [](CampiMandato& c) { c.dataMandato = u"310224"_s; }, u"Data mandato non valida."_s},
        {"no operator, no project",
         [](CampiMandato& c) {
             c.operatore.clear();
             c.idProgetto.reset();
         },
         u"Selezionare l'operatore."_s},
        {"no project", [](CampiMandato& c) { c.idProgetto.reset(); }, u"Selezionare il Progetto."_s},
        {"neither activity nor order",
         [](CampiMandato& c) {
             // Activity "0" with no reason gets the activity-or-work-order message rather than the
             // reason one.
             c.idAttivita = u"0"_s;
             c.causale.clear();
         },
         u"Selezionare l'Attivita o specificare un LUMO03."_s},
        {"work order only",
         [](CampiMandato& c) {
             c.idAttivita.clear();
             // A work order without an activity passes.
             c.idLumo03 = u"10001"_s;
         },
         QString()},
        {"no reason",
         [](CampiMandato& c) {
             c.causale.clear();
             // With the reason cleared, the invalid 2.3 hours are not reported, because the reason
             // is checked first.
             c.oreContratto = u"2.3"_s;
         },
         u"Selezionare la Causale."_s},
        {"contract 2.3", [](CampiMandato& c) { c.oreContratto = u"2.3"_s; }, quartiContratto},
        {"contract 2.75", [](CampiMandato& c) { c.oreContratto = u"2.75"_s; }, QString()},
        {"contract 1:30", [](CampiMandato& c) { c.oreContratto = u"1:30"_s; }, QString()},
        {"contract 1:20", [](CampiMandato& c) { c.oreContratto = u"1:20"_s; }, quartiContratto},
        {"extra 1:20", [](CampiMandato& c) { c.oreExtraContratto = u"1:20"_s; },
         u"Specificato numero ore extra contratto non valido (NN o NN.25 o NN.50 o NN.75)."_s},
        {"lost 0.1", [](CampiMandato& c) { c.orePerse = u"0.1"_s; },
         u"Specificato numero ore garanzia non valido (NN o NN.25 o NN.50 o NN.75)."_s},
        {"hot line 1:30",
         [&](CampiMandato& c) {
             // On a hot line the hours must be hh:mm: "1:30" fails, "01:75" fails and "01:30"
             // passes. Ordinary hours must be quarters, so 1:20 (1.33 hours) fails while 1:30 and
             // 2.75 pass.
             hotLine(c);
             c.oreContratto = u"1:30"_s;
         },
         hhmmContratto},
        {"hot line 01:75",
         [&](CampiMandato& c) {
             hotLine(c);
             c.oreContratto = u"01:75"_s;
         },
         hhmmContratto},
        {"hot line 01:30",
         [&](CampiMandato& c) {
             hotLine(c);
             c.oreContratto = u"01:30"_s;
         },
         QString()},
        {"hot line lost 2.5",
         [&](CampiMandato& c) {
             hotLine(c);
             // Contract hours are cleared so that the format of the lost hours is the first rule
             // to fail.
             c.oreContratto.clear();
             c.orePerse = u"2.5"_s;
         },
         u"Specificata durata ore garanzia non valida (hh:mm)."_s},
        {"blank description",
         [](CampiMandato& c) {
             c.descrizione = u"   "_s;
             // The state is cleared too, to show that a blank description is reported before the
             // missing state.
             c.statoAttivita.clear();
         },
         u"Specificare una descrizione per il Mandato."_s},
        {"no state", [](CampiMandato& c) { c.statoAttivita.clear(); },
         u"Specificare lo stato dell'attività."_s},
        {"closed without date", [](CampiMandato& c) { c.statoAttivita = u"C Chiuso"_s; },
         u"Data chiusura attività non valida."_s},
        {"km backwards",
         [](CampiMandato& c) {
             c.kmIniziali = u"120"_s;
             c.kmFinali = u"100"_s;
         },
         u"Chilometraggio specificato in modo errato (Finale minore o uguale di iniziale)."_s},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        boxes.shown.clear();
        CampiMandato c = campiBase();
        k.change(c);
        // verifyFieldsMandato returns true exactly when no message is expected, and it shows at
        // most that one box.
        EXPECT_EQ(verifyFieldsMandato(c), k.message.isEmpty());
        if (k.message.isEmpty())
            EXPECT_TRUE(boxes.shown.isEmpty());
        else
            expectMessages(boxes, {k.message}, u"ATTENZIONE"_s, MsgIcon::Information);
    }
    // Validation alone never calls the back office.
    EXPECT_TRUE(runs().isEmpty());
}

// The entry the back office booked and the database did not take is kept as
// booked, under its number, until a save writes it or a deletion takes it
// from both stores.
TEST_F(SalvaMandatoTest, AnEntryTheDatabaseDidNotTakeIsKeptUntilASaveWritesIt) {
    // Tells whether the kept-entries store holds a consultant entry under a number.
    const auto tenuto = [](const QString& n) {
        return registrazioniSospese().contiene(GenereRegistrazione::MandatoConsulente, n);
    };
    CampiMandato c = campiBase();
    c.mandato = u"000420"_s;
    EsitoMandato esito;
    {
        // INSERT is refused, so the booking succeeds but the row does not. The result is
        // SoloGestionale and the entry is kept under "420".
        WriteRefusal rifiuto(conn(), u"mandato_attivita"_s, u"INSERT"_s);
        esito = salva(c);
    }
    EXPECT_EQ(int(esito.stato), int(EsitoSalvataggio::Stato::SoloGestionale));
    EXPECT_EQ(esito.numero, u"420"_s);
    EXPECT_EQ(registrazioniSospese().nome(GenereRegistrazione::MandatoConsulente, u"420"_s),
              u"Il mandato 420"_s);
    EXPECT_EQ(registrazioniSospese().rimedio(GenereRegistrazione::MandatoConsulente, u"420"_s),
              u"Per completarlo, digitare 420 in \"N° Mandato\" del \"Rapporto consulente\" e salvare."_s);
    // The kept entry is what was booked: the number without zeros and the hours as typed ("2.5"),
    // so a later save can send it again.
    const std::optional<CampiMandato> prenotato = mandatoSospeso(420);
    ASSERT_TRUE(prenotato);
    EXPECT_EQ(prenotato->mandato, u"420"_s);
    EXPECT_EQ(prenotato->oreContratto, u"2.5"_s);
    EXPECT_EQ(prenotato->descrizione, c.descrizione);
    EXPECT_FALSE(mandatoSospeso(421));

    // A failure before the database keeps it; the save that writes it lets it go.
    {
        WriteRefusal rifiuto(conn(), u"mandato_attivita"_s, u"INSERT"_s);
        EXPECT_FALSE(salva(prenotato.value()).salvato());
    }
    EXPECT_TRUE(tenuto(u"420"_s));
    EXPECT_TRUE(salva(prenotato.value()).salvato());
    EXPECT_FALSE(tenuto(u"420"_s));
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM mandato_attivita WHERE mandato=420"_s), 1);
    // Three bookings of GES,000420: the first save, the failed retry and the successful one each
    // run it again.
    EXPECT_EQ(runs().filter(u"TRBKNS.int GES,000420,"_s).size(), 3);

    // Deleted from both stores while kept: nothing is left to finish.
    c.mandato = u"421"_s;
    {
        WriteRefusal rifiuto(conn(), u"mandato_attivita"_s, u"INSERT"_s);
        EXPECT_FALSE(salva(c).salvato());
    }
    ASSERT_TRUE(tenuto(u"421"_s));
    // A kept entry with no row is still deleted, and it leaves the kept store.
    const EsitoCancellazione cancellato =
        cancellaMandato({u"GD"_s, u"421"_s, u"2401"_s, u"1"_s, u"14/06/2024"_s});
    EXPECT_TRUE(cancellato.cancellato);
    EXPECT_FALSE(tenuto(u"421"_s));
}

// From the menu no hot-line entry is made, but one the back office booked for
// a call and the database did not take is finished there.
TEST_F(SalvaMandatoTest, FromTheMenuOnlyAKeptHotLineEntryIsSaved) {
    CampiMandato c = campiBase();
    // Without mode EXT the hot-line number 1000030 is refused with no run.
    c.mandato = u"1000030"_s;
    c.idAttivita = u"3"_s;
    c.oreContratto = u"00:45"_s;
    EXPECT_EQ(int(salva(c).stato), int(EsitoSalvataggio::Stato::Rifiutato));
    EXPECT_TRUE(runs().isEmpty());

    CampiMandato chiamata = c;
    chiamata.modo = kModoExt;
    // A kept entry for the same number, stored with mode EXT, lets the menu save finish it through
    // GESHL.
    registrazioniSospese().tieni(GenereRegistrazione::MandatoConsulente, u"1000030"_s,
                                 u"Il mandato 1000030"_s, QString(), chiamata, std::nullopt);
    boxes.shown.clear();
    EXPECT_TRUE(salva(c).salvato());
    EXPECT_EQ(boxes.texts(), QStringList{u"CREATO MANDATO 1000030"_s});
    EXPECT_EQ(runs(), QStringList{u"TRBKNS.int GESHL,000030,/usr/tmp/mand_att_1000030.txt"_s});
    EXPECT_EQ(column(u"durataHL"_s, u"1000030"_s), u"00:45:00"_s);
    EXPECT_FALSE(registrazioniSospese().contiene(GenereRegistrazione::MandatoConsulente, u"1000030"_s));
}

// A typed number the back office did not accept for a new entry names an
// entry the database holds or this program keeps. One never issued and one
// just deleted are refused before anything is sent, with two entries kept,
// which still finish under their numbers (the database refusing the first
// once more); the read that fails is told as the read it is.
TEST_F(SalvaMandatoTest, ATypedNumberNoStoreHoldsIsRefusedBeforeAnythingIsSent) {
    // Counts the entries the simulator holds under GES, to show which saves booked new ones.
    const auto prenotati = [this] {
        return sim.state().value(u"mandatiAttivita"_s).toObject().value(u"GES"_s).toObject().size();
    };
    const auto tenuto = [](const QString& n) {
        return registrazioniSospese().contiene(GenereRegistrazione::MandatoConsulente, n);
    };
    CampiMandato c = campiBase();
    // 432 and 433 are booked but not written, so they are kept. 434 is saved and then deleted from
    // both stores.
    for (const QString& n : {u"432"_s, u"433"_s}) {
        c.mandato = n;
        WriteRefusal rifiuto(conn(), u"mandato_attivita"_s, u"INSERT"_s);
        EXPECT_EQ(int(salva(c).stato), int(EsitoSalvataggio::Stato::SoloGestionale));
    }
    c.mandato = u"434"_s;
    ASSERT_TRUE(salva(c).salvato());
    ASSERT_TRUE(cancellaMandato({u"GD"_s, u"434"_s, u"2401"_s, u"1"_s, u"14/06/2024"_s}).cancellato);
    const auto primaGestionale = prenotati();

    // 2999, never issued, and 434, deleted, are held by neither store. Each is refused with no
    // run, no row and no kept entry.
    c.nuovoAccettato = false;
    for (const QString& n : {u"2999"_s, u"434"_s}) {
        SCOPED_TRACE(n.toStdString());
        sim.clearJournal();
        boxes.shown.clear();
        c.mandato = n;
        EXPECT_EQ(int(salva(c).stato), int(EsitoSalvataggio::Stato::Rifiutato));
        expectMessages(boxes,
                       {u"Il mandato "_s + n + u" risulta inesistente: nessun dato è stato salvato."_s},
                       u"VELMARO"_s, MsgIcon::Exclamation);
        EXPECT_TRUE(runs().isEmpty()) << runs().join(u"\n"_s).toStdString();
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM mandato_attivita WHERE mandato="_s + n), 0);
        EXPECT_FALSE(tenuto(n));
        EXPECT_EQ(logLines().last(),
                  u"PC07 - Salvataggio non eseguito, numero inesistente nel database: Il mandato "_s + n);
    }

    // The database cannot say whether it holds the entry: nothing is sent.
    boxes.shown.clear();
    c.mandato = u"2999"_s;
    {
        // Holding the table makes the read fail. The result is Fallito, not Rifiutato, and nothing
        // is sent.
        TableHeld tenuta(conn(), databaseName(), u"mandato_attivita"_s);
        EXPECT_EQ(int(salva(c).stato), int(EsitoSalvataggio::Stato::Fallito));
    }
    // The lock-wait message is placed after a colon, so its first letter is lowered to match.
    QString occupato = kMessaggioAttesaBlocco;
    occupato[0] = occupato[0].toLower();
    expectMessages(boxes, {u"Impossibile leggere il mandato 2999: "_s + occupato}, u"VELMARO"_s,
                   MsgIcon::Exclamation);
    EXPECT_TRUE(runs().isEmpty()) << runs().join(u"\n"_s).toStdString();

    // The kept ones and a stored one are booked and written under their numbers.
    for (const QString& n : {u"432"_s, u"433"_s, u"101"_s}) {
        c.mandato = n;
        // 432 fails once more before its retry writes it, and it stays kept in between.
        if (n == u"432"_s) {
            WriteRefusal rifiuto(conn(), u"mandato_attivita"_s, u"INSERT"_s);
            EXPECT_EQ(int(salva(c).stato), int(EsitoSalvataggio::Stato::SoloGestionale));
            EXPECT_TRUE(tenuto(n));
        }
        EXPECT_TRUE(salva(c).salvato()) << n.toStdString();
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM mandato_attivita WHERE mandato="_s + n), 1);
    }
    // Every kept entry has been finished.
    EXPECT_TRUE(registrazioniSospese().vuoto());
    // 101, stored, is the only entry the back office had not held.
    EXPECT_EQ(prenotati(), primaGestionale + 1);
    // The refused numbers were never booked.
    EXPECT_TRUE(bookedRecord(u"GES"_s, u"002999"_s).isEmpty());
    EXPECT_TRUE(bookedRecord(u"GES"_s, u"000434"_s).isEmpty());
}

// A kept entry is forgotten as soon as the back office no longer holds it,
// whatever the database does then; a deletion the back office refused, or
// whose answer was lost, leaves it kept. Two new entries kept and a stored
// entry's change kept, each deletion refused by the database: a new one has
// no row to delete, so it is deleted; the change leaves the stored row, which
// the deletion says, and its retry deletes.
TEST_F(SalvaMandatoTest, AKeptEntryIsForgottenOnceTheBackOfficeHasDeletedIt) {
    // Keys in the order the entries were kept. The second failed save of 101 adds no second key.
    const auto tenuti = [] { return registrazioniSospese().chiavi(GenereRegistrazione::MandatoConsulente); };
    const auto cancella = [](const QString& n) {
        return cancellaMandato({u"GD"_s, n, u"2401"_s, u"1"_s, u"14/06/2024"_s});
    };
    CampiMandato c = campiBase();
    for (const QString& n : {u"440"_s, u"441"_s}) {
        c.mandato = n;
        WriteRefusal rifiuto(conn(), u"mandato_attivita"_s, u"INSERT"_s);
        EXPECT_EQ(int(salva(c).stato), int(EsitoSalvataggio::Stato::SoloGestionale));
    }
    c.mandato = u"101"_s;
    c.dataFatturazione = u"31/12/2023"_s;
    for (int prova = 1; prova <= 2; ++prova) {
        WriteRefusal rifiuto(conn(), u"mandato_attivita"_s, u"UPDATE"_s);
        EXPECT_EQ(int(salva(c).stato), int(EsitoSalvataggio::Stato::SoloGestionale));
    }
    ASSERT_EQ(tenuti(), (QStringList{u"440"_s, u"441"_s, u"101"_s}));

    // A refused deletion leaves 441 kept.
    sim.scriptReply(QStringList{u"MANDATO BLOCCATO"_s});
    EXPECT_EQ(int(cancella(u"441"_s).gestionale), int(EsitoComando::Rifiutato));
    EXPECT_EQ(tenuti(), (QStringList{u"440"_s, u"441"_s, u"101"_s}));

    // The reply to DEL is dropped with runHandler set, so the program gets no answer and reports
    // Interrotto. 441 stays kept.
    bosim::ScriptedReply persa;
    persa.end = bosim::ScriptedReply::End::Drop;
    persa.runHandler = true;
    persa.program = u"TRBKNS.int"_s;
    persa.function = u"DEL"_s;
    sim.scriptReply(persa);
    EXPECT_EQ(int(cancella(u"441"_s).gestionale), int(EsitoComando::Interrotto));
    EXPECT_EQ(tenuti(), (QStringList{u"440"_s, u"441"_s, u"101"_s}));

    for (const QString& n : {u"440"_s, u"441"_s, u"101"_s}) {
        SCOPED_TRACE(n.toStdString());
        const bool modifica = n == u"101"_s;
        EsitoCancellazione e;
        {
            // With the table held, each back-office deletion still goes through. 440 and 441 have
            // no row, so they count as deleted. 101's stored row remains, with erroreDatabase set
            // and the message kCancellatoNelGestionale. All three leave the kept store.
            TableHeld tenuta(conn(), databaseName(), u"mandato_attivita"_s);
            e = cancella(n);
        }
        EXPECT_TRUE(e.nelGestionale());
        EXPECT_EQ(e.erroreDatabase.has_value(), modifica);
        EXPECT_EQ(e.messaggioDatabase, modifica ? timesheets::kCancellatoNelGestionale : QString());
        EXPECT_EQ(e.cancellato, !modifica);
        EXPECT_FALSE(tenuti().contains(n));
        EXPECT_TRUE(bookedRecord(u"GES"_s, u"000"_s + n).isEmpty());
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM mandato_attivita WHERE mandato="_s + n), modifica ? 1 : 0);
    }
    EXPECT_TRUE(registrazioniSospese().vuoto());
    // The change's retry finishes its deletion.
    EXPECT_TRUE(cancella(u"101"_s).cancellato);
    // The final retry removed 101's row, so none of the three rows remain.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM mandato_attivita WHERE mandato IN (440, 441, 101)"_s), 0);
}
