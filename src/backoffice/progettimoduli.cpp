#include "backoffice/progettimoduli.h"

#include "backoffice/callframe.h"
#include "backoffice/transferfields.h"
#include "common/modulelistviews.h"

namespace {

const QString kProgram = QStringLiteral("TRB371.int");

// The field names the back office expects under a project record. It is not
// aligned with the record ("funz" has no field, the budget no name) and is
// sent exactly so.
const QString kNomiCampiProgetto =
    QStringLiteral("funz|progetto|gestore|commerciale|ditta|referente|datarichiesta|dataconsegna|priorita|"
                   "descrizione|stato|datastato|confserie|confanno|confnum|confdett|confriga");

constexpr qsizetype kCampiProgettoGestionale = 19;

} // namespace

bool inviaVariazioneProgetto(const QString& progetto, const QString& descrizione, const QString& gestore,
                             const QString& commerciale, const QString& ditta, const QString& referente,
                             const QString& dataRichiesta, const QString& dataConsegna, const QString& stato,
                             const QString& dataStato, const QString& priorita, const QString& budget,
                             const QString& confSerie, const QString& confAnno, const QString& confNumero,
                             const QString& confDettaglio, const QString& confRiga) {
    // The priority alone becomes a blank only when it is exactly empty; the
    // confirmation fields whenever they are blank.
    const QStringList campi{
        progetto,
        gestore,
        commerciale,
        ditta,
        referente,
        dataRichiesta,
        dataConsegna,
        priorita.isEmpty() ? QStringLiteral(" ") : priorita,
        descrizione,
        stato,
        dataStato,
        valoreSeVuoto(confSerie, QStringLiteral(" ")),
        valoreSeVuoto(confAnno, QStringLiteral(" ")),
        valoreSeVuoto(confNumero, QStringLiteral(" ")),
        valoreSeVuoto(confDettaglio, QStringLiteral(" ")),
        valoreSeVuoto(confRiga, QStringLiteral(" ")),
        budget,
    };
    const QString line1 = transferRecord(campi);

    const QString fileName = QStringLiteral("progetto") + progetto + QStringLiteral(".txt");
    TransferFileCall call;
    call.program = kProgram;
    call.fileName = fileName;
    call.line1 = line1;
    call.line2 = kNomiCampiProgetto;
    call.parameters = QStringLiteral("VAR,/usr/tmp/") + fileName;
    call.logText =
        QStringLiteral("Scedulo Programma=TRB371.int Funzione=VAR FileParametri=/usr/tmp/") + fileName;
    // The number names the file on the server's command line.
    call.parametersChecked = isWholeNumber(progetto);
    call.notUpdatedMessage = QStringLiteral("PROGETTO NON AGGIORNATO");
    return runTransferFileCall(call);
}

bool inviaModuliProgetto(const QString& progetto, const QStringList& moduli) {
    // One line, values joined by "|" with none after the last, no name line.
    QString line = transferField(progetto) + QLatin1Char('|');
    for (const QString& modulo : moduli)
        line += transferField(modulo.trimmed()) + QLatin1Char('|');
    line.chop(1);

    const QString fileName = QStringLiteral("moduli") + progetto + QStringLiteral(".txt");
    TransferFileCall call;
    call.program = kProgram;
    call.fileName = fileName;
    call.line1 = line;
    call.line2 = std::nullopt;
    call.replaceLineBreaks = false;
    call.parameters = QStringLiteral("MODMOD,/usr/tmp/") + fileName;
    call.logText =
        QStringLiteral("Scedulo Programma=TRB371.int Funzione=MODMOD FileParametri=/usr/tmp/") + fileName;
    call.parametersChecked = isWholeNumber(progetto);
    call.runFailureMessage = QStringLiteral("Errore Cobol TRB371.int funz MODMOD");
    call.notUpdatedMessage = QStringLiteral("MODULI NON AGGIORNATI");
    return runTransferFileCall(call);
}

QString leggiProgettoGestionale(const QString& codiceProgetto) {
    InlineCall call;
    call.program = kProgram;
    call.function = QStringLiteral("KORVEN");
    call.parameters = QStringLiteral("KORVEN,") + codiceProgetto;
    call.logText = QStringLiteral("Scedulo Programma=TRB371.int Funzione=KORVEN Parametri=") + codiceProgetto;
    call.parametersChecked = isWholeNumber(codiceProgetto);

    const InlineReply reply = runInlineCall(call);
    if (reply.outcome != InlineReply::Outcome::Replied)
        return QString();
    const QStringList& lines = reply.lines;
    if (lines.isEmpty() || lines.size() > 2) {
        showBackofficeError(QStringLiteral("ERRORE COBOL"));
        return QString();
    }
    if (lines.first().trimmed() != QLatin1String("@OK")) {
        showBackofficeError(QStringLiteral("ERRORE COBOL ") + lines.first().mid(3));
        return QString();
    }
    return lines.value(1);
}

std::optional<QStringList> campiProgettoGestionale(const QString& record) {
    QStringList campi = record.split(QLatin1Char('|'));
    if (campi.size() != kCampiProgettoGestionale)
        return std::nullopt;
    for (QString& campo : campi)
        campo = campo.trimmed();
    return campi;
}

KeyedList<CDitta> leggiListaModuli() {
    KeyedList<CDitta> moduli;
    InlineCall call;
    call.program = kProgram;
    call.function = QStringLiteral("MODULI");
    call.parameters = QStringLiteral("MODULI");
    call.logText = QStringLiteral("Scedulo Programma=TRB371.int Funzione=MODULI Parametri=");

    const InlineReply reply = runInlineCall(call);
    if (reply.outcome != InlineReply::Outcome::Replied)
        return moduli;
    if (reply.lines.isEmpty()) {
        showBackofficeError(QStringLiteral("ERRORE COBOL"));
        return moduli;
    }
    const QString marker = QStringLiteral("@MODULO");
    for (const QString& line : reply.lines) {
        if (!line.startsWith(marker, Qt::CaseSensitive)) {
            // One wrong line spoils the whole list; the message shows line 1.
            moduli.clear();
            showBackofficeError(QStringLiteral("ERRORE COBOL ") + reply.lines.first().mid(3));
            return moduli;
        }
        const QStringList parti = line.mid(marker.size()).trimmed().split(QLatin1Char('|'));
        CDitta modulo;
        modulo.codiceDitta = parti.value(0).trimmed();
        modulo.nomeDitta = parti.value(1).trimmed();
        const QString key = QStringLiteral("M") + modulo.codiceDitta;
        if (!moduli.contains(key))
            moduli.add(modulo, key);
    }
    return moduli;
}

void caricaListaModuli(QTreeWidget* lista) {
    const KeyedList<CDitta> moduli = leggiListaModuli();
    fillListaModuliDaCollection(lista, nullptr, &moduli);
}
