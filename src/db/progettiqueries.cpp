/*
 * Statements for projects, their activities and the company search, all on the LumoConn
 * connection. Keys are checked with requireSqlInteger and pasted into the SQL text, and long texts
 * go through DtVelmaroEnv::updateLongText with integer keys. Every read closes its RecordSet
 * before returning. inTransazione lets a caller group several of these calls so they all commit
 * together, or all roll back when one throws.
 */
#include "db/progettiqueries.h"

#include "common/errorlog.h"
#include "db/dtvelmaroenv.h"
#include "db/recordqueries.h"
#include "db/rigaattesa.h"
#include "db/sqlquote.h"

using namespace Qt::Literals::StringLiterals;

namespace {

OdbcConnection& conn() {
    return DtVelmaroEnv::instance().LumoConn;
}

// The text of a number of the stored row, whole.
qint32 integerKey(const QString& text, const QString& what) {
    // The digit check runs before the conversion, so a non-numeric key throws here with what
    // naming the field.
    return requireSqlInteger(text, what).toInt();
}

// The characters LIKE gives a meaning to, taken literally.
QString likeLiteral(const QString& text) {
    QString out;
    // The extra room covers a few escapes; a longer result simply grows.
    out.reserve(text.size() + 4);
    for (const QChar c : text) {
        // A backslash escapes itself too, so only the added ones act as escapes: "a_b%" becomes
        // "a\_b\%".
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

} // namespace

void inTransazione(const std::function<void()>& passi) {
    // If passi throws, commit is skipped and tx's destructor rolls back every step passi ran.
    Transaction tx(conn());
    passi();
    tx.commit();
}

QString sqlInsertProgetto(const QString& idProgetto) {
    return u"INSERT INTO progetti (idProgetto) "_s + u"VALUES ("_s +
           requireSqlInteger(idProgetto, u"idProgetto"_s) + u")"_s;
}

void inserisciProgetto(const QString& idProgetto) {
    conn().execute(sqlInsertProgetto(idProgetto));
}

void aggiornaProgetto(const ProgettoFields& campi) {
    // The key is checked before the UPDATE, so a bad number throws before anything runs; p is then
    // reused for the existence probe and the message.
    const QString p = requireSqlInteger(campi.idProgetto, u"idProgetto"_s);
    conn().execute(sqlUpdateProgetto(campi));
    // A row gone meanwhile is no project saved.
    verificaRigaAggiornata(
        conn(),
        [&] { return rigaTrovata(conn(), u"SELECT idProgetto FROM progetti WHERE idProgetto="_s + p); },
        u"Il progetto "_s + p + u" risulta inesistente nel database."_s);
}

void aggiornaNoteProgetto(const QString& idProgetto, const QString& note) {
    // The key is converted before the text is written, so a non-numeric id throws and leaves the
    // notes untouched.
    DtVelmaroEnv::instance().updateLongText(u"UPDATENOTEPROGETTO"_s, note,
                                            {integerKey(idProgetto, u"idProgetto"_s)});
}

void aggiornaDescrizioneProgetto(const QString& idProgetto, const QString& descrizione) {
    DtVelmaroEnv::instance().updateLongText(u"UPDATEDESCRPROGETTO"_s, descrizione,
                                            {integerKey(idProgetto, u"idProgetto"_s)});
}

ProgettoMemorizzato leggiProgettoMemorizzato(qint32 idProgetto) {
    ProgettoMemorizzato out;
    RecordSet rs = selectProgetto(idProgetto);
    // Only exactly one row counts as found; none or several leave out as it was constructed.
    if (rs.recordCount() == 1) {
        rs.moveFirst();
        out.trovato = true;
        // Trimmed, so padding stored with the values does not reach the caller.
        out.tipologia = rs.field(u"TipologiaProgetto"_s).toString().trimmed();
        out.ditta = rs.field(u"ditta"_s).toString().trimmed();
    }
    rs.close();
    return out;
}

QString sqlUpdateValoriConfermaProgetto(const QString& idProgetto, const ValoriConfermaProgetto& v) {
    // Every value goes in as a decimal integer and needs no quoting; only the project key is text,
    // and it is checked.
    const auto n = [](qint32 value) { return QString::number(value); };
    return u"UPDATE progetti SET valoreConferma="_s + n(v.valoreConferma) + u", valoreConfermaCONS="_s +
           n(v.valoreConfermaCONS) + u", valoreConfermaODL="_s + n(v.valoreConfermaODL) +
           u", valoreConfermaATC="_s + n(v.valoreConfermaATC) + u", valoreConfermaMODL="_s +
           n(v.valoreConfermaMODL) + u", valoreConfermaALTR="_s + n(v.valoreConfermaALTR) +
           u", oreConfermaODL="_s + n(v.oreConfermaODL) + u", oreConfermaCONS="_s + n(v.oreConfermaCONS) +
           u", oreConfermaATC="_s + n(v.oreConfermaATC) + u" WHERE idProgetto="_s +
           requireSqlInteger(idProgetto, u"idProgetto"_s);
}

void salvaValoriConferma(const QString& idProgetto, const ValoriConfermaProgetto& valori) {
    conn().execute(sqlUpdateValoriConfermaProgetto(idProgetto, valori));
}

int contaAttivitaProgetto(qint32 idProgetto) {
    RecordSet rs = selectAttivitaProgetto(idProgetto);
    // The count is read before the set is closed.
    const int count = rs.recordCount();
    rs.close();
    return count;
}

void eliminaProgetto(const QString& idProgetto) {
    // The number is the whole key of a project: a DELETE that finds no row
    // leaves it nowhere in the database, which is done.
    conn().execute(sqlDeleteProgetto(requireSqlInteger(idProgetto, u"idProgetto"_s)));
}

bool esisteAttivita(qint32 idProgetto, qint32 idAttivita) {
    // Either kind: the key of the table is the project and activity numbers.
    RecordSet rs = selectAttivita(idProgetto, idAttivita, u"ALL"_s);
    // Any row at all counts, whatever its kind.
    const bool exists = rs.recordCount() > 0;
    rs.close();
    return exists;
}

QString sqlInsertAttivita(const QString& idProgetto, const QString& idAttivita, bool hotLine) {
    const QString p = requireSqlInteger(idProgetto, u"idProgetto"_s);
    const QString a = requireSqlInteger(idAttivita, u"idAttivita"_s);
    // A hot-line activity is marked with 'X'; otherwise the column is left out of the INSERT and
    // takes whatever the table gives it.
    if (hotLine)
        return u"INSERT INTO attivita (idProgetto,idAttivita,hotLine) "_s + u"VALUES ("_s + p + u","_s + a +
               u",'X')"_s;
    return u"INSERT INTO attivita (idProgetto,idAttivita) "_s + u"VALUES ("_s + p + u","_s + a + u")"_s;
}

void inserisciAttivita(const QString& idProgetto, const QString& idAttivita, bool hotLine) {
    conn().execute(sqlInsertAttivita(idProgetto, idAttivita, hotLine));
}

void aggiornaAttivita(const AttivitaFields& campi) {
    conn().execute(sqlUpdateAttivita(campi));
}

void aggiornaTitoloAttivita(const QString& idProgetto, const QString& idAttivita, const QString& titolo) {
    DtVelmaroEnv::instance().updateLongText(
        u"UPDATEDESCRATTIVITA"_s, titolo,
        {integerKey(idProgetto, u"idProgetto"_s), integerKey(idAttivita, u"idAttivita"_s)});
}

QString sqlCercaDitteDaNome(const QString& nome) {
    // The LIKE escapes are added first and the whole text is then escaped for its quotes, so the
    // added backslashes are escaped with it; the trailing % makes this a starts-with match, e.g.
    // "AB_" matches names beginning with "AB_" literally.
    return u"SELECT * FROM nomiditte WHERE DITTA LIKE('"_s + sqlEscapeString(likeLiteral(nome)) + u"%')"_s;
}

QVector<DittaTrovata> cercaDitteDaNome(const QString& nome) {
    RecordSet rs = conn().query(sqlCercaDitteDaNome(nome));
    QVector<DittaTrovata> out;
    // An empty result leaves the list empty.
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        try {
            out.append({rs.field(u"codice_ditta"_s).toString(), rs.field(u"ditta"_s).toString()});
        } catch (const std::exception&) {
            // A row that cannot be read is left out; the others are listed.
            logErrore();
        }
    }
    rs.close();
    return out;
}
