/*
 * Checks the request panel's texts before a save, masks its amounts and hours, and turns a save's
 * values into the back office's transfer record and the columns of the row's UPDATE. The reason
 * text is read once by causaleLetta. Its optional result feeds both verifyFieldsLumoXL and
 * leggiCausale, and the overloads that take a text only read it and forward. Amounts and hours are
 * masked with a dot, and conVirgola turns them into the comma form of the transfer record.
 */
#include "workspace/lumoxlregole.h"

#include "backoffice/callframe.h"
#include "common/errorbox.h"
#include "common/fieldtext.h"
#include "common/messagetitles.h"
#include "common/numbers.h"
#include "common/textchecks.h"
#include "db/contratti.h"
#include "db/lumoxldb.h"
#include "platform/messagebox.h"
#include "workspace/salvaattivita.h"

#include <cmath>

namespace lumoxl {

namespace {

// The value with at least intDigits digits before the point and two after it.
QString maschera(double value, int intDigits) {
    // The sign is dropped before padding and added back once at the end: -3.5 with intDigits 2
    // gives "3.50", point 1, one "0" prepended, so "-03.50".
    QString text = QString::number(std::fabs(value), 'f', 2);
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    // A value already wider than the mask is not cut: 123.4 with intDigits 2 stays "123.40".
    if (point < intDigits)
        text.prepend(QString(intDigits - point, QLatin1Char('0')));
    return value < 0 ? QLatin1Char('-') + text : text;
}

} // namespace

bool piuDiDueDecimali(const QString& testo) {
    const QString t = testo.trimmed();
    const qsizetype point = t.indexOf(QLatin1Char('.'));
    // Counts characters after the first point, not digits: "1.234" gives 5-1-1 = 3, so true;
    // "12.5" gives 1 and "5" has no point, so both are false.
    return !t.isEmpty() && point >= 0 && t.size() - point - 1 > 2;
}

std::optional<CCausale> causaleLetta(const QString& testo) {
    // Any non-empty text is parsed, so a text of blanks still counts as a chosen reason here.
    if (testo.isEmpty())
        return std::nullopt;
    CCausale causale;
    causale.parse(testo);
    return causale;
}

bool verifyFieldsLumoXL(const CampiVerifica& c) {
    // Callers that already hold the read reason use the other overload, so the text is not parsed
    // twice.
    return verifyFieldsLumoXL(c, causaleLetta(c.causale));
}

// The dates, the decimals and the quarters are checked on their texts: it is
// their form that is wrong.
bool verifyFieldsLumoXL(const CampiVerifica& c, const std::optional<CCausale>& letta) {
    // The checks run in a fixed order and the first failure returns, so only one message is shown
    // per save.
    if (!verificaData(c.dataApertura))
        return rifiuta(QStringLiteral("Data apertura non valida."));
    if (!c.richiedenteScelto)
        return rifiuta(QStringLiteral("Selezionare il richiedente."));
    if (c.clienteRichiedente.trimmed().isEmpty())
        return rifiuta(QStringLiteral("Specificare il cliente."));
    if (!letta)
        return rifiuta(QStringLiteral("Selezionare la causale."));
    const CCausale& causale = *letta;
    // With an order confirmation the tariff is neither needed nor questioned.
    if (c.conferma.trimmed().isEmpty()) {
        // The flag is compared exactly with "NO". Such a reason needs a tariff. Any other flag
        // combined with a chosen tariff asks first, and a Yes lets the checks go on.
        if (causale.flagYN == QLatin1String("NO") && !c.tariffaScelta)
            return rifiuta(QStringLiteral("Selezionare il Tipo Tariffa."));
        if (causale.flagYN != QLatin1String("NO") && c.tariffaScelta &&
            showMessage(QStringLiteral("Stai creando un LUMOXL a pagamento su un contratto. Continui? "),
                        kTitoloAttenzione, MsgIcon::Information, MsgButtons::YesNo,
                        MsgAnswer::Yes) == MsgAnswer::No)
            return false;
    }
    // An empty amount passes, since only its decimals are checked.
    if (piuDiDueDecimali(c.importoAlternativo))
        return rifiuta(QStringLiteral("Per Importo Alternativo max 2 decimali."));
    if (c.descrizione.trimmed().isEmpty())
        return rifiuta(QStringLiteral("Specificare una descrizione per il LumoXL."));
    // The later dates are optional: a blank text skips the check, while the opening date is always
    // checked.
    if (!c.dataAssegnata.trimmed().isEmpty() && !verificaData(c.dataAssegnata))
        return rifiuta(QStringLiteral("Data assegnata non valida."));
    // The code is upper-cased, so "b2" also requires the product description.
    if (causale.codiceCausale.toUpper() == QLatin1String("B2") && c.descrizioneProdotto.trimmed().isEmpty())
        return rifiuta(QStringLiteral("Per la causale selezionata occorre ") + QStringLiteral("\r\n") +
                       QStringLiteral("specificare Descrizione Prodotto."));
    if (!c.statoScelto)
        return rifiuta(QStringLiteral("Selezionare lo stato del LumoXL."));
    if (!c.dataChiusura.trimmed().isEmpty() && !verificaData(c.dataChiusura))
        return rifiuta(QStringLiteral("Data Chiusura non valida."));
    if (piuDiDueDecimali(c.costoEsterno))
        return rifiuta(QStringLiteral("Per Costo Esterno max 2 decimali."));
    if (piuDiDueDecimali(c.importoFattura))
        return rifiuta(QStringLiteral("Per Importo Fattura max 2 decimali."));
    // Hours typed as h:mm are turned into decimal hours before the quarter check.
    if (!verificaQuartiOra(workspace::orePrevisteDecimali(c.orePreviste)))
        return rifiuta(QStringLiteral("Numero ore previste non valido (NN o NN.25 o NN.50 o NN.75)."));
    return true;
}

std::optional<qint32> numeroRichiestaDigitato(const QString& testo) {
    return numeroPositivo(testo);
}

QString getSezioneContrattoValida(const QString& sezione, const QString& ditta, const QString& data) {
    // A failed read is the caller's: the section goes to the back office.
    const auto contratti = getContrattiValidi(sqlSezioneContrattoValida(ditta, sezione), data, false);
    // An empty optional and an empty list both give "", so only a read that finds at least one
    // contract returns the section.
    if (contratti && !contratti->isEmpty())
        return sezione;
    return QString();
}

QString mascheraImporto(const QString& testo) {
    // The trimmed text goes through readNumber, so 12.5 becomes "000000012.50".
    return mascheraImporto(readNumber(testo.trimmed()));
}

QString mascheraImporto(double importo) {
    return maschera(importo, 9);
}

QString mascheraOre(const QString& testo) {
    // 7.25 hours become "07.25".
    return mascheraOre(valoreOre(testo));
}

QString mascheraOre(double ore) {
    return maschera(ore, 2);
}

QString conVirgola(const QString& mascherato, const QString& maschera) {
    // Handed over in the workstation's own number format, as the bridge reads it.
    return formattaDecimaleVirgola(writeRegional(readNumber(mascherato)), maschera);
}

void leggiCausale(const QString& testo, ValoriLumoXL& v) {
    leggiCausale(causaleLetta(testo), v);
}

void leggiCausale(const std::optional<CCausale>& causale, ValoriLumoXL& v) {
    // Cleared first, so no reason leaves all four empty instead of keeping an earlier reason's
    // values.
    v.codiceCausale.clear();
    v.descrizioneCausale.clear();
    v.flagContratto.clear();
    v.reparto.clear();
    if (!causale)
        return;
    v.codiceCausale = causale->codiceCausale.trimmed();
    v.descrizioneCausale = causale->descrizioneCausale.trimmed();
    // The flag's first letter, so "NO" gives "N". The department mark adds it to idReparto, so "5"
    // and "S" give "5S".
    v.flagContratto = causale->flagYN.trimmed().left(1);
    v.reparto = causale->idReparto.trimmed() + v.flagContratto;
}

LumoXLTrasferimento trasferimentoLumoXL(const ValoriLumoXL& v, const QStringList& sezioni) {
    LumoXLTrasferimento t;
    t.idProgetto = v.idProgetto;
    t.idLumoXL = v.idLumoXL;
    t.stato = v.stato;
    t.dataApertura = v.dataApertura;
    t.dataAssegnata = v.dataAssegnata;
    t.dataChiusura = v.dataChiusura;
    t.clienteRichiedente = v.clienteRichiedente;
    // Both reason fields of the transfer take the department mark, while the section code takes
    // the plain reason code.
    t.causale = v.reparto;
    t.causaleChiusura = v.reparto;
    t.descrizione = v.descrizione;
    t.confSerie = v.conferma.serie;
    t.confAnno = v.conferma.anno;
    t.confNumero = v.conferma.Numero;
    t.confDettaglio = v.conferma.dettaglio;
    t.confRiga = v.conferma.riga;
    // Amounts go over in comma form, while the estimate is always a fixed zero already in that
    // form.
    t.importoFattura = conVirgola(v.importoFattura, kMascheraImporto);
    t.preventivo = QStringLiteral("000000000,00");
    t.costoEsterno = conVirgola(v.costoEsterno, kMascheraImporto);
    t.richiedente = v.richiedente;
    t.tecnico = v.tecnico;
    t.riferimentoChiamataCliente = v.riferimentoChiamataCliente;
    // The assigned technician is the same user as the technician.
    t.tecnicoAssegnato = v.tecnico;
    t.descrizioneProdotto = v.descrizioneProdotto;
    t.codiceFasciaAssegnata = v.fasciaAssegnata;
    t.codiceTipoTariffa = v.tipoTariffa;
    // QStringList::value gives an empty string past the end, so a shorter list leaves the later
    // contracts empty.
    t.contrattoA1 = sezioni.value(0);
    t.contrattoA2 = sezioni.value(1);
    t.contrattoB1 = sezioni.value(2);
    t.contrattoB2 = sezioni.value(3);
    t.codiceSezioneContratto = v.codiceCausale;
    return t;
}

LumoXLFields campiLumoXL(const ValoriLumoXL& v) {
    // Here the reason fields take the plain code, and the amounts keep their dot masks. A hidden
    // value flagged Null becomes an empty text.
    LumoXLFields f;
    f.idProgetto = v.idProgetto;
    f.idLumoXL = v.idLumoXL;
    f.dataApertura = v.dataApertura;
    f.dataAssegnata = v.dataAssegnata;
    f.dataChiusura = v.dataChiusura;
    f.richiedente = v.richiedente;
    f.tecnico = v.tecnico;
    f.clienteRichiedente = v.clienteRichiedente;
    f.riferimentoChiamataCliente = v.riferimentoChiamataCliente;
    f.causale = v.codiceCausale;
    f.causaleChiusura = v.codiceCausale;
    f.tipoTariffa = v.tipoTariffa;
    f.importoFattura = v.importoFatturaNull ? QString() : v.importoFattura;
    f.fasciaAssegnata = v.fasciaAssegnata;
    f.stato = v.stato;
    f.costoEsterno = v.costoEsternoNull ? QString() : v.costoEsterno;
    f.costoInterno = v.costoInterno;
    f.costoMateriale = v.costoMaterialeNull ? QString() : v.costoMateriale;
    f.valoreMateriale = v.valoreMaterialeNull ? QString() : v.valoreMateriale;
    f.ore = v.oreNull ? QString() : v.ore;
    f.ConfermaSerie = v.conferma.serie;
    f.ConfermaAnno = v.conferma.anno;
    f.ConfermaNumero = v.conferma.Numero;
    f.ConfermaDettaglio = v.conferma.dettaglio;
    f.ConfermaRiga = v.conferma.riga;
    f.importoAlternativo = v.importoAlternativo;
    f.orePreviste = v.orePreviste;
    f.forfaitPrevisto = v.forfaitPrevisto;
    f.descrizioneSezioneContratto = v.descrizioneCausale;
    f.flagContratto = v.flagContratto;
    f.flagSospeso = v.flagSospeso;
    return f;
}

} // namespace lumoxl
