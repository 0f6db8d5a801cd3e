#pragma once

#include "backoffice/funzione.h"
#include "common/cancellazioniinviate.h"

#include <QList>
#include <QString>
#include <QStringList>

// Exchanges of the programming work orders (LUMO03, "ODL") with the
// back-office program TRBPGM: save, project totals, the order proposed by the
// back office, annulment, hours worked, progress, and the documentation text
// sent to /usr/doc/ on the server. Failures show their own messages (title
// "ERRORE") and give the result stated by each function.

// The work-order record as the order panel passes it, in the formats it
// holds them.
struct TracciatoLumo03 {
    QString idProgetto;                // project id, digits
    QString idLumo03;                  // order number, digits
    QString ditta;                     // customer's company code of the project, as stored
    QString formale;                   // always passed empty
    QString oreProgrammazionePreviste; // four digits, whole hours ("0012")
    QString oreDaFatturare;            // four digits, whole hours
    QString importo;                   // "000000000,00" form
    QString codiceDestinazione;
    QString modulo;
    QString descrizione; // the trimmed description; only its first 360 characters are sent
    QString richiedente;
    QString programmatore;
    QString codiceReparto;
    QString codiceStatoLumo03;
    QString clienteRichiedente; // as the panel shows it ("name/operator" for the hot-line requester)
    QString release;            // always passed empty
    QString priorita;           // always passed empty
    QString codiceDocumentazione;
    QString dataApertura; // dd/mm/yyyy or empty
    QString dataChiusura; // dd/mm/yyyy or empty
};

// The name line of the work-order transfer file.
inline const QString kEtichetteLumo03 = QStringLiteral(
    "o-num|o-formal|o-prev-prog|o-prev-fatt|o-imp-fatt|o-dest|o-modulo|o-des1|o-des2|o-des3|o-des4|o-des5|"
    "o-des6|o-ril|o-progr|o-causale|o-avanz|o-attenzione|o-release|o-progetto|o-priorita|o-documentazione|"
    "o-dataApertura|o-dataChiusura|");

// Sends the whole record (Var by default) to TRBPGM. True when accepted,
// also when the back office reports that the print was not made (after
// saying so).
bool inviaLumo03(const TracciatoLumo03& ordine, FunzioneGestionale funzione = FunzioneGestionale::Var);

// Sends the project's totals of planned hours, hours to invoice and amount
// over all its work orders, read from the database ("FORF,600,..."), the
// orders kept as booked in the back office alone counted once, with the
// values they were booked with (common/registrazionisospese.h). True when
// accepted.
bool inviaForfaitLumo03(const QString& idProgetto);

// The record of a work order the back office knows ("KORVEN"): reply line 2
// as received; "" when the back office answered without one or with its own
// error (that answer shown). numero: the order number as typed. Throws
// VelmaroError when it could not be asked (kErroreGestionaleIrraggiungibile,
// nothing shown) or its run failed (kErroreGiaSegnalato, shown): see
// leggiDalGestionale.
QString leggiPropostaLumo03(const QString& numero);

// How many fields the record of leggiPropostaLumo03 holds.
inline constexpr int kCampiLumo03Gestionale = 25;
// The fields of that record (numbered from 0), or an empty list when the line
// does not split into exactly kCampiLumo03Gestionale fields: such a record is
// not taken.
QStringList campiLumo03Gestionale(const QString& record);

// Annuls the order in the back office ("DEL"); numero formatted "00000" by
// the caller. Confermato when the back office confirmed; an annulled order
// stays known, so a repeated annulment is confirmed again. An unreachable
// server shows nothing: the caller tells it.
EsitoComando inviaAnnullamentoLumo03(const QString& numero);

// The hours worked on the order ("ORELAV"), as the back office writes them.
// Throws as leggiPropostaLumo03 does; a reply of another shape is shown and
// thrown as kErroreGiaSegnalato.
QString leggiOreLavorateLumo03(const QString& numero);

// Sends the documentation text of the order to /usr/doc/<order number> on the
// server. Every CR is removed from testo, which the caller then stores as it
// is. A blank text sends nothing. True when sent or when there was nothing to
// send. A server that cannot be reached shows nothing: irraggiungibile, when
// given, is set then for the caller to tell it; every other failure shows its
// message.
bool inviaDocumentazioneODL(const QString& idProgetto, const QString& idLumo03, QString& testo,
                            bool* irraggiungibile = nullptr);

// Sets the progress state of the order ("VARAV"). False without doing
// anything when the order number or the company code is empty.
bool inviaAvanzamentoODL(const QString& idLumo03, const QString& ditta, const QString& stato);
