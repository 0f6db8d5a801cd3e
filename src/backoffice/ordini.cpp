/*
 * Sends work orders (Lumo03) to the back-office program TRBPGM.int, reads back what it knows about
 * an order, and uploads an order's documentation. A booking writes its values as a record line in
 * a transfer file and hands it to runTransferFileCall. Its judgeReply decides from the reply lines
 * whether the back office took the record. Inquiries go through chiamataOrdine and leggiOrdine,
 * which throw when a read fails. rispostaIllegibile throws a reply that cannot be read as an error
 * that has already been shown.
 */
#include "backoffice/ordini.h"

#include "backoffice/backofficesettings.h"
#include "backoffice/callframe.h"
#include "backoffice/csocket.h"
#include "backoffice/transferfields.h"
#include "common/cp1252.h"
#include "common/decimal.h"
#include "common/error.h"
#include "common/numbers.h"
#include "common/registrazionisospese.h"
#include "common/session.h"
#include "db/backofficequeries.h"
#include "db/recordqueries.h"
#include "db/sqlquote.h"
#include "platform/busycursor.h"
#include "platform/hostinfo.h"
#include "platform/messagebox.h"

#include <QFile>
#include <limits>

namespace {

const QString kProgramma = QStringLiteral("TRBPGM.int");
// Shown by judgeReply after its own message, and also passed as the call's notUpdatedMessage.
const QString kNonAggiornato = QStringLiteral("LUMO03 NON AGGIORNATO");
const QString kForfaitNonAggiornato = QStringLiteral("FORFAIT LUMO03 NON AGGIORNATO");

// Company codes and function codes go bare on the command line.
constexpr int kMaxCodice = 10;

// The record line of a transfer file: every value made safe by transferField
// (a typed "|" or line break would shift the later fields on the server),
// each followed by "|", or without a bar after the last one.
QString rigaRecord(const QStringList& campi, bool barraFinale) {
    QString riga = transferRecord(campi);
    // transferRecord ends every field with "|", so chop drops only the last bar: {"12","3"} gives
    // "12|3|", and without the final bar "12|3".
    if (!barraFinale)
        riga.chop(1);
    return riga;
}

QString vuotoComeBlank(const QString& valore) {
    return valoreSeVuoto(valore, QStringLiteral(" "));
}

bool iniziaCon(const QString& riga, const QString& prefisso) {
    // The line is trimmed and uppercased, so " @ok" matches "@OK". The prefix must itself be
    // uppercase to match anything.
    return riga.trimmed().toUpper().startsWith(prefisso);
}

// A total as the database writes its sums (two decimals), in the
// workstation's number format; "0" for a project without work orders (a
// Null sum) that no kept order changes.
QString totale(const SommeCorrette& somme, Cifra colonna) {
    // A column missing from the sums, with no kept order changing them, is a Null sum.
    if (!somme.cambiata() && !somme.somme.valori.contains(colonna))
        return QStringLiteral("0");
    QString testo = somme.valore(colonna).toString();
    const qsizetype punto = testo.indexOf(QLatin1Char('.'));
    // Pads to two decimals: "12" becomes "12.00" and "12.5" becomes "12.50". "12.345" is left as
    // it is.
    if (punto < 0)
        testo += QStringLiteral(".00");
    else if (testo.size() - punto - 1 < 2)
        testo += QString(2 - (testo.size() - punto - 1), QLatin1Char('0'));
    // With a comma separator, "12.50" is sent as "12,50".
    testo.replace(QLatin1Char('.'), hostInfo().decimalSeparator());
    return testo;
}

// An inquiry of TRBPGM about one order: "<function>,<order number>". An
// empty log text writes no log line.
InlineCall chiamataOrdine(const QString& funzione, const QString& numero, const QString& logText) {
    InlineCall call;
    call.program = kProgramma;
    call.function = funzione;
    call.parameters = funzione + QLatin1Char(',') + numero;
    call.logText = logText;
    // The number goes bare on the command line, so anything but a whole number marks the
    // parameters as unchecked.
    call.parametersChecked = isWholeNumber(numero);
    return call;
}

// The inquiry with minRighe to maxRighe reply lines; a read that fails
// throws (leggiDalGestionale).
QStringList leggiOrdine(const QString& funzione, const QString& numero, const QString& logText,
                        qsizetype minRighe = 1, qsizetype maxRighe = std::numeric_limits<qsizetype>::max()) {
    return leggiDalGestionale(chiamataOrdine(funzione, numero, logText), minRighe, maxRighe);
}

// A reply the caller cannot read: shown as the back office's error and
// thrown as already told.
[[noreturn]] void rispostaIllegibile(const QString& testo) {
    showBackofficeError(testo);
    // kErroreGiaSegnalato tells callers up the stack that the message has already been shown.
    throw VelmaroError(kErroreGiaSegnalato, testo);
}

} // namespace

bool inviaLumo03(const TracciatoLumo03& o, FunzioneGestionale funzione) {
    // Named by project and order, so each order has its own transfer file.
    const QString nomeFile =
        QStringLiteral("lumo03_") + o.idProgetto + QLatin1Char('_') + o.idLumo03 + QStringLiteral(".txt");

    // The description travels in six parts of 60 characters, cut before line
    // breaks become blanks; the rest stays in the database only.
    QStringList campi{o.idLumo03,
                      vuotoComeBlank(o.formale),
                      vuotoComeBlank(o.oreProgrammazionePreviste),
                      vuotoComeBlank(o.oreDaFatturare),
                      vuotoComeBlank(o.importo),
                      vuotoComeBlank(o.codiceDestinazione),
                      vuotoComeBlank(o.modulo)};
    // A 400-character description sends characters 0 to 359 in six parts. A short one leaves its
    // later parts empty, and each empty part goes through vuotoComeBlank.
    for (int parte = 0; parte < 6; ++parte)
        campi << vuotoComeBlank(o.descrizione.mid(parte * 60, 60));
    campi << vuotoComeBlank(o.richiedente) << vuotoComeBlank(o.programmatore)
          << vuotoComeBlank(o.codiceReparto) << vuotoComeBlank(o.codiceStatoLumo03)
          << vuotoComeBlank(o.clienteRichiedente) << vuotoComeBlank(o.release) << vuotoComeBlank(o.idProgetto)
          << vuotoComeBlank(o.priorita) << vuotoComeBlank(o.codiceDocumentazione)
          << vuotoComeBlank(o.dataApertura) << vuotoComeBlank(o.dataChiusura);

    TransferFileCall call;
    call.program = kProgramma;
    call.fileName = nomeFile;
    // The record keeps its final bar here, unlike the forfait record.
    call.line1 = rigaRecord(campi, true);
    call.line2 = kEtichetteLumo03;
    call.parameters = testo(funzione) + QLatin1Char(',') + o.ditta + QStringLiteral(",/usr/tmp/") + nomeFile;
    call.logText =
        testoScedulo(QStringLiteral("TRBPGM.int"), testo(funzione), QStringLiteral(" Parametri=")) + o.ditta +
        QStringLiteral(" FileParametri=/usr/tmp/") + nomeFile;
    // The company code and both numbers go bare into the command line, and the numbers also go
    // into the file name.
    call.parametersChecked =
        isCode(o.ditta, kMaxCodice) && isWholeNumber(o.idProgetto) && isWholeNumber(o.idLumo03);
    call.reportConnectFailure = true;
    call.notUpdatedMessage = kNonAggiornato;
    call.judgeReply = [](const QStringList& righe) {
        const qsizetype n = righe.size();
        // No reply lines at all counts as a booking.
        if (n == 0)
            return true;
        // Two or more lines whose last starts with "@OK" count as success. A single-line reply
        // never passes this test or the next one, so it always ends as not updated.
        if (n >= 2 && iniziaCon(righe.last(), QStringLiteral("@OK")))
            return true;
        // The record was booked but its print failed: the failure is shown, yet the booking still
        // counts as done.
        if (n >= 2 && iniziaCon(righe.at(1), QStringLiteral("STAMPA"))) {
            showBackofficeError(QStringLiteral("Errore Cobol - Stampa non eseguita: \r\n") + righe.first());
            return true;
        }
        showBackofficeError(QStringLiteral("Errore Cobol ") + righe.first());
        showBackofficeError(kNonAggiornato);
        return false;
    };
    return runTransferFileCall(call);
}

bool inviaForfaitLumo03(const QString& idProgetto) {
    // The busy cursor covers both the database sums and the transfer.
    BusyCursor busy;
    QString oreProgrammazione;
    QString oreFatturare;
    QString importo;
    try {
        // A failure in the sums is shown as unexpected and nothing is sent.
        const SommeCorrette somme = sommeForfaitLumo03(idProgetto);
        oreProgrammazione = totale(somme, Cifra::oreProgrammazionePreviste);
        oreFatturare = totale(somme, Cifra::oreDaFatturare);
        importo = totale(somme, Cifra::importo);
    } catch (const VelmaroError& e) {
        showUnexpectedError(e);
        return false;
    }

    const QString nomeFile = QStringLiteral("lumo03_forf_") + idProgetto + QStringLiteral(".txt");
    TransferFileCall call;
    call.program = kProgramma;
    call.fileName = nomeFile;
    // Four values, and no bar after the last one.
    call.line1 = rigaRecord({idProgetto, oreProgrammazione, oreFatturare, importo}, false);
    call.line2 = QStringLiteral("progetto|oreprogr|orefatt|importo");
    // "600" is a fixed parameter of the FORF function. Only the file name varies.
    call.parameters = QStringLiteral("FORF,600,/usr/tmp/") + nomeFile;
    call.logText = testoScedulo(QStringLiteral("TRBPGM.int"), QStringLiteral("FORF"),
                                QStringLiteral(" Parametri=600 FileParametri=/usr/tmp/")) +
                   nomeFile;
    call.reportConnectFailure = true;
    call.notUpdatedMessage = kForfaitNonAggiornato;
    return runTransferFileCall(call);
}

QString leggiPropostaLumo03(const QString& numero) {
    // The reply must have one or two lines, otherwise leggiDalGestionale throws.
    const QStringList righe = leggiOrdine(
        QStringLiteral("KORVEN"), numero,
        testoScedulo(QStringLiteral("TRBPGM.int"), QStringLiteral("KORVEN"), QStringLiteral(" Parametri=")) +
            numero,
        1, 2);
    // Any first line other than "@OK" is a refusal and gives an empty string.
    if (righe.first().trimmed() != QLatin1String("@OK")) {
        // The back office puts a three-character code before its text.
        showBackofficeError(QStringLiteral("ERRORE COBOL ") + righe.first().mid(3));
        return QString();
    }
    // An "@OK" with no second line also gives an empty string.
    return righe.value(1);
}

QStringList campiLumo03Gestionale(const QString& record) {
    const QStringList campi = record.split(QLatin1Char('|'));
    // A record split into any other number of fields than kCampiLumo03Gestionale gives an empty
    // list.
    if (campi.size() != kCampiLumo03Gestionale)
        return {};
    return campi;
}

EsitoComando inviaAnnullamentoLumo03(const QString& numero) {
    FilelessCommand cmd;
    cmd.program = kProgramma;
    cmd.parameters = testo(FunzioneGestionale::Del) + QLatin1Char(',') + numero;
    cmd.logText = testoScedulo(QStringLiteral("TRBPGM.int"), testo(FunzioneGestionale::Del),
                               QStringLiteral(" Parametri=")) +
                  numero;
    cmd.parametersChecked = isWholeNumber(numero);
    // Only a reply "DEL OK" confirms the deletion.
    cmd.confirmation = QStringLiteral("DEL OK");
    cmd.notDeletedMessage = QStringLiteral("LUMO03 NON ANNULLATO");
    return runFilelessCommand(cmd);
}

QString leggiOreLavorateLumo03(const QString& numero) {
    // This inquiry writes no log line.
    const QString riga = leggiOrdine(QStringLiteral("ORELAV"), numero, QString()).first();
    // The first line must begin with exactly "@ORE LAV". "@ORE LAV   12,5" gives "12,5".
    if (riga.left(8) != QLatin1String("@ORE LAV"))
        rispostaIllegibile(QStringLiteral("ERRORE COBOL ") + riga);
    return riga.mid(8).trimmed();
}

bool inviaDocumentazioneODL(const QString& idProgetto, const QString& idLumo03, QString& testo,
                            bool* irraggiungibile) {
    // Cleared first, so it is true only for the connection failure below.
    if (irraggiungibile)
        *irraggiungibile = false;
    // Blank documentation sends nothing and counts as success.
    if (testo.trimmed().isEmpty())
        return true;
    // Changes the caller's string: every carriage return is removed, leaving the lines separated
    // by LF.
    testo.remove(QLatin1Char('\r'));
    // The local file is named by the order number alone, in the temp directory.
    const QString percorso = gPathTemp + QLatin1Char('/') + idLumo03;
    try {
        // The order number names a local file and a server file.
        if (!isWholeNumber(idLumo03))
            throw VelmaroError(52, QStringLiteral("Nome o numero di file non valido: ") + idLumo03);
        QFile file(percorso);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw VelmaroError(75, QStringLiteral("Errore di accesso al percorso/file: ") + percorso);
        // Converted to CP1252, with a CRLF added after the last line.
        const QByteArray bytes = toCp1252(testo) + "\r\n";
        if (file.write(bytes) != bytes.size())
            throw VelmaroError(57, QStringLiteral("Errore di I/O sul dispositivo: ") + percorso);
        file.close();

        BusyCursor busy;
        gLog.AddToLog(QStringLiteral("Spedisco il file della documentazione su ") + gBackofficeSettings.host,
                      {gIdPc});
        CSOCKET sock;
        sock.Connect(gBackofficeSettings.host, gBackofficeSettings.port);
        // ERRSOCKET 0 means the connection opened.
        if (sock.ERRSOCKET == 0) {
            // Sent byte for byte: the lines stay separated by LF alone.
            if (!sock.SNDFILE(percorso, QStringLiteral("/usr/doc/") + idLumo03, false)) {
                showBackofficeError(QStringLiteral("ERRORE SPEDIZIONE DOCUMENTAZIONE"));
                sock.Disconnect();
                // The file stays; the next upload of the order overwrites it.
                return false;
            }
            sock.Disconnect();
        } else {
            // An unreachable server is only logged: nothing is shown, and the caller learns of it
            // through irraggiungibile.
            gLog.AddToLog(QStringLiteral("Errore Connessione SOCKET ") + gBackofficeSettings.host +
                              QLatin1Char(':') + QString::number(gBackofficeSettings.port),
                          {gIdPc});
            if (irraggiungibile)
                *irraggiungibile = true;
            QFile::remove(percorso);
            return false;
        }
    } catch (const VelmaroError& e) {
        // A bad number, a file that cannot be written or a short write is logged with its
        // description, then shown with the error title and the information icon.
        gLog.AddToLog(QStringLiteral("Aggiornamento Documentazione Remota progetto=") + idProgetto +
                          QStringLiteral(" ODL=") + idLumo03 + QStringLiteral(" Errore: ") + e.description(),
                      {gIdPc});
        showMessage(QStringLiteral("Errore nell'aggiornamento della documentazione dell'Ordine su ") +
                        idLumo03,
                    kBackofficeErrorTitle, MsgIcon::Information);
        return false;
    }
    // The local file is removed only after a successful upload or an unreachable server.
    QFile::remove(percorso);
    return true;
}

bool inviaAvanzamentoODL(const QString& idLumo03, const QString& ditta, const QString& stato) {
    // A missing order or company returns false with nothing shown and nothing sent.
    if (idLumo03.isEmpty() || ditta.isEmpty())
        return false;
    // Named after the workstation: one file serves every order.
    const QString nomeFile = QStringLiteral("lumo03_") + gIdPc + QStringLiteral("_VARAV.txt");
    const QString nonAggiornato =
        QStringLiteral("ERRORE COBOL AVANZAMENTO ODL ") + idLumo03 + QStringLiteral(" NON AGGIORNATO");

    TransferFileCall call;
    call.program = kProgramma;
    call.fileName = nomeFile;
    // The order number and its state, with a final bar.
    call.line1 = rigaRecord({idLumo03, vuotoComeBlank(stato)}, true);
    // This file carries no labels line.
    call.line2 = std::nullopt;
    call.parameters = QStringLiteral("VARAV,") + ditta + QStringLiteral(",/usr/tmp/") + nomeFile;
    call.logText = QStringLiteral("Schedulo Programma=TRBPGM.int Funzione=VARAV Parametri=") + ditta +
                   QStringLiteral(" FileParametri=/usr/tmp/") + nomeFile;
    // The order number and the company code both go bare into the command line.
    call.parametersChecked = isWholeNumber(idLumo03) && isCode(ditta, kMaxCodice);
    call.notUpdatedMessage = nonAggiornato;
    call.judgeReply = [idLumo03, nonAggiornato](const QStringList& righe) {
        const qsizetype n = righe.size();
        // Accepted on an empty reply, or on two or more lines whose last starts with "@OK".
        // Anything else shows the first line, then the not-updated message.
        if (n == 0 || (n >= 2 && iniziaCon(righe.last(), QStringLiteral("@OK"))))
            return true;
        showBackofficeError(QStringLiteral("Errore Cobol aggiornamento avanzamento ODL ") + idLumo03 +
                            QStringLiteral("\r\n") + righe.first());
        showBackofficeError(nonAggiornato);
        return false;
    };
    return runTransferFileCall(call);
}
