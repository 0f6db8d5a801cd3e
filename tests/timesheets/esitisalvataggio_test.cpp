// The three time sheets' saves under every fault point: the box's last line
// says how far the save got, and the back office (simulator) and the
// database hold what it says.
#include "lumo03fixture.h"
#include "support/esitisalvataggio.h"
#include "timesheets/salvamandato.h"
#include "timesheets/salvamandatolumo03.h"
#include "timesheets/salvamandatolumoxl.h"

#include <QJsonObject>
#include <memory>
#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace {

// A number no entry can take: its save stops before anything is sent.
const QString kFuoriMisura = u"99999999999"_s;

const QRegularExpression kMandatoGiaInviato(
    u"^Il mandato è già stato inviato al gestionale: il database non è stato modificato\\.$"_s);
// The programmer's entry: its number, and the route to finish it under it.
const QRegularExpression kMandatoLumo03GiaInviato(
    u"^Il mandato (\\d+) è già stato inviato al gestionale: il database non è stato modificato\\. "_s
    u"Per completarlo, ripetere il salvataggio \\(anche dopo aver chiuso la finestra: digitare \\1 in "_s
    u"\"Archivio Mandato\" e salvare\\)\\.$"_s);
const QRegularExpression kMandatoSalvato(u"^Il mandato \\d+ è stato salvato\\.$"_s);
// The consultant's entry saved in the sheet opened from the menu, and the
// hot-line call's entry booked with no window: the number, and how to finish it.
const QRegularExpression kMandatoConsulenteGiaInviato(
    u"^Il mandato (\\d+) è già stato inviato al gestionale: il database non è stato modificato\\. "
    u"Per completarlo, ripetere il salvataggio \\(anche dopo aver chiuso la finestra: digitare \\1 in "
    u"\"N° Mandato\" e salvare\\)\\.$"_s);
const QRegularExpression kMandatoHotLineGiaInviato(
    u"^Il mandato (1\\d{6}) è già stato inviato al gestionale: il database non è stato modificato\\. "
    u"Per completarlo, digitare \\1 in \"N° Mandato\" del \"Rapporto consulente\" e salvare\\.$"_s);
// The technician's intervention is named by its request and its number, with
// the route that finishes it from the sheet.
const QRegularExpression kInterventoGiaInviato(
    u"^Il mandato (\\d+) della richiesta (\\d+) è già stato inviato al gestionale: il database non è stato "
    u"modificato\\. Per completarlo, ripetere il salvataggio \\(anche dopo aver chiuso la finestra: "
    u"digitare \\2 in \"N° Attività\", scegliere \\1 in \"N° Intervento\" e salvare\\)\\.$"_s);

int archivio(const QJsonObject& stato, const QString& nome) {
    return int(stato.value(nome).toObject().size());
}

} // namespace

class EsitiTimesheetsTest : public Lumo03Test {
  protected:
    void SetUp() override {
        Lumo03Test::SetUp();
        sim.updateState([](QJsonObject& s) {
            s.insert(u"prezziLumoXL"_s, QJsonObject{{u"S"_s, u"55.00"_s}});
        });
    }

    // A new request of project 2403 for technician NC, open, without
    // contract: each intervention of the table on a request of its own, so
    // that the back office's interventions are told apart by their key.
    QString nuovaRichiesta() {
        const QString id = QString::number(++m_richiesta);
        exec(u"INSERT INTO lumoxl "
             u"(idProgetto,idLumoXL,descrizione,tecnico,causale,descrizioneSezioneContratto,"
             "flagContratto,stato) VALUES (2403,"_s +
             id + u",'Richiesta','NC','B1','Assistenza Rete','N','A')"_s);
        return id;
    }

    // A new entry of Luca Bianchi on order 10002.
    static mandatolumo03::CampiMandatoLumo03 programmatore() {
        mandatolumo03::CampiMandatoLumo03 c;
        c.operatore = u"LB"_s;
        c.dataMandato = u"140624"_s;
        c.idLumo03 = u"10002"_s;
        c.oreLavorate = u"0:15"_s;
        c.descrizione = u"Verifica"_s;
        c.partenza = u"CASA"_s;
        return c;
    }
    // A new entry of Giulia D'Angelo on activity 1 of project 2401.
    static mandatoattivita::CampiMandato consulente() {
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
        c.descrizione = u"Analisi in sede"_s;
        c.statoAttivita = u"A Aperto"_s;
        c.dataFatturazione = u"31/05/2024"_s;
        return c;
    }
    // A hot-line call of Giulia D'Angelo on activity 3 of project 2401, as the
    // workspace books it (a duration, no travel).
    static mandatoattivita::CampiMandato chiamata() {
        mandatoattivita::CampiMandato c;
        c.modo = mandatoattivita::kModoExt;
        c.operatore = u"GD"_s;
        c.dataMandato = u"140624"_s;
        c.idProgetto = 2401;
        c.idAttivita = u"3"_s;
        c.causale = u"F Formazione"_s;
        c.oreContratto = u"00:30"_s;
        c.descrizione = u"La bolla di consegna esce senza logo."_s;
        c.statoAttivita = u"A Aperto"_s;
        c.dataFatturazione = u"31/05/2024"_s;
        return c;
    }
    // A new suspended intervention of NC on the request.
    static mandatolumoxl::CampiIntervento tecnico(const QString& richiesta) {
        mandatolumoxl::CampiIntervento c;
        c.idLumoXL = richiesta;
        c.idProgetto = u"2403"_s;
        c.dataMandato = u"140624"_s;
        c.operatore = u"NC"_s;
        c.ore = u"2"_s;
        c.descrizione = u"Sostituito l'alimentatore"_s;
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
    }

    // The activity's state, written after both stores hold the entry, fails
    // while the handle lives.
    std::shared_ptr<void> statoAttivitaInterrotto() {
        m_seguitoFallisce = true;
        auto interrotta = std::make_shared<StatementInterrupted>(conn(), u"UPDATE attivita set"_s);
        return std::shared_ptr<void>(interrotta.get(), [this, interrotta](void*) mutable {
            interrotta.reset();
            m_seguitoFallisce = false;
        });
    }

    // While set, the step after both stores fails (the page, the state).
    bool m_seguitoFallisce = false;
    // What the table's last save returned.
    EsitoSalvataggio m_esito;
    int m_richiesta = 610;
};

TEST_F(EsitiTimesheetsTest, EachSaveSaysHowFarItGotAndTheStoresAgree) {
    const std::vector<SalvataggioInTabella> salvataggi = {
        {"programmer",
         [&](bool prima) {
             mandatolumo03::CampiMandatoLumo03 c = programmatore();
             if (prima)
                 c.mandato = kFuoriMisura;
             NumeroRecord numero;
             m_esito = mandatolumo03::executeAggiornaMandato(
                 c, numero, [&](bool, const QString&, const QString&, const QString&, const QString&) {
                     if (m_seguitoFallisce)
                         throw std::runtime_error("pagina non pubblicata");
                     return true;
                 });
         },
         u"mandato_lumo03"_s, u"UPDATE mandato_lumo03 SET"_s,
         [&] { return archivio(sim.state(), u"mandatiLumo03"_s); },
         [] { return count(u"SELECT COUNT(*) FROM mandato_lumo03"_s); }, kMandatoLumo03GiaInviato,
         kMandatoSalvato,
         [&] {
             m_seguitoFallisce = true;
             return std::shared_ptr<void>(nullptr, [&](void*) { m_seguitoFallisce = false; });
         },
         false, [&] { return m_esito; }},
        {"consultant",
         [&](bool prima) {
             mandatoattivita::CampiMandato c = consulente();
             if (prima)
                 c.mandato = kFuoriMisura;
             // Closing the activity sends its state after the entry.
             if (m_seguitoFallisce) {
                 c.statoAttivita = u"C Chiuso"_s;
                 c.dataChiusuraAttivita = u"140624"_s;
             }
             NumeroRecord numero;
             m_esito = mandatoattivita::executeAggiornaMandato(c, numero);
         },
         u"mandato_attivita"_s, u"UPDATE mandato_attivita SET"_s,
         [&] {
             const QJsonObject tutti = sim.state().value(u"mandatiAttivita"_s).toObject();
             int n = 0;
             for (auto it = tutti.begin(); it != tutti.end(); ++it)
                 n += int(it.value().toObject().size());
             return n;
         },
         [] { return count(u"SELECT COUNT(*) FROM mandato_attivita"_s); }, kMandatoConsulenteGiaInviato,
         kMandatoSalvato, [&] { return statoAttivitaInterrotto(); }, false, [&] { return m_esito; }},
        // The hot-line call's entry, numbered by the back office: the
        // statement interrupted is the check of that number against the
        // database, right after the booking.
        {"hot-line call's entry",
         [&](bool prima) {
             mandatoattivita::CampiMandato c = chiamata();
             if (prima)
                 c.idAttivita = kFuoriMisura;
             // Closing the call sends its state after the entry.
             if (m_seguitoFallisce) {
                 c.statoAttivita = u"C Chiuso"_s;
                 c.dataChiusuraAttivita = u"140624"_s;
             }
             m_esito = mandatoattivita::executeAggiornaMandatoHL(c);
         },
         u"mandato_attivita"_s, u"SELECT * FROM mandato_attivita WHERE"_s,
         [&] { return archivio(sim.state().value(u"mandatiAttivita"_s).toObject(), u"HL"_s); },
         [] { return count(u"SELECT COUNT(*) FROM mandato_attivita"_s); }, kMandatoHotLineGiaInviato,
         kMandatoSalvato, [&] { return statoAttivitaInterrotto(); }, false, [&] { return m_esito; }},
        {"technician",
         [&](bool prima) {
             mandatolumoxl::CampiIntervento c = tecnico(nuovaRichiesta());
             if (prima)
                 c.progressivo = kFuoriMisura;
             NumeroRecord numero;
             m_esito = mandatolumoxl::executeAggiornaMandato(c, numero);
         },
         u"mandato_lumoxl"_s,
         u"UPDATE mandato_lumoxl SET"_s,
         [&] { return archivio(sim.state(), u"mandatiLumoXL"_s); },
         [] { return count(u"SELECT COUNT(*) FROM mandato_lumoxl"_s); },
         kInterventoGiaInviato,
         kMandatoSalvato,
         {},
         false,
         [&] { return m_esito; }},
    };
    verificaTabella(salvataggi, conn(), databaseName(), boxes);
}

// The order's page after the entry, its order not read: told as the read it
// is, with the line that the entry stands.
TEST_F(EsitiTimesheetsTest, AnOrderNotReadForItsPageLeavesTheEntrySaved) {
    const int primaGestionale = int(sim.state().value(u"mandatiLumo03"_s).toObject().size());
    const int primaDatabase = count(u"SELECT COUNT(*) FROM mandato_lumo03"_s);
    NumeroRecord numero;
    mandatolumo03::EsitoMandato esito;
    {
        TableHeld ordini(conn(), databaseName(), u"lumo03"_s);
        esito = mandatolumo03::executeAggiornaMandato(
            programmatore(), numero,
            [](bool, const QString&, const QString&, const QString&, const QString&) { return true; });
    }
    EXPECT_TRUE(esito.salvato());
    EXPECT_EQ(int(esito.stato), int(EsitoSalvataggio::Stato::SeguitoFallito));
    ASSERT_FALSE(boxes.shown.isEmpty());
    EXPECT_EQ(boxes.last().text,
              u"Impossibile leggere l'ordine 10002 per pubblicarne di nuovo la pagina: "_s +
                  u"il database è occupato da un'altra operazione. Riprovare tra qualche "_s +
                  u"istante.\r\nIl mandato "_s + esito.numero + u" è stato salvato."_s);
    EXPECT_EQ(int(sim.state().value(u"mandatiLumo03"_s).toObject().size()), primaGestionale + 1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM mandato_lumo03"_s), primaDatabase + 1);
}
