#pragma once

#include <QString>

// The documentation text of a work order, kept in documentazionelumo03.

// Stores the text (LF line ends, as received) for the order, creating its row
// on the first save. An empty text or one of blanks only changes nothing; a
// text of empty lines is stored. Ids must be whole numbers. A failure shows
// "Errore nell'aggiornamento della documentazione dell'Ordine <id>"
// (information icon, title "ERRORE") and is not passed on.
void salvaDocumentazioneLumo03(const QString& idProgetto, const QString& idLumo03, const QString& testo);
// The same writes for a caller that keeps them in its own transaction: a
// failure is thrown and shows nothing.
void scriviDocumentazioneLumo03(const QString& idProgetto, const QString& idLumo03, const QString& testo);

// The stored text with CR LF line ends for the editor; "" when there is none
// or an id is not a whole number. A database failure is logged and thrown.
QString getDocumentazioneLumo03(const QString& idProgetto, const QString& idLumo03);
