#include "backoffice/progettimoduli.h"

#include "backoffice/callframe.h"
#include "backoffice/funzione.h"
#include "backoffice/transferfields.h"

namespace {

const QString kProgram = QStringLiteral("TRB371.int");

// The field names the back office expects under a project record. It is not
// aligned with the record ("funz" has no field, the budget no name) and is
// sent exactly so.
const QString kNomiCampiProgetto =
    QStringLiteral("funz|progetto|gestore|commerciale|ditta|referente|datarichiesta|dataconsegna|priorita|"
                   "descrizione|stato|datastato|confserie|confanno|confnum|confdett|confriga");

constexpr qsizetype kCampiProgettoGestionale = 19;

// A transfer-file call of TRB371.int: the function, then the file on the
// server, as parameters; the project number names the file and must be digits.
TransferFileCall chiamataConFile(const QString& funzione, const QString& progetto, const QString& fileName) {
    TransferFileCall call;
    call.program = kProgram;
    call.fileName = fileName;
    call.parameters = funzione + QStringLiteral(",/usr/tmp/") + fileName;
    call.logText =
        testoScedulo(QStringLiteral("TRB371.int"), funzione, QStringLiteral(" FileParametri=/usr/tmp/")) +
        fileName;
    call.parametersChecked = isWholeNumber(progetto);
    return call;
}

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
    TransferFileCall call = chiamataConFile(testo(FunzioneGestionale::Var), progetto,
                                            QStringLiteral("progetto") + progetto + QStringLiteral(".txt"));
    call.line1 = transferRecord(campi);
    call.line2 = kNomiCampiProgetto;
    call.notUpdatedMessage = QStringLiteral("PROGETTO NON AGGIORNATO");
    // The project editor is the only caller: a server it cannot reach is
    // reported, so the user knows nothing was saved.
    call.reportConnectFailure = true;
    return runTransferFileCall(call);
}

bool inviaModuliProgetto(const QString& progetto, const QStringList& moduli, bool segnalaConnessione) {
    // One line, values joined by "|" with none after the last, no name line.
    QString line = transferField(progetto) + QLatin1Char('|');
    for (const QString& modulo : moduli)
        line += transferField(modulo.trimmed()) + QLatin1Char('|');
    line.chop(1);

    TransferFileCall call = chiamataConFile(QStringLiteral("MODMOD"), progetto,
                                            QStringLiteral("moduli") + progetto + QStringLiteral(".txt"));
    call.line1 = line;
    call.line2 = std::nullopt;
    call.replaceLineBreaks = false;
    call.runFailureMessage = QStringLiteral("Errore Cobol TRB371.int funz MODMOD");
    call.notUpdatedMessage = QStringLiteral("MODULI NON AGGIORNATI");
    call.reportConnectFailure = segnalaConnessione;
    return runTransferFileCall(call);
}

QString leggiProgettoGestionale(const QString& codiceProgetto) {
    InlineCall call;
    call.program = kProgram;
    call.function = QStringLiteral("KORVEN");
    call.parameters = QStringLiteral("KORVEN,") + codiceProgetto;
    call.logText =
        testoScedulo(QStringLiteral("TRB371.int"), QStringLiteral("KORVEN"), QStringLiteral(" Parametri=")) +
        codiceProgetto;
    call.parametersChecked = isWholeNumber(codiceProgetto);

    // One line ("@OK" alone) or two (the record after it).
    const QStringList lines = leggiDalGestionale(call, 1, 2);
    if (lines.first().trimmed() != QLatin1String("@OK")) {
        showBackofficeError(QStringLiteral("ERRORE COBOL ") + lines.first().mid(3));
        throw VelmaroError(kErroreGiaSegnalato, QStringLiteral("ERRORE COBOL ") + lines.first().mid(3));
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

namespace {

InlineCall chiamataModuli() {
    InlineCall call;
    call.program = kProgram;
    call.function = QStringLiteral("MODULI");
    call.parameters = QStringLiteral("MODULI");
    call.logText =
        testoScedulo(QStringLiteral("TRB371.int"), QStringLiteral("MODULI"), QStringLiteral(" Parametri="));
    return call;
}

// The catalogue of the reply; none, with the message shown, when a line is
// wrong.
std::optional<KeyedList<CDitta>> catalogoModuli(const QStringList& lines) {
    KeyedList<CDitta> moduli;
    const QString marker = QStringLiteral("@MODULO");
    for (const QString& line : lines) {
        if (!line.startsWith(marker, Qt::CaseSensitive)) {
            // One wrong line spoils the whole list; the message shows line 1.
            showBackofficeError(QStringLiteral("ERRORE COBOL ") + lines.first().mid(3));
            return std::nullopt;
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

} // namespace

KeyedList<CDitta> leggiCatalogoModuli() {
    const std::optional<KeyedList<CDitta>> moduli = catalogoModuli(leggiDalGestionale(chiamataModuli()));
    if (!moduli)
        throw VelmaroError(kErroreGiaSegnalato, QStringLiteral("MODULI: risposta non valida"));
    return *moduli;
}
