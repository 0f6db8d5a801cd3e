#pragma once

#include "backoffice/richieste.h"
#include "common/valuerecords.h"
#include "db/sqlbuilders.h"

#include <QString>
#include <QStringList>
#include <optional>

// The rules of the request panel that need no widget: its checks, the
// contract-section check, the masks of its amounts and hours, and how the
// values of a save fill the back office's record and the row's UPDATE.

namespace lumoxl {

// What the checks read of the panel: the boxes' texts as they stand and
// which lists have a choice.
struct CampiVerifica {
    QString dataApertura;
    bool richiedenteScelto = false;
    QString clienteRichiedente;
    QString causale;
    QString conferma;
    bool tariffaScelta = false;
    QString importoAlternativo;
    QString descrizione;
    QString dataAssegnata;
    QString descrizioneProdotto;
    bool statoScelto = false;
    QString dataChiusura;
    QString costoEsterno;
    QString importoFattura;
    QString orePreviste;
};

// The reason read from its text ("A1 Assistenza Operativa Server (Con
// Contratto)"); none for an empty text.
std::optional<CCausale> causaleLetta(const QString& testo);

// The checks before a save, in their order: the first that fails shows its
// message (information icon, "ATTENZIONE") and gives false. A paid request on
// a covered reason asks first; No gives false without a further message.
// causale: the reason as causaleLetta read it from c.causale.
bool verifyFieldsLumoXL(const CampiVerifica& c, const std::optional<CCausale>& causale);
// The same, reading the reason here.
bool verifyFieldsLumoXL(const CampiVerifica& c);

// The request number typed in the find box: digits only (blanks around them
// allowed), above 0 and within 32 bits; none for any other text.
std::optional<qint32> numeroRichiestaDigitato(const QString& testo);

// The section code when the company holds an assistance contract valid on the
// day (ddmmyy or dd/mm/yyyy) with that section and an amount; "" otherwise.
// Contracts that cannot be read throw VelmaroError.
QString getSezioneContrattoValida(const QString& sezione, const QString& ditta, const QString& data);

// An amount as the record carries it: the number at the start of the trimmed
// text with the mask "000000000.00" (a text that is no number counts as 0).
QString mascheraImporto(const QString& testo);
QString mascheraImporto(double importo);
// Hours with the mask "00.00"; hours typed as h:mm are hours and minutes.
QString mascheraOre(const QString& testo);
QString mascheraOre(double ore);
// A masked value as the transfer file carries it, with a decimal comma.
QString conVirgola(const QString& mascherato, const QString& maschera);
// Text with more than two characters after its first "." (blanks around it
// ignored; an empty text has none).
bool piuDiDueDecimali(const QString& testo);

inline const QString kMascheraImporto = QStringLiteral("000000000.00");
inline const QString kMascheraOre = QStringLiteral("00.00");

// The values of a save, as the back office and the database take them.
struct ValoriLumoXL {
    QString idProgetto;
    QString idLumoXL;
    QString note; // the texts trimmed
    QString descrizione;
    QString descrizioneProdotto;
    QString clienteRichiedente;
    QString riferimentoChiamataCliente;
    QString dataApertura; // dd/mm/yyyy or ""
    QString dataAssegnata;
    QString dataChiusura;
    QString richiedente; // user codes or ""
    QString tecnico;
    QString codiceCausale; // "A1" ... or ""
    QString descrizioneCausale;
    QString flagContratto; // "S", "N" or ""
    QString reparto;       // department and contract letter ("5S") or ""
    QString tipoTariffa;   // first character of the chosen items, or ""
    QString fasciaAssegnata;
    QString stato;
    CConferma conferma;
    QString importoFattura; // amount mask
    QString costoEsterno;
    QString costoInterno;
    QString costoMateriale;
    QString valoreMateriale;
    QString ore;                // hours mask
    QString importoAlternativo; // amount mask: tariffs H and F, else zero
    QString orePreviste;        // hours mask: tariff P, else zero
    QString forfaitPrevisto;    // amount mask: tariff P, else zero
    QString flagSospeso;        // as the request was loaded, "" for none
    // The hidden values of a stored request that were Null: they stay Null in
    // the row while the back office takes zero.
    bool oreNull = false, importoFatturaNull = false, costoEsternoNull = false, costoMaterialeNull = false,
         valoreMaterialeNull = false;
};

// The reason's code, description, contract letter and department mark from
// its text ("A1 Assistenza Operativa Server (Con Contratto)").
void leggiCausale(const QString& testo, ValoriLumoXL& v);
// The same from the reason already read (none: no reason).
void leggiCausale(const std::optional<CCausale>& causale, ValoriLumoXL& v);

// The record of the back office; sezioni holds the answers for A1, A2, B1
// and B2 in this order.
LumoXLTrasferimento trasferimentoLumoXL(const ValoriLumoXL& v, const QStringList& sezioni);
// The columns of the row's UPDATE.
LumoXLFields campiLumoXL(const ValoriLumoXL& v);

} // namespace lumoxl
