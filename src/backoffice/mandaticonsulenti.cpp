/*
 * Builds the calls to TRBKNS.int for consultant and hot-line time-sheet entries and hands them to
 * the callframe runners. Lookups (CNT, INFO, DTFT) are InlineCall values read back through
 * leggiDalGestionale. Bookings are TransferFileCall values whose record is uploaded to a /usr/tmp
 * file before the run, and deletions are FilelessCommand values. funzioneMandato and
 * formattaNumero turn an entry number into the function code and six-digit text that bookings and
 * deletions send. The hot-line booking's reply judge reads the assigned number; when the caller
 * passes a RispostaIncerta, it stores a lost or unreadable answer there instead of showing it.
 */
#include "backoffice/mandaticonsulenti.h"

#include "backoffice/callframe.h"
#include "backoffice/transferfields.h"
#include "common/error.h"
#include "common/numbers.h"
#include "common/session.h"
#include "db/masterlists.h"

#include <limits>

namespace {

const QString kProgramma = QStringLiteral("TRBKNS.int");
const QString kNonAggiornato = QStringLiteral("MANDATO NON AGGIORNATO");

// Line 2 of the record: the back office's own labels, one position off from
// the fields of line 1 (the number travels on the command line).
const QString kNomiCampi = QStringLiteral("m-num|m-op|m-data|m-prog|m-att|m-caus|m-ore-contr|m-ore-extra|"
                                          "m-ore-perse|m-des|m-dir-chia|m-trasf|");

// The numeric value of a text of digits; none when it cannot be one of the
// special ranges (too many digits to matter).
std::optional<qint64> valoreNumero(const QString& cifre) {
    // Leading zeros are removed but one character is kept: "0001234567" counts as 1234567 rather
    // than as ten digits, and "000" stays "0".
    QString t = cifre;
    while (t.size() > 1 && t.startsWith(QLatin1Char('0')))
        t.remove(0, 1);
    // More than nine significant digits is above every range tested, the largest being 5999999.
    // Text that is not digits fails toLongLong and also gives none.
    if (t.size() > 9)
        return std::nullopt;
    bool ok = false;
    const qint64 n = t.toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

bool nelIntervallo(const QString& cifre, qint64 escluso, qint64 incluso) {
    const std::optional<qint64> n = valoreNumero(cifre);
    // The low bound is excluded and the high bound included: 999999 is not a hot-line number,
    // while 1000000 and 1999999 are.
    return n && *n > escluso && *n <= incluso;
}

// The booking of an entry: the twelve fields of the record, each one blank
// when empty, and the name line.
TransferFileCall chiamataMandato(const QString& fileName, const QStringList& campi) {
    QStringList riga;
    for (const QString& c : campi)
        riga << valoreSeVuoto(c, QStringLiteral(" "));
    TransferFileCall call;
    call.program = kProgramma;
    call.fileName = fileName;
    call.line1 = transferRecord(riga);
    call.line2 = kNomiCampi;
    call.notUpdatedMessage = kNonAggiornato;
    // A user who pressed save must learn that nothing was booked.
    call.reportConnectFailure = true;
    return call;
}

} // namespace

std::optional<qint32> leggiNumeroAssegnato(const QString& testo) {
    // Digits only: "12X4" is no number 12, which would name another entry.
    const QString t = testo.trimmed();
    if (!isWholeNumber(t))
        return std::nullopt;
    bool ok = false;
    const qint64 v = t.toLongLong(&ok);
    // A run of digits too long for qint64 fails toLongLong, and anything above the qint32 maximum
    // is refused rather than wrapped. 0 is excluded, as the back office never assigns it.
    if (!ok || v < 1 || v > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return static_cast<qint32>(v);
}

bool numeroRifiutato(const QString& testo) {
    const QString t = testo.trimmed();
    // A sign is allowed here, unlike in leggiNumeroAssegnato, so "-5" is read as a number. "0"
    // gives true, "12" gives false, and "abc" gives false, which callers take as unreadable, not
    // refused.
    if (!isWholeNumber(t, Sign::Allowed))
        return false;
    bool ok = false;
    const qint64 v = t.toLongLong(&ok);
    return ok && v < 1;
}

QString formattaNumero(const QString& cifre, int minimoCifre) {
    QString t = cifre;
    // Every zero is removed, so "000" becomes "" and then "000000". "123" gives "000123", and
    // "1234567" keeps all seven digits. Blanks are not trimmed, so callers trim first.
    while (!t.isEmpty() && t.startsWith(QLatin1Char('0')))
        t.remove(0, 1);
    return t.rightJustified(minimoCifre, QLatin1Char('0'));
}

FunzioneMandato funzioneMandato(const QString& mandato, bool cancellazione) {
    QString numero = mandato;
    QString suffisso;
    // "1000123" is in the hot-line range. Its first character is dropped, leaving "000123", so a
    // booking sends "GESHL" with "000123".
    if (nelIntervallo(numero, 999999, 1999999)) {
        suffisso = QStringLiteral("HL");
        numero = numero.mid(1);
    }
    // Tested on what the first range left: a shortened hot-line number is
    // at most 999999 and stays a hot-line number.
    if (nelIntervallo(numero, 4999999, 5999999)) {
        suffisso = QStringLiteral("NA");
        numero = numero.mid(1);
    }
    // A number in neither range goes unchanged: "123" gives "GES" or "DEL" with "000123".
    const QString base = cancellazione ? QStringLiteral("DEL") : QStringLiteral("GES");
    return {base + suffisso, formattaNumero(numero, 6)};
}

namespace {

InlineCall chiamataCNT(const QString& mandato) {
    const QString numero = mandato.trimmed();
    const QString p = formattaNumero(numero, 6);
    InlineCall call;
    call.program = kProgramma;
    call.function = QStringLiteral("CNT");
    call.parameters = QStringLiteral("CNT,") + p;
    call.logText =
        testoScedulo(QStringLiteral("TRBKNS.int"), QStringLiteral("CNT"), QStringLiteral("     Parametri=")) +
        p;
    // The check uses the trimmed text, while the line sends the padded p.
    call.parametersChecked = isWholeNumber(numero);
    return call;
}

} // namespace

bool leggiNumeroMandatoLibero(const QString& mandato) {
    const QStringList righe = leggiDalGestionale(chiamataCNT(mandato));
    const QString& riga = righe.first();
    // toUpper makes the comparison ignore case. Only the first line is looked at; any other start
    // is the back office's refusal.
    if (riga.toUpper().startsWith(QLatin1String("CNT NUMERO OK")))
        return true;
    // The back office's own answer: the number is not to be used.
    showBackofficeError(QStringLiteral("ERRORE COBOL ") + riga);
    return false;
}

namespace {

InlineCall chiamataINFO(const QString& idProgetto, const QString& idAttivita) {
    const QString progetto = idProgetto.trimmed();
    const QString attivita = idAttivita.trimmed();
    const QString p = formattaNumero(progetto, 9);
    const QString a = formattaNumero(attivita, 4);
    InlineCall call;
    call.program = kProgramma;
    call.function = QStringLiteral("INFO");
    // Project and activity run together, without a comma.
    call.parameters = QStringLiteral("INFO,") + p + a;
    call.logText = testoScedulo(QStringLiteral("TRBKNS.int"), QStringLiteral("INFO"),
                                QStringLiteral("     Parametri=")) +
                   p + a;
    call.parametersChecked = isWholeNumber(progetto) && isWholeNumber(attivita);
    return call;
}

// The four flags of an "INFO" reply; contractHours "N" overrides the second.
QString flagsINFO(const QStringList& righe, bool senzaContratto) {
    auto flag = [&](int i, const char* testo) {
        // The match is exact after trimming; any other text, including another spelling, gives
        // "N".
        return righe.at(i).trimmed() == QLatin1String(testo) ? QStringLiteral("Y") : QStringLiteral("N");
    };
    const QString contratto = senzaContratto ? QStringLiteral("N") : flag(1, "ORE CONTRATTO SI");
    return flag(0, "TRASFERTA SI") + QLatin1Char('|') + contratto + QLatin1Char('|') +
           flag(2, "ORE EXTRA CONTRATTO SI") + QLatin1Char('|') + flag(3, "ORE PERSE SI");
}

} // namespace

QString leggiTipiOreMandato(const QString& idProgetto, const QString& idAttivita) {
    const QStringList righe = leggiDalGestionale(chiamataINFO(idProgetto, idAttivita), 4, 4);
    // The back office is asked first; the database check for company "600" runs only once its
    // reply is in hand.
    return flagsINFO(righe, isProgettoDitta600(idProgetto));
}

namespace {

InlineCall chiamataDTFT() {
    InlineCall call;
    call.program = kProgramma;
    call.function = QStringLiteral("DTFT");
    // No number and no file: both positions after the function stay empty.
    call.parameters = QStringLiteral("DTFT,,");
    call.logText =
        testoScedulo(QStringLiteral("TRBKNS.int"), QStringLiteral("DTFT"), QStringLiteral(" FileParametri="));
    return call;
}

const QString kErroreDTFT = QStringLiteral("ERRORE PROGRAMMA COBOL FUNZIONE 'DTFT'");

} // namespace

QString leggiDataFatturazione(bool vuotaAmmessa) {
    const QString riga = leggiDalGestionale(chiamataDTFT(), 1, 1).first().trimmed();
    // "@DATA FATTURA" is 13 characters, so mid(13) is what follows it, such as " dd/mm/yyyy". An
    // empty date passes only when vuotaAmmessa is set.
    if (riga.startsWith(QLatin1String("@DATA FATTURA")) &&
        (vuotaAmmessa || !riga.mid(13).trimmed().isEmpty()))
        return riga.mid(13).trimmed();
    showBackofficeError(kErroreDTFT);
    // The message has already been shown, and kErroreGiaSegnalato says so to the caller; the reply
    // line travels in the error's text.
    throw VelmaroError(kErroreGiaSegnalato, QStringLiteral("DTFT: ") + riga);
}

bool trasferisciMandatoAttivita(const QString& mandato, const QString& operatore, const QString& data,
                                const QString& idProgetto, const QString& idAttivita, const QString& causale,
                                const QString& oreContratto, const QString& oreExtraContratto,
                                const QString& orePerse, const QString& descrizione,
                                const QString& flagDirittoChiamata, const QString& flagTrasferta,
                                const QString& idLumo03) {
    // The number names the file and goes on the command line: digits only.
    const QString numero = mandato.trimmed();
    const FunzioneMandato f = funzioneMandato(numero, false);
    // The file takes the full number while the command line gets the shortened one: "1000123"
    // uploads mand_att_1000123.txt and sends "GESHL,000123,/usr/tmp/mand_att_1000123.txt".
    const QString fileName = QStringLiteral("mand_att_") + numero + QStringLiteral(".txt");

    TransferFileCall call = chiamataMandato(fileName, {operatore, data, idProgetto, idAttivita, causale,
                                                       oreContratto, oreExtraContratto, orePerse, descrizione,
                                                       flagDirittoChiamata, flagTrasferta, idLumo03});
    call.parameters = f.funzione + QLatin1Char(',') + f.numero + QStringLiteral(",/usr/tmp/") + fileName;
    call.logText = testoScedulo(QStringLiteral("TRBKNS.int"), f.funzione, QStringLiteral(" Parametri= ")) +
                   f.numero + QStringLiteral(" FileParametri=/usr/tmp/") + fileName;
    // Logged only once the file is on the server.
    call.logAt = TransferFileCall::LogAt::AfterUpload;
    call.parametersChecked = isWholeNumber(numero);
    return runTransferFileCall(call);
}

bool trasferisciNuovoMandatoHL(QString& numero, const QString& operatore, const QString& data,
                               const QString& idProgetto, const QString& idAttivita, const QString& causale,
                               const QString& oreContratto, const QString& oreExtraContratto,
                               const QString& orePerse, const QString& descrizione,
                               const QString& flagDirittoChiamata, const QString& flagTrasferta,
                               const QString& idLumo03, RispostaIncerta* incerta) {
    RispostaIncerta esito;
    // There is no number yet, so the file is named after gIdPc instead.
    const QString fileName = QStringLiteral("mand_att_") + gIdPc.trimmed() + QStringLiteral(".txt");

    TransferFileCall call = chiamataMandato(fileName, {operatore, data, idProgetto, idAttivita, causale,
                                                       oreContratto, oreExtraContratto, orePerse, descrizione,
                                                       flagDirittoChiamata, flagTrasferta, idLumo03});
    // The number position stays empty: the back office hands one out.
    call.parameters = QStringLiteral("GESHL,,/usr/tmp/") + fileName;
    call.logText = testoScedulo(QStringLiteral("TRBKNS.int"), QStringLiteral("GESHL"),
                                QStringLiteral(" FileParametri=/usr/tmp/")) +
                   fileName;
    // esito collects what stays uncertain. The pointer goes to the call only when the caller
    // asked, and esito is copied to *incerta after the run.
    if (incerta)
        call.answerLost = &esito.rispostaPersa;
    // The lambda holds references to numero and esito; both outlive it because runTransferFileCall
    // finishes before this function returns.
    call.judgeReply = [&numero, &esito, incerta](const QStringList& righe) -> bool {
        if (righe.isEmpty())
            throw VelmaroError(9, QStringLiteral("Nessun numero di mandato HL ricevuto da TRBKNS.int"));
        const QString& riga = righe.first();
        // "@MANDATO HL" is 11 characters, so "@MANDATO HL 1000456" leaves " 1000456", which
        // leggiNumeroAssegnato trims and reads as 1000456.
        if (riga.left(11) == QLatin1String("@MANDATO HL")) {
            // Only a whole number above 0 is a number the time sheet may use.
            const std::optional<qint32> n = leggiNumeroAssegnato(riga.mid(11));
            // numero becomes "0" when nothing can be read. It is written on a one-line reply, or
            // whenever incerta is given; with several lines and no incerta it stays as passed in.
            if (righe.size() == 1 || incerta)
                numero = QString::number(n.value_or(0));
            // Success needs both a readable number and a reply of exactly one line; a readable
            // number followed by more lines fails.
            if (n && righe.size() == 1)
                return true;
            // Not a refusal, and no number to use: the entry may be booked
            // all the same, which the caller says.
            if (incerta && !numeroRifiutato(riga.mid(11))) {
                esito.rigaIllegibile = riga;
                return false;
            }
        }
        // A wrong label, a refusal, an unreadable reply without incerta, or extra lines all reach
        // here and show two messages.
        showBackofficeError(QStringLiteral("Errore Cobol ") + riga);
        showBackofficeError(kNonAggiornato);
        return false;
    };
    const bool prenotato = runTransferFileCall(call);
    // Copied even on success, so the caller's struct always reflects this run.
    if (incerta)
        *incerta = esito;
    return prenotato;
}

EsitoComando cancellaMandatoAttivita(const QString& mandato, bool giaInviata) {
    const QString numero = mandato.trimmed();
    // The function and number follow the same ranges as a booking, with the "DEL" base.
    const FunzioneMandato f = funzioneMandato(numero, true);
    FilelessCommand command;
    command.program = kProgramma;
    command.parameters = f.funzione + QLatin1Char(',') + f.numero;
    command.logText =
        testoScedulo(QStringLiteral("TRBKNS.int"), f.funzione, QStringLiteral(" Parametri=")) + f.numero;
    // Logged once the connection is up, since there is no file to upload first.
    command.logAt = FilelessCommand::LogAt::AfterConnect;
    command.parametersChecked = isWholeNumber(numero);
    command.confirmation = QStringLiteral("DEL OK");
    command.notDeletedMessage = QStringLiteral("MANDATO NON CANCELLATO");
    // The absent reply uses the number as sent: "1000123" expects "MANDATO INESISTENTE 000123".
    if (giaInviata)
        command.absentReply = QStringLiteral("MANDATO INESISTENTE ") + f.numero;
    return runFilelessCommand(command);
}
