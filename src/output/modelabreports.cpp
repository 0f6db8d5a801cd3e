/*
 * Refills the workstation's temporary report tables for the project prints, and answers a formula
 * text about an order's notes. Each elabora procedure first deletes the rows of this project and
 * workstation, then reads the source rows and inserts one report row per source row, keyed by the
 * trimmed workstation id. Errors come back as the returned VelmaroError instead of being thrown. A
 * failure ends the refill at that step and keeps whatever the tables already hold. Each step is
 * logged under STAMPA with the workstation id.
 */
#include "output/modelabreports.h"

#include "common/error.h"
#include "common/errorlog.h"
#include "common/numbers.h"
#include "common/session.h"
#include "common/textchecks.h"
#include "db/masterlists.h"
#include "db/recordqueries.h"
#include "db/reportworktables.h"
#include "platform/hostinfo.h"

#include <cmath>
#include <limits>

namespace {

void logStampa(const QString& message) {
    gLog.AddToLog(message, {gIdPc, QStringLiteral("STAMPA")});
}

// The column's text, trimmed; "" for Null.
QString trimmedText(const RecordSet& rs, const QString& column) {
    const Field f = rs.field(column);
    return f.isNull() ? QString() : f.toString().trimmed();
}

// The column's text as stored; "" for Null.
QString storedText(const RecordSet& rs, const QString& column) {
    const Field f = rs.field(column);
    return f.isNull() ? QString() : f.toString();
}

// The user's name for a code; a Null code gives "" without a lookup.
QString userName(const RecordSet& rs, const QString& column) {
    const Field f = rs.field(column);
    return f.isNull() ? QString() : getNomeUtente(f.toString());
}

QDate dateOf(const RecordSet& rs, const QString& column) {
    return rs.field(column).toDate();
}

// The budget as a whole number: read from the left up to the first character
// that cannot continue the number, then rounded with halves to the even
// neighbour.
qint64 wholeBudget(const QString& text) {
    // std::nearbyint follows the current rounding mode, by default to nearest with halves to even:
    // 12.5 gives 12 and 13.5 gives 14.
    const double value = std::nearbyint(readNumber(text));
    // Beyond what the column holds: the INSERT refuses it and ends the refill.
    if (!std::isfinite(value) || std::fabs(value) > 9e18)
        return std::numeric_limits<qint64>::max();
    // Within ±9e18 the cast fits, since qint64 reaches about 9.22e18; NaN and infinities took the
    // branch above.
    return static_cast<qint64>(value);
}

QString decodedDestination(const QString& code) {
    static const QHash<QString, QString> names{{QStringLiteral("C"), QStringLiteral("C - Contratto")},
                                               {QStringLiteral("F"), QStringLiteral("F - Fatturazione")},
                                               {QStringLiteral("G"), QStringLiteral("G - Garanzia")},
                                               {QStringLiteral("I"), QStringLiteral("I - Investimenti")},
                                               {QStringLiteral("S"), QStringLiteral("S - Sviluppo")},
                                               {QStringLiteral("P"), QStringLiteral("P - Carico Progetto")}};
    // Unlike destinationText in the mail code, the match is exact-case, and an unknown or empty
    // code gives "".
    return names.value(code);
}

} // namespace

std::optional<VelmaroError> elaboraReportProgettoAttivita(qint32 idProgetto, qint16 soloProgetto) {
    // A negative project id does nothing and reports no error; zero is processed.
    if (idProgetto < 0)
        return std::nullopt;
    // Trimmed once, so the delete, the inserts and the opening-date update all use the same key.
    const QString pc = gIdPc.trimmed();

    logStampa(QStringLiteral("Cancellazione Tabella Temporanea "));
    try {
        executeReportStatement(sqlDeleteProgettoAttivitaReport(idProgetto, pc));
    } catch (const VelmaroError& e) {
        return e; // the earlier rows stay
    }

    logStampa(QStringLiteral("Select 1"));
    ProgettoAttivitaReportRow project;
    QString dataApertura;
    try {
        RecordSet rs = selectProgetto(idProgetto);
        // An unknown project returns without error after the delete, so the print finds no rows
        // for it.
        if (rs.recordCount() == 0) {
            rs.close();
            return std::nullopt;
        }
        rs.moveFirst();
        project.idProgetto = idProgetto;
        project.idUtente = pc;
        // A Null or blank manager code still goes through getNomeUtente as "". The activity users
        // below skip the lookup for Null.
        project.gestoreProgetto = getNomeUtente(trimmedText(rs, QStringLiteral("gestore")));
        project.commercialeProgetto = getNomeUtente(trimmedText(rs, QStringLiteral("commerciale")));
        project.dittaCodice = trimmedText(rs, QStringLiteral("ditta"));
        project.dittaDescrizione = getNomeDitta(project.dittaCodice);
        project.referenteProgetto = trimmedText(rs, QStringLiteral("referente"));
        project.dataRichiestaProgetto = dateOf(rs, QStringLiteral("dataRichiesta"));
        project.dataConsegnaProgetto = dateOf(rs, QStringLiteral("dataConsegna"));
        project.dataStatoProgetto = dateOf(rs, QStringLiteral("dataStato"));
        // Written as the workstation shows dates, unlike the other dates.
        const QDate apertura = dateOf(rs, QStringLiteral("dataApertura"));
        if (apertura.isValid())
            dataApertura = apertura.toString(hostInfo().shortDatePattern());
        project.prioritaProgetto = trimmedText(rs, QStringLiteral("priorita"));
        project.noteProgetto = trimmedText(rs, QStringLiteral("note"));
        project.descrizioneProgetto = trimmedText(rs, QStringLiteral("descrizione"));
        project.statoProgetto = trimmedText(rs, QStringLiteral("stato"));
        project.budgetProgetto = wholeBudget(trimmedText(rs, QStringLiteral("budget")));
        rs.close();
    } catch (const VelmaroError& e) {
        return e;
    }

    // The update exists only for a valid opening date. The "0. " log line is written either way,
    // with an empty statement when there is none.
    const QString updateApertura = dataApertura.isEmpty()
                                       ? QString()
                                       : sqlUpdateDataAperturaProgettoReport(dataApertura, idProgetto, pc);
    logStampa(QStringLiteral("0. ") + updateApertura);

    // soloProgetto is a flag where -1 means true; any other value, 0 included, gives false.
    const QString query = sqlSelectAttivitaReport(idProgetto, soloProgetto == -1);
    logStampa(QStringLiteral("1. ") + query);
    RecordSet activities;
    try {
        activities = queryReportStatement(query);
    } catch (const VelmaroError& e) {
        return e;
    }

    // From the first INSERT on, a failure ends the refill; the rows written stay.
    std::optional<VelmaroError> fallito;
    try {
        // A project without activities still gets one row holding only its own fields, so the
        // print can show the project.
        if (activities.recordCount() == 0) {
            executeReportStatement(sqlInsertProgettoAttivitaReport(project));
            logStampa(QStringLiteral("Esecuzione 'DtVelmaroEnv.Commands('RPTPROGETTOATTIVITA').execute'"));
            if (!updateApertura.isEmpty()) {
                executeReportStatement(updateApertura);
                logStampa(QStringLiteral("Esecuzione '") + updateApertura + QLatin1Char('\''));
            }
        } else {
            for (activities.moveFirst(); !activities.eof(); activities.moveNext()) {
                // Each activity row starts as a copy of the project row, so the project's fields
                // repeat on every row.
                ProgettoAttivitaReportRow row = project;
                row.idAttivita = activities.field(QStringLiteral("idAttivita")).toInt();
                row.descrizioneAttivita = trimmedText(activities, QStringLiteral("descrizione"));
                row.operatoreAttivita = userName(activities, QStringLiteral("Operatore"));
                row.responsabileAttivita = userName(activities, QStringLiteral("Responsabile"));
                row.tipoAttivita = trimmedText(activities, QStringLiteral("tipoAttivita"));
                row.noteAttivita = trimmedText(activities, QStringLiteral("note"));
                row.statoAttivita = trimmedText(activities, QStringLiteral("stato"));
                row.extraFatturazioneAttivita = trimmedText(activities, QStringLiteral("extraFatturazione"));
                row.dataConsegnaAttivita = dateOf(activities, QStringLiteral("dataConsegna"));
                row.dataStatoAttivita = dateOf(activities, QStringLiteral("dataStato"));
                executeReportStatement(sqlInsertProgettoAttivitaReport(row));
                // The opening-date update runs again after each insert, not once at the end.
                if (!updateApertura.isEmpty())
                    executeReportStatement(updateApertura);
            }
        }
    } catch (const VelmaroError& e) {
        fallito = e;
    }
    // Logged and closed whether or not the loop failed; fallito carries the error that ended it.
    logStampa(QStringLiteral("Fine Aggiornamento tabella Temporanea"));
    activities.close();
    return fallito;
}

std::optional<VelmaroError> elaboraReportProgettoLumo03(qint32 idProgetto, qint32 idLumo03) {
    if (idProgetto < 0)
        return std::nullopt;
    const QString pc = gIdPc.trimmed();

    logStampa(QStringLiteral("Cancellazione tabella Temporanea LUMO03"));
    try {
        executeReportStatement(sqlDeleteProgettoLumo03Report(idProgetto, pc));
    } catch (const VelmaroError& e) {
        return e;
    }

    logStampa(QStringLiteral("Select di tutti gli ODL del progetto ") + QString::number(idProgetto));
    RecordSet orders;
    try {
        orders = queryReportStatement(sqlSelectLumo03Report(idProgetto));
    } catch (const VelmaroError& e) {
        return e;
    }

    std::optional<VelmaroError> fallito;
    try {
        for (orders.moveFirst(); !orders.eof(); orders.moveNext()) {
            const qint32 number = orders.field(QStringLiteral("idLumo03")).toInt();
            // An idLumo03 above zero keeps only that order; zero or a negative value keeps every
            // order of the project.
            if (idLumo03 > 0 && number != idLumo03)
                continue;
            logStampa(QStringLiteral("Trovato ODL ") + QString::number(number));

            ProgettoLumo03ReportRow row;
            row.idProgetto = idProgetto;
            row.idLumo03 = number;
            row.idUtente = pc;
            row.descrizioneLumo03 = storedText(orders, QStringLiteral("descrizione"));
            row.noteLumo03 = storedText(orders, QStringLiteral("note"));
            // An order without state, programmer or requester still gets its row.
            const QString stato = storedText(orders, QStringLiteral("stato"));
            // A state "X" is stored as "C", but its description is looked up from the original
            // state.
            row.statoLumo03 = stato == QLatin1String("X") ? QStringLiteral("C") : stato;
            row.programmatore = userName(orders, QStringLiteral("programmatore"));
            row.richiedente = userName(orders, QStringLiteral("richiedente"));
            row.descrStatoLumo03 = getDescrizioneAvanzamentoLumo03(stato);
            row.clienteRichiedente = storedText(orders, QStringLiteral("clienteRichiedente"));
            row.destinazione = decodedDestination(storedText(orders, QStringLiteral("destinazione")));
            const Field ore = orders.field(QStringLiteral("oreProgrammazionePreviste"));
            // Null hours become "0", and a decimal comma becomes a point, so "1,5" is stored as
            // "1.5".
            row.oreProgrammazionePreviste = ore.isNull()
                                                ? QStringLiteral("0")
                                                : ore.toString().replace(QLatin1Char(','), QLatin1Char('.'));
            row.reparto = storedText(orders, QStringLiteral("reparto"));
            row.documentazione = storedText(orders, QStringLiteral("documentazione"));
            row.modulo = storedText(orders, QStringLiteral("modulo"));
            row.fasciaAssegnata = storedText(orders, QStringLiteral("fasciaAssegnata"));
            // The flag uses the trimmed note, so a note of only blanks counts as none, while
            // noteLumo03 keeps the text as stored.
            row.notaSignificativa = !trimmedText(orders, QStringLiteral("note")).isEmpty();
            row.dataAssegnata = dateOf(orders, QStringLiteral("dataAssegnata"));
            row.dataApertura = dateOf(orders, QStringLiteral("dataApertura"));
            row.dataConsegna = dateOf(orders, QStringLiteral("dataConsegna"));
            executeReportStatement(sqlInsertProgettoLumo03Report(row));
            logStampa(
                QStringLiteral("Esecuzione di 'Call DtVelmaroEnv.Commands('RPTPROGETTOLUMO03ODL').execute'"));
        }
    } catch (const VelmaroError& e) {
        fallito = e;
    }
    logStampa(QStringLiteral("Fine dell'Aggiornamento della tabella temporanea LUMO03"));
    orders.close();
    return fallito;
}

QString getFormulaNoteLumo03(qint32 idProgetto, qint32 idLumo03) {
    // Negative ids give "" without a read. idProgetto is only checked here and is not passed to
    // the read.
    if (idProgetto < 0 || idLumo03 < 0)
        return QString();
    // "NULL" stays the answer when no order row is found.
    QString risultato = QStringLiteral("NULL");
    try {
        RecordSet rs = selectLumo03(-1, idLumo03, false);
        if (rs.recordCount() > 0) {
            rs.moveFirst();
            const Field note = rs.field(QStringLiteral("note"));
            // Only a non-Null note holding something besides spaces gives True.
            const bool conNote = !note.isNull() && !trimSpaces(note.toString()).isEmpty();
            risultato =
                conNote ? QStringLiteral("hasNoteLumo03=True") : QStringLiteral("hasNoteLumo03=False");
        }
        rs.close();
    } catch (...) {
        // Logged with the read's name; the print tells it.
        logErrore();
        // The error is logged and rethrown; unlike the elabora procedures, this function does not
        // return it.
        throw;
    }
    return risultato;
}
