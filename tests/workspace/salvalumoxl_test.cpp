// The request save without its panel, under every fault of the back office
// and of the database: all of the request or none of it in the database, a
// message for the user, and a retry under the kept number that leaves one
// request in each store.
#include "common/registrazionisospese.h"
#include "db/totaliprogetto.h"
#include "support/dbfaults.h"
#include "support/demowindowtest.h"
#include "workspace/salvalumoxl.h"

#include <QJsonObject>
#include <functional>
#include <memory>
#include <ostream>

using namespace Qt::Literals::StringLiterals;

namespace {

// The line of a request the back office holds and the database does not.
const QString kGiaInviata = u" è già stata inviata al gestionale: il database non è stato modificato."_s;
// That line for request <numero>: the number, and how the panel finishes it.
QString giaInviata(const QString& numero) {
    return u"La richiesta "_s + numero + kGiaInviata +
           u" Per completarla, ripetere il salvataggio (anche dopo aver chiuso la finestra: digitare "_s +
           numero + u" in \"N° Richiesta\", premere Invio e salvare)."_s;
}

// While it lives, the database refuses every UPDATE of lumoxl that changes
// the column: one step of the save, the earlier ones having gone through.
class RifiutoColonna {
  public:
    RifiutoColonna(OdbcConnection& conn, const QString& colonna)
        : m_conn(conn), m_name(u"rifiuta_colonna_"_s + colonna) {
        m_conn.execute(u"CREATE TRIGGER %1 BEFORE UPDATE ON lumoxl FOR EACH ROW "
                       "IF NOT (NEW.%2 <=> OLD.%2) THEN "
                       "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'scrittura rifiutata'; END IF"_s.arg(
                           m_name, colonna));
    }
    ~RifiutoColonna() {
        try {
            m_conn.execute(u"DROP TRIGGER IF EXISTS "_s + m_name);
        } catch (...) {
            ADD_FAILURE() << "trigger " << m_name.toStdString() << " left behind";
        }
    }
    RifiutoColonna(const RifiutoColonna&) = delete;
    RifiutoColonna& operator=(const RifiutoColonna&) = delete;

  private:
    OdbcConnection& m_conn;
    QString m_name;
};

// A reply of the back office to one function of the request program; with
// registra the program first does its work (the request is stored).
bosim::ScriptedReply risposta(const QString& funzione, const QStringList& righe,
                              bosim::ScriptedReply::End fine, bool registra) {
    bosim::ScriptedReply r;
    r.lines = righe;
    r.end = fine;
    r.program = u"TRB301.int"_s;
    r.function = funzione;
    r.runHandler = registra;
    return r;
}

class SalvaLumoXLTest : public DemoWindowTest {
  protected:
    void SetUp() override {
        DemoWindowTest::SetUp();
        registrazioniSospese().svuota();
        sim.updateState([](QJsonObject& s) {
            s.insert("lumoxl",
                     QJsonObject{{"501", QJsonObject{}}, {"502", QJsonObject{}}, {"503", QJsonObject{}}});
        });
    }
    void TearDown() override {
        registrazioniSospese().svuota();
        DemoWindowTest::TearDown();
    }

    // A new request of project 2403 that passes every check.
    static lumoxl::DatiPannelloLumoXL nuova() {
        lumoxl::DatiPannelloLumoXL d;
        d.idProgetto = u"2403"_s;
        d.dataApertura = u"141226"_s;
        d.dataAssegnata = u"151226"_s;
        d.richiedenteScelto = true;
        d.richiedente = u"MR"_s;
        d.tecnico = u"NC"_s;
        d.clienteRichiedente = u"Sig. Bruno Galli"_s;
        d.riferimentoChiamataCliente = u"TK-0999"_s;
        d.causale = u"A2 Assistenza Hardware Server (Senza Contratto)"_s;
        d.tariffaScelta = true;
        d.tipoTariffa = u"H"_s;
        d.importoAlternativo = u"45.5"_s;
        d.fasciaAssegnata = u"M"_s;
        d.statoScelto = true;
        d.stato = u"A"_s;
        d.descrizione = u"Disco guasto"_s;
        d.descrizioneProdotto = u"Dell PowerEdge T150"_s;
        d.note = u"Chiamare prima delle 9"_s;
        return d;
    }
    // Request 503 of project 2401, changed.
    static lumoxl::DatiPannelloLumoXL mostrata() {
        lumoxl::DatiPannelloLumoXL d = nuova();
        d.idProgetto = u"2401"_s;
        d.chiave = u"L503"_s;
        d.stato = u"L"_s;
        return d;
    }

    // Every column of the request's row; "" when there is no row.
    static QString riga(int id) {
        RecordSet rs = conn().query(u"SELECT * FROM lumoxl WHERE idLumoXL=%1"_s.arg(id));
        if (rs.recordCount() == 0)
            return QString();
        rs.moveFirst();
        QStringList out;
        for (int i = 0; i < rs.fieldCount(); ++i)
            out << (rs.field(i).isNull() ? u"NULL"_s : rs.field(i).toString());
        return out.join(u'|');
    }
    static int righe() { return value(u"SELECT COUNT(*) FROM lumoxl"_s).toInt(); }
    // What the save of nuova() writes, beyond the key.
    static QString scritta(int id) {
        return value(
            u"SELECT CONCAT_WS('|', idProgetto, clienteRichiedente, riferimentoChiamataCliente, "
            "causale, tipoTariffa, importoAlternativo, stato, descrizione, descrizioneProdotto, note) "
            "FROM lumoxl WHERE idLumoXL=%1"_s.arg(id));
    }

    // The requests the back office holds, and the numbers it has given.
    QJsonObject prenotate() const { return sim.state().value("lumoxl").toObject(); }
    qint64 ultimoNumeroDato() const {
        return sim.state().value("contatori").toObject().value("lumoxl").toInteger();
    }
    // The request program's runs ("VAR,245,/usr/tmp/lumoxl_2403_20001.txt").
    QStringList corse(const QString& funzione) const {
        QStringList out;
        for (const QString& line : sim.journal().commands())
            if (line.startsWith(u"cobrun /usr/menu/TRB301.int "_s + funzione))
                out << line.mid(28);
        return out;
    }

    lumoxl::DatiPannelloLumoXL dati = nuova();
    NumeroRecord numero;
};

using Guasto = std::function<std::shared_ptr<void>(bosim::BackofficeSimulator&, const QString& database)>;
using End = bosim::ScriptedReply::End;

struct Caso {
    const char* nome;
    Guasto guasto;
    // The messages the user saw (title "ERRORE"), or empty for the one box
    // of a database failure after the booking ("VELMARO").
    QStringList messaggi;
    bool numerata;   // the back office gave the number before the failure
    bool registrata; // the back office holds the request after the failure
    // For a database failure: after the booking, or before it, when the
    // number was checked against the table.
    bool dopoLaPrenotazione = true;
};

void PrintTo(const Caso& caso, std::ostream* os) {
    *os << caso.nome;
}

class FaultTable : public SalvaLumoXLTest, public ::testing::WithParamInterface<Caso> {
  public:
    // The faults of the table, each armed for one save; what it returns
    // undoes it when released.
    // A fault of the simulator: used up by the save, or cleared before the retry.
    template <class F> static Guasto alSimulatore(F f) {
        return [f](bosim::BackofficeSimulator& s, const QString&) -> std::shared_ptr<void> {
            f(s);
            return nullptr;
        };
    }
    static Guasto scritturaRifiutata(const char* operazione) {
        return [operazione](bosim::BackofficeSimulator&, const QString&) -> std::shared_ptr<void> {
            return std::make_shared<WriteRefusal>(conn(), u"lumoxl"_s, QString::fromLatin1(operazione));
        };
    }
    static Guasto colonnaRifiutata(const char* colonna) {
        return [colonna](bosim::BackofficeSimulator&, const QString&) -> std::shared_ptr<void> {
            return std::make_shared<RifiutoColonna>(conn(), QString::fromLatin1(colonna));
        };
    }
    static Guasto tabellaOccupata(const char* tabella) {
        return [tabella](bosim::BackofficeSimulator&, const QString& database) -> std::shared_ptr<void> {
            return std::make_shared<TableHeld>(conn(), database, QString::fromLatin1(tabella), 1);
        };
    }
};

const QStringList kSocket = {u"Errore Connessione SOCKET"_s, u"LUMOXL NON AGGIORNATO"_s};
const QStringList kCobol = {u"Errore Cobol"_s, u"LUMOXL NON AGGIORNATO"_s};
const QStringList kUlt = {u"ERRORE PROGRAMMA COBOL FUNZIONE 'ULT'"_s};

const Caso kCasi[] = {
    {"server_down", FaultTable::alSimulatore([](auto& s) { s.setRefuseConnections(true); }), kSocket, false,
     false},
    {"drop_after_numbering", FaultTable::alSimulatore([](auto& s) { s.refuseAfterNextRun(u"TRB301.int"_s); }),
     kSocket, true, false},
    {"numbering_dropped", FaultTable::alSimulatore([](auto& s) { s.failNextRun(); }), kUlt, false, false},
    {"numbering_stalled", FaultTable::alSimulatore([](auto& s) { s.stallNextRun(); }), kUlt, false, false},
    {"numbering_error_answer",
     FaultTable::alSimulatore([](auto& s) { s.scriptReply({u"ERRORE NUMERAZIONE"_s}); }),
     {u"ERRORE COBOL ERRORE NUMERAZIONE"_s},
     false,
     false},
    {"numbering_trailing_garbage",
     FaultTable::alSimulatore([](auto& s) { s.scriptReply({u"Numero LumoXL=503X"_s}); }),
     {u"ERRORE COBOL Numero LumoXL=503X"_s},
     false,
     false},
    {"numbering_zero",
     FaultTable::alSimulatore([](auto& s) { s.scriptReply({u"Numero LumoXL=0"_s}); }),
     {u"ERRORE COBOL"_s, u"LUMOXL NON AGGIORNATO"_s},
     false,
     false},
    {"numbering_negative",
     FaultTable::alSimulatore([](auto& s) { s.scriptReply({u"Numero LumoXL=-503"_s}); }),
     {u"ERRORE COBOL Numero LumoXL=-503"_s},
     false,
     false},
    {"booking_dropped_mid_reply", FaultTable::alSimulatore([](auto& s) {
         s.scriptReply(risposta(u"VAR"_s, {u"LUMOXL"_s}, End::Drop, false));
     }),
     kCobol, true, false},
    {"booking_stalled",
     FaultTable::alSimulatore([](auto& s) { s.scriptReply(risposta(u"VAR"_s, {}, End::Stall, false)); }),
     kCobol, true, false},
    {"booking_stored_answered_late",
     FaultTable::alSimulatore([](auto& s) { s.scriptReply(risposta(u"VAR"_s, {}, End::Stall, true)); }),
     kCobol, true, true},
    {"booking_stored_then_dropped",
     FaultTable::alSimulatore([](auto& s) { s.scriptReply(risposta(u"VAR"_s, {}, End::Drop, true)); }),
     kCobol, true, true},
    {"upload_refused",
     FaultTable::alSimulatore([](auto& s) { s.failNextUpload(); }),
     {u"Trasferimento in Errore"_s, u"LUMOXL NON AGGIORNATO"_s},
     true,
     false},
    {"booking_error_answer",
     FaultTable::alSimulatore(
         [](auto& s) { s.scriptReply(risposta(u"VAR"_s, {u"ERRORE TRACCIATO"_s}, End::Normal, false)); }),
     {u"Errore Cobol ERRORE TRACCIATO"_s, u"LUMOXL NON AGGIORNATO"_s},
     true,
     false},
    {"booking_unreadable_answer",
     FaultTable::alSimulatore([](auto& s) {
         s.scriptReply(risposta(u"VAR"_s, {u"#?!"_s, u"%%"_s}, End::Normal, false));
     }),
     {u"Errore Cobol #?!"_s, u"LUMOXL NON AGGIORNATO"_s},
     true,
     false},
    {"booking_extra_line",
     FaultTable::alSimulatore(
         [](auto& s) { s.scriptReply(risposta(u"VAR"_s, {u"RIGA IN PIU"_s}, End::Normal, true)); }),
     {u"Errore Cobol RIGA IN PIU"_s, u"LUMOXL NON AGGIORNATO"_s},
     true,
     true},
    {"db_refuses_key_row", FaultTable::scritturaRifiutata("INSERT"), {}, true, true},
    {"db_refuses_row_update", FaultTable::scritturaRifiutata("UPDATE"), {}, true, true},
    {"db_refuses_notes", FaultTable::colonnaRifiutata("note"), {}, true, true},
    {"db_refuses_description", FaultTable::colonnaRifiutata("descrizione"), {}, true, true},
    {"db_refuses_hardware_description", FaultTable::colonnaRifiutata("descrizioneProdotto"), {}, true, true},
    {"db_table_held", FaultTable::tabellaOccupata("lumoxl"), {}, true, false, false},
};

TEST_P(FaultTable, ANewRequestIsAllOrNothingAndARetryBooksItOnce) {
    const Caso& caso = GetParam();
    {
        EsitoSalvataggio esito;
        {
            const std::shared_ptr<void> guasto = caso.guasto(sim, databaseName());
            esito = lumoxl::salvaLumoXL(dati, FunzioneGestionale::Var, numero);
        }
        // A database failure after the booking: the back office alone holds
        // the request.
        EXPECT_EQ(esito.stato, caso.messaggi.isEmpty() && caso.dopoLaPrenotazione
                                   ? EsitoSalvataggio::Stato::SoloGestionale
                                   : EsitoSalvataggio::Stato::Fallito);
        EXPECT_FALSE(esito.messaggio.isEmpty());
        // The request is in the database whole or not at all: here not at all.
        EXPECT_EQ(riga(20001), QString());
        EXPECT_EQ(righe(), 3);
        if (caso.messaggi.isEmpty() && !caso.dopoLaPrenotazione) {
            ASSERT_EQ(boxes.shown.size(), 1);
            EXPECT_FALSE(boxes.last().text.contains(kGiaInviata)) << boxes.last().text.toStdString();
            EXPECT_EQ(boxes.last().title, u"VELMARO"_s);
            EXPECT_EQ(boxes.last().icon, MsgIcon::Critical);
            EXPECT_TRUE(esito.numero.isEmpty());
            EXPECT_TRUE(corse(u"VAR"_s).isEmpty());
        } else if (caso.messaggi.isEmpty()) {
            ASSERT_EQ(boxes.shown.size(), 1);
            EXPECT_TRUE(boxes.last().text.endsWith(u"\r\n"_s + giaInviata(u"20001"_s)))
                << boxes.last().text.toStdString();
            EXPECT_EQ(boxes.last().title, u"VELMARO"_s);
            EXPECT_EQ(boxes.last().icon, MsgIcon::Critical);
            // The panel shows the number the back office holds, and the
            // program keeps the request as booked.
            EXPECT_EQ(esito.numero, u"20001"_s);
            const std::optional<lumoxl::DatiPannelloLumoXL> tenuta = lumoxl::richiestaSospesa(20001);
            ASSERT_TRUE(tenuta.has_value());
            EXPECT_EQ(tenuta->chiave, u"R20001"_s);
            EXPECT_EQ(tenuta->descrizione, dati.descrizione);
        } else {
            expectErrorBoxes(caso.messaggi);
            EXPECT_TRUE(esito.numero.isEmpty());
        }
        EXPECT_EQ(numero.assegnato(), caso.numerata);
        if (caso.numerata) {
            EXPECT_EQ(numero.numero(), 20001);
        }
        EXPECT_EQ(prenotate().contains(u"20001"_s), caso.registrata);
    }

    // Saved again once the fault is gone: the same number, one request in each store.
    sim.setRefuseConnections(false);
    boxes.shown.clear();
    const EsitoSalvataggio esito = lumoxl::salvaLumoXL(dati, FunzioneGestionale::Var, numero);
    EXPECT_TRUE(esito.salvato());
    EXPECT_EQ(esito.numero, u"20001"_s);
    EXPECT_EQ(boxes.texts(), QStringList{u"CREATO LUMOXL 20001"_s});
    EXPECT_EQ(righe(), 4);
    EXPECT_EQ(scritta(20001), u"2403|Sig. Bruno Galli|TK-0999|A2|H|45.50|A|Disco guasto|Dell PowerEdge T150|"
                              "Chiamare prima delle 9"_s);
    EXPECT_EQ(prenotate().size(), 4);
    EXPECT_EQ(prenotate().value(u"20001"_s).toObject().value(u"i-progetto"_s).toString(), u"2403"_s);
    EXPECT_EQ(ultimoNumeroDato(), 20001);
    for (const QString& p : corse(u"VAR"_s))
        EXPECT_EQ(p, u"VAR,245,/usr/tmp/lumoxl_2403_20001.txt"_s);
    EXPECT_FALSE(lumoxl::richiestaSospesa(20001).has_value());
}

INSTANTIATE_TEST_SUITE_P(Guasti, FaultTable, ::testing::ValuesIn(kCasi),
                         [](const ::testing::TestParamInfo<Caso>& info) {
                             return std::string(info.param.nome);
                         });

// A stored request under the faults that reach it after its checks: its row
// stays as it was, and a retry rewrites it without asking for a number.
TEST_F(SalvaLumoXLTest, AStoredRequestIsRewrittenWholeOrNotAtAll) {
    dati = mostrata();
    const QString prima = riga(503);
    ASSERT_FALSE(prima.isEmpty());
    struct Fault {
        const char* nome;
        std::function<std::shared_ptr<void>()> arma;
    };
    const Fault guasti[] = {
        {"stored_answered_late",
         [this]() -> std::shared_ptr<void> {
             sim.scriptReply(risposta(u"VAR"_s, {}, End::Stall, true));
             return nullptr;
         }},
        {"extra_line",
         [this]() -> std::shared_ptr<void> {
             sim.scriptReply(risposta(u"VAR"_s, {u"RIGA IN PIU"_s}, End::Normal, true));
             return nullptr;
         }},
        {"db_refuses_row_update",
         []() -> std::shared_ptr<void> {
             return std::make_shared<WriteRefusal>(conn(), u"lumoxl"_s, u"UPDATE"_s);
         }},
        {"db_refuses_hardware_description",
         []() -> std::shared_ptr<void> {
             return std::make_shared<RifiutoColonna>(conn(), u"descrizioneProdotto"_s);
         }},
    };
    for (const Fault& g : guasti) {
        SCOPED_TRACE(g.nome);
        boxes.shown.clear();
        {
            const std::shared_ptr<void> armato = g.arma();
            const EsitoSalvataggio esito = lumoxl::salvaLumoXL(dati, FunzioneGestionale::Var, numero);
            // The database's refusals come after the booking.
            EXPECT_EQ(esito.stato, QByteArray(g.nome).startsWith("db_")
                                       ? EsitoSalvataggio::Stato::SoloGestionale
                                       : EsitoSalvataggio::Stato::Fallito);
            EXPECT_FALSE(boxes.shown.isEmpty());
        }
        EXPECT_EQ(riga(503), prima);
    }
    boxes.shown.clear();
    EXPECT_TRUE(lumoxl::salvaLumoXL(dati, FunzioneGestionale::Var, numero).salvato());
    EXPECT_TRUE(boxes.shown.isEmpty()); // no creation message for a stored request
    EXPECT_EQ(scritta(503), u"2401|Sig. Bruno Galli|TK-0999|A2|H|45.50|L|Disco guasto|Dell PowerEdge T150|"
                            "Chiamare prima delle 9"_s);
    EXPECT_EQ(righe(), 3);
    EXPECT_EQ(prenotate().size(), 3);
    EXPECT_FALSE(numero.assegnato());
    EXPECT_EQ(ultimoNumeroDato(), 0);
}

// Texts the columns cannot hold are refused before anything is sent.
TEST_F(SalvaLumoXLTest, TextsTheColumnsCannotHoldAreRefusedBeforeTheBackOfficeHearsOfThem) {
    struct Limite {
        const char* nome;
        std::function<void(lumoxl::DatiPannelloLumoXL&)> cambia;
        QString messaggio;
    };
    const QString nul(QChar(0));
    const Limite casi[] = {
        {"contact_too_long", [](auto& d) { d.clienteRichiedente = QString(256, u'x'); },
         u"Il campo Referente accetta al massimo 255 caratteri."_s},
        {"contact_with_nul", [nul](auto& d) { d.clienteRichiedente = u"Sig."_s + nul + u"Galli"_s; },
         u"Il campo Referente contiene un carattere non ammesso."_s},
        {"reference_with_nul", [nul](auto& d) { d.riferimentoChiamataCliente = u"TK"_s + nul; },
         u"Il campo Riferimento del Cliente contiene un carattere non ammesso."_s},
        {"description_of_100000", [](auto& d) { d.descrizione = QString(100000, u'd'); },
         u"Il campo Descrizione Richiesta accetta al massimo 65535 caratteri."_s},
        {"hardware_with_nul", [nul](auto& d) { d.descrizioneProdotto = nul; },
         u"Il campo Descrizione Hardware contiene un carattere non ammesso."_s},
        // Each fits its column; together they overflow the transfer record's line.
        {"two_descriptions_beyond_the_record",
         [](auto& d) {
             d.clienteRichiedente = u"Galli"_s;
             d.riferimentoChiamataCliente = u"TK"_s;
             d.descrizione = QString(30000, u'd');
             d.descrizioneProdotto = QString(30000, u'h');
         },
         u"Il campo Descrizione Richiesta accetta al massimo 756 caratteri."_s},
    };
    for (const Limite& c : casi) {
        SCOPED_TRACE(c.nome);
        boxes.shown.clear();
        lumoxl::DatiPannelloLumoXL d = nuova();
        c.cambia(d);
        const EsitoSalvataggio esito = lumoxl::salvaLumoXL(d, FunzioneGestionale::Var, numero);
        EXPECT_EQ(esito.stato, EsitoSalvataggio::Stato::Rifiutato);
        EXPECT_EQ(esito.messaggio, c.messaggio);
        expectMessages(boxes, {c.messaggio}, u"ATTENZIONE"_s, MsgIcon::Information);
        EXPECT_FALSE(numero.assegnato());
    }
    // Nothing asked, sent or written.
    EXPECT_TRUE(sim.journal().commands().filter(u"cobrun"_s).isEmpty());
    EXPECT_EQ(righe(), 3);

    // 255 characters fit.
    boxes.shown.clear();
    dati.clienteRichiedente = QString(255, u'x');
    EXPECT_TRUE(lumoxl::salvaLumoXL(dati, FunzioneGestionale::Var, numero).salvato());
    EXPECT_EQ(value(u"SELECT LENGTH(clienteRichiedente) FROM lumoxl WHERE idLumoXL=20001"_s), u"255"_s);
}

// A project whose row cannot be read says so, and nothing is sent.
TEST_F(SalvaLumoXLTest, AProjectThatCannotBeReadIsReported) {
    {
        TableHeld tenuta(conn(), databaseName(), u"progetti"_s, 1);
        const EsitoSalvataggio esito = lumoxl::salvaLumoXL(dati, FunzioneGestionale::Var, numero);
        EXPECT_EQ(esito.stato, EsitoSalvataggio::Stato::Fallito);
    }
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.last().title, u"VELMARO"_s);
    EXPECT_EQ(boxes.last().icon, MsgIcon::Critical);
    EXPECT_TRUE(sim.journal().commands().filter(u"cobrun"_s).isEmpty());
    EXPECT_FALSE(numero.assegnato());
    EXPECT_EQ(righe(), 3);
}

// A key "R" + number is a request the back office holds under that number,
// kept as booked there.
TEST_F(SalvaLumoXLTest, AProposedKeyIsSavedUnderItsNumber) {
    dati.chiave = u"R20007"_s;
    registrazioniSospese().tieni(GenereRegistrazione::Richiesta, u"20007"_s, u"La richiesta 20007"_s,
                                 QString(), dati, std::nullopt);
    const EsitoSalvataggio esito = lumoxl::salvaLumoXL(dati, FunzioneGestionale::Stp, numero);
    EXPECT_TRUE(esito.salvato());
    EXPECT_EQ(esito.numero, u"20007"_s);
    EXPECT_EQ(boxes.texts(), QStringList{u"CREATO LUMOXL 20007"_s});
    EXPECT_EQ(corse(u"ULT"_s), QStringList{});
    EXPECT_EQ(corse(u"STP"_s), QStringList{u"STP,245,/usr/tmp/lumoxl_2403_20007.txt"_s});
    EXPECT_EQ(ultimoNumeroDato(), 0);
    EXPECT_EQ(scritta(20007).section(u'|', 0, 0), u"2403"_s);
    EXPECT_TRUE(prenotate().contains(u"20007"_s));
    EXPECT_TRUE(registrazioniSospese().vuoto());
}

// A key "R" + number the program no longer keeps (the back office took its
// deletion) and the database does not hold is refused before anything is
// sent, naming the request; a number that cannot be looked up is told as the
// read it is. Nothing is booked, stored or kept, and the other request kept
// stays so.
TEST_F(SalvaLumoXLTest, AProposedKeyNoLongerKeptIsRefusedBeforeTheBooking) {
    lumoxl::DatiPannelloLumoXL altra = nuova();
    altra.chiave = u"R20008"_s;
    registrazioniSospese().tieni(GenereRegistrazione::Richiesta, u"20008"_s, u"La richiesta 20008"_s,
                                 QString(), altra, std::nullopt);
    struct Caso {
        const char* nome;
        std::function<std::shared_ptr<void>()> guasto;
        QString detto;
    };
    const Caso casi[] = {
        {"not in the database", [] { return std::shared_ptr<void>(); },
         u"La richiesta 20007 risulta inesistente: nessun dato è stato salvato."_s},
        {"the database busy",
         [this] { return std::make_shared<TableHeld>(conn(), databaseName(), u"lumoxl"_s, 1); },
         u"Impossibile leggere la richiesta 20007: il database è occupato da un'altra operazione. Riprovare "
         "tra qualche istante."_s},
    };
    dati.chiave = u"R20007"_s;
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        for (int volta = 0; volta < 2; ++volta) {
            boxes.shown.clear();
            EsitoSalvataggio esito;
            {
                const std::shared_ptr<void> guasto = c.guasto();
                esito = lumoxl::salvaLumoXL(dati, FunzioneGestionale::Var, numero);
            }
            EXPECT_FALSE(esito.salvato());
            EXPECT_NE(esito.stato, EsitoSalvataggio::Stato::SoloGestionale);
            EXPECT_EQ(boxes.texts(), QStringList{c.detto});
            EXPECT_TRUE(sim.journal().commands().filter(u"cobrun"_s).isEmpty());
            EXPECT_EQ(righe(), 3);
            EXPECT_FALSE(prenotate().contains(u"20007"_s));
            EXPECT_FALSE(registrazioniSospese().contiene(GenereRegistrazione::Richiesta, u"20007"_s));
            EXPECT_EQ(registrazioniSospese().chiavi(GenereRegistrazione::Richiesta), QStringList{u"20008"_s});
        }
    }
    EXPECT_EQ(boxes.last().title, u"VELMARO"_s);
    EXPECT_EQ(logLines()
                  .filter(u"Salvataggio non eseguito, numero inesistente nel database: La richiesta 20007"_s)
                  .size(),
              2);

    // The one still kept is finished under its number.
    boxes.shown.clear();
    EXPECT_TRUE(lumoxl::salvaLumoXL(altra, FunzioneGestionale::Var, numero).salvato());
    EXPECT_EQ(boxes.texts(), QStringList{u"CREATO LUMOXL 20008"_s});
    EXPECT_EQ(corse(u"VAR"_s), QStringList{u"VAR,245,/usr/tmp/lumoxl_2403_20008.txt"_s});
    EXPECT_EQ(righe(), 4);
    EXPECT_TRUE(registrazioniSospese().vuoto());
}

// Requests the back office took and the database did not count in the
// project's totals once, with what was booked: two kept, one saved again with
// other figures while the database still refuses, then both finished.
TEST_F(SalvaLumoXLTest, KeptRequestsCountOnceInTheProjectsTotals) {
    const auto totali = [] {
        const TotaliProgetto t = calcolaTotaliLumoXLProgetto(u"2403"_s);
        return QStringList{t.orePreviste.toString(), t.forfaitPrevisto.toString(), t.oreCarico.toString(),
                           t.oreExtra.toString()}
            .join(u' ')
            .toStdString();
    };
    const TotaliProgetto prima = calcolaTotaliLumoXLProgetto(u"2403"_s);
    const auto attese = [&](int ore, int forfait) {
        return QStringList{(prima.orePreviste + Decimal::fromWhole(ore)).toString(),
                           (prima.forfaitPrevisto + Decimal::fromWhole(forfait)).toString(),
                           prima.oreCarico.toString(), prima.oreExtra.toString()}
            .join(u' ')
            .toStdString();
    };
    const auto richiesta = [](const QString& ore, const QString& forfait) {
        lumoxl::DatiPannelloLumoXL d = nuova();
        d.tipoTariffa = u"P"_s;
        d.orePreviste = ore;
        d.forfaitPrevisto = forfait;
        return d;
    };
    NumeroRecord prima_, seconda;
    {
        WriteRefusal rifiuto(conn(), u"lumoxl"_s, u"INSERT"_s);
        EXPECT_EQ(lumoxl::salvaLumoXL(richiesta(u"12"_s, u"100"_s), FunzioneGestionale::Var, prima_).stato,
                  EsitoSalvataggio::Stato::SoloGestionale);
        EXPECT_EQ(lumoxl::salvaLumoXL(richiesta(u"8"_s, u"50"_s), FunzioneGestionale::Var, seconda).stato,
                  EsitoSalvataggio::Stato::SoloGestionale);
        EXPECT_EQ(totali(), attese(20, 150));
        // Booked again with other figures, refused again: counted once, as booked now.
        EXPECT_EQ(lumoxl::salvaLumoXL(richiesta(u"20"_s, u"300"_s), FunzioneGestionale::Var, prima_).stato,
                  EsitoSalvataggio::Stato::SoloGestionale);
        EXPECT_EQ(registrazioniSospese().chiavi(GenereRegistrazione::Richiesta),
                  (QStringList{QString::number(prima_.numero()), QString::number(seconda.numero())}));
        EXPECT_EQ(totali(), attese(28, 350));
    }
    EXPECT_EQ(righe(), 3);
    ASSERT_TRUE(lumoxl::salvaLumoXL(richiesta(u"20"_s, u"300"_s), FunzioneGestionale::Var, prima_).salvato());
    ASSERT_TRUE(lumoxl::salvaLumoXL(richiesta(u"8"_s, u"50"_s), FunzioneGestionale::Var, seconda).salvato());
    EXPECT_TRUE(registrazioniSospese().vuoto());
    EXPECT_EQ(righe(), 5);
    EXPECT_EQ(totali(), attese(28, 350));
}

// A number the database already holds would book over another request: it is
// refused before the booking and not kept.
TEST_F(SalvaLumoXLTest, ANumberTheDatabaseAlreadyHoldsIsRefusedBeforeTheBooking) {
    for (const QString& risposta : {u"Numero LumoXL=503"_s, u"Numero LumoXL= 502 "_s}) {
        SCOPED_TRACE(risposta.toStdString());
        const QString n = risposta.mid(14).trimmed();
        const QString prima = riga(n.toInt());
        const QJsonValue nelGestionale = prenotate().value(n);
        boxes.shown.clear();
        sim.scriptReply({risposta});
        const EsitoSalvataggio esito = lumoxl::salvaLumoXL(dati, FunzioneGestionale::Var, numero);
        EXPECT_EQ(esito.stato, EsitoSalvataggio::Stato::Fallito);
        EXPECT_TRUE(esito.numero.isEmpty());
        expectErrorBoxes({u"Il numero "_s + n +
                              u" dato dal gestionale è già di una richiesta del database: la richiesta non è "
                              "stata registrata."_s,
                          u"LUMOXL NON AGGIORNATO"_s});
        EXPECT_FALSE(numero.assegnato());
        EXPECT_TRUE(corse(u"VAR"_s).isEmpty());
        EXPECT_EQ(riga(n.toInt()), prima);
        EXPECT_EQ(prenotate().value(n), nelGestionale);
        EXPECT_EQ(righe(), 3);
    }
    // The next save takes a number of its own.
    boxes.shown.clear();
    EXPECT_TRUE(lumoxl::salvaLumoXL(dati, FunzioneGestionale::Var, numero).salvato());
    EXPECT_EQ(boxes.texts(), QStringList{u"CREATO LUMOXL 20001"_s});
}

// A value the row's statement cannot take (a confirmation whose number is
// not a number) stops a new request before its number is asked for.
TEST_F(SalvaLumoXLTest, ARowThatCannotBeWrittenSpendsNoNumberAndSendsNothing) {
    dati.conferma = u"CV12A/1 24"_s;
    dati.confermaTag = u"CV-2024-12A-1-1"_s;
    const EsitoSalvataggio esito = lumoxl::salvaLumoXL(dati, FunzioneGestionale::Var, numero);
    EXPECT_EQ(esito.stato, EsitoSalvataggio::Stato::Fallito);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.last().title, u"VELMARO"_s);
    EXPECT_TRUE(sim.journal().commands().filter(u"cobrun"_s).isEmpty());
    EXPECT_FALSE(numero.assegnato());
    EXPECT_EQ(ultimoNumeroDato(), 0);
    EXPECT_EQ(righe(), 3);
}

// The agreed amount of the hourly and the flat tariff is stored as typed,
// also on a closed request.
TEST_F(SalvaLumoXLTest, AClosedRequestKeepsTheAgreedAmountOfItsTariff) {
    for (const QString& tariffa : {u"H"_s, u"F"_s}) {
        SCOPED_TRACE(tariffa.toStdString());
        dati = nuova();
        dati.stato = u"C"_s;
        dati.dataChiusura = u"201226"_s;
        dati.tipoTariffa = tariffa;
        dati.importoAlternativo = u"45"_s;
        const EsitoSalvataggio esito = lumoxl::salvaLumoXL(dati, FunzioneGestionale::Var, numero);
        ASSERT_TRUE(esito.salvato()) << boxes.texts().join(u" / "_s).toStdString();
        numero.libera();
        EXPECT_EQ(value(u"SELECT CONCAT_WS('|', stato, tipoTariffa, importoAlternativo) FROM lumoxl "
                        "WHERE idLumoXL="_s +
                        esito.numero),
                  u"C|"_s + tariffa + u"|45.00"_s);
    }
}

// Contracts that cannot be read stop the save before the back office hears
// of the request: it would go there without its contract sections.
TEST_F(SalvaLumoXLTest, ContractsThatCannotBeReadStopTheSave) {
    {
        TableHeld tenuta(conn(), databaseName(), u"contratto"_s, 1);
        const EsitoSalvataggio esito = lumoxl::salvaLumoXL(dati, FunzioneGestionale::Var, numero);
        EXPECT_EQ(esito.stato, EsitoSalvataggio::Stato::Fallito);
    }
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.last().title, u"VELMARO"_s);
    EXPECT_EQ(boxes.last().icon, MsgIcon::Critical);
    EXPECT_TRUE(corse(u"VAR"_s).isEmpty());
    EXPECT_EQ(righe(), 3);

    // Saved again under the number kept, with the sections of the customer's contract.
    boxes.shown.clear();
    EXPECT_TRUE(lumoxl::salvaLumoXL(dati, FunzioneGestionale::Var, numero).salvato());
    EXPECT_EQ(boxes.texts(), QStringList{u"CREATO LUMOXL 20001"_s});
    const QJsonObject prenotata = prenotate().value(u"20001"_s).toObject();
    EXPECT_EQ(prenotata.value(u"i-contrattoA1"_s).toString(), u"A1"_s);
    EXPECT_EQ(prenotata.value(u"i-contrattoB2"_s).toString(), u"B2"_s);
}

// Lines after the number are ignored: the save goes through.
TEST_F(SalvaLumoXLTest, AnExtraLineAfterTheNumberIsIgnored) {
    bosim::ScriptedReply r = risposta(u"ULT"_s, {u"ALTRO"_s}, End::Normal, true);
    sim.scriptReply(r);
    EXPECT_TRUE(lumoxl::salvaLumoXL(dati, FunzioneGestionale::Var, numero).salvato());
    EXPECT_EQ(boxes.texts(), QStringList{u"CREATO LUMOXL 20001"_s});
    EXPECT_EQ(righe(), 4);
}

} // namespace
