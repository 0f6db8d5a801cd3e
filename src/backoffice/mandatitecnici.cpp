#include "backoffice/mandatitecnici.h"

#include "backoffice/callframe.h"
#include "backoffice/mandaticonsulenti.h"
#include "backoffice/transferfields.h"
#include "common/numbers.h"

namespace {

const QString kNonAggiornato = QStringLiteral("MANDATO NON AGGIORNATO");
const QString kNonCancellato = QStringLiteral("MANDATO NON CANCELLATO");
// The answer to a deletion of an entry it does not hold, before the number as sent.
const QString kInesistente = QStringLiteral("MANDATO INESISTENTE ");
const QString kLumo03NonAggiornato = QStringLiteral("MANDATO LUMO03 NON AGGIORNATO");

QString seVuoto(const QString& valore) {
    return valoreSeVuoto(valore, QStringLiteral(" "));
}

} // namespace

bool trasferisciMandatoLumoXL(const QString& idLumoXL, const QString& progressivo, const QString& data,
                              const QString& operatore, const QString& stato, const QString& tipoTariffa,
                              const QString& ore, const QString& descrizione,
                              const QString& flagDirittoChiamata, const QString& idReparto,
                              const QString& importoDaFatturare, const QString& totaleCostoEsterno,
                              const QString& totaleMateriale, const QString& totaleSostituzioni,
                              const QString& totaleOre, ModoIntervento modo, const QString& dataChiusura) {
    const bool silenzioso = modo == ModoIntervento::Silent;
    const QString funzione = silenzioso ? QStringLiteral("MANDATOS") : QStringLiteral("MANDATO");
    // A silent save that closes the request books it on the closing date.
    const QString dataMandato = silenzioso && !dataChiusura.trimmed().isEmpty() ? dataChiusura : data;
    const QString fileName =
        QStringLiteral("mandato_") + idLumoXL + QLatin1Char('_') + progressivo + QStringLiteral(".txt");

    TransferFileCall call;
    call.program = QStringLiteral("TRB301.int");
    call.fileName = fileName;
    // The two numbers go as they are: they are the record's key.
    call.line1 = transferRecord({idLumoXL, seVuoto(dataMandato), seVuoto(operatore), seVuoto(stato),
                                 seVuoto(tipoTariffa), progressivo, seVuoto(ore), seVuoto(descrizione),
                                 seVuoto(flagDirittoChiamata), seVuoto(idReparto),
                                 seVuoto(importoDaFatturare), seVuoto(totaleCostoEsterno),
                                 seVuoto(totaleMateriale), seVuoto(totaleSostituzioni), seVuoto(totaleOre)});
    call.line2 =
        QStringLiteral("c-num|c-data-c|c-op|c-stato|c-tipo-tar|c-prog|c-ore|c-des|c-dir-chia|c-caus-c|"
                       "c-prezzo-odl|c-costo-est|c-mat-cons|c-sost|c-ore-tot|");
    call.parameters = funzione + QStringLiteral(",,/usr/tmp/") + fileName;
    call.logText =
        testoScedulo(QStringLiteral("TRB301.int"), funzione, QStringLiteral(" FileParametri=/usr/tmp/")) +
        fileName;
    // Both numbers name the file on the server.
    call.parametersChecked = isWholeNumber(idLumoXL) && isWholeNumber(progressivo);
    call.notUpdatedMessage = kNonAggiornato;
    call.reportConnectFailure = true;
    return runTransferFileCall(call);
}

EsitoComando cancellaMandatoLumoXL(const QString& idLumoXL, const QString& progressivo, bool giaInviata) {
    // The two numbers run together; the back office takes the last five
    // digits as the intervention.
    FilelessCommand command;
    command.program = QStringLiteral("TRB301.int");
    command.parameters = QStringLiteral("DELMAN,") + idLumoXL + progressivo;
    command.logText =
        testoScedulo(QStringLiteral("TRB301.int"), QStringLiteral("DELMAN"), QStringLiteral(" Parametri=")) +
        idLumoXL + progressivo;
    command.parametersChecked = isWholeNumber(idLumoXL) && isWholeNumber(progressivo);
    command.confirmation = QStringLiteral("DELMAN OK");
    command.notDeletedMessage = kNonCancellato;
    if (giaInviata)
        command.absentReply = kInesistente + idLumoXL + progressivo;
    return runFilelessCommand(command);
}

QString inviaMandatoLumo03(const QString& operatore, const QString& mandato, const QString& idLumo03,
                           const QString& ore, const QString& descrizione, const QString& data,
                           const QString& funzione, InvioLumo03* invio) {
    QString risultato = QStringLiteral("0");
    InvioLumo03 esito;
    const QString ordine = idLumo03.trimmed();
    const QString fileName = QStringLiteral("mand_lumo03__") + ordine + QStringLiteral(".txt");
    // A new entry has no number yet: its blank goes as it is.
    const bool nuovo = mandato.trimmed().isEmpty();
    const QString p = nuovo ? mandato : formattaNumero(mandato.trimmed(), 6);

    TransferFileCall call;
    call.program = QStringLiteral("TRBPGM.int");
    call.fileName = fileName;
    call.line1 =
        transferRecord({ordine, operatore, seVuoto(ore), seVuoto(descrizione.left(60)), seVuoto(data)});
    call.line2 = QStringLiteral("o-num|o-prg|o-ore|o-des|o-data-man|");
    call.parameters = funzione + QLatin1Char(',') + p + QStringLiteral(",/usr/tmp/") + fileName;
    call.logText = testoScedulo(QStringLiteral("TRBPGM.int"), funzione, QStringLiteral(" Parametri=")) + p +
                   QStringLiteral(" FileParametri=/usr/tmp/") + fileName;
    call.parametersChecked =
        isWholeNumber(ordine) && (nuovo || isWholeNumber(mandato.trimmed())) && isCode(funzione, 8);
    call.notUpdatedMessage = kLumo03NonAggiornato;
    call.reportConnectFailure = true;
    if (invio)
        call.answerLost = &esito.rispostaPersa;
    call.judgeReply = [&risultato, &esito, invio](const QStringList& righe) -> bool {
        if (righe.isEmpty()) {
            showBackofficeError(kLumo03NonAggiornato);
            return false;
        }
        // The label is looked for on the trimmed line, so the number is
        // read from that same line: leading blanks do not move it.
        const QString riga = righe.first().trimmed();
        if (riga.startsWith(QLatin1String("Numero Mandato"))) {
            const QString numero = riga.mid(14);
            const std::optional<qint32> n = leggiNumeroAssegnato(numero);
            if (n && righe.size() == 1) {
                risultato = QString::number(*n);
                return true;
            }
            // Booked, but the answer goes on: the number is the entry's all
            // the same, and a retry must book under it.
            if (n)
                esito.numeroLetto = QString::number(*n);
            // Neither a number nor a refusal: the caller that asked says the
            // entry may be booked.
            else if (invio && !numeroRifiutato(numero)) {
                esito.rigaIllegibile = righe.first();
                return false;
            }
        }
        // A number below 1 (the back office's refusal) is said as well: the
        // user pressed save and must learn that nothing was booked.
        showBackofficeError(QStringLiteral("Errore Cobol ") + righe.first());
        return false;
    };
    runTransferFileCall(call);
    if (invio)
        *invio = esito;
    return risultato;
}

EsitoComando cancellaMandatoLumo03(const QString& mandato, bool giaInviata) {
    FilelessCommand command;
    command.program = QStringLiteral("TRBPGM.int");
    command.parameters = QStringLiteral("ORED,") + mandato;
    command.logText =
        testoScedulo(QStringLiteral("TRBPGM.int"), QStringLiteral("ORED"), QStringLiteral(" Parametri=")) +
        mandato;
    command.parametersChecked = isWholeNumber(mandato);
    command.confirmation = QStringLiteral("DEL OK");
    command.notDeletedMessage = kNonCancellato;
    if (giaInviata)
        command.absentReply = kInesistente + mandato;
    return runFilelessCommand(command);
}
