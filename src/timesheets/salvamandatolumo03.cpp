#include "timesheets/salvamandatolumo03.h"

#include "backoffice/mandatitecnici.h"
#include "common/fieldtext.h"
#include "common/numbers.h"
#include "common/session.h"
#include "common/textchecks.h"
#include "db/mandatilumo03.h"
#include "forms/fieldwidgets.h"
#include "platform/messagebox.h"
#include "timesheets/timesheetsupport.h"
#include "workorders/documentiordine.h"
#include "workorders/pubblicazione.h"

#include <limits>

using namespace Qt::Literals::StringLiterals;
using namespace timesheets;

namespace mandatolumo03 {

namespace {

const QString kCrLf = u"\r\n"_s;
const QString kGiaInviato =
    u"Il mandato è già stato inviato al gestionale: il database non è stato modificato."_s;

bool rifiuta(const QString& text) {
    mostraAttenzione(text);
    return false;
}

QString oreDecimali(const QString& testo) {
    const QString t = testo.trimmed();
    return t.contains(u':') ? convertiOraInCentesimi(t) : t;
}

// The back office holds the entry, the database does not: logged, and said
// after the error (errore, "" for none).
void databaseNonModificato(const QString& mandato, const QString& motivo, const QString& errore) {
    try {
        gLog.AddToLog(u"Mandato "_s + mandato + u" non scritto nel database: "_s + motivo, {gIdPc});
    } catch (...) {
    }
    showMessage(errore.isEmpty() ? kGiaInviato : errore + kCrLf + kGiaInviato, kTitoloVelmaro,
                MsgIcon::Critical);
}

// The database part of a save; the back office already holds the entry.
bool scrivi(const MandatoLumo03Fields& campi, bool nuovo, const QString& note, const QString& descrizione) {
    try {
        if (salvaMandatoLumo03(campi, nuovo, note, descrizione))
            return true;
        databaseNonModificato(campi.mandato, u"riga inesistente"_s, QString());
    } catch (const VelmaroError& e) {
        const QString errore = QString::number(e.number()) + u" - "_s + e.description();
        databaseNonModificato(campi.mandato, errore, errore);
    }
    return false;
}

} // namespace

std::optional<qint32> ordineIntero(const QString& testo) {
    const QString t = testo.trimmed();
    if (!isWholeNumber(t))
        return std::nullopt;
    bool ok = false;
    const qlonglong n = t.toLongLong(&ok);
    if (!ok || n > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return static_cast<qint32>(n);
}

double valoreOre(const QString& testo) {
    return readNumber(oreDecimali(testo));
}

bool verifyFieldsMandato(const CampiMandatoLumo03& c) {
    const double ore = valoreOre(c.oreLavorate);
    if (ore <= 0)
        return rifiuta(u"Inserire le ore lavorate."_s);
    if (!verificaQuartiOra(oreDecimali(c.oreLavorate)))
        return rifiuta(u"Numero ore inserito non valido (NN o NN.25 o NN.50 o NN.75)."_s);
    if (ore > 99)
        return rifiuta(u"Per compatibilità con il vecchio gestionale"_s + kCrLf +
                       u"il numero massimo di ore inseribili è 99"_s);
    if (readNumber(c.idLumo03) < 1 || !ordineIntero(c.idLumo03))
        return rifiuta(u"Specificare l'ordine di lavoro per il mandato."_s);
    return verificaChilometraggio(c.kmIniziali, c.kmFinali);
}

EsitoMandato executeAggiornaMandato(const CampiMandatoLumo03& c) {
    try {
        if (c.operatore.isEmpty() || readNumber(c.idLumo03) == 0)
            return {};
        if (!verifyFieldsMandato(c))
            return {};
        const qint32 ordine = *ordineIntero(c.idLumo03);
        const qint32 typed = interoLungo(readNumber(c.mandato));
        const bool nuovo = typed < 1;
        const QString numero = nuovo ? u" "_s : QString::number(typed);
        const double ore = valoreOre(c.oreLavorate);
        const QString data = convertiDataGGMMAA(c.dataMandato);
        const QString descrizione = c.descrizione.trimmed();

        QString oreGestionale = maschera(ore, 2, 2);
        oreGestionale.replace(u'.', u',');
        const QString n = inviaMandatoLumo03(c.operatore, numero, QString::number(ordine), oreGestionale,
                                             descrizione, data, u"ORE"_s);
        if (n == u"0"_s)
            return {};
        // A change booked under another number would leave two entries
        // apart: the database keeps the one it has.
        if (!nuovo && n != numero) {
            databaseNonModificato(numero, u"il gestionale ha risposto con il numero "_s + n, QString());
            return {};
        }

        MandatoLumo03Fields f;
        f.mandato = n;
        f.anno = u"0"_s;
        f.operatore = c.operatore;
        f.data = data;
        f.idLumo03 = QString::number(ordine);
        f.oreLavorate = maschera(ore, 2, 2);
        f.partenza = c.partenza;
        f.mezzo = validaMezzo(c.mezzo);
        f.kmIniziali = maschera(readNumber(c.kmIniziali.trimmed()), 9, 2);
        f.kmFinali = maschera(readNumber(c.kmFinali.trimmed()), 9, 2);
        if (!scrivi(f, nuovo, c.note.trimmed(), descrizione))
            return {};
        if (nuovo)
            mostraAttenzione(u"CREATO MANDATO "_s + n);
        ripubblicaOrdine(ordine);
        return {true, n};
    } catch (const VelmaroError& e) {
        mostraErrore(e);
    } catch (const std::exception& e) {
        mostraErrore(e);
    }
    return {};
}

Cancellazione eliminaMandato(const QString& operatore, qint32 mandato) {
    const QString numero = QString::number(mandato);
    if (!cancellaMandatoLumo03(numero.rightJustified(6, u'0')))
        return Cancellazione::NonCancellato;
    try {
        eliminaMandatoLumo03(operatore, numero);
    } catch (const VelmaroError& e) {
        const QString errore = QString::number(e.number()) + u" - "_s + e.description();
        try {
            gLog.AddToLog(u"Mandato "_s + numero + u" non cancellato dal database: "_s + errore, {gIdPc});
        } catch (...) {
        }
        showMessage(
            errore + kCrLf +
                u"Il mandato è già stato cancellato nel gestionale: il database non è stato modificato."_s,
            kTitoloVelmaro, MsgIcon::Critical);
        return Cancellazione::Errore;
    }
    return Cancellazione::Cancellato;
}

QString cartellaOrdineLumo03(qint32 ordine) {
    const std::optional<QString> anno = annoAperturaLumo03(ordine);
    if (!anno)
        return QString();
    return cartellaOrdine(*anno, QString::number(ordine));
}

void ripubblicaOrdine(qint32 ordine) {
    std::optional<QString> anno;
    step([&] { anno = annoAperturaLumo03(ordine); });
    if (anno)
        pubblicaOrdineLavoro(true, QString::number(ordine), *anno, QString(), QString());
}

} // namespace mandatolumo03
