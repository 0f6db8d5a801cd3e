// The consultant time sheet's silent bookings: never shown, their messages
// recorded.
#include "support/dbfaults.h"
#include "support/keyinput.h"
#include "timesheets/frmmandatoattivita.h"
#include "timesheetsfixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace Qt::Literals::StringLiterals;

class MandatiSilentiTest : public TimesheetsTest {};

TEST_F(MandatiSilentiTest, AHotLineCallIsBookedUnderTheBackOfficesNumber) {
    exec(u"UPDATE attivita SET stato='A', dataStato=NULL WHERE idProgetto=2401 AND idAttivita=3"_s);
    ModalGuard guard;
    {
        frmMandatoAttivita w;
        // Guarantee: the duration goes to the lost hours; state "C" closes the call.
        w.executeInserimentoMandatoGesHLSilent(u"GD"_s, u"2401"_s, u"3"_s, u"0.5"_s, u"00:30"_s, u"120624"_s,
                                               u"C"_s, true);
        EXPECT_FALSE(w.isVisible());
    }
    EXPECT_EQ(guard.opened, 0);
    expectMessages(boxes, {u"CREATO MANDATO 1000003"_s}, u"ATTENZIONE"_s, MsgIcon::Information);
    EXPECT_TRUE(runs().contains(u"TRBKNS.int GESHL,,/usr/tmp/mand_att_PC07.txt"_s));
    const QString row = u" FROM mandato_attivita WHERE mandato=1000003"_s;
    EXPECT_EQ(value(u"SELECT orePerse"_s + row), u"0.50"_s);
    EXPECT_EQ(value(u"SELECT oreContratto"_s + row), u"0.00"_s);
    EXPECT_EQ(value(u"SELECT durataHL"_s + row), u"00:30:00"_s);
    EXPECT_EQ(value(u"SELECT data"_s + row), u"2024-06-12"_s);
    EXPECT_EQ(value(u"SELECT descrizione"_s + row), u"La bolla di consegna esce senza logo."_s);
    EXPECT_EQ(value(u"SELECT partenza"_s + row), u"NULL"_s);
    EXPECT_EQ(value(u"SELECT mezzo"_s + row), u"PROPRIO"_s);
    EXPECT_EQ(value(u"SELECT kmIniziali"_s + row), u"0.00"_s);
    EXPECT_EQ(value(u"SELECT stato FROM attivita WHERE idProgetto=2401 AND idAttivita=3"_s), u"C"_s);
    EXPECT_EQ(value(u"SELECT dataStato FROM attivita WHERE idProgetto=2401 AND idAttivita=3"_s),
              u"2024-06-12"_s);

    // Without guarantee the duration is contract time; an open call stays open.
    boxes.shown.clear();
    {
        frmMandatoAttivita w;
        w.executeInserimentoMandatoGesHLSilent(u"GD"_s, u"2401"_s, u"3"_s, u"0.25"_s, u"00:15"_s, u"130624"_s,
                                               u"A"_s, false);
    }
    EXPECT_EQ(boxes.texts(), QStringList{u"CREATO MANDATO 1000004"_s});
    EXPECT_EQ(value(u"SELECT oreContratto FROM mandato_attivita WHERE mandato=1000004"_s), u"0.25"_s);
    EXPECT_EQ(value(u"SELECT orePerse FROM mandato_attivita WHERE mandato=1000004"_s), u"0.00"_s);
    EXPECT_EQ(value(u"SELECT stato FROM attivita WHERE idProgetto=2401 AND idAttivita=3"_s), u"C"_s);
}

TEST_F(MandatiSilentiTest, AHotLineCallWithoutANoteIsRefused) {
    frmMandatoAttivita w;
    w.executeInserimentoMandatoGesHLSilent(u"NC"_s, u"2403"_s, u"2"_s, u"0.5"_s, u"00:30"_s, u"120624"_s,
                                           u"A"_s, false);
    expectMessages(boxes, {u"Specificare una descrizione per il Mandato."_s}, u"ATTENZIONE"_s,
                   MsgIcon::Information);
    EXPECT_FALSE(runs().join(u"\n"_s).contains(u"GESHL"_s));
}

TEST_F(MandatiSilentiTest, UnexpectedErrorsAreShownByTheSilentBookingsThemselves) {
    frmMandatoAttivita w;
    w.executeInserimentoMandatoGesHLSilent(u"GD"_s, u"99999999999"_s, u"3"_s, u"0.5"_s, u"00:30"_s,
                                           u"120624"_s, u"A"_s, false);
    // Stopped before the booking: nothing is stored, and the box says so.
    expectMessages(boxes, {u"6 - Overflow\r\nNessun dato è stato salvato."_s}, u"VELMARO"_s,
                   MsgIcon::Critical);
    boxes.shown.clear();
    frmMandatoAttivita other;
    EXPECT_FALSE(other.executeInserimentoMandatoGesATTSilent(u"GD"_s, u"2401"_s, u"99999999999"_s,
                                                             u"140624"_s, u"C"_s));
    ASSERT_FALSE(boxes.shown.isEmpty());
    EXPECT_EQ(boxes.last().text, u"6 - Overflow\r\nNessun dato è stato salvato."_s);
    EXPECT_EQ(boxes.last().title, u"VELMARO"_s);
    EXPECT_FALSE(runs().join(u"\n"_s).contains(u"GES"_s));
}

TEST_F(MandatiSilentiTest, AChangeOfStateIsBookedAsAnEntryWithoutHours) {
    setCounter(u"mandatiNA"_s, 5000100);
    ModalGuard guard;
    {
        frmMandatoAttivita w;
        EXPECT_TRUE(w.executeInserimentoMandatoGesATTSilent(u"GD"_s, u"2401"_s, u"1"_s, u"140624"_s, u"C"_s));
        EXPECT_EQ(w.txtDataChiusuraAttivita->text(), QString()); // the window was emptied after the save
    }
    EXPECT_EQ(guard.opened, 0);
    EXPECT_TRUE(boxes.shown.isEmpty());
    const QString row = u" FROM mandato_attivita WHERE mandato=5000101"_s;
    EXPECT_EQ(value(u"SELECT operatore"_s + row), u"GD"_s);
    EXPECT_EQ(value(u"SELECT orePerse"_s + row), u"0.00"_s);
    EXPECT_EQ(value(u"SELECT oreContratto"_s + row), u"0.00"_s);
    EXPECT_EQ(value(u"SELECT descrizione"_s + row), u"Incontri con l'ufficio acquisti e il magazzino."_s);
    EXPECT_EQ(value(u"SELECT stato FROM attivita WHERE idProgetto=2401 AND idAttivita=1"_s), u"C"_s);
    EXPECT_EQ(value(u"SELECT dataStato FROM attivita WHERE idProgetto=2401 AND idAttivita=1"_s),
              u"2024-06-14"_s);

    // Reopened: the entry's date is the state's date.
    {
        frmMandatoAttivita w;
        EXPECT_TRUE(w.executeInserimentoMandatoGesATTSilent(u"GD"_s, u"2401"_s, u"1"_s, u"150624"_s, u"A"_s));
    }
    EXPECT_EQ(value(u"SELECT stato FROM attivita WHERE idProgetto=2401 AND idAttivita=1"_s), u"A"_s);
    EXPECT_EQ(value(u"SELECT dataStato FROM attivita WHERE idProgetto=2401 AND idAttivita=1"_s),
              u"2024-06-15"_s);
}

TEST_F(MandatiSilentiTest, AChangeOfStateThatFailsValidationReturnsFalse) {
    frmMandatoAttivita w;
    // Activity 1 of 2402 has no note, so no description; an unknown operator
    // is refused first.
    EXPECT_FALSE(w.executeInserimentoMandatoGesATTSilent(u"MR"_s, u"2402"_s, u"1"_s, u"140624"_s, u"C"_s));
    EXPECT_EQ(boxes.texts(), QStringList{u"Selezionare l'operatore."_s});
    boxes.shown.clear();
    EXPECT_FALSE(w.executeInserimentoMandatoGesATTSilent(u"GD"_s, u"2402"_s, u"1"_s, u"140624"_s, u"C"_s));
    EXPECT_EQ(boxes.texts(), QStringList{u"Specificare una descrizione per il Mandato."_s});
    EXPECT_EQ(value(u"SELECT stato FROM attivita WHERE idProgetto=2402 AND idAttivita=1"_s), u"A"_s);
}

// The back office hands out a number the database already holds: the entry
// stays the one it was, and the user learns that only the back office took
// the new one.
TEST_F(MandatiSilentiTest, AHotLineNumberTheDatabaseHoldsIsNotWrittenOver) {
    setCounter(u"mandatiHL"_s, 1000001);
    const QString riga = u"SELECT CONCAT_WS('|', operatore, data, idProgetto, idAttivita, oreContratto, "
                         u"durataHL, descrizione) "
                         u"FROM mandato_attivita WHERE mandato=1000002"_s;
    const QString prima = value(riga);
    frmMandatoAttivita w;
    const mandatoattivita::EsitoMandato e = w.executeInserimentoMandatoGesHLSilent(
        u"GD"_s, u"2401"_s, u"3"_s, u"0.5"_s, u"00:30"_s, u"120624"_s, u"A"_s, false);
    EXPECT_FALSE(e.salvato());
    EXPECT_TRUE(e.prenotato);
    EXPECT_EQ(e.numero, u"1000002"_s);
    expectMessages(boxes,
                   {u"Il numero di mandato 1000002 dato dal gestionale è già presente nel database.\r\n"
                    u"Il mandato 1000002 è già stato inviato al gestionale: il database non è stato "
                    u"modificato."_s},
                   u"VELMARO"_s, MsgIcon::Critical);
    EXPECT_EQ(value(riga), prima);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM mandato_attivita WHERE mandato=1000002"_s), 1);
    EXPECT_TRUE(
        logLines().contains(u"PC07 - Mandato 1000002 non scritto nel database: numero già presente"_s));
    // No save finishes it: the sheet would write over the entry the database holds.
    EXPECT_FALSE(registrazioniSospese().contiene(GenereRegistrazione::MandatoConsulente, u"1000002"_s));
}

// The number comes only in the booking's reply: a reply lost, cut off or not
// readable may hide a booked entry, and is said so; a refusal is not.
TEST_F(MandatiSilentiTest, AHotLineBookingWithoutAReadableReplyMayBeStored) {
    using End = bosim::ScriptedReply::End;
    const QString controlla =
        u"\r\nControllare i mandati dell'attività 3 del progetto 2401 prima di salvarla di nuovo."_s;
    const QString persa =
        u"Il gestionale non ha risposto: il mandato potrebbe essere stato registrato."_s + controlla;
    const auto illeggibile = [&](const QString& r) {
        return u"Risposta del gestionale non leggibile ("_s + r +
               u"): il mandato potrebbe essere stato registrato."_s + controlla;
    };
    const auto risposta = [](const QStringList& righe, End fine, bool registra) {
        bosim::ScriptedReply r;
        r.lines = righe;
        r.end = fine;
        r.runHandler = registra;
        r.program = u"TRBKNS.int"_s;
        r.function = u"GESHL"_s;
        return r;
    };
    struct Case {
        const char* name;
        bosim::ScriptedReply reply;
        bool prenotato; // may be stored
        QStringList messages;
    };
    const std::vector<Case> cases = {
        {"cut off", risposta({}, End::Drop, true), true, {persa}},
        {"late", risposta({}, End::Stall, true), true, {persa}},
        {"number with a letter",
         risposta({u"@MANDATO HL 1000456X"_s}, End::Normal, false),
         true,
         {illeggibile(u"@MANDATO HL 1000456X"_s)}},
        {"no number",
         risposta({u"@MANDATO HL"_s}, End::Normal, false),
         true,
         {illeggibile(u"@MANDATO HL"_s)}},
        {"a line too many",
         risposta({u"ALTRO"_s}, End::Normal, true),
         true,
         {illeggibile(u"@MANDATO HL 1000003"_s)}},
        {"number 0",
         risposta({u"@MANDATO HL 0"_s}, End::Normal, false),
         false,
         {u"Errore Cobol @MANDATO HL 0"_s, u"MANDATO NON AGGIORNATO"_s}},
        {"error line",
         risposta({u"ERRORE FILE 35"_s}, End::Normal, false),
         false,
         {u"Errore Cobol ERRORE FILE 35"_s, u"MANDATO NON AGGIORNATO"_s}},
    };
    const QString mandati = u"SELECT COUNT(*) FROM mandato_attivita WHERE idProgetto=2401 AND idAttivita=3"_s;
    const int prima = count(mandati);
    const QString stato =
        u"SELECT CONCAT_WS('|', stato, dataStato) FROM attivita WHERE idProgetto=2401 AND idAttivita=3"_s;
    const QString statoPrima = value(stato);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setCounter(u"mandatiHL"_s, 1000002);
        boxes.shown.clear();
        sim.scriptReply(c.reply);
        frmMandatoAttivita w;
        const mandatoattivita::EsitoMandato e = w.executeInserimentoMandatoGesHLSilent(
            u"GD"_s, u"2401"_s, u"3"_s, u"0.5"_s, u"00:30"_s, u"120624"_s, u"C"_s, false);
        EXPECT_FALSE(e.salvato());
        EXPECT_EQ(e.prenotato, c.prenotato);
        EXPECT_TRUE(e.numero.isEmpty());
        EXPECT_EQ(boxes.texts(), c.messages);
        EXPECT_EQ(count(mandati), prima);
        // Nothing of the entry reached the database: the call keeps its state.
        EXPECT_EQ(value(stato), statoPrima);
    }
}

// A change of state booked while the user list is held: the booking needs no
// car, and the sheet, which closes after it, reads none to start another
// entry (it would wait out the lock for nothing).
TEST_F(MandatiSilentiTest, AChangeOfStateBookedWhileTheUserListIsHeldReadsNoCar) {
    setCounter(u"mandatiNA"_s, 5000300);
    StatementRecorder istruzioni(conn());
    {
        const TableHeld tenuta(conn(), databaseName(), u"nomiutenti"_s, 1);
        frmMandatoAttivita w;
        EXPECT_TRUE(w.executeInserimentoMandatoGesATTSilent(u"GD"_s, u"2401"_s, u"1"_s, u"140624"_s, u"C"_s));
    }
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join(u" | "_s).toStdString();
    QStringList utenti;
    for (const auto& s : istruzioni.statements())
        if (s.sql.contains(u"nomiutenti"_s, Qt::CaseInsensitive))
            utenti << s.sql;
    EXPECT_EQ(utenti, QStringList()) << utenti.join(u"\n"_s).toStdString();
    EXPECT_TRUE(logLines().filter(u"il mezzo di"_s).isEmpty()) << logLines().join(u"\n"_s).toStdString();
    EXPECT_EQ(value(u"SELECT stato FROM attivita WHERE idProgetto=2401 AND idAttivita=1"_s), u"C"_s);
}

namespace {

// Types the number in "N° Mandato" of the sheet opened from the menu, leaves
// the box and saves: what the sheet showed is given to check first.
void finisciDalMenu(const QString& numero, const std::function<void(frmMandatoAttivita&)>& mostrato) {
    frmMandatoAttivita w;
    bool ran = false;
    whenModal([&](QWidget*) {
        ran = true;
        typeText(w.txtMandato, numero);
        leave(w.txtMandato, w.txtDataMandato);
        mostrato(w);
        w.imgAggiornaMandato->click();
        w.imgEsci->click();
    });
    w.execute(QString(), QString());
    EXPECT_TRUE(ran);
    EXPECT_FALSE(w.isVisible());
}

} // namespace

// The hot-line call's entry booked while its table is held: the number check
// after the booking waits out the lock. The box names the number and the sheet
// that finishes it, the entry is kept, and its number typed there writes it.
TEST_F(MandatiSilentiTest, AHotLineEntryTheDatabaseDidNotTakeIsNamedKeptAndFinishedFromTheSheet) {
    const auto prenotati = [this] {
        return sim.state().value(u"mandatiAttivita"_s).toObject().value(u"HL"_s).toObject().size();
    };
    const auto prima = prenotati();
    mandatoattivita::EsitoMandato e;
    {
        TableHeld tenuta(conn(), databaseName(), u"mandato_attivita"_s);
        frmMandatoAttivita w;
        e = w.executeInserimentoMandatoGesHLSilent(u"GD"_s, u"2401"_s, u"3"_s, u"0.5"_s, u"00:30"_s,
                                                   u"120624"_s, u"A"_s, false);
    }
    EXPECT_EQ(int(e.stato), int(EsitoSalvataggio::Stato::SoloGestionale));
    EXPECT_TRUE(e.prenotato);
    EXPECT_EQ(e.numero, u"1000003"_s);
    ASSERT_FALSE(boxes.shown.isEmpty());
    EXPECT_EQ(boxes.last().text,
              kMessaggioAttesaBlocco +
                  u"\r\nIl mandato 1000003 è già stato inviato al gestionale: il database non è stato "
                  u"modificato. Per completarlo, digitare 1000003 in \"N° Mandato\" del \"Rapporto "
                  u"consulente\" e salvare."_s);
    EXPECT_EQ(boxes.last().icon, MsgIcon::Critical);
    EXPECT_EQ(registrazioniSospese().nome(GenereRegistrazione::MandatoConsulente, u"1000003"_s),
              u"Il mandato 1000003"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM mandato_attivita WHERE mandato=1000003"_s), 0);
    EXPECT_FALSE(bookedRecord(u"HL"_s, u"000003"_s).isEmpty());

    // A hot-line entry is not made from the menu; the one booked is finished there.
    boxes.shown.clear();
    finisciDalMenu(u"1000003"_s, [](frmMandatoAttivita& w) {
        EXPECT_TRUE(w.lblCronoHL->isVisibleTo(&w));
        EXPECT_EQ(w.txtOreContratto->text(), u"00:30"_s);
        EXPECT_EQ(w.txtIdattivita->text(), u"3"_s);
        EXPECT_EQ(w.txtMezzo->text(), u"PROPRIO"_s);
        EXPECT_EQ(w.txtDescrizione->toPlainText(), u"La bolla di consegna esce senza logo."_s);
    });
    EXPECT_EQ(boxes.texts(), QStringList{u"CREATO MANDATO 1000003"_s});
    const QString row = u" FROM mandato_attivita WHERE mandato=1000003"_s;
    EXPECT_EQ(count(u"SELECT COUNT(*)"_s + row), 1);
    EXPECT_EQ(value(u"SELECT oreContratto"_s + row), u"0.50"_s);
    EXPECT_EQ(value(u"SELECT durataHL"_s + row), u"00:30:00"_s);
    EXPECT_EQ(value(u"SELECT data"_s + row), u"2024-06-12"_s);
    EXPECT_EQ(value(u"SELECT partenza"_s + row), u"NULL"_s);
    EXPECT_EQ(value(u"SELECT mezzo"_s + row), u"PROPRIO"_s);
    // Booked again under its own number: the back office holds one entry.
    EXPECT_EQ(runs().filter(u"TRBKNS.int GESHL,000003,"_s).size(), 1);
    EXPECT_EQ(runs().filter(u"TRBKNS.int GESHL,,"_s).size(), 1);
    EXPECT_EQ(prenotati(), prima + 1);
    EXPECT_TRUE(registrazioniSospese().vuoto());
}

// The entry of a change of state that the database did not take: the state was
// not sent either, and the entry finished from the sheet sends it.
TEST_F(MandatiSilentiTest, AChangeOfStateTheDatabaseDidNotTakeIsFinishedWithItsStateFromTheSheet) {
    setCounter(u"mandatiNA"_s, 5000600);
    exec(u"UPDATE attivita SET stato='C', dataStato='2024-06-01' WHERE idProgetto=2401 AND idAttivita=1"_s);
    {
        RowsHeld tenute(conn(), databaseName(), u"mandato_attivita"_s);
        frmMandatoAttivita w;
        EXPECT_FALSE(
            w.executeInserimentoMandatoGesATTSilent(u"GD"_s, u"2401"_s, u"1"_s, u"140624"_s, u"A"_s));
    }
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.last().text,
              kMessaggioAttesaBlocco +
                  u"\r\nIl mandato 5000601 è già stato inviato al gestionale: il database non è stato "
                  u"modificato. Per completarlo, digitare 5000601 in \"N° Mandato\" del \"Rapporto "
                  u"consulente\" e salvare."_s);
    EXPECT_TRUE(registrazioniSospese().contiene(GenereRegistrazione::MandatoConsulente, u"5000601"_s));
    EXPECT_EQ(value(u"SELECT stato FROM attivita WHERE idProgetto=2401 AND idAttivita=1"_s), u"C"_s);

    boxes.shown.clear();
    finisciDalMenu(u"5000601"_s, [](frmMandatoAttivita& w) {
        EXPECT_EQ(w.cmbStatoAttivita->currentText(), u"A Aperto"_s);
        EXPECT_EQ(w.txtOrePerse->text(), u"00,00"_s);
    });
    EXPECT_EQ(boxes.texts(), QStringList{u"CREATO MANDATO 5000601"_s});
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM mandato_attivita WHERE mandato=5000601"_s), 1);
    EXPECT_EQ(value(u"SELECT stato FROM attivita WHERE idProgetto=2401 AND idAttivita=1"_s), u"A"_s);
    EXPECT_EQ(value(u"SELECT dataStato FROM attivita WHERE idProgetto=2401 AND idAttivita=1"_s),
              u"2024-06-14"_s);
    EXPECT_EQ(runs().filter(u"TRBKNS.int GESNA,000601,"_s).size(), 2);
    EXPECT_TRUE(registrazioniSospese().vuoto());
}

// Two hot-line calls' entries kept (the table held at their bookings): the
// sheet showing one counts the other in the call's totals with the duration
// it was booked with, and itself by its boxes alone, before and after both
// are written.
TEST_F(MandatiSilentiTest, KeptHotLineEntriesCountOnceInTheCallsTotals) {
    setCounter(u"mandatiHL"_s, 1000600);
    const QString chiamata = u" FROM mandato_attivita WHERE idProgetto=2401 AND idAttivita=3"_s;
    const double stored = value(u"SELECT SUM(oreContratto)"_s + chiamata).toDouble();
    const auto totale = [&](double ore) { return QString::number(stored + ore).replace(u'.', u','); };
    for (const QString& durata : {u"00:30"_s, u"00:15"_s}) {
        TableHeld tenuta(conn(), databaseName(), u"mandato_attivita"_s);
        frmMandatoAttivita w;
        w.executeInserimentoMandatoGesHLSilent(u"GD"_s, u"2401"_s, u"3"_s, QString(), durata, u"120624"_s,
                                               u"A"_s, false);
    }
    ASSERT_EQ(registrazioniSospese().chiavi(GenereRegistrazione::MandatoConsulente),
              (QStringList{u"1000601"_s, u"1000602"_s}));

    boxes.shown.clear();
    finisciDalMenu(u"1000601"_s, [&](frmMandatoAttivita& w) {
        EXPECT_EQ(w.txtOreContratto->text(), u"00:30"_s);
        EXPECT_EQ(w.txtTotaleOreSuContratto->text(), totale(0.25 + 0.5));
    });
    finisciDalMenu(u"1000602"_s, [&](frmMandatoAttivita& w) {
        EXPECT_EQ(w.txtTotaleOreSuContratto->text(), totale(0.5 + 0.25));
    });
    EXPECT_EQ(boxes.texts(), (QStringList{u"CREATO MANDATO 1000601"_s, u"CREATO MANDATO 1000602"_s}));
    EXPECT_TRUE(registrazioniSospese().vuoto());
    EXPECT_EQ(value(u"SELECT SUM(oreContratto)"_s + chiamata).toDouble(), stored + 0.75);
}
