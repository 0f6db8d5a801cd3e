#include "backoffice/conferme.h"

#include "backoffice/callframe.h"
#include "common/numbers.h"
#include "common/textchecks.h"
#include "platform/hostinfo.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringList>

namespace {

enum class Funzione { CNF, CONF };

// A numeric year gets at least two digits ("5" gives "05"); any other text
// stays as received.
QString annoDueCifre(const QString& campo) {
    if (!isWholeNumber(campo.trimmed(), Sign::Allowed))
        return campo;
    return formatTwoDigits(readNumber(campo));
}

// The workstation's number rules (decimal comma or point), no grouping on output.
QLocale localeRegionale() {
    QLocale locale = hostInfo().decimalSeparator() == QLatin1String(",")
                         ? QLocale(QLocale::Italian, QLocale::Italy)
                         : QLocale::c();
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

// A quantity or price read by the workstation's rules and written back as the
// shortest text of that number, in plain digits (300000, never 3E+05); empty
// when it is not a number.
QString numeroRegionale(const QString& campo) {
    const QLocale locale = localeRegionale();
    bool ok = false;
    const double v = locale.toDouble(campo.trimmed(), &ok);
    if (!ok)
        return QString();
    return locale.toString(v, 'f', QLocale::FloatingPointShortest);
}

CConferma confermaDaCampi(const QStringList& campi, Funzione funzione) {
    CConferma c;
    c.serie = campi.value(0);
    c.anno = annoDueCifre(campi.value(1));
    c.Numero = numberWrittenBack(campi.value(2));
    c.dettaglio = numberWrittenBack(campi.value(3));
    c.riga = numberWrittenBack(campi.value(4));
    c.Data = campi.value(5);
    c.articolo = campi.value(6).trimmed();
    c.Descrizione = campi.value(7).trimmed();
    c.quantita = numeroRegionale(campi.value(8));
    c.prezzo = numeroRegionale(campi.value(9));
    if (funzione == Funzione::CNF) {
        c.Tipologia = QString();
        c.saldo = QStringLiteral("0");
    } else {
        c.Tipologia = campi.value(10).trimmed();
        c.saldo = campi.value(11).trimmed();
    }
    return c;
}

// A read that fails throws (see leggiDalGestionale), as does a wrong company
// code or a wrong line (kErroreGiaSegnalato, after its message).
KeyedList<CConferma> leggiConferme(const QString& ditta, Funzione funzione) {
    const bool cnf = funzione == Funzione::CNF;
    const QString program = cnf ? QStringLiteral("TRB301.int") : QStringLiteral("TRB371.int");
    const QString function = cnf ? QStringLiteral("CNF") : QStringLiteral("CONF");
    const QString runFailure =
        QStringLiteral("ERRORE PROGRAMMA COBOL FUNZIONE '") + function + QLatin1Char('\'');

    KeyedList<CConferma> conferme;
    if (ditta.size() != 3) {
        showBackofficeError(runFailure + QStringLiteral("\r\nPARAMETRO DITTA NON SPECIFICATO."));
        throw VelmaroError(kErroreGiaSegnalato, function + QStringLiteral(": ditta non valida"));
    }

    InlineCall call;
    call.program = program;
    call.function = function;
    call.parameters = function + QLatin1Char(',') + ditta + QLatin1Char(',');
    call.logText = testoScedulo(program, function, QStringLiteral(" FileParametri=")) + ditta;
    // The code goes bare on the server's command line.
    call.parametersChecked = isCode(ditta, 3);

    for (const QString& line : leggiDalGestionale(call)) {
        if (!line.startsWith(QLatin1String("@CNF"), Qt::CaseSensitive)) {
            showBackofficeError(QStringLiteral("ERRORE COBOL ") + line);
            throw VelmaroError(kErroreGiaSegnalato, function + QStringLiteral(": risposta non valida"));
        }
        // "@CNF", one separator character, then the body.
        const QString body = line.mid(5).trimmed();
        if (body.toUpper() == QLatin1String("FINE CONFERME"))
            break;
        const QStringList campi = body.split(QLatin1Char('|'));
        if (campi.size() < 6)
            continue;
        const CConferma conferma = confermaDaCampi(campi, funzione);
        const QString tag = conferma.getTag();
        if (!conferme.contains(tag))
            conferme.add(conferma, tag);
    }
    return conferme;
}

} // namespace

KeyedList<CConferma> leggiConfermeDitta(const QString& ditta) {
    return leggiConferme(ditta, Funzione::CNF);
}

KeyedList<CConferma> leggiConfermeDittaConSaldo(const QString& ditta) {
    return leggiConferme(ditta, Funzione::CONF);
}
