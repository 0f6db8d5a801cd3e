// The three time-sheet saves under faults of the back office (simulator over
// TCP) and of the database (private MariaDB), without widgets. After each
// fault: the record is in the database whole or not at all, the user was
// told, and a retry with the number the window kept gives one record in
// each store (booked hours never doubled).
#include "lumo03fixture.h"
#include "mandatolumoxlfixture.h"
#include "support/dbfaults.h"
#include "timesheets/salvamandato.h"
#include "timesheets/salvamandatolumo03.h"
#include "timesheets/salvamandatolumoxl.h"

#include <functional>
#include <memory>
#include <vector>

using namespace Qt::Literals::StringLiterals;
using bosim::ScriptedReply;

namespace {

// A reply to the next run of one program and function: its lines, how it
// ends, and whether the record is stored first.
ScriptedReply risposta(const QString& programma, const QString& funzione, const QStringList& righe,
                       ScriptedReply::End fine, bool registra) {
    ScriptedReply r;
    r.lines = righe;
    r.end = fine;
    r.runHandler = registra;
    r.program = programma;
    r.function = funzione;
    return r;
}

// How many records of a back-office archive (records, or archives of
// records) hold the description.
int conDescrizione(const QJsonObject& archivio, const QString& descrizione) {
    int n = 0;
    for (auto it = archivio.begin(); it != archivio.end(); ++it) {
        const QJsonObject o = it.value().toObject();
        if (o.contains(u"descrizione"_s))
            n += o.value(u"descrizione"_s).toString() == descrizione ? 1 : 0;
        else
            n += conDescrizione(o, descrizione);
    }
    return n;
}

const QString kSocket = u"Errore Connessione SOCKET"_s;
const QString kGiaInviato =
    u"Il mandato è già stato inviato al gestionale: il database non è stato modificato."_s;
// The consultant's line after the entry's number, which the back office gave.
const QString kGiaInviatoConsulente =
    u" è già stato inviato al gestionale: il database non è stato modificato. Per completarlo, ripetere "
    u"il salvataggio (anche dopo aver chiuso la finestra: digitare "_s;

// A fault of the database, held while the save runs.
using GuastoDb = std::function<std::shared_ptr<void>()>;

// One fault: the back office's (on the simulator), the database's, a change
// of the fields (a value its column cannot hold), the message the user must
// see among those shown ("" any), whether the booking must not be sent,
// whether a retry is right (not where the user is told to check first), and
// whether the retry books only after the user's yes (an answer that may hide a
// booked record).
template <class Campi> struct Guasto {
    const char* nome;
    std::function<void()> gestionale;
    GuastoDb database;
    std::function<void(Campi&)> campi;
    QString messaggio;
    bool nienteInviato = false;
    bool ritenta = true;
    bool chiede = false;
};

} // namespace

// Runs every fault of a table on one save. salva: the save with the kept
// number; righeDb: rows of the record in the database (by description, and
// by the kept number when there is one); prenotati: records of the back
// office with the description; prenotazioni: booking runs in the journal.
class GuastiTest {
  public:
    template <class Campi, class Esito>
    static void
    prova(const std::vector<Guasto<Campi>>& guasti, const std::function<Campi(const QString&)>& base,
          const std::function<Esito(const Campi&, NumeroRecord&)>& salva,
          const std::function<int(const QString&, const NumeroRecord&)>& righeDb,
          const std::function<int(const QString&)>& prenotati, const std::function<int()>& prenotazioni,
          RecordingMessageBox& boxes, bosim::BackofficeSimulator& sim) {
        for (const Guasto<Campi>& g : guasti) {
            SCOPED_TRACE(g.nome);
            const QString descrizione = u"Guasto "_s + QString::fromLatin1(g.nome);
            Campi campi = base(descrizione);
            if (g.campi)
                g.campi(campi);
            sim.clearJournal();
            boxes.shown.clear();
            NumeroRecord numero;
            if (g.gestionale)
                g.gestionale();
            bool salvato = false;
            {
                const std::shared_ptr<void> guastoDb = g.database ? g.database() : nullptr;
                salvato = salva(campi, numero).salvato();
            }
            sim.setRefuseConnections(false);
            EXPECT_FALSE(salvato);
            // Told, and the database holds none of the record.
            EXPECT_FALSE(boxes.shown.isEmpty());
            if (!g.messaggio.isEmpty()) {
                EXPECT_TRUE(boxes.texts().join(u" | "_s).contains(g.messaggio))
                    << boxes.texts().join(u" | "_s).toStdString();
            }
            EXPECT_EQ(righeDb(descrizione, numero), 0);
            if (g.nienteInviato) {
                EXPECT_EQ(prenotazioni(), 0);
                EXPECT_FALSE(numero.assegnato());
            }
            if (!g.ritenta) {
                // The back office may hold it; the user checks before saving again.
                EXPECT_LE(prenotati(descrizione), 1);
                continue;
            }
            if (g.chiede) {
                // Asked first: a no books nothing.
                const int prenotazioniPrima = prenotazioni();
                boxes.shown.clear();
                boxes.answers.enqueue(MsgAnswer::No);
                EXPECT_FALSE(salva(base(descrizione), numero).salvato());
                ASSERT_EQ(boxes.shown.size(), 1);
                EXPECT_EQ(boxes.last().buttons, MsgButtons::YesNo);
                EXPECT_EQ(prenotazioni(), prenotazioniPrima);
                boxes.answers.enqueue(MsgAnswer::Yes);
            }
            // The retry in the same window, the fault gone.
            boxes.shown.clear();
            EXPECT_TRUE(salva(base(descrizione), numero).salvato())
                << boxes.texts().join(u" | "_s).toStdString();
            EXPECT_EQ(righeDb(descrizione, numero), 1);
            EXPECT_EQ(prenotati(descrizione), 1);
        }
    }
};

// --- Consultant entry ---

namespace {

mandatoattivita::CampiMandato campiConsulente(const QString& descrizione) {
    mandatoattivita::CampiMandato c;
    c.operatore = u"GD"_s;
    c.dataMandato = u"140624"_s;
    c.idProgetto = 2401;
    c.idAttivita = u"1"_s;
    c.causale = u"F Formazione"_s;
    c.oreContratto = u"2.5"_s;
    c.flagTrasferta = u"S"_s;
    c.flagDirittoChiamata = u"N"_s;
    c.partenza = u"NORVADELI"_s;
    c.note = u"Nota"_s;
    c.descrizione = descrizione;
    c.statoAttivita = u"A Aperto"_s;
    c.dataFatturazione = u"31/05/2024"_s;
    return c;
}

} // namespace

class GuastiMandatoTest : public TimesheetsTest {
  protected:
    void SetUp() override {
        TimesheetsTest::SetUp();
        setCounter(u"mandatiNA"_s, 5000100);
    }

    using Campi = mandatoattivita::CampiMandato;

    void prova(const std::vector<Guasto<Campi>>& guasti, const std::function<void(Campi&)>& numero = {}) {
        GuastiTest::prova<Campi, mandatoattivita::EsitoMandato>(
            guasti,
            [&](const QString& d) {
                Campi c = campiConsulente(d);
                if (numero)
                    numero(c);
                return c;
            },
            [](const Campi& c, NumeroRecord& n) { return mandatoattivita::executeAggiornaMandato(c, n); },
            [](const QString& d, const NumeroRecord& n) {
                return count(u"SELECT COUNT(*) FROM mandato_attivita WHERE descrizione='"_s + d +
                             u"' OR mandato="_s + QString::number(n.assegnato() ? n.numero() : -1));
            },
            [this](const QString& d) {
                return conDescrizione(sim.state().value(u"mandatiAttivita"_s).toObject(), d);
            },
            [this] {
                int n = 0;
                for (const QString& r : runs())
                    n += r.contains(u"TRBKNS.int GES"_s) ? 1 : 0;
                return n;
            },
            boxes, sim);
    }

    GuastoDb rifiuta(const QString& operazione) {
        return [operazione] {
            return std::make_shared<WriteRefusal>(conn(), u"mandato_attivita"_s, operazione);
        };
    }
    GuastoDb tiene() {
        return [] { return std::make_shared<TableHeld>(conn(), databaseName(), u"mandato_attivita"_s, 1); };
    }
    std::function<void()> prossima(const QStringList& righe, ScriptedReply::End fine, bool registra,
                                   const QString& funzione = u"GESNA"_s) {
        return [=, this] { sim.scriptReply(risposta(u"TRBKNS.int"_s, funzione, righe, fine, registra)); };
    }
};

// Numbered by the back office ("ULT", then "GESNA").
TEST_F(GuastiMandatoTest, ANumberedEntryIsWholeOrAbsentAndARetryKeepsItsNumber) {
    using End = ScriptedReply::End;
    const QString nonDisponibile = u"Ultimo mandato non disponibile da KORVEN."_s;
    const std::vector<Guasto<Campi>> guasti = {
        {"server down", [this] { sim.setRefuseConnections(true); }, {}, {}, nonDisponibile, true},
        {"drop after numbering", [this] { sim.refuseAfterNextRun(u"TRBKNS.int"_s); }, {}, {}, kSocket},
        {"drop mid-reply", prossima({}, End::Drop, false), {}, {}, u"Errore Cobol"_s},
        {"stall", prossima({}, End::Stall, false), {}, {}, u"Errore Cobol"_s},
        {"stored but late", prossima({}, End::Stall, true), {}, {}, u"Errore Cobol"_s},
        {"stored then dropped", prossima({}, End::Drop, true), {}, {}, u"Errore Cobol"_s},
        {"upload refused", [this] { sim.failNextUpload(); }, {}, {}, u"Trasferimento in Errore"_s},
        {"error answer", prossima({u"ERRORE 9"_s}, End::Normal, false), {}, {}, u"Errore Cobol ERRORE 9"_s},
        {"extra line", prossima({u"ALTRO"_s}, End::Normal, true), {}, {}, u"Errore Cobol ALTRO"_s},
        {"numbering unreadable",
         prossima({u"@MANDATO NA 5000101X"_s}, End::Normal, false, u"ULT"_s),
         {},
         {},
         nonDisponibile,
         true},
        {"numbering below 1",
         prossima({u"@MANDATO NA -3"_s}, End::Normal, false, u"ULT"_s),
         {},
         {},
         nonDisponibile,
         true},
        {"key row refused", {}, rifiuta(u"INSERT"_s), {}, kGiaInviatoConsulente},
        {"data columns refused", {}, rifiuta(u"UPDATE"_s), {}, kGiaInviatoConsulente},
        {"table held", {}, tiene(), {}, {}, true},
        {"description of 100,000 characters",
         {},
         {},
         [](Campi& c) { c.descrizione = QString(100000, u'd'); },
         u"Il campo Descrizione per Fatturazione accetta al massimo 257 caratteri."_s,
         true},
        {"vehicle with a NUL",
         {},
         {},
         [](Campi& c) { c.mezzo = u"Auto"_s + QChar(0); },
         u"Il campo Mezzo contiene un carattere non ammesso."_s,
         true},
        {"vehicle too long",
         {},
         {},
         [](Campi& c) { c.mezzo = QString(256, u'm'); },
         u"Il campo Mezzo accetta al massimo 255 caratteri."_s,
         true},
    };
    prova(guasti);
}

// A typed number ("GES" under it): the back office out of reach is said.
TEST_F(GuastiMandatoTest, ATypedEntryIsWholeOrAbsentAndARetryBooksItOnce) {
    using End = ScriptedReply::End;
    int numero = 900;
    const std::vector<Guasto<Campi>> guasti = {
        {"server down", [this] { sim.setRefuseConnections(true); }, {}, {}, kSocket},
        {"stored but late", prossima({}, End::Stall, true, u"GES"_s), {}, {}, u"Errore Cobol"_s},
        {"extra line", prossima({u"ALTRO"_s}, End::Normal, true, u"GES"_s), {}, {}, u"Errore Cobol ALTRO"_s},
        // The fourth number.
        {"key row refused",
         {},
         rifiuta(u"INSERT"_s),
         {},
         u"Il mandato 904 è già stato inviato al gestionale: il database non è stato modificato. Per "
         u"completarlo, ripetere il salvataggio (anche dopo aver chiuso la finestra: digitare 904 in "
         u"\"N° Mandato\" e salvare)."_s},
    };
    for (const Guasto<Campi>& g : guasti) {
        ++numero;
        prova({g}, [numero](Campi& c) { c.mandato = QString::number(numero); });
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM mandato_attivita WHERE mandato="_s + QString::number(numero)),
                  1);
    }
}

// --- Programmer entry: the booking ("ORE") answers the number ---

namespace {

mandatolumo03::CampiMandatoLumo03 campiProgrammatore(const QString& descrizione) {
    mandatolumo03::CampiMandatoLumo03 c;
    c.operatore = u"LB"_s;
    c.dataMandato = u"140624"_s;
    c.idLumo03 = u"10001"_s;
    c.oreLavorate = u"7.5"_s;
    c.descrizione = descrizione;
    c.note = u"Nota"_s;
    c.partenza = u"CASA"_s;
    return c;
}

// What the programmer's entry says when the back office holds it and the
// database does not: with its number, how to finish it.
const QString kDaCompletare =
    u" è già stato inviato al gestionale: il database non è stato modificato. "_s
    u"Per completarlo, ripetere il salvataggio (anche dopo aver chiuso la finestra: "_s
    u"digitare "_s;

} // namespace

class GuastiMandatoLumo03Test : public Lumo03Test {
  protected:
    using Campi = mandatolumo03::CampiMandatoLumo03;
};

TEST_F(GuastiMandatoLumo03Test, AnEntryIsWholeOrAbsentAndARetryKeepsTheNumberItGot) {
    using End = ScriptedReply::End;
    const QString na = u"MANDATO LUMO03 NON AGGIORNATO"_s;
    const QString persa = u"Il gestionale non ha risposto: il mandato potrebbe essere stato registrato.\r\n"
                          u"Controllare i mandati dell'ordine 10001 prima di salvarlo di nuovo."_s;
    const QString illeggibile =
        u"Risposta del gestionale non leggibile (Numero Mandato 12X4): il mandato potrebbe essere stato "
        u"registrato.\r\nControllare i mandati dell'ordine 10001 prima di salvarlo di nuovo."_s;
    const auto prossima = [this](const QStringList& righe, End fine, bool registra) {
        return [=, this] { sim.scriptReply(risposta(u"TRBPGM.int"_s, u"ORE"_s, righe, fine, registra)); };
    };
    const auto rifiuta = [](const QString& operazione) -> GuastoDb {
        return
            [operazione] { return std::make_shared<WriteRefusal>(conn(), u"mandato_lumo03"_s, operazione); };
    };
    const std::vector<Guasto<Campi>> guasti = {
        {"server down", [this] { sim.setRefuseConnections(true); }, {}, {}, kSocket + u" | "_s + na, true},
        // Nothing stored: the user is told to look first, and a retry then
        // books the one entry after a yes.
        {"drop mid-reply", prossima({}, End::Drop, false), {}, {}, persa, false, true, true},
        {"stall", prossima({}, End::Stall, false), {}, {}, persa, false, true, true},
        // Stored, its number never read: the retry is the user's, after a look.
        {"stored but late", prossima({}, End::Stall, true), {}, {}, persa, false, false},
        {"stored then dropped", prossima({}, End::Drop, true), {}, {}, persa, false, false},
        {"upload refused", [this] { sim.failNextUpload(); }, {}, {}, u"Trasferimento in Errore"_s},
        {"error answer",
         prossima({u"ORDINE CHIUSO"_s}, End::Normal, false),
         {},
         {},
         u"Errore Cobol ORDINE CHIUSO"_s},
        {"unreadable number",
         prossima({u"Numero Mandato 12X4"_s}, End::Normal, false),
         {},
         {},
         illeggibile,
         false,
         true,
         true},
        {"number below 1",
         prossima({u"Numero Mandato 0"_s}, End::Normal, false),
         {},
         {},
         u"Errore Cobol Numero Mandato 0"_s},
        {"extra line", prossima({u"ALTRO"_s}, End::Normal, true), {}, {}, u"Errore Cobol Numero Mandato"_s},
        {"key row refused", {}, rifiuta(u"INSERT"_s), {}, kDaCompletare},
        {"data columns refused", {}, rifiuta(u"UPDATE"_s), {}, kDaCompletare},
        {"table held",
         {},
         [] { return std::make_shared<TableHeld>(conn(), databaseName(), u"mandato_lumo03"_s, 1); },
         {},
         kDaCompletare},
        {"description of 100,000 characters",
         {},
         {},
         [](Campi& c) { c.descrizione = QString(100000, u'd'); },
         u"Il campo Descrizione Intervento accetta al massimo 257 caratteri."_s,
         true},
        {"vehicle with a NUL",
         {},
         {},
         [](Campi& c) { c.mezzo = u"Auto"_s + QChar(0); },
         u"Il campo Mezzo contiene un carattere non ammesso."_s,
         true},
    };
    GuastiTest::prova<Campi, mandatolumo03::EsitoMandato>(
        guasti, campiProgrammatore,
        [](const Campi& c, NumeroRecord& n) {
            return mandatolumo03::executeAggiornaMandato(c, n, pubblicaComeLaFinestra);
        },
        [](const QString& d, const NumeroRecord& n) {
            return count(u"SELECT COUNT(*) FROM mandato_lumo03 WHERE descrizione='"_s + d +
                         u"' OR mandato="_s + QString::number(n.assegnato() ? n.numero() : -1));
        },
        [this](const QString& d) {
            return conDescrizione(sim.state().value(u"mandatiLumo03"_s).toObject(), d);
        },
        [this] {
            int n = 0;
            for (const QString& r : runs())
                n += r.contains(u"TRBPGM.int ORE"_s) ? 1 : 0;
            return n;
        },
        boxes, sim);
}

// --- Technician entry: numbered by the request's interventions ---

class GuastiMandatoLumoXLTest : public MandatoLumoXLTest {
  protected:
    using Campi = mandatolumoxl::CampiIntervento;
    inline static int s_richiesta = 800;
};

TEST_F(GuastiMandatoLumoXLTest, AnInterventionIsWholeOrAbsentAndARetryBooksItOnce) {
    using End = ScriptedReply::End;
    const QString na = u"MANDATO NON AGGIORNATO"_s;
    const auto prossima = [this](const QStringList& righe, End fine, bool registra) {
        return [=, this] { sim.scriptReply(risposta(u"TRB301.int"_s, u"MANDATO"_s, righe, fine, registra)); };
    };
    const auto rifiuta = [](const QString& tabella, const QString& operazione) -> GuastoDb {
        return [=] { return std::make_shared<WriteRefusal>(conn(), tabella, operazione); };
    };
    const auto tiene = [](const QString& tabella) -> GuastoDb {
        return [=] { return std::make_shared<TableHeld>(conn(), databaseName(), tabella, 1); };
    };
    // The intervention named by its request (one per case: put in below) and its number.
    const QString giaInviato =
        u"Il mandato 1 della richiesta <richiesta> è già stato inviato al gestionale: "_s +
        u"il database non è stato modificato. Per completarlo, ripetere il salvataggio"_s;
    const std::vector<Guasto<Campi>> guasti = {
        {"server down", [this] { sim.setRefuseConnections(true); }, {}, {}, kSocket + u" | "_s + na},
        {"drop mid-reply", prossima({}, End::Drop, false), {}, {}, u"Errore Cobol"_s},
        {"stall", prossima({}, End::Stall, false), {}, {}, u"Errore Cobol"_s},
        {"stored but late", prossima({}, End::Stall, true), {}, {}, u"Errore Cobol"_s},
        {"stored then dropped", prossima({}, End::Drop, true), {}, {}, u"Errore Cobol"_s},
        {"upload refused", [this] { sim.failNextUpload(); }, {}, {}, u"Trasferimento in Errore"_s},
        {"error answer",
         prossima({u"ERRORE CHIAVE MANDATO"_s}, End::Normal, false),
         {},
         {},
         u"Errore Cobol ERRORE CHIAVE MANDATO"_s},
        {"unreadable line", prossima({u"@@?"_s}, End::Normal, false), {}, {}, u"Errore Cobol @@?"_s},
        {"extra line", prossima({u"ALTRO"_s}, End::Normal, true), {}, {}, u"Errore Cobol ALTRO"_s},
        {"key row refused", {}, rifiuta(u"mandato_lumoxl"_s, u"INSERT"_s), {}, giaInviato},
        {"data columns refused", {}, rifiuta(u"mandato_lumoxl"_s, u"UPDATE"_s), {}, giaInviato},
        {"request refused", {}, rifiuta(u"lumoxl"_s, u"UPDATE"_s), {}, giaInviato},
        // The new number cannot even be read: told as not read (the request's
        // number varies by case), nothing is booked.
        {"interventions held",
         {},
         tiene(u"mandato_lumoxl"_s),
         {},
         u"Impossibile leggere il numero del nuovo mandato della richiesta "_s,
         true},
        {"request held",
         {},
         tiene(u"lumoxl"_s),
         {},
         u"Impossibile leggere il numero del nuovo mandato della richiesta "_s,
         true},
        {"description of 100,000 characters",
         {},
         {},
         [](Campi& c) { c.descrizione = QString(100000, u'd'); },
         u"Il campo Descrizione per Fatturazione accetta al massimo 257 caratteri."_s,
         true},
        {"vehicle with a NUL",
         {},
         {},
         [](Campi& c) { c.mezzo = u"Auto"_s + QChar(0); },
         u"Il campo Mezzo contiene un carattere non ammesso."_s,
         true},
    };
    for (const Guasto<Campi>& g : guasti) {
        const int n = ++s_richiesta;
        richiesta(n);
        const auto campi = [n](const QString& descrizione) {
            Campi c;
            c.idLumoXL = QString::number(n);
            c.idProgetto = u"2403"_s;
            c.dataMandato = u"140624"_s;
            c.operatore = u"NC"_s;
            c.ore = u"2"_s;
            c.descrizione = descrizione;
            c.flagSospeso = u"S Sospesa"_s;
            c.mezzo = u"PROPRIO"_s;
            c.causaleContratto = u"B1 Assistenza Rete (Senza Contratto)"_s;
            c.tipoTariffa = u"S Standard"_s;
            c.prezzoCNF = u"000000000,00"_s;
            const mandatolumoxl::Totali t = mandatolumoxl::leggiTotali(c);
            c.totaleOre = t.ore;
            c.totaleCostoEsterno = t.costoEsterno;
            c.totaleCostoMateriale = t.costoMateriale;
            c.totaleCostoSostituzioni = t.costoSostituzioni;
            return c;
        };
        Guasto<Campi> caso = g;
        caso.messaggio.replace(u"<richiesta>"_s, QString::number(n));
        GuastiTest::prova<Campi, mandatolumoxl::EsitoIntervento>(
            {caso}, campi,
            [](const Campi& c, NumeroRecord& numero) {
                return mandatolumoxl::executeAggiornaMandato(c, numero);
            },
            [n](const QString&, const NumeroRecord&) {
                return count(u"SELECT COUNT(*) FROM mandato_lumoxl WHERE idLumoXL="_s + QString::number(n));
            },
            [this, n](const QString&) {
                int k = 0;
                const QJsonObject all = sim.state().value(u"mandatiLumoXL"_s).toObject();
                for (auto it = all.begin(); it != all.end(); ++it)
                    k += it.key().startsWith(QString::number(n) + u"/"_s) ? 1 : 0;
                return k;
            },
            [this] {
                int k = 0;
                for (const QString& r : runs())
                    k += r.contains(u"TRB301.int MANDATO"_s) ? 1 : 0;
                return k;
            },
            boxes, sim);
        // The request's totals count the intervention once.
        EXPECT_EQ(value(u"SELECT ore FROM mandato_lumoxl WHERE idLumoXL="_s + QString::number(n)), u"2.00"_s);
    }
}
