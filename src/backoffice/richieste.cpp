/*
 * Builds and runs the exchanges of technical-assistance requests with TRB301.int. inviaLumoXL
 * writes the request as a 30-field transfer record with a name line and judges the reply itself.
 * The FAT, COF and DEL exchanges are inline calls or a fileless command whose parameters go on the
 * command line. Each call sets parametersChecked from the shape of the values it puts there. The
 * FAT reply gives a modifiability letter and up to three prices, which are rewritten into the
 * fixed mask by readPrice and priceText.
 */
#include "backoffice/richieste.h"

#include "backoffice/callframe.h"
#include "backoffice/transferfields.h"
#include "common/numbers.h"
#include "platform/hostinfo.h"

#include <cmath>
#include <optional>

namespace {

const QString kProgram = QStringLiteral("TRB301.int");

// The label "i-prezzo-sub" has no "|" of its own: the back office reads the
// names as they have always been written.
const QString kLumoXLNames = QStringLiteral(
    "i-num|i-stato|i-dataDataApertura|i-data-chiusura|i-ditta|i-richiedente|i-id-chiamata|i-causale|"
    "i-caus-chiusura|i-descrizione|i-conf-s|i-conf-a|i-conf-n|i-conf-d|i-conf-r|i-prezzo|i-preventivo|"
    "i-prezzo-subi-ril-int|i-oper|i-progetto|i-tecnico-ass|i-prodotto|i-dt-int|i-mat-pom|i-tariffa|"
    "i-contrattoA1|i-contrattoA2|i-contrattoB1|i-contrattoB2|i-codicecontrattoac|");

// An empty number passes, so the check accepts a record without a project or request number; any
// other text must be a whole number.
bool isDigitsOrEmpty(const QString& text) {
    return text.isEmpty() || isWholeNumber(text);
}

// Whether the text begins (after blanks and a sign) with digits that
// readNumber would read; a price line without them sets no price.
bool hasLeadingDigits(const QString& text) {
    bool signSeen = false;
    bool pointSeen = false;
    for (const QChar c : text) {
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t'))
            continue;
        // Only an ASCII digit counts: a digit from another script ends the scan as "no number".
        if (c.isDigit())
            return c.unicode() < 128;
        // At most one sign, and only before any point. For example, " -.5" is accepted, while
        // "+-5" and ".-5" are not.
        if (!signSeen && !pointSeen && (c == QLatin1Char('-') || c == QLatin1Char('+'))) {
            signSeen = true;
            continue;
        }
        if (!pointSeen && c == QLatin1Char('.')) {
            pointSeen = true;
            continue;
        }
        return false;
    }
    return false;
}

// The number with the mask "000000000.00", the workstation's decimal separator.
QString priceText(double value) {
    // Worked example with a comma separator: -1234.5 gives plain "1234.50", then "000001234,50",
    // then "-000001234,50". A whole part longer than nine digits is kept whole, not cut.
    const QString plain = QString::number(std::abs(value), 'f', 2);
    const QString whole = plain.section(QLatin1Char('.'), 0, 0).rightJustified(9, QLatin1Char('0'));
    const QString text = whole + hostInfo().decimalSeparator() + plain.section(QLatin1Char('.'), 1, 1);
    // A negative value that rounds to "0.00" gets no minus sign, so -0.001 gives "000000000,00".
    return value < 0 && plain != QLatin1String("0.00") ? QLatin1Char('-') + text : text;
}

// Line <index> (0-based) of the reply, when it begins with the label, sets the price.
void readPrice(const QStringList& lines, int index, const QString& label, QString& price) {
    // The line is upper-cased before the comparison, so the labels passed in must be upper case; a
    // missing line leaves the price untouched.
    if (lines.size() <= index || !lines.at(index).toUpper().startsWith(label))
        return;
    QString text = lines.at(index).mid(label.size());
    // The back office writes its prices with a decimal comma or point.
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    // Only the first comma is turned into a point, and only when no point comes before it. "12,50"
    // becomes "12.50", while "1.234,50" is left as it is.
    if (comma >= 0 && !text.left(comma).contains(QLatin1Char('.')))
        text[comma] = QLatin1Char('.');
    // Without leading digits the caller's value is kept rather than overwritten with zero.
    if (hasLeadingDigits(text))
        price = priceText(readNumber(text));
}

} // namespace

bool inviaLumoXL(FunzioneGestionale funzione, const QString& ditta, const LumoXLTrasferimento& r) {
    // Both numbers pass isDigitsOrEmpty before the call is allowed, so the file name holds only
    // digits, underscores and the fixed parts.
    const QString fileName =
        QStringLiteral("lumoxl_") + r.idProgetto + QLatin1Char('_') + r.idLumoXL + QStringLiteral(".txt");
    const QString blank = QStringLiteral(" ");
    // Optional fields that are empty are sent as a single blank. The request number and state are
    // written as they are, so an empty one stays empty.
    const auto opt = [&blank](const QString& v) { return valoreSeVuoto(v, blank); };
    const QString line1 = transferRecord({r.idLumoXL,
                                          r.stato,
                                          opt(r.dataApertura),
                                          opt(r.dataChiusura),
                                          opt(r.clienteRichiedente),
                                          opt(r.riferimentoChiamataCliente),
                                          opt(r.causale),
                                          opt(r.causaleChiusura),
                                          opt(r.descrizione),
                                          opt(r.confSerie),
                                          opt(r.confAnno),
                                          opt(r.confNumero),
                                          opt(r.confDettaglio),
                                          opt(r.confRiga),
                                          opt(r.importoFattura),
                                          opt(r.preventivo),
                                          opt(r.costoEsterno),
                                          opt(r.richiedente),
                                          opt(r.tecnico),
                                          opt(r.idProgetto),
                                          opt(r.tecnicoAssegnato),
                                          opt(r.descrizioneProdotto),
                                          opt(r.dataAssegnata),
                                          opt(r.codiceFasciaAssegnata),
                                          opt(r.codiceTipoTariffa),
                                          opt(r.contrattoA1),
                                          opt(r.contrattoA2),
                                          opt(r.contrattoB1),
                                          opt(r.contrattoB2),
                                          opt(r.codiceSezioneContratto)});
    const QString notUpdated = QStringLiteral("LUMOXL NON AGGIORNATO");

    TransferFileCall call;
    call.program = kProgram;
    call.fileName = fileName;
    call.line1 = line1;
    call.line2 = kLumoXLNames;
    call.parameters = testo(funzione) + QLatin1Char(',') + ditta + QStringLiteral(",/usr/tmp/") + fileName;
    call.logText =
        testoScedulo(QStringLiteral("TRB301.int"), testo(funzione), QStringLiteral(" Parametri=")) + ditta +
        QStringLiteral(" FileParametri=/usr/tmp/") + fileName;
    // The company code and the function go on the command line, the numbers name the file.
    call.parametersChecked = (funzione == FunzioneGestionale::Var || funzione == FunzioneGestionale::Stp) &&
                             isCode(ditta, 10) && isDigitsOrEmpty(r.idProgetto) &&
                             isDigitsOrEmpty(r.idLumoXL);
    call.reportConnectFailure = true;
    call.notUpdatedMessage = notUpdated;
    call.judgeReply = [&notUpdated](const QStringList& lines) {
        const qsizetype n = lines.size();
        // A reply with no lines at all counts as accepted.
        if (n == 0)
            return true;
        // "@OK" is looked for only on the last line, and only when there are at least two lines. A
        // reply made of one "@OK" line falls through to the error branch.
        if (n >= 2 && lines.last().trimmed().toUpper().startsWith(QLatin1String("@OK")))
            return true;
        if (n >= 2 && lines.at(1).trimmed().toUpper().startsWith(QLatin1String("STAMPA"))) {
            // The record is in; only the print is missing.
            showBackofficeError(QStringLiteral("Errore Cobol - Stampa non eseguita: ") +
                                QStringLiteral("\r\n") + lines.first());
            return true;
        }
        showBackofficeError(QStringLiteral("Errore Cobol ") + lines.first());
        showBackofficeError(notUpdated);
        return false;
    };
    return runTransferFileCall(call);
}

namespace {

// The "FAT" inquiry of a request; parametersChecked is false for a number
// that may not reach the command line.
InlineCall chiamataFatturazione(const QString& numero) {
    // Only a request number may reach the command line.
    const bool checked =
        isWholeNumber(numero) && QString::number(numero.toLongLong()).size() <= 9 && numero.size() <= 18;
    const QString number =
        checked ? QString::number(numero.toLongLong()).rightJustified(5, QLatin1Char('0')) : QString();
    InlineCall call;
    call.program = kProgram;
    call.function = QStringLiteral("FAT");
    call.parameters = QStringLiteral("FAT,") + number;
    call.logText = testoScedulo(QStringLiteral("TRB301.int"), QStringLiteral("FAT"),
                                QStringLiteral("      Parametri=")) +
                   number;
    call.parametersChecked = checked;
    return call;
}

QString rispostaFatturazione(const QStringList& lines, QString& prezzoStandard, QString& prezzoSpecialistico,
                             QString& prezzoConferma) {
    QString result;
    // Relies on leggiDalGestionale returning at least one line.
    const QString first = lines.first().toUpper();
    if (first.left(12) == QLatin1String("MODIFICABILE")) {
        // "MODIFICABILE S" yields "S", the character after the blank at index 12. A bare
        // "MODIFICABILE" yields "".
        result = first.mid(13, 1);
    } else {
        result = QStringLiteral("N");
        showBackofficeError(QStringLiteral("ERRORE COBOL ") + lines.first());
    }
    // Prices are read even when the first line was wrong, from fixed positions 1 to 3 of the
    // reply.
    readPrice(lines, 1, QStringLiteral("PREZZO S "), prezzoStandard);
    readPrice(lines, 2, QStringLiteral("PREZZO X "), prezzoSpecialistico);
    readPrice(lines, 3, QStringLiteral("PREZZO CNF "), prezzoConferma);
    return result;
}

// A company code of any other shape would reach the command line: refused
// alike, with the message shown.
bool dittaCof(const QString& ditta) {
    // Any code that is not three characters accepted by isCode is refused with the same message,
    // including a blank one.
    if (ditta.size() == 3 && isCode(ditta, 3))
        return true;
    showBackofficeError(QStringLiteral("ERRORE PROGRAMMA COBOL FUNZIONE 'COF'") + QStringLiteral("\r\n") +
                        QStringLiteral("PARAMETRO DITTA NON SPECIFICATO."));
    return false;
}

InlineCall chiamataCof(const QString& ditta) {
    InlineCall call;
    call.program = kProgram;
    call.function = QStringLiteral("COF");
    // The trailing comma is part of the parameters the back office is sent.
    call.parameters = QStringLiteral("COF,") + ditta + QLatin1Char(',');
    call.logText =
        testoScedulo(QStringLiteral("TRB301.int"), QStringLiteral("COF"), QStringLiteral(" FileParametri=")) +
        ditta;
    return call;
}

// The flags of a "@COF" line; none, with the message shown, for another line.
std::optional<QString> rispostaCof(const QString& line) {
    if (!line.startsWith(QLatin1String("@COF"), Qt::CaseSensitive)) {
        showBackofficeError(QStringLiteral("ERRORE COBOL ") + line);
        return std::nullopt;
    }
    // Skips "@COF" and the separator after it: "@COF FC" gives "FC".
    return line.mid(5).trimmed();
}

} // namespace

QString leggiFatturazioneLumoXL(const QString& numero, QString& prezzoStandard, QString& prezzoSpecialistico,
                                QString& prezzoConferma) {
    const QStringList lines = leggiDalGestionale(chiamataFatturazione(numero));
    return rispostaFatturazione(lines, prezzoStandard, prezzoSpecialistico, prezzoConferma);
}

QString leggiCofDitta(const QString& ditta) {
    if (!dittaCof(ditta))
        throw VelmaroError(kErroreGiaSegnalato, QStringLiteral("COF: ditta non valida"));
    // Exactly one reply line is expected here.
    const std::optional<QString> flags = rispostaCof(leggiDalGestionale(chiamataCof(ditta), 1, 1).first());
    if (!flags)
        throw VelmaroError(kErroreGiaSegnalato, QStringLiteral("COF: risposta non valida"));
    return *flags;
}

EsitoComando inviaCancellazioneLumoXL(const QString& numero, bool giaInviata) {
    FilelessCommand command;
    command.program = kProgram;
    command.parameters = testo(FunzioneGestionale::Del) + QLatin1Char(',') + numero;
    command.logText = testoScedulo(QStringLiteral("TRB301.int"), testo(FunzioneGestionale::Del),
                                   QStringLiteral(" Parametri=")) +
                      numero;
    command.parametersChecked = isWholeNumber(numero);
    command.confirmation = QStringLiteral("DEL OK");
    command.notDeletedMessage = QStringLiteral("LUMOXL NON CANCELLATO");
    // The absent reply uses the number without leading zeros: "00012" expects "LUMOXL 12
    // INESISTENTE". Without giaInviata no absent reply is set.
    if (giaInviata && command.parametersChecked)
        command.absentReply =
            QStringLiteral("LUMOXL ") + QString::number(numero.toLongLong()) + QStringLiteral(" INESISTENTE");
    return runFilelessCommand(command);
}
