#pragma once

#include "common/keyedlist.h"
#include "common/masterrecords.h"

#include <QString>
#include <QStringList>
#include <optional>

// A project as a whole in the back office (program TRB371.int): its header
// data ("VAR"), its installed modules ("MODMOD"), a project record proposed by
// the back office ("KORVEN") and the catalogue of every module ("MODULI").
// Values written to transfer files go through transferField (a "|", CR or LF
// becomes a blank), so a typed value can never shift the record's fields.

// Sends the project's header (file progetto<number>.txt, "VAR"). True when the
// back office accepted it; false after the failure messages ("Errore
// Connessione SOCKET" too when the server cannot be reached). The project
// number must be all digits: any other value is refused before connecting.
bool inviaVariazioneProgetto(const QString& progetto, const QString& descrizione, const QString& gestore,
                             const QString& commerciale, const QString& ditta, const QString& referente,
                             const QString& dataRichiesta, const QString& dataConsegna, const QString& stato,
                             const QString& dataStato, const QString& priorita, const QString& budget,
                             const QString& confSerie, const QString& confAnno, const QString& confNumero,
                             const QString& confDettaglio, const QString& confRiga);

// Sends the module codes of a project (file moduli<number>.txt, "MODMOD"); the
// workspace passes the number with nine digits. True when accepted. A server
// that cannot be reached is silent unless segnalaConnessione is set ("Errore
// Connessione SOCKET", then "MODULI NON AGGIORNATI").
bool inviaModuliProgetto(const QString& progetto, const QStringList& moduli, bool segnalaConnessione = false);

// The record of a back-office project ("KORVEN"), line 2 of the reply as
// received; "" when the back office answers "@OK" alone. The code is all
// digits, at least four. A read that fails throws (common/letture.h): a
// server out of reach, or, after its message, a failed run, a code that is
// not a number or a reply of another shape (kErroreGiaSegnalato).
QString leggiProgettoGestionale(const QString& codiceProgetto);

// The record of leggiProgettoGestionale split on "|" and each element trimmed:
// exactly nineteen elements (positions 0 to 18: 1 project number, 2 manager,
// 3 salesperson, 4 company, 5 contact, 6 acceptance date, 7 delivery date,
// 8 priority, 9 description, 10 state, 11 state date, 12-16 confirmation
// series, year, number, detail, row, 17 budget); none for any other count.
std::optional<QStringList> campiProgettoGestionale(const QString& record);

// Every module the back office knows ("MODULI"), in reply order under the key
// "M" + code (codiceDitta = code, nomeDitta = description). A code listed
// twice keeps its first description. A read that fails throws VelmaroError as
// leggiDalGestionale does (kErroreGiaSegnalato, after its message, for a wrong
// line, also after good ones).
KeyedList<CDitta> leggiCatalogoModuli();
