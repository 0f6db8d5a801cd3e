// A save or a deletion of a stored time-sheet record is judged by its
// statement's own count of rows: a deletion whose record is nowhere in the
// database is done; one still there under another key, and a save whose row
// went between the check of its number and its write, are told with what
// each store holds and how to finish, never as done. A save that writes a
// row's own values is done. Both stores are read after each road; the other
// records stay as they were in both.
#include "common/registrazionisospese.h"
#include "forms/esitocancellazione.h"
#include "lumo03fixture.h"
#include "support/dbfaults.h"
#include "timesheets/salvamandato.h"
#include "timesheets/salvamandatolumo03.h"
#include "timesheets/salvamandatolumoxl.h"
#include "timesheets/timesheetsupport.h"

#include <QJsonDocument>

using namespace Qt::Literals::StringLiterals;
namespace ma = mandatoattivita;
namespace ml = mandatolumo03;
namespace mx = mandatolumoxl;

namespace {

// While it lives, another connection holds the table for reading: reads go
// on, the program's writes give up after a second.
class TabellaLetta {
  public:
    TabellaLetta(OdbcConnection& program, const QString& database, const QString& table)
        : m_program(program), m_saved(program.queryTimeout()) {
        m_other.open(TestDatabase::connectionString(database));
        m_other.execute(u"LOCK TABLES "_s + table + u" READ"_s);
        m_program.setQueryTimeout(1);
    }
    ~TabellaLetta() {
        m_program.setQueryTimeout(m_saved);
        m_other.close();
    }
    TabellaLetta(const TabellaLetta&) = delete;
    TabellaLetta& operator=(const TabellaLetta&) = delete;

  private:
    OdbcConnection& m_program;
    int m_saved;
    OdbcConnection m_other;
};

// A consultant's entry of the operator on activity 2401/2, dated 10/06/2024.
ma::CampiMandato campiConsulente(const QString& operatore, const QString& mandato) {
    ma::CampiMandato c;
    c.operatore = operatore;
    c.mandato = mandato;
    c.dataMandato = u"100624"_s;
    c.idProgetto = 2401;
    c.idAttivita = u"2"_s;
    c.causale = u"F Formazione"_s;
    c.oreContratto = u"3"_s;
    c.flagTrasferta = u"N"_s;
    c.flagDirittoChiamata = u"N"_s;
    c.mezzo = u"PROPRIO"_s;
    c.descrizione = u"Riscritto"_s;
    c.note = u"Nota"_s;
    c.statoAttivita = u"A Aperto"_s;
    c.dataFatturazione = u"31/05/2024"_s;
    return c;
}

ml::CampiMandatoLumo03 campiProgrammatore(const QString& mandato) {
    ml::CampiMandatoLumo03 c;
    c.operatore = u"LB"_s;
    c.mandato = mandato;
    c.dataMandato = u"140624"_s;
    c.idLumo03 = u"10001"_s;
    c.oreLavorate = u"2"_s;
    c.descrizione = u"Riscritto"_s;
    c.mezzo = u"PROPRIO"_s;
    return c;
}

mx::CampiIntervento campiTecnico(int richiesta, const QString& progressivo) {
    mx::CampiIntervento c;
    c.idLumoXL = QString::number(richiesta);
    c.idProgetto = u"2403"_s;
    c.progressivo = progressivo;
    c.dataMandato = u"140624"_s;
    c.operatore = u"NC"_s;
    c.ore = u"2"_s;
    c.descrizione = u"Riscritto"_s;
    c.flagSospeso = u"S Sospesa"_s;
    c.mezzo = u"PROPRIO"_s;
    c.causaleContratto = u"B1 Assistenza Rete (Senza Contratto)"_s;
    c.tipoTariffa = u"G"_s;
    c.prezzoCNF = u"000000000,00"_s;
    return c;
}

// The messages but the notice of an entry dated before the billing date.
QStringList senzaAvviso(const QStringList& testi) {
    return testi.filter(QRegularExpression(u"^(?!Data del mandato precedente data fatturazione)"_s));
}

QString salvataggio(const EsitoSalvataggio& esito) {
    if (esito.stato == EsitoSalvataggio::Stato::Salvato)
        return u"salvato"_s;
    if (esito.stato == EsitoSalvataggio::Stato::SoloGestionale)
        return u"solo nel gestionale "_s + esito.numero;
    return u"non salvato ("_s + QString::number(int(esito.stato)) + u")"_s;
}

} // namespace

class RigheAssentiTest : public Lumo03Test {
  protected:
    void SetUp() override {
        Lumo03Test::SetUp();
        sim.updateState([](QJsonObject& s) {
            s.insert(u"prezziLumoXL"_s, QJsonObject{{u"G"_s, u"0.00"_s}});
        });
    }

    // An entry in both stores.
    void consulente(const QString& operatore, const QString& mandato) {
        exec(
            u"INSERT INTO mandato_attivita (operatore, anno, mandato, data, idProgetto, idAttivita, causale, "
            u"oreContratto, descrizione) VALUES ('"_s +
            operatore + u"', 0, "_s + mandato + u", '2024-06-10', 2401, 2, 'F', 1, 'Da cancellare')"_s);
        holdInBackoffice(u"GES"_s, mandato.rightJustified(6, u'0'));
    }
    void programmatore(const QString& mandato) {
        exec(u"INSERT INTO mandato_lumo03 (operatore, anno, mandato, data, idLumo03, oreLavorate, "
             u"descrizione) "
             u"VALUES ('LB', 0, "_s +
             mandato + u", '2024-06-10', 10001, 1, 'Da cancellare')"_s);
        sim.updateState([&](QJsonObject& s) {
            QJsonObject all = s.value(u"mandatiLumo03"_s).toObject();
            all.insert(mandato, QJsonObject{{u"descrizione"_s, u"Da cancellare"_s}});
            s.insert(u"mandatiLumo03"_s, all);
        });
    }
    // Request n of project 2403, open, with intervention 1 (1 hour) in both
    // stores and intervention 2 (2 hours) too; its stored hours count both.
    void tecnico(int n) {
        const QString r = QString::number(n);
        exec(u"INSERT INTO lumoxl (idProgetto, idLumoXL, descrizione, tecnico, causale, "
             u"descrizioneSezioneContratto, flagContratto, stato, tipoTariffa, ore) VALUES (2403, "_s +
             r + u", 'Richiesta', 'NC', 'B1', 'Assistenza Rete', 'N', 'A', 'G', 3)"_s);
        for (const auto& [p, ore] : {std::pair{1, u"1.00"_s}, std::pair{2, u"2.00"_s}}) {
            exec(u"INSERT INTO mandato_lumoxl (Serie, idLumoXL, progressivo, data, operatore, ore, "
                 u"flagSospeso, "
                 u"costoInterno, costoEsterno, costoMateriale, valoreMateriale, mezzo, descrizione) VALUES "
                 u"('X', "_s +
                 r + u", "_s + QString::number(p) + u", '2024-06-10', 'NC', "_s + ore +
                 u", 'S', 0, 0, 0, 0, 'PROPRIO', 'Intervento')"_s);
            sim.updateState([&](QJsonObject& s) {
                QJsonObject all = s.value(u"mandatiLumoXL"_s).toObject();
                all.insert(r + u"/"_s + QString::number(p), QJsonObject{{u"descrizione"_s, u"Intervento"_s}});
                s.insert(u"mandatiLumoXL"_s, all);
            });
        }
        sim.updateState([&](QJsonObject& s) {
            QJsonObject all = s.value(u"fatturazioneLumoXL"_s).toObject();
            all.insert(r, QJsonObject{{u"modificabile"_s, u"S"_s}, {u"prezzoCNF"_s, u"0.00"_s}});
            s.insert(u"fatturazioneLumoXL"_s, all);
        });
    }

    // The record in both stores: its database rows (every key that holds its
    // number), the back office's booking.
    QString archivioConsulente(const QString& n) const {
        return value(
                   u"SELECT IFNULL(GROUP_CONCAT(CONCAT_WS('|', operatore, oreContratto, descrizione)), '-') "
                   u"FROM mandato_attivita WHERE mandato="_s +
                   n) +
               u" # "_s + json(bookedRecord(u"GES"_s, n.rightJustified(6, u'0')));
    }
    QString archivioProgrammatore(const QString& n) const {
        return value(u"SELECT IFNULL(GROUP_CONCAT(CONCAT_WS('|', operatore, oreLavorate, descrizione)), '-') "
                     u"FROM mandato_lumo03 WHERE mandato="_s +
                     n) +
               u" # "_s + json(booked(n));
    }
    QString archivioTecnico(int n, int p) const {
        return value(u"SELECT IFNULL(GROUP_CONCAT(CONCAT_WS('|', Serie, ore, descrizione)), '-') FROM "
                     u"mandato_lumoxl WHERE idLumoXL="_s +
                     QString::number(n) + u" AND progressivo="_s + QString::number(p)) +
               u" # "_s +
               json(sim.state()
                        .value(u"mandatiLumoXL"_s)
                        .toObject()
                        .value(QString::number(n) + u"/"_s + QString::number(p))
                        .toObject());
    }
    static QString json(const QJsonObject& o) {
        return o.isEmpty() ? QString() : QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
    }
    // Every other record, in both stores.
    QStringList altri() const {
        return {archivioConsulente(u"101"_s), archivioConsulente(u"103"_s), archivioProgrammatore(u"2001"_s),
                archivioProgrammatore(u"2003"_s), archivioTecnico(502, 1)};
    }
};

// A deletion of each kind whose record another program deleted, or moved
// under another key, after the window read it. Nowhere: done in both stores.
// Under another key: the back office deletes it and the database keeps it,
// told as a database failure of the deletion with the line saying which store
// holds it; the retry, the database refusing again, is told again, never as
// done. The other records stay as they were.
TEST_F(RigheAssentiTest, ADeletionIsDoneWhenTheRecordIsNowhereAndToldWhenItIsUnderAnotherKey) {
    struct Caso {
        const char* nome;
        std::function<void()> prepara;
        QString cambio; // what another program does to the row before the deletion
        std::function<EsitoCancellazione()> cancella;
        std::function<QString()> archivio;
        QString dopo;   // the record's stores afterwards
        QString errore; // the failure told; "" none
    };
    const QString sottoGD = u"-11 - Il mandato 601 è nel database sotto l'operatore GD."_s;
    const QString sottoAV = u"-11 - Il mandato 2201 è nel database sotto l'operatore AV."_s;
    const QString serie =
        u"-11 - Il mandato 2 della richiesta 931 è nel database con una serie diversa da X."_s;
    const std::vector<Caso> casi = {
        {"consulente, riga cancellata altrove", [&] { consulente(u"NC"_s, u"602"_s); },
         u"DELETE FROM mandato_attivita WHERE mandato=602"_s,
         [] {
             return ma::cancellaMandato({u"NC"_s, u"602"_s, u"2401"_s, u"2"_s, u"10/06/2024"_s});
         },
         [&] { return archivioConsulente(u"602"_s); }, u"- # "_s, QString()},
        {"consulente, sotto un altro operatore", [&] { consulente(u"NC"_s, u"601"_s); },
         u"UPDATE mandato_attivita SET operatore='GD' WHERE mandato=601"_s,
         [] {
             return ma::cancellaMandato({u"NC"_s, u"601"_s, u"2401"_s, u"2"_s, u"10/06/2024"_s});
         },
         [&] { return archivioConsulente(u"601"_s); }, u"GD|1.00|Da cancellare # "_s, sottoGD},
        {"programmatore, riga cancellata altrove", [&] { programmatore(u"2202"_s); },
         u"DELETE FROM mandato_lumo03 WHERE mandato=2202"_s, [] { return ml::eliminaMandato(u"LB"_s, 2202); },
         [&] { return archivioProgrammatore(u"2202"_s); }, u"- # "_s, QString()},
        {"programmatore, sotto un altro operatore", [&] { programmatore(u"2201"_s); },
         u"UPDATE mandato_lumo03 SET operatore='AV' WHERE mandato=2201"_s,
         [] { return ml::eliminaMandato(u"LB"_s, 2201); }, [&] { return archivioProgrammatore(u"2201"_s); },
         u"AV|1.00|Da cancellare # "_s, sottoAV},
        {"tecnico, riga cancellata altrove", [&] { tecnico(932); },
         u"DELETE FROM mandato_lumoxl WHERE idLumoXL=932 AND progressivo=2"_s,
         [&] {
             boxes.answers.enqueue(MsgAnswer::Yes);
             return mx::executeCancellaMandato(u"2403"_s, u"932"_s, u"2"_s);
         },
         [&] {
             return archivioTecnico(932, 2) + u" / "_s +
                    value(u"SELECT CONCAT_WS('|', stato, ore) FROM lumoxl WHERE idLumoXL=932"_s);
         },
         u"- #  / A|1.00"_s, QString()},
        {"tecnico, sotto un'altra serie", [&] { tecnico(931); },
         u"UPDATE mandato_lumoxl SET Serie='Y' WHERE idLumoXL=931 AND progressivo=2"_s,
         [&] {
             boxes.answers.enqueue(MsgAnswer::Yes);
             return mx::executeCancellaMandato(u"2403"_s, u"931"_s, u"2"_s);
         },
         [&] {
             return archivioTecnico(931, 2) + u" / "_s +
                    value(u"SELECT CONCAT_WS('|', stato, ore) FROM lumoxl WHERE idLumoXL=931"_s);
         },
         u"Y|2.00|Intervento #  / A|3.00"_s, serie},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        caso.prepara();
        const QStringList prima = altri();
        exec(caso.cambio);
        // The first try, and its retry.
        for (int volta = 1; volta <= 2; ++volta) {
            SCOPED_TRACE(volta);
            boxes.shown.clear();
            const EsitoCancellazione esito = caso.cancella();
            mostraCancellazione(esito);
            const QStringList detti = boxes.texts().filter(QRegularExpression(u"^(?!Confermi)"_s));
            if (caso.errore.isEmpty()) {
                EXPECT_TRUE(esito.cancellato);
                EXPECT_FALSE(esito.erroreDatabase);
                EXPECT_TRUE(detti.isEmpty()) << detti.join(u" | "_s).toStdString();
                break;
            }
            EXPECT_FALSE(esito.cancellato);
            ASSERT_TRUE(esito.erroreDatabase);
            EXPECT_EQ(detti, QStringList{caso.errore + u"\r\n"_s + timesheets::kCancellatoNelGestionale});
            EXPECT_EQ(caso.archivio(), caso.dopo);
        }
        EXPECT_EQ(caso.archivio(), caso.dopo);
        EXPECT_EQ(altri(), prima);
    }
}

// A save of each kind whose row another program deleted (or moved under
// another operator) between the check of its number and its write: the back
// office holds it, the database does not take it, told as such with the
// reason and the route; it is kept as booked. The retry with the database
// refusing again keeps it; once the database takes the write the row is
// there, both stores agreeing. Under another operator nothing is kept and
// the database row stays as it is. The other records stay as they were.
TEST_F(RigheAssentiTest, ASaveWhoseRowIsGoneIsKeptAsBookedAndToldNeverAsSaved) {
    struct Caso {
        const char* nome;
        std::function<void()> prepara;
        QString pezzo; // the save's write, before which another program acts
        QString cambio;
        std::function<EsitoSalvataggio()> salva;
        std::function<QString()> archivio;
        QString errore; // the failure's first line
        QString tenuto;
        QString dopoIlGuasto;
        // The retry's write the database refuses too ("" no retry that
        // finishes it), and the record's stores once it is finished.
        QString rifiutata;
        QString finito;
    };
    NumeroRecord numero;
    const std::vector<Caso> casi = {
        {"consulente, riga cancellata", [&] { consulente(u"NC"_s, u"611"_s); },
         u"UPDATE mandato_attivita SET"_s, u"DELETE FROM mandato_attivita WHERE mandato=611"_s,
         [&] { return ma::executeAggiornaMandato(campiConsulente(u"NC"_s, u"611"_s), numero); },
         [&] { return archivioConsulente(u"611"_s); },
         u"-11 - Il mandato 611 risulta inesistente nel database."_s, u"La modifica del mandato 611"_s,
         u"- # Riscritto"_s, u"mandato_attivita"_s, u"NC|3.00|Riscritto # Riscritto"_s},
        {"consulente, solo i testi, riga cancellata", [&] { consulente(u"NC"_s, u"613"_s); },
         u"UPDATE mandato_attivita SET note"_s, u"DELETE FROM mandato_attivita WHERE mandato=613"_s,
         [&] {
             // Before the billing date: its texts alone are written.
             ma::CampiMandato c = campiConsulente(u"NC"_s, u"613"_s);
             c.dataMandato = u"100524"_s;
             return ma::executeAggiornaMandato(c, numero);
         },
         [&] { return archivioConsulente(u"613"_s); },
         u"-11 - Il mandato 613 risulta inesistente nel database."_s, u"La modifica del mandato 613"_s,
         u"- # Riscritto"_s, u"mandato_attivita"_s, u"NC|3.00|Riscritto # Riscritto"_s},
        // Under another operator nothing is kept: no save under this one can
        // write it (the sheets show it again there, whose save finishes it).
        {"consulente, solo i testi, sotto un altro operatore", [&] { consulente(u"NC"_s, u"612"_s); },
         u"UPDATE mandato_attivita SET note"_s,
         u"UPDATE mandato_attivita SET operatore='GD' WHERE mandato=612"_s,
         [&] {
             // Before the billing date: its texts alone are written.
             ma::CampiMandato c = campiConsulente(u"NC"_s, u"612"_s);
             c.dataMandato = u"100524"_s;
             return ma::executeAggiornaMandato(c, numero);
         },
         [&] { return archivioConsulente(u"612"_s); },
         u"-11 - Il mandato 612 è nel database sotto l'operatore GD."_s, QString(),
         u"GD|1.00|Da cancellare # Riscritto"_s, QString(), QString()},
        {"programmatore, riga cancellata", [&] { programmatore(u"2212"_s); }, u"UPDATE mandato_lumo03 SET"_s,
         u"DELETE FROM mandato_lumo03 WHERE mandato=2212"_s,
         [&] {
             return ml::executeAggiornaMandato(campiProgrammatore(u"2212"_s), numero, pubblicaComeLaFinestra);
         },
         [&] { return archivioProgrammatore(u"2212"_s); },
         u"-11 - Il mandato 2212 risulta inesistente nel database."_s, u"Il mandato 2212"_s, u"- # "_s,
         u"mandato_lumo03"_s, u"LB|2.00|Riscritto # "_s},
        {"programmatore, sotto un altro operatore", [&] { programmatore(u"2211"_s); },
         u"UPDATE mandato_lumo03 SET"_s, u"UPDATE mandato_lumo03 SET operatore='AV' WHERE mandato=2211"_s,
         [&] {
             return ml::executeAggiornaMandato(campiProgrammatore(u"2211"_s), numero, pubblicaComeLaFinestra);
         },
         [&] { return archivioProgrammatore(u"2211"_s); },
         u"-11 - Il mandato 2211 è nel database sotto l'operatore AV."_s, QString(),
         u"AV|1.00|Da cancellare # "_s, QString(), QString()},
        {"tecnico, riga cancellata", [&] { tecnico(941); }, u"UPDATE mandato_lumoxl SET"_s,
         u"DELETE FROM mandato_lumoxl WHERE idLumoXL=941 AND progressivo=2"_s,
         [&] { return mx::executeAggiornaMandato(campiTecnico(941, u"2"_s), numero); },
         [&] { return archivioTecnico(941, 2); },
         u"-11 - Il mandato 2 della richiesta 941 risulta inesistente nel database."_s,
         u"La modifica del mandato 2 della richiesta 941"_s, u"- # "_s, u"mandato_lumoxl"_s,
         u"X|2.00|Riscritto # "_s},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        numero.libera();
        caso.prepara();
        const QStringList prima = altri();
        boxes.shown.clear();
        EsitoSalvataggio esito;
        {
            CambioDaAltri altrove(databaseName(), caso.pezzo, caso.cambio);
            esito = caso.salva();
            EXPECT_TRUE(altrove.fatto());
        }
        EXPECT_EQ(salvataggio(esito), u"solo nel gestionale "_s + esito.numero);
        const QStringList detti = senzaAvviso(boxes.texts());
        ASSERT_EQ(detti.size(), 1) << detti.join(u" | "_s).toStdString();
        EXPECT_TRUE(detti.first().startsWith(caso.errore + u"\r\n"_s)) << detti.first().toStdString();
        EXPECT_TRUE(detti.first().contains(u"è già stato inviato al gestionale: il database non è stato "
                                           u"modificato. Per completarlo, ripetere il salvataggio"_s))
            << detti.first().toStdString();
        EXPECT_EQ(registrazioniSospese().nomi(),
                  caso.tenuto.isEmpty() ? QStringList() : QStringList{caso.tenuto});
        if (caso.archivio().endsWith(u"# "_s))
            ADD_FAILURE() << "the back office lost the change: " << caso.archivio().toStdString();
        const QString gestionale = caso.archivio().section(u" # "_s, 1);
        EXPECT_EQ(caso.archivio().section(u" # "_s, 0, 0), caso.dopoIlGuasto.section(u" # "_s, 0, 0));
        EXPECT_EQ(altri(), prima);
        if (caso.tenuto.isEmpty())
            continue;

        // The retry, the database refusing its write again: kept.
        boxes.shown.clear();
        {
            std::optional<WriteRefusal> rifiuto;
            if (!caso.rifiutata.isEmpty())
                rifiuto.emplace(conn(), caso.rifiutata, u"INSERT"_s);
            esito = caso.salva();
        }
        EXPECT_EQ(salvataggio(esito), u"solo nel gestionale "_s + esito.numero)
            << boxes.texts().join(u" | "_s).toStdString();
        EXPECT_EQ(registrazioniSospese().nomi(), QStringList{caso.tenuto});
        EXPECT_EQ(caso.archivio().section(u" # "_s, 0, 0), caso.dopoIlGuasto.section(u" # "_s, 0, 0));
        EXPECT_EQ(caso.archivio().section(u" # "_s, 1), gestionale);
        EXPECT_EQ(altri(), prima);
        if (caso.rifiutata.isEmpty()) {
            registrazioniSospese().svuota();
            continue;
        }
        // Finished: the row written under its number.
        boxes.shown.clear();
        esito = caso.salva();
        EXPECT_EQ(salvataggio(esito), u"salvato"_s) << boxes.texts().join(u" | "_s).toStdString();
        EXPECT_TRUE(registrazioniSospese().vuoto());
        EXPECT_EQ(caso.archivio().section(u" # "_s, 0, 0), caso.finito.section(u" # "_s, 0, 0));
        EXPECT_EQ(altri(), prima);
    }
}

// A save that writes a row's own values changes no row: done, nothing told.
TEST_F(RigheAssentiTest, ASaveWithoutAChangeIsDone) {
    consulente(u"NC"_s, u"621"_s);
    programmatore(u"2221"_s);
    tecnico(951);
    NumeroRecord numero;
    ma::CampiMandato testi = campiConsulente(u"NC"_s, u"621"_s);
    testi.dataMandato = u"100524"_s; // before the billing date: its texts alone
    const std::vector<std::pair<const char*, std::function<EsitoSalvataggio()>>> casi = {
        {"consulente",
         [&] { return ma::executeAggiornaMandato(campiConsulente(u"NC"_s, u"621"_s), numero); }},
        {"consulente, solo i testi", [&] { return ma::executeAggiornaMandato(testi, numero); }},
        {"programmatore",
         [&] {
             return ml::executeAggiornaMandato(campiProgrammatore(u"2221"_s), numero, pubblicaComeLaFinestra);
         }},
        {"tecnico", [&] { return mx::executeAggiornaMandato(campiTecnico(951, u"2"_s), numero); }},
    };
    for (const auto& [nome, salva] : casi) {
        SCOPED_TRACE(nome);
        numero.libera();
        ASSERT_EQ(salvataggio(salva()), u"salvato"_s) << boxes.texts().join(u" | "_s).toStdString();
        boxes.shown.clear();
        numero.libera();
        EXPECT_EQ(salvataggio(salva()), u"salvato"_s) << boxes.texts().join(u" | "_s).toStdString();
        EXPECT_TRUE(senzaAvviso(boxes.texts()).isEmpty()) << boxes.texts().join(u" | "_s).toStdString();
        EXPECT_TRUE(registrazioniSospese().vuoto());
    }
}

// A new intervention kept as booked in the back office alone, deleted while
// the request cannot be reopened: gone from both stores. The request's
// stored totals never counted it, so nothing more is said; when they could
// not be read, the message says that they may count it and when they are
// corrected.
TEST_F(RigheAssentiTest, AKeptNewInterventionsDeletionSaysTheTotalsCountItOnlyWhenTheyMay) {
    struct Caso {
        const char* nome;
        std::function<std::shared_ptr<void>()> tenute;
        QStringList detti;
    };
    const std::vector<Caso> casi = {
        {"tabelle tenute in lettura",
         [] {
             return std::make_shared<std::pair<TabellaLetta, TabellaLetta>>(
                 std::piecewise_construct, std::forward_as_tuple(conn(), databaseName(), u"mandato_lumoxl"_s),
                 std::forward_as_tuple(conn(), databaseName(), u"lumoxl"_s));
         },
         {}},
        {"richiesta tenuta",
         [] { return std::make_shared<TableHeld>(conn(), databaseName(), u"lumoxl"_s); },
         {u"Il mandato 3 della richiesta 962 è stato cancellato dal gestionale (il database non lo "
          u"conteneva), "
          u"ma non è stato possibile verificare se i totali della richiesta 962 nel database lo contano (il "
          u"database è occupato da un'altra operazione. Riprovare tra qualche istante): se lo contano, "
          u"saranno corretti al prossimo salvataggio di un intervento della richiesta."_s}},
    };
    int n = 960;
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        const int r = ++n;
        tecnico(r);
        const QString chiave = QString::number(r) + u"/3"_s;
        NumeroRecord numero;
        mx::CampiIntervento c = campiTecnico(r, QString());
        c.ore = u"1.5"_s;
        {
            RowsHeld tenute(conn(), databaseName(), u"mandato_lumoxl"_s);
            ASSERT_EQ(int(mx::executeAggiornaMandato(c, numero).stato),
                      int(EsitoSalvataggio::Stato::SoloGestionale));
        }
        ASSERT_TRUE(registrazioniSospese().contiene(GenereRegistrazione::MandatoTecnico, chiave));
        const QString richiesta = QString::number(r);
        const auto ore = [&] { return value(u"SELECT ore FROM lumoxl WHERE idLumoXL="_s + richiesta); };
        ASSERT_EQ(ore(), u"3.00"_s);
        const QStringList prima = altri();
        boxes.shown.clear();
        EsitoCancellazione esito;
        {
            const std::shared_ptr<void> tenute = caso.tenute();
            boxes.answers.enqueue(MsgAnswer::Yes);
            esito = mx::executeCancellaMandato(u"2403"_s, richiesta, u"3"_s);
            mostraCancellazione(esito);
        }
        EXPECT_TRUE(esito.cancellato);
        EXPECT_EQ(boxes.texts().mid(1), caso.detti);
        EXPECT_TRUE(registrazioniSospese().vuoto());
        EXPECT_EQ(archivioTecnico(r, 3), u"- # "_s);
        EXPECT_EQ(ore(), u"3.00"_s);
        EXPECT_EQ(altri(), prima);
    }
}
