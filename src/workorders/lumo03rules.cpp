/*
 * Checks the work-order panel's values and turns them into the forms they are stored and shown in.
 * leggiLumo03 reads the boxes' texts once into numbers, dd/mm/yyyy dates and the closing day.
 * verifyFieldsLumo03 then runs numbered rules in a fixed order and returns only the first that
 * fails, or nothing when all pass. The remaining functions format hours and amounts for the
 * database, the back office and the host's region, work out a queue position when the state
 * changes, and trim a stored number for display.
 */
#include "workorders/lumo03rules.h"

#include "backoffice/callframe.h"
#include "common/error.h"
#include "common/fieldtext.h"
#include "common/messagetitles.h"
#include "common/numbers.h"
#include "platform/hostinfo.h"

#include <QDate>
#include <cmath>

namespace {

// Title used only for the rules that also show the critical icon (20, 24 and 25).
const QString kErrore = QStringLiteral("ERRORE");

bool blank(const QString& text) {
    return text.trimmed().isEmpty();
}

// The value with two decimals, its whole part at least intDigits long.
QString fixedMask(double value, int intDigits) {
    // Example with intDigits 2: -3.5 gives "3.50", whose whole part "3" is padded to "03", so the
    // text becomes "03.50" and then "-03.50" once the sign is added.
    QString text = QString::number(std::fabs(value), 'f', 2);
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    text = text.left(point).rightJustified(intDigits, QLatin1Char('0')) + text.mid(point);
    // The sign follows the value rounded to cents, so -0.001 gives "0.00" and not "-0.00".
    const bool negative = value < 0 && std::round(std::fabs(value) * 100) != 0;
    return negative ? QStringLiteral("-") + text : text;
}

// A ddmmyy box as dd/mm/yyyy; "" for an empty box.
QString data(const QString& box) {
    return convertiDataGGMMAA(box.trimmed());
}

// Days from the invoicing date (dd/mm/yyyy) to the closing day; nothing when
// either cannot be read.
std::optional<qint64> giorniDaFatturazione(const QString& fatturazione, const QDate& chiusura) {
    const QDate dataFattura = QDate::fromString(fatturazione.trimmed(), QStringLiteral("dd/MM/yyyy"));
    // An empty or unreadable invoicing date gives nothing, and rule 18 then refuses the closing.
    if (!dataFattura.isValid() || !chiusura.isValid())
        return std::nullopt;
    // Positive when the closing day falls after the invoicing day; for example, 31/01 to 01/02 is
    // 1.
    return dataFattura.daysTo(chiusura);
}

} // namespace

Lumo03Letti leggiLumo03(const Lumo03Values& v) {
    Lumo03Letti l;
    l.oreProgrammazionePreviste = readNumber(v.oreProgrammazionePreviste.trimmed());
    l.oreDaFatturare = readNumber(v.oreDaFatturare.trimmed());
    l.importo = readNumber(v.importo.trimmed());
    l.dataApertura = data(v.dataApertura);
    l.dataFineProgrammazione = data(v.dataFineProgrammazione);
    l.dataConsegna = data(v.dataConsegna);
    l.dataAssegnata = data(v.dataAssegnata);
    l.dataChiusura = data(v.dataChiusura);
    l.dataAccettazione = data(v.dataAccettazione);
    l.dataOfferta = data(v.dataOfferta);
    // An invalid QDate when the closing box is empty or cannot be read.
    l.giornoChiusura = QDate::fromString(l.dataChiusura, QStringLiteral("dd/MM/yyyy"));
    return l;
}

std::optional<Lumo03Failure> verifyFieldsLumo03(const Lumo03Values& v,
                                                const std::function<QString()>& dataFatturazione) {
    // Reads the values first, so both overloads judge the same converted dates and numbers.
    return verifyFieldsLumo03(v, leggiLumo03(v), dataFatturazione);
}

// The dates' and hours' rules look at the texts' form; the closing-date rule
// and the hours' limit at the values the save stores.
std::optional<Lumo03Failure> verifyFieldsLumo03(const Lumo03Values& v, const Lumo03Letti& letti,
                                                const std::function<QString()>& dataFatturazione) {
    auto fail = [](int rule, const QString& message, const QString& title = kTitoloAttenzione,
                   MsgIcon icon = MsgIcon::Information) {
        return std::optional<Lumo03Failure>(Lumo03Failure{rule, message, title, icon});
    };
    // Only states "C" and "6" bring in the extra rules below: the closing checks, a required
    // destination, a required end of programming and required hours.
    const bool chiusura = v.codiceStato == QLatin1String("C");
    const bool coda = v.codiceStato == QLatin1String("6");
    // A new order has no code as found.
    const QString oldCodice = v.chiaveOrdine.isEmpty() ? QString() : v.oldCodiceDocumentazione;

    if (!verificaData(v.dataApertura))
        return fail(1, QStringLiteral("Data apertura non valida."));
    // An empty end of programming passes here; only rule 21 requires it, for state "6".
    if (!blank(v.dataFineProgrammazione) && !verificaData(v.dataFineProgrammazione.trimmed()))
        return fail(2, QStringLiteral("Data fine programmazione non valida."));
    if (blank(v.clienteRichiedente))
        return fail(3, QStringLiteral("Specificare il referente per il LUMO03."));
    if (blank(v.descrizione))
        return fail(4, QStringLiteral("Specificare una descrizione per il LUMO03."));
    if (!verificaData(v.dataConsegna))
        return fail(5, QStringLiteral("Data Consegna non valida."));
    // The optional dates are not trimmed: blanks alone are no date.
    if (!v.dataAssegnata.isEmpty() && !verificaData(v.dataAssegnata))
        return fail(6, QStringLiteral("Data Assegnazione non valida."));
    if (!v.dataChiusura.isEmpty() && !verificaData(v.dataChiusura))
        return fail(7, QStringLiteral("Data Chiusura non valida."));
    if (!v.dataAccettazione.isEmpty() && !verificaData(v.dataAccettazione))
        return fail(8, QStringLiteral("Data Accettazione non valida."));
    if (!v.dataOfferta.isEmpty() && !verificaData(v.dataOfferta))
        return fail(9, QStringLiteral("Data Offerta non valida."));
    if (!v.documentazioneScelta)
        return fail(10, QStringLiteral("Selezionare la Documentazione."));
    if (!v.testerScelto)
        return fail(11, QStringLiteral("Specificare se occorre un TEST ed eventualmente l'operatore."));
    if (v.codiceDocumentazione == QLatin1String("*"))
        return fail(12, QStringLiteral("Codice documentazione non valido"));
    // A code may become "N" only from "N", "*" or no earlier code; for example, "P" to "N" fails
    // with "da 'P' a 'N'".
    if (v.codiceDocumentazione == QLatin1String("N") && !oldCodice.isEmpty() &&
        oldCodice != QLatin1String("N") && oldCodice != QLatin1String("*"))
        return fail(13, QStringLiteral("Ipossibile variare il codice documentazione da '") + oldCodice +
                            QStringLiteral("' a '") + v.codiceDocumentazione + QStringLiteral("'"));
    if (!v.richiedenteScelto)
        return fail(14, QStringLiteral("Selezionare il Richiedente."));
    if (!v.moduloScelto)
        return fail(15, QStringLiteral("Selezionare il Modulo."));
    if (!v.avanzamentoScelto)
        return fail(16, QStringLiteral("Selezionare l'Avanzamento."));
    if (chiusura) {
        if (!verificaData(v.dataChiusura))
            return fail(17, QStringLiteral("Data chiusura non valida."));
        // The back office is asked only here, once the closing date is good.
        const std::optional<qint64> giorni =
            giorniDaFatturazione(dataFatturazione ? dataFatturazione() : QString(), letti.giornoChiusura);
        // Closing on the invoicing day gives 0 and fails, the same as closing before it.
        if (!giorni || *giorni < 1)
            return fail(18, QStringLiteral("Data Chiusura ODL precedente data di fatturazione."));
        // Only codes "P" and "T" need documentation text before the order closes.
        if ((v.codiceDocumentazione == QLatin1String("P") || v.codiceDocumentazione == QLatin1String("T")) &&
            blank(v.testoDocumentazioneODL))
            return fail(19, QStringLiteral("Non e' possibile chiudere l'ODL senza documentazione"));
    }
    if ((chiusura || coda) && !v.destinazioneScelta)
        return fail(20, v.captionDestinazione + QStringLiteral(" obbligatoria "), kErrore, MsgIcon::Critical);
    if (coda && blank(v.dataFineProgrammazione))
        return fail(21, QStringLiteral("Data Fine Programmazione Obbligatoria"));
    if (!verificaQuartiOra(v.oreProgrammazionePreviste))
        return fail(22, QStringLiteral("Numero ore previste non valido (NN o NN.25 o NN.50 o NN.75)."));
    if (!verificaQuartiOra(v.oreDaFatturare))
        return fail(23, QStringLiteral("Numero ore da fatturare non valido (NN o NN.25 o NN.50 o NN.75)."));
    const QString& dest = v.codiceDestinazione;
    if (coda && (dest == QLatin1String("C") || dest == QLatin1String("F") || dest == QLatin1String("P")) &&
        blank(v.oreProgrammazionePreviste))
        return fail(24, QStringLiteral("Ore previste di programmazione obbligatorie "), kErrore,
                    MsgIcon::Critical);
    if (chiusura && (dest == QLatin1String("C") || dest == QLatin1String("F")) && blank(v.oreDaFatturare) &&
        blank(v.importo))
        return fail(25, QStringLiteral("Ore da fatturare o Importo da fatturare obbligatori "), kErrore,
                    MsgIcon::Critical);
    // The limit applies to the value that is read, not to the text; 99 passes and 99.25 fails.
    if (letti.oreDaFatturare > 99)
        return fail(26, QStringLiteral("Non è possibile insere più di 99 ore da fatturare"));
    return std::nullopt;
}

bool isStatoCoda(const QString& stato) {
    // "6" and "A" are the two queue states that posizioneCoda watches.
    return stato == QLatin1String("6") || stato == QLatin1String("A");
}

qint16 posizioneCoda(const QString& tipo, const QString& oldStato, const QString& newStato,
                     const std::function<qint16()>& maxPriorita) {
    const bool tipoP = tipo == QLatin1String("P");
    // Example: type "P" moving from "5" to "6" enters the queue, and any other type moving from
    // "A" to "C" leaves it; every other change returns 0 without calling maxPriorita.
    const bool entra = tipoP && !isStatoCoda(oldStato) && isStatoCoda(newStato);
    const bool esce = !tipoP && isStatoCoda(oldStato) && !isStatoCoda(newStato);
    if (!entra && !esce)
        return 0;
    // The sum is done in 32 bits, so a top priority of 32767 gives 32768, which throws error 6
    // instead of wrapping around in 16 bits.
    const qint32 posizione = qint32(maxPriorita()) + 1;
    if (posizione > 32767)
        throw VelmaroError(6, QStringLiteral("Overflow"));
    return static_cast<qint16>(posizione);
}

QString numeroMostrato(const QString& stored) {
    const double value = readNumber(stored);
    if (value == 0)
        return QString();
    // Example: "12.50" reads as 12.5, becomes "12.50", and is trimmed to "12.5"; "3.00" becomes
    // "3." and then "3". A zero value is shown as empty.
    QString text = QString::number(value, 'f', 2);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

QString numeroInteroProposto(const QString& text) {
    // A number beyond 32 bits proposes nothing, as 0 does.
    const qint64 whole = wholeNumber(text, Whole::HalfEven);
    // Rounds half to even, and returns an empty text wherever wholeNumber gives 0.
    return whole == 0 ? QString() : QString::number(whole);
}

QString oreDatabase(const QString& box) {
    return oreDatabase(readNumber(box.trimmed()));
}

QString oreDatabase(double ore) {
    // Hours use a whole part of at least two digits, so 7.25 becomes "07.25".
    return fixedMask(ore, 2);
}

QString importoDatabase(const QString& box) {
    return importoDatabase(readNumber(box.trimmed()));
}

QString importoDatabase(double importo) {
    // Amounts use a whole part of at least nine digits, so 150 becomes "000000150.00".
    return fixedMask(importo, 9);
}

QString oreBackOffice(const QString& box) {
    return oreBackOffice(readNumber(box.trimmed()));
}

QString oreBackOffice(double ore) {
    // The two-decimal value first, as the database gets it, then to whole hours.
    const double value = std::round(readNumber(oreDatabase(ore)));
    const QString digits = QString::number(static_cast<qint64>(std::fabs(value)));
    return (value < 0 ? QStringLiteral("-") : QString()) + digits.rightJustified(4, QLatin1Char('0'));
}

QString importoRegionale(const QString& box) {
    return importoRegionale(readNumber(box.trimmed()));
}

QString importoRegionale(double importo) {
    // Only the decimal point changes. With a comma separator, 150 becomes "000000150,00".
    return importoDatabase(importo).replace(QLatin1Char('.'), hostInfo().decimalSeparator());
}

QString voceDestinazione(const QString& codice) {
    static const QStringList voci{QStringLiteral("F =Fatturazione"), QStringLiteral("C =Contratto"),
                                  QStringLiteral("S =Sviluppo"),     QStringLiteral("G =Garanzia"),
                                  QStringLiteral("I =Investimenti"), QStringLiteral("P =A Carico Progetto")};
    for (const QString& voce : voci) {
        // A code such as "F" matches only the entry starting "F =" and returns "F =Fatturazione".
        // Any code not in the list is returned unchanged.
        if (!codice.isEmpty() && voce.startsWith(codice + QStringLiteral(" =")))
            return voce;
    }
    return codice;
}
