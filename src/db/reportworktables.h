#pragma once

#include "db/recordset.h"

#include <QDate>
#include <QString>
#include <QtGlobal>

// The report work tables progetto_attivita_report and progetto_lumo03_report:
// the statement texts their refill sends, the lookups it makes and the two
// calls that run its statements on LumoConn (failures throw VelmaroError).
// Text values are escaped (sqlQuoteString, or sqlEscapeString inside the
// quotes a statement writes itself); numbers are written in digits.

// "DELETE FROM PROGETTO_ATTIVITA_REPORT WHERE idProgetto=<n> AND idUtente='<pc>'"
QString sqlDeleteProgettoAttivitaReport(qint32 idProgetto, const QString& idUtente);
// "UPDATE progetto_attivita_report SET dataAperturaProgetto='<date>' WHERE  idProgetto=<n> AND
// idUtente='<pc>'"
QString sqlUpdateDataAperturaProgettoReport(const QString& dataApertura, qint32 idProgetto,
                                            const QString& idUtente);
// "SELECT * FROM attivita WHERE idProgetto=<n>", or "...idProgetto=-1" (no
// activity) for the project-only refill.
QString sqlSelectAttivitaReport(qint32 idProgetto, bool soloProgetto);

// One row of progetto_attivita_report; an invalid date is written as Null.
struct ProgettoAttivitaReportRow {
    qint32 idProgetto = 0;
    qint32 idAttivita = 0;
    QString idUtente, descrizioneProgetto, gestoreProgetto, commercialeProgetto, dittaCodice,
        dittaDescrizione, referenteProgetto, prioritaProgetto, noteProgetto, statoProgetto;
    qint64 budgetProgetto = 0;
    QString descrizioneAttivita, operatoreAttivita, responsabileAttivita, tipoAttivita, noteAttivita,
        statoAttivita, extraFatturazioneAttivita;
    QDate dataRichiestaProgetto, dataConsegnaProgetto, dataStatoProgetto, dataConsegnaAttivita,
        dataStatoAttivita;
};
QString sqlInsertProgettoAttivitaReport(const ProgettoAttivitaReportRow& row);

// "DELETE FROM PROGETTO_LUMO03_REPORT WHERE idProgetto=<n> AND idUtente='<pc>'"
QString sqlDeleteProgettoLumo03Report(qint32 idProgetto, const QString& idUtente);
// "SELECT * FROM lumo03 WHERE idProgetto=<n> ORDER BY dataAssegnata DESC"
QString sqlSelectLumo03Report(qint32 idProgetto);

// One row of progetto_lumo03_report. oreProgrammazionePreviste is a decimal
// written with a point; anything else throws VelmaroError(kErrTypeMismatch).
struct ProgettoLumo03ReportRow {
    qint32 idProgetto = 0;
    qint32 idLumo03 = 0;
    QString idUtente, descrizioneLumo03, noteLumo03, statoLumo03, programmatore, richiedente,
        descrStatoLumo03, clienteRichiedente, destinazione;
    QString oreProgrammazionePreviste = QStringLiteral("0");
    QString reparto, documentazione, modulo, fasciaAssegnata;
    bool notaSignificativa = false;
    QDate dataAssegnata, dataApertura, dataConsegna;
};
QString sqlInsertProgettoLumo03Report(const ProgettoLumo03ReportRow& row);

// Runs a statement of the refill; throws on failure.
void executeReportStatement(const QString& sql);
// Runs a SELECT of the refill and returns its rows; throws on failure.
RecordSet queryReportStatement(const QString& sql);

// The company's trimmed name, from "SELECT * from nomiditte WHERE
// codice_ditta='<code>'" (the code as given); a single blank when there is no
// row or the name is empty. A database failure is thrown: the name is printed.
QString getNomeDitta(const QString& codiceDitta);
// The trimmed description of a work-order progress state, from "SELECT * from
// avanzamentolumo03 WHERE avanzamentoLumo03='<code>'"; when that gives
// nothing (no row, empty description): "Chiuso" for "X", a single blank for
// any other code. A database failure is thrown: the description is printed.
QString getDescrizioneAvanzamentoLumo03(const QString& codice);
