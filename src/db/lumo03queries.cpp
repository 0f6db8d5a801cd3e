/*
 * Saves, checks and annuls work orders in lumo03 and appends their state history in flussolumo03,
 * all over the shared LumoConn. salvaLumo03 and annullaLumo03 each open a Transaction, write the
 * order, confirm its row through the verifica helpers and call registraFlussoLumo03 before
 * committing. registraFlussoLumo03 compares the wanted state and operator with the newest history
 * row and writes a row only when one of them differs.
 */
#include "db/lumo03queries.h"

#include "common/error.h"
#include "common/errorlog.h"
#include "db/documentazione.h"
#include "db/dtvelmaroenv.h"
#include "db/rigaattesa.h"
#include "db/sqlquote.h"
#include "platform/hostinfo.h"

using namespace Qt::Literals::StringLiterals;

namespace {

OdbcConnection& conn() {
    return DtVelmaroEnv::instance().LumoConn;
}

// dd/mm/yyyy as a date; invalid for any other text.
QDate leggiData(const QString& data) {
    // Any other form gives an invalid date, which momento replaces by today and annullaLumo03
    // rejects.
    return QDate::fromString(data.trimmed(), u"dd/MM/yyyy"_s);
}

// The moment of a history row: the given date (else today's) with the time of now.
QString momento(const QString& data, const QDateTime& adesso) {
    QDate giorno = leggiData(data);
    if (!giorno.isValid())
        giorno = adesso.date();
    // Gives "yyyy-MM-dd HH:mm:ss", the date part from the text and the time always from adesso.
    return giorno.toString(u"yyyy-MM-dd"_s) + u" "_s + adesso.time().toString(u"HH:mm:ss"_s);
}

// The project the database holds the order under; none when it holds it
// nowhere.
std::optional<QString> progettoDelLumo03(const QString& ordine) {
    // ordine is spliced bare; its caller passes QString::number output.
    RecordSet rs = conn().query(u"SELECT idProgetto FROM lumo03 WHERE idLumo03="_s + ordine);
    if (rs.recordCount() == 0)
        return std::nullopt;
    rs.moveFirst();
    const QString progetto = rs.field(u"idProgetto"_s).toString();
    rs.close();
    return progetto;
}

} // namespace

bool registraFlussoLumo03(const QString& ordine, const FlussoLumo03& f) {
    const QString id = requireSqlInteger(ordine, u"idLumo03"_s);
    // Newest row first, so the first record holds the latest state.
    RecordSet rs = conn().query(u"SELECT * FROM flussolumo03 WHERE "_s + u"idLumo03 = "_s + id +
                                u" ORDER BY "_s + u"id DESC"_s);
    bool accoda = rs.recordCount() == 0;
    const bool righePrecedenti = !accoda;
    bool chiusuraPrecedente = false;
    if (righePrecedenti) {
        rs.moveFirst();
        const Field ultimoStato = rs.field(u"stato"_s);
        const Field ultimoOperatore = rs.field(u"operatore"_s);
        // A latest row without state or operator stops here, returning false with nothing written.
        if (ultimoStato.isNull() || ultimoOperatore.isNull())
            return false;
        accoda = ultimoStato.toString() != f.stato || ultimoOperatore.toString() != f.operatore;
        // The scan starts at the latest row itself, so chiusuraPrecedente is true when any
        // existing row, the newest included, is C or X.
        for (; !rs.eof(); rs.moveNext()) {
            const QString s = rs.field(u"stato"_s).toString();
            if (s == u"C"_s || s == u"X"_s)
                chiusuraPrecedente = true;
        }
    }
    rs.close();
    // The same state by the same operator is already the latest row: true, and no new row.
    if (!accoda)
        return true;

    const QDateTime adesso = hostInfo().now();
    QString dataStato = momento(QString(), adesso);
    // An opening state 1 or 2 on an empty history takes the opening date, a first closure C or X
    // takes the closing date; every other row is stamped with now.
    if ((f.stato == u"1"_s || f.stato == u"2"_s) && !righePrecedenti)
        dataStato = momento(f.dataApertura, adesso);
    else if ((f.stato == u"C"_s || f.stato == u"X"_s) && !chiusuraPrecedente)
        dataStato = momento(f.dataChiusura, adesso);

    conn().execute(u"INSERT INTO flussolumo03 (idLumo03,stato,dataStato,operatore,nota) "_s + u"VALUES ("_s +
                   id + u","_s + sqlQuoteString(f.stato) + u",'"_s + dataStato + u"',"_s +
                   sqlQuoteString(f.operatore) + u",null"_s + u")"_s);
    return true;
}

void salvaLumo03(bool inserisci, const Lumo03Fields& campi, const QString& note, const QString& descrizione,
                 const std::optional<QString>& documentazione, const std::optional<FlussoLumo03>& flusso) {
    const QString progetto = requireSqlInteger(campi.idProgetto, u"idProgetto"_s);
    const QString ordine = requireSqlInteger(campi.idLumo03, u"idLumo03"_s);
    // Built before anything is written: a value the builder refuses stops
    // the save with the database untouched.
    const QString update = sqlUpdateLumo03(campi);
    DtVelmaroEnv& env = DtVelmaroEnv::instance();
    // commit is reached only after every write and check below has returned without throwing.
    Transaction transazione(env.LumoConn);
    if (inserisci)
        env.LumoConn.execute(u"INSERT INTO lumo03 (idProgetto,idLumo03) "_s + u"VALUES ("_s + progetto +
                             u","_s + ordine + u")"_s);
    env.LumoConn.execute(update);
    // A row gone meanwhile is no order saved.
    verificaRigaAggiornata(
        env.LumoConn, [&] { return esisteLumo03(ordine.toInt()); },
        u"L'ordine "_s + ordine + u" risulta inesistente nel database."_s);
    // The keys follow the order of the command's key parameters: project, then order.
    env.updateLongText(u"UPDATENOTELUMO03"_s, note, {progetto, ordine});
    env.updateLongText(u"UPDATEDESCRLUMO03"_s, descrizione, {progetto, ordine});
    if (documentazione)
        scriviDocumentazioneLumo03(progetto, ordine, *documentazione);
    // A false from registraFlussoLumo03 leaves no history row but does not stop the save.
    if (flusso)
        registraFlussoLumo03(ordine, *flusso);
    transazione.commit();
}

bool esisteLumo03(qint32 idLumo03) {
    RecordSet rs = conn().query(u"SELECT idLumo03 FROM lumo03 WHERE idLumo03="_s + QString::number(idLumo03));
    const bool trovato = rs.recordCount() > 0;
    rs.close();
    return trovato;
}

std::optional<QDate> annullaLumo03(qint32 idLumo03, qint32 idProgetto, const QString& dataChiusura,
                                   const std::optional<QString>& operatore) {
    const QDate chiusura = leggiData(dataChiusura);
    // The closing date is checked before the transaction opens, so a bad one changes nothing.
    if (!chiusura.isValid())
        throw VelmaroError(kErrTypeMismatch, u"Data Chiusura non valida: "_s + dataChiusura);
    Transaction transazione(conn());
    RecordSet rs =
        conn().query(u"SELECT * FROM lumo03 WHERE "_s + u"idLUMO03="_s + QString::number(idLumo03));
    QDate apertura;
    QString programmatore;
    // With no row, apertura stays an invalid QDate and programmatore empty.
    if (rs.recordCount() > 0) {
        rs.moveFirst();
        apertura = rs.field(u"DataApertura"_s).toDate();
        programmatore = rs.field(u"programmatore"_s).toString().trimmed();
    }
    rs.close();
    const QString ordine = QString::number(idLumo03);
    const QString progetto = QString::number(idProgetto);
    // The update touches the order only under the given project; an order filed under another
    // project is left as it is.
    conn().execute(u"UPDATE lumo03 SET STATO='X',DATASTATO='"_s + chiusura.toString(u"yyyy-MM-dd"_s) +
                   u"' "_s + u"WHERE idLumo03="_s + ordine + u" and idprogetto = "_s + progetto);
    // The annulment is the order's deletion: an order under another project
    // is not annulled (the look fills in the text the check throws); one
    // nowhere in the database is done there, as a deleted record is. A row
    // under its project that held the annulment already is done too.
    bool assente = false;
    QString altrove;
    verificaRigaCancellata(
        conn(),
        [&] {
            if (rigaTrovata(conn(), u"SELECT idLumo03 FROM lumo03 WHERE idLumo03="_s + ordine +
                                        u" AND idProgetto="_s + progetto))
                return false;
            const std::optional<QString> sotto = progettoDelLumo03(ordine);
            assente = !sotto;
            if (sotto)
                altrove = u"L'ordine "_s + ordine + u" è nel database sotto il progetto "_s + *sotto + u"."_s;
            // True only when the order exists under another project; false for a row still under
            // its project and for an order found nowhere.
            return sotto.has_value();
        },
        altrove);
    // No history row without its order.
    if (operatore && !assente)
        registraFlussoLumo03(
            ordine, {QString(), dataChiusura, u"X"_s, programmatore.isEmpty() ? *operatore : programmatore});
    transazione.commit();
    // nullopt tells the caller the order was not in the database; otherwise the opening date read
    // before the update.
    if (assente)
        return std::nullopt;
    return apertura;
}
