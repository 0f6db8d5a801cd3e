#pragma once

#include "db/sqlbuilders.h"

#include <QString>
#include <QVector>
#include <functional>

// The statements of the project editor, its search window and the import of
// a back-office project, each run on LumoConn. Ids that go bare into a
// statement must be wholly whole numbers (VelmaroError kErrTypeMismatch
// otherwise); database failures reach the caller.

// Runs the steps in one transaction: all of their writes land, or, when a
// step throws, none does and the error reaches the caller.
void inTransazione(const std::function<void()>& passi);

// --- Saving a project ---

// "INSERT INTO progetti (idProgetto) VALUES (<n>)".
QString sqlInsertProgetto(const QString& idProgetto);
void inserisciProgetto(const QString& idProgetto);
// Runs the statement of sqlUpdateProgetto; one that finds no row of the
// project throws kErroreRigaAssente (db/rigaattesa.h).
void aggiornaProgetto(const ProgettoFields& campi);
// Notes and description through their named commands, the text bound as it
// is; an empty text stores Null.
void aggiornaNoteProgetto(const QString& idProgetto, const QString& note);
void aggiornaDescrizioneProgetto(const QString& idProgetto, const QString& descrizione);

// The stored project's type and company (trimmed); found is false when the
// number has no row.
struct ProgettoMemorizzato {
    bool trovato = false;
    QString tipologia;
    QString ditta;
};
ProgettoMemorizzato leggiProgettoMemorizzato(qint32 idProgetto);

// The confirmation value and the confirmed prices and hours of a project.
struct ValoriConfermaProgetto {
    qint32 valoreConferma = 0;
    qint32 valoreConfermaCONS = 0;
    qint32 valoreConfermaODL = 0;
    qint32 valoreConfermaATC = 0;
    qint32 valoreConfermaMODL = 0;
    qint32 valoreConfermaALTR = 0;
    qint32 oreConfermaODL = 0;
    qint32 oreConfermaCONS = 0;
    qint32 oreConfermaATC = 0;
};
// "UPDATE progetti SET valoreConferma=<v>, valoreConfermaCONS=<v>, ...,
// oreConfermaATC=<v> WHERE idProgetto=<n>".
QString sqlUpdateValoriConfermaProgetto(const QString& idProgetto, const ValoriConfermaProgetto& valori);
// Writes the linked confirmation's value and the summary's confirmed figures
// into the project's row. The save works them out (valoriConferma) before the
// booking, so that a figure that cannot be stored stops it with nothing sent.
void salvaValoriConferma(const QString& idProgetto, const ValoriConfermaProgetto& valori);

// --- Deleting a project ---

// How many activities (consulting and hot-line) the project has.
int contaAttivitaProgetto(qint32 idProgetto);
// Runs the statement of sqlDeleteProgetto.
void eliminaProgetto(const QString& idProgetto);

// --- Importing the activities of a back-office project ---

// True when the project already holds an activity of that number, consulting
// or hot-line.
bool esisteAttivita(qint32 idProgetto, qint32 idAttivita);
// The key row: "INSERT INTO attivita (idProgetto,idAttivita) VALUES (p,a)",
// with ",hotLine" and ",'X'" for a hot-line call.
QString sqlInsertAttivita(const QString& idProgetto, const QString& idAttivita, bool hotLine);
void inserisciAttivita(const QString& idProgetto, const QString& idAttivita, bool hotLine);
// Runs the statement of sqlUpdateAttivita.
void aggiornaAttivita(const AttivitaFields& campi);
// The title through UPDATEDESCRATTIVITA, bound as it is; empty stores Null.
void aggiornaTitoloAttivita(const QString& idProgetto, const QString& idAttivita, const QString& titolo);

// --- Company search ---

// "SELECT * FROM nomiditte WHERE DITTA LIKE('<name>%')": the name matched
// literally at the start (quote, backslash, "%" and "_" escaped).
QString sqlCercaDitteDaNome(const QString& nome);
struct DittaTrovata {
    QString codice;
    QString nome;
};
// The companies whose name begins with the text, in the order the database
// gives them; rows that cannot be read are left out.
QVector<DittaTrovata> cercaDitteDaNome(const QString& nome);
