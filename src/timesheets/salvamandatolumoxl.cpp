#include "timesheets/salvamandatolumoxl.h"

#include "backoffice/mandatitecnici.h"
#include "common/chilometraggio.h"
#include "common/clog.h"
#include "common/errorbox.h"
#include "common/errorlog.h"
#include "common/fieldtext.h"
#include "common/letture.h"
#include "common/numbers.h"
#include "common/numerodigitato.h"
#include "common/registrazionisospese.h"
#include "common/session.h"
#include "common/textchecks.h"
#include "common/valuerecords.h"
#include "db/mandatilumoxl.h"
#include "db/masterlists.h"
#include "db/recordqueries.h"
#include "platform/messagebox.h"
#include "timesheets/timesheetsupport.h"

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;
using namespace timesheets;

namespace mandatolumoxl {

namespace {

const QString kCrLf = u"\r\n"_s;

qint64 centesimi(double value) {
    return std::llround(value * 100);
}

// The "0.00" form formattaOreDecimali takes.
QString testoTotale(double value) {
    return QString::number(value, 'f', 2);
}

// A number (project, request, intervention) as the statements take it: a
// whole number of at most nine digits, 0 included; none for any other text,
// which must reach no statement.
std::optional<qint32> numeroPerIstruzione(const QString& testo) {
    const QString t = testo.trimmed();
    if (!isWholeNumber(t) || t.size() > 9)
        return std::nullopt;
    return t.toInt();
}

QString cinqueCifre(qint32 numero) {
    return QString::number(numero).rightJustified(5, u'0');
}

// An intervention as the user reads it, and how to finish it from the sheet
// when the back office holds it and the database does not.
QString nomeIntervento(const QString& richiesta, const QString& progressivo) {
    return nomeRegistrazione(GenereRegistrazione::MandatoTecnico, richiesta + u"/"_s + progressivo);
}
QString percorso(const QString& richiesta) {
    return u"digitare "_s + richiesta + u" in \"N° Attività\""_s;
}
QString sceltaIntervento(const QString& progressivo) {
    return u"scegliere "_s + progressivo + u" in \"N° Intervento\" e salvare"_s;
}
// The way to finish it, after its opening ("Per completarlo").
QString percorsoIntervento(const QString& richiesta, const QString& progressivo) {
    return u", "_s + percorso(richiesta) + u" del \"Rapporto tecnico\", "_s + sceltaIntervento(progressivo) +
           u"."_s;
}

// What the intervention's save says after a failure, by how far it got. The
// sheet shown can repeat the save; the silent booking has no sheet to repeat
// it in, so it names the sheet.
RigheSalvataggio righe(const QString& richiesta, const QString& progressivo, ModoIntervento modo) {
    const QString giaInviato = nomeIntervento(richiesta, progressivo) +
                               u" è già stato inviato al gestionale: il database non è stato modificato. "_s;
    const QString rimedio =
        modo == ModoIntervento::Silent
            ? u"Per completarlo"_s + percorsoIntervento(richiesta, progressivo)
            : u"Per completarlo, ripetere il salvataggio (anche dopo aver chiuso la finestra: "_s +
                  percorso(richiesta) + u", "_s + sceltaIntervento(progressivo) + u")."_s;
    return {giaInviato + rimedio, u"Il mandato "_s + progressivo + u" è stato salvato."_s};
}

// Keeps the intervention the back office took and the database did not,
// with what was booked, for a later save to finish. The change of a row the
// database held before is named as a change, the database holding the older
// values; one kept already keeps the name it was first kept under.
void tieniIntervento(const CampiIntervento& c, const QString& richiesta, const QString& progressivo,
                     bool modifica, const CifreRegistrazione& cifre) {
    CampiIntervento prenotato = c;
    prenotato.progressivo = progressivo;
    prenotato.rigaNelDatabase = modifica;
    const QString chiave = richiesta + u"/"_s + progressivo;
    registrazioniSospese().tieni(
        GenereRegistrazione::MandatoTecnico, chiave,
        {.numero = chiave, .modifica = modifica, .percorso = percorsoIntervento(richiesta, progressivo)},
        prenotato, cifre);
}

// The database part failed after the booking: logged, and told with the
// line of a save the back office alone holds. Gives the text shown.
QString erroreDopoGestionale(const QString& richiesta, const QString& progressivo, ModoIntervento modo,
                             const std::exception& e) {
    logLine(u"Intervento "_s + richiesta + u"/"_s + progressivo + u" non scritto nel database: "_s +
            numeroEDescrizione(e));
    return mostraSalvataggioFallito(e, Avanzamento::SoloGestionale, righe(richiesta, progressivo, modo));
}

// An intervention kept as new, deleted from the back office, whose request
// the database refused to reopen: what was done, what was not, and when it
// will be right; nothing to tell when the request's stored totals are not
// seen to count it (contato false: they are not the others' plus its own).
// Logged.
QString totaliDopoSospesoCancellato(const QString& richiesta, const QString& progressivo,
                                    std::optional<bool> contato, const std::exception& e) {
    if (contato == false) {
        logLine(u"Intervento "_s + richiesta + u"/"_s + progressivo +
                u" cancellato, richiesta non riaperta nel database (i totali non lo contavano): "_s +
                numeroEDescrizione(e));
        return QString();
    }
    logLine(u"Intervento "_s + richiesta + u"/"_s + progressivo +
            u" cancellato, totali della richiesta non scritti nel database: "_s + numeroEDescrizione(e));
    const auto* errore = dynamic_cast<const VelmaroError*>(&e);
    QString motivo = errore ? motivoLettura(*errore) : numeroEDescrizione(e);
    if (motivo.endsWith(u'.'))
        motivo.chop(1);
    const QString cancellato = nomeIntervento(richiesta, progressivo) +
                               u" è stato cancellato dal gestionale (il database non lo conteneva), ma "_s;
    const QString corretti = u"saranno corretti al prossimo salvataggio di un intervento della richiesta."_s;
    if (!contato)
        return cancellato + u"non è stato possibile verificare se i totali della richiesta "_s + richiesta +
               u" nel database lo contano ("_s + motivo + u"): se lo contano, "_s + corretti;
    return cancellato + u"i totali della richiesta "_s + richiesta + u" nel database lo contano ancora ("_s +
           motivo + u"): "_s + corretti;
}

// The outcome's state, for a result that carries more.
void segna(EsitoIntervento& esito, const EsitoSalvataggio& stato) {
    static_cast<EsitoSalvataggio&>(esito) = stato;
}

} // namespace

double leggiPrezzo(const QString& testo) {
    QString t = testo.trimmed();
    const qsizetype virgola = t.indexOf(u',');
    if (virgola >= 0 && !t.left(virgola).contains(u'.'))
        t[virgola] = u'.';
    return readNumber(t);
}

QString numeroSemplice(double value) {
    QString t = QString::number(value, 'f', 2);
    while (t.endsWith(u'0'))
        t.chop(1);
    if (t.endsWith(u'.'))
        t.chop(1);
    return t == u"-0"_s ? u"0"_s : t;
}

namespace {

// The numbers and dates of the fields, each read once; the checks and the
// booking work on these. The intervention's own number is read where it is
// needed, since a number too large is an error of the save.
struct Letti {
    std::optional<qint32> richiesta; // none: not wholly a whole number
    std::optional<qint32> progetto;
    QString data; // dd/mm/yyyy
    QString oreDecimali;
    double ore = 0;
    double prezzo = 0; // the confirmation's price
    double importoDaFatturare = 0;
    double importoAlternativo = 0;
    double costoEsterno = 0;
    double costoMateriale = 0;
    double costoSostituzioni = 0;
    double kmIniziali = 0;
    double kmFinali = 0;
    QString tariffa; // its letter
    ModoIntervento modo = ModoIntervento::Normale;
};

Letti leggi(const CampiIntervento& c) {
    Letti v;
    v.richiesta = numeroPerIstruzione(c.idLumoXL);
    v.progetto = numeroPerIstruzione(c.idProgetto);
    v.data = convertiDataGGMMAA(c.dataMandato);
    v.oreDecimali = oreDecimali(c.ore);
    v.ore = readNumber(v.oreDecimali);
    v.prezzo = leggiPrezzo(c.prezzoCNF);
    v.importoDaFatturare = readNumber(c.importoDaFatturare.trimmed());
    v.importoAlternativo = readNumber(c.importoAlternativo.trimmed());
    v.costoEsterno = readNumber(c.costoEsterno.trimmed());
    v.costoMateriale = readNumber(c.costoMateriale.trimmed());
    v.costoSostituzioni = readNumber(c.costoSostituzioni.trimmed());
    v.kmIniziali = readNumber(c.kmIniziali.trimmed());
    v.kmFinali = readNumber(c.kmFinali.trimmed());
    v.tariffa = c.tipoTariffa.left(1);
    v.modo = modoIntervento(c.modo);
    return v;
}

// conImporto: the computed amount too, which reads the tariff's cost.
Totali totaliCon(const CampiIntervento& c, const Letti& v, const SommeInterventiLumoXL& altri,
                 bool conImporto = true);
bool verifica(const CampiIntervento& c, const Letti& v, std::optional<QString>* importoCorretto);

} // namespace

Totali leggiTotali(const CampiIntervento& c, bool conImporto) {
    const Letti v = leggi(c);
    SommeInterventiLumoXL altri;
    if (v.richiesta)
        altri = sommeAltriInterventiConSospesi(
            *v.richiesta,
            c.progressivo.trimmed().isEmpty() ? -1 : wholeNumber(c.progressivo, Whole::HalfEvenOrOverflow));
    return totaliCon(c, v, altri, conImporto);
}

namespace {

// The boxes' totals are texts the window shows as they were typed when the
// request has no other intervention; the save books what they show.
Totali totaliCon(const CampiIntervento& c, const Letti& v, const SommeInterventiLumoXL& altri,
                 bool conImporto) {
    double esterno = v.costoEsterno;
    double materiale = v.costoMateriale;
    double sostituzioni = v.costoSostituzioni;
    double ore = v.ore;
    Totali t;
    if (!altri.righe) {
        t.costoEsterno = c.costoEsterno;
        t.costoMateriale = c.costoMateriale;
        t.costoSostituzioni = c.costoSostituzioni;
        t.ore = c.ore.contains(u':') ? testoTotale(ore) : c.ore;
    } else {
        esterno += altri.costoEsterno;
        materiale += altri.costoMateriale;
        sostituzioni += altri.valoreMateriale;
        ore += altri.ore;
        t.costoEsterno = testoTotale(esterno);
        t.costoMateriale = testoTotale(materiale);
        t.costoSostituzioni = testoTotale(sostituzioni);
        t.ore = testoTotale(ore);
    }

    if (conImporto) {
        double importo = 0;
        const QString& tariffa = v.tariffa;
        if (v.prezzo > 0) {
            importo = v.prezzo;
        } else {
            const double alternativo = v.importoAlternativo;
            if (tariffa == u"F"_s) {
                importo = alternativo;
            } else if (tariffa == u"H"_s) {
                importo = ore * alternativo;
            } else if (tariffa == u"S"_s || tariffa == u"X"_s) {
                try {
                    if (const std::optional<CTipoTariffa> tipo = getTipoTariffa(tariffa))
                        importo = ore * tipo->Costo();
                } catch (const VelmaroError& e) {
                    // A cost not read is no 0: the amount stays blank.
                    t.tariffaNonLetta = u"la tariffa "_s + tariffa;
                    t.erroreTariffa = e;
                }
            }
            if (tariffa != u"F"_s)
                importo += esterno + materiale + sostituzioni;
        }
        if (!t.erroreTariffa)
            t.importoCalcolato = formattaOreDecimali(testoTotale(importo));
    }
    t.costoEsterno = formattaOreDecimali(t.costoEsterno);
    t.costoMateriale = formattaOreDecimali(t.costoMateriale);
    t.costoSostituzioni = formattaOreDecimali(t.costoSostituzioni);
    t.ore = formattaOreDecimali(t.ore);
    return t;
}

} // namespace

bool verifyFieldsMandato(const CampiIntervento& c, std::optional<QString>* importoCorretto) {
    return verifica(c, leggi(c), importoCorretto);
}

namespace {

bool verifica(const CampiIntervento& c, const Letti& v, std::optional<QString>* importoCorretto) {
    if (!verificaData(c.dataMandato))
        return rifiuta(u"Data mandato non valida."_s);
    if (c.operatore.isEmpty())
        return rifiuta(u"Selezionare l'operatore."_s);
    if (v.ore == 0)
        return rifiuta(u"Specificare le ore."_s);
    if (!verificaQuartiOra(v.oreDecimali))
        return rifiuta(u"Numore ore inserite non corretto."_s);
    if (c.descrizione.trimmed().isEmpty())
        return rifiuta(u"Specificare una descrizione per il Mandato."_s);
    if (c.causaleContratto.isEmpty())
        return rifiuta(u"Causale Contratto LUMOXL non valida."_s);

    const double prezzo = v.prezzo;
    const QString& tariffa = v.tariffa;
    CCausale causale;
    causale.parse(c.causaleContratto);
    const bool conContratto = causale.flagYN == u"SI"_s;
    if (prezzo == 0) {
        if (!conContratto && tariffa.isEmpty())
            return rifiuta(u"Selezionare il Tipo Tariffa."_s);
        if (conContratto && !tariffa.isEmpty() &&
            showMessage(u"Stai creando un LUMOXL a pagamento su un contratto. Continui? "_s,
                        kTitoloAttenzione, MsgIcon::Information, MsgButtons::YesNo,
                        MsgAnswer::Yes) != MsgAnswer::Yes)
            return false;
    }
    if (c.flagSospeso.isEmpty())
        return rifiuta(u"Specificare se il Mandato è sospeso o meno."_s);

    if (c.flagSospeso.startsWith(u'N')) {
        const double importo = v.importoDaFatturare;
        if (prezzo == 0) {
            const bool senzaImporto =
                tariffa == u"G"_s ||
                (conContratto && !QStringList{u"S"_s, u"X"_s, u"H"_s, u"F"_s}.contains(tariffa));
            if (importo == 0 && !senzaImporto)
                return rifiuta(u"Specificare l'importo da fatturare."_s);
        } else if (prezzo == 1) {
            if (importo == 0)
                return rifiuta(u"Specificare l'importo da fatturare."_s);
        } else if (centesimi(importo) != centesimi(prezzo)) {
            const QString testo = numeroSemplice(prezzo);
            mostraAttenzione(u"L'importo da fatturare deve essere EURO "_s + testo);
            if (importoCorretto)
                *importoCorretto = testo;
            return false;
        }
    }
    return verificaChilometraggio(c.kmIniziali, c.kmFinali);
}

} // namespace

bool verificaColonneMandato(const CampiIntervento& c) {
    const QString tabella = u"mandato_lumoxl"_s;
    return colonneAmmesse(
               {{u"Descrizione per Fatturazione"_s, tabella, u"descrizione"_s, c.descrizione.trimmed()},
                {u"Annotazioni Interne"_s, tabella, u"note"_s, c.note.trimmed()},
                {u"Mezzo"_s, tabella, u"mezzo"_s, validaMezzo(c.mezzo)}}) &&
           recordAmmesso({{u"Descrizione per Fatturazione"_s, c.descrizione.trimmed()}});
}

EsitoIntervento executeAggiornaMandato(const CampiIntervento& c, NumeroRecord& numeroTenuto) {
    EsitoIntervento esito;
    // The database part tells its own failure.
    eseguiSalvataggio([&] {
        const Letti v = leggi(c);
        const std::optional<qint32>& richiesta = v.richiesta;
        const std::optional<qint32>& progetto = v.progetto;
        if (!richiesta || !progetto || *richiesta == 0 || *progetto == 0)
            return;
        if (!verifica(c, v, &esito.importoDaFatturare) || !verificaColonneMandato(c)) {
            segna(esito, EsitoSalvataggio::rifiutato(QString()));
            return;
        }

        const QString flag = c.flagSospeso.left(1);
        const bool chiusa = flag == u"N"_s;
        const QString& data = v.data;
        QString dataChiusura;
        if (chiusa)
            dataChiusura = v.modo == ModoIntervento::Silent ? convertiDataGGMMAA(c.dataNuovoStato) : data;
        CCausale causale;
        if (!c.causaleContratto.isEmpty())
            causale.parse(c.causaleContratto);
        const QString& tariffa = v.tariffa;
        const auto importo = [](double valore) { return maschera(valore, 9, 2); };

        const bool nuovo = c.progressivo.trimmed().isEmpty();
        qint32 numero = 0;
        if (nuovo) {
            std::optional<qint64> dato;
            try {
                dato = numeroTenuto.ottieni([&]() -> std::optional<qint64> {
                    qint32 n = getNuovoProgressivoMandatoLumoXL(*richiesta);
                    // A number the back office alone holds is taken: booked
                    // again, it would write over that intervention.
                    while (n >= 1 && registrazioniSospese().contiene(GenereRegistrazione::MandatoTecnico,
                                                                     QString::number(*richiesta) + u"/"_s +
                                                                         QString::number(n)))
                        ++n;
                    return n < 1 ? std::nullopt : std::optional<qint64>(n);
                });
            } catch (const VelmaroError& e) {
                // No number taken as the first: nothing is booked or written.
                mostraLetturaFallita(
                    u"il numero del nuovo mandato della richiesta "_s + QString::number(*richiesta), e);
                return;
            }
            if (!dato) {
                showMessage(u"Numero del nuovo mandato non disponibile."_s, kTitoloVelmaro,
                            MsgIcon::Information);
                return;
            }
            numero = static_cast<qint32>(*dato);
        } else {
            numero = wholeNumber(c.progressivo, Whole::HalfEvenOrOverflow);
        }

        // The totals go to the back office and into the request: summed
        // again here, since the boxes show no other intervention when their
        // sum could not be read. Their reads, the tariff's cost among them,
        // stop the save when one fails.
        Totali totali;
        try {
            totali = totaliCon(c, v, sommeAltriInterventiConSospesi(*richiesta, nuovo ? -1 : numero));
            if (totali.erroreTariffa)
                throw *totali.erroreTariffa;
        } catch (const VelmaroError& e) {
            const QString errore = QString::number(e.number()) + u" - "_s + e.description();
            logLine(u"Intervento "_s + QString::number(*richiesta) + u"/"_s + QString::number(numero) +
                    u" non salvato, totali della richiesta non letti: "_s + errore);
            mostraErrore(e, u"Totali della richiesta non disponibili: il mandato non è stato salvato."_s);
            return;
        }

        // An intervention shown under its number whose row the database
        // lacks: the row is written when this program keeps it as booked;
        // otherwise nothing under that number is left to save (deleted
        // meanwhile), and nothing is booked.
        const QString chiave = QString::number(*richiesta) + u"/"_s + QString::number(numero);
        bool inserisci = nuovo;
        if (!nuovo) {
            RecordSet riga = selectMandatoLumoXL(*richiesta, numero);
            const bool rigaMancante = riga.recordCount() == 0;
            riga.close();
            if (rigaMancante) {
                const QString nome = nomeIntervento(QString::number(*richiesta), QString::number(numero));
                const VerificaNumero verifica = verificaNumeroDigitato(
                    {GenereRegistrazione::MandatoTecnico, chiave, nome, nome, [] { return false; }});
                if (verifica.esito) {
                    segna(esito, *verifica.esito);
                    return;
                }
                inserisci = true;
            }
        }

        MandatoLumoXLFields f;
        f.idLumoXL = QString::number(*richiesta);
        f.progressivo = QString::number(numero);
        f.data = data;
        f.operatore = c.operatore;
        f.ore = maschera(v.ore, 2, 2);
        f.flagSospeso = flag;
        f.flagDirittoChiamata = c.dirittoChiamata.left(1);
        f.costoEsterno = importo(v.costoEsterno);
        f.costoMateriale = importo(v.costoMateriale);
        f.valoreMateriale = importo(v.costoSostituzioni);
        f.partenza = c.partenza;
        f.mezzo = validaMezzo(c.mezzo);
        f.kmIniziali = importo(v.kmIniziali);
        f.kmFinali = importo(v.kmFinali);

        // The totals are the texts the boxes show: read back as the boxes
        // would be.
        const auto totale = [](const QString& testo) { return readNumber(testo.trimmed()); };
        ChiusuraLumoXLFields k;
        k.idProgetto = QString::number(*progetto);
        k.idLumoXL = f.idLumoXL;
        k.causaleChiusura = causale.codiceCausale.trimmed();
        k.tipoTariffa = tariffa;
        k.importoFattura = importo(v.importoDaFatturare);
        k.importoAlternativo =
            tariffa == u"F"_s || tariffa == u"H"_s ? importo(v.importoAlternativo) : u"000000000.00"_s;
        k.dataChiusura = dataChiusura;
        k.stato = chiusa ? u"C"_s : QString();
        k.costoEsterno = importo(totale(totali.costoEsterno));
        k.costoMateriale = importo(totale(totali.costoMateriale));
        k.valoreMateriale = importo(totale(totali.costoSostituzioni));
        k.ore = maschera(totale(totali.ore), 2, 2);
        k.modo = v.modo;

        const QString descrizione = c.descrizione.trimmed();
        if (!trasferisciMandatoLumoXL(c.idLumoXL.trimmed(), cinqueCifre(numero), data, f.operatore,
                                      chiusa ? u"C"_s : u"S"_s, tariffa, f.ore, descrizione,
                                      f.flagDirittoChiamata, causale.idReparto.trimmed(), k.importoFattura,
                                      k.costoEsterno, k.costoMateriale, k.valoreMateriale, k.ore, v.modo,
                                      dataChiusura))
            return;
        try {
            registraInterventoLumoXL(inserisci, f, k, c.note.trimmed(), descrizione);
        } catch (const std::exception& e) {
            // What the request's totals summed elsewhere count it with.
            CifreRegistrazione cifre;
            cifre.progetto = k.idProgetto;
            cifre.richiesta = f.idLumoXL;
            cifre.numero = f.progressivo;
            cifre.operatore = f.operatore;
            cifre.valori = {{Cifra::ore, cifraColonna(v.ore)},
                            {Cifra::costoEsterno, cifraColonna(v.costoEsterno)},
                            {Cifra::costoMateriale, cifraColonna(v.costoMateriale)},
                            {Cifra::valoreMateriale, cifraColonna(v.costoSostituzioni)}};
            tieniIntervento(c, f.idLumoXL, f.progressivo, !inserisci, cifre);
            segna(esito,
                  EsitoSalvataggio::fallitoDopo(Avanzamento::SoloGestionale, f.progressivo,
                                                erroreDopoGestionale(f.idLumoXL, f.progressivo, v.modo, e)));
            return;
        }
        registrazioniSospese().completata(GenereRegistrazione::MandatoTecnico, chiave);
        if (inserisci)
            mostraAttenzione(u"CREATO MANDATO "_s + f.progressivo);
        segna(esito, EsitoSalvataggio::fatto(f.progressivo));
    });
    return esito;
}

QString chiaveIntervento(const QString& idLumoXL, const QString& progressivo) {
    const std::optional<qint32> richiesta = numeroPerIstruzione(idLumoXL);
    const std::optional<qint32> numero = numeroPerIstruzione(progressivo);
    if (!richiesta || !numero)
        return QString();
    return QString::number(*richiesta) + u"/"_s + QString::number(*numero);
}

QList<qint32> interventiSospesi(qint32 richiesta) {
    const QString prefisso = QString::number(richiesta) + u"/"_s;
    QList<qint32> numeri;
    for (const QString& chiave : registrazioniSospese().chiavi(GenereRegistrazione::MandatoTecnico))
        if (chiave.startsWith(prefisso))
            numeri << chiave.mid(prefisso.size()).toInt();
    std::sort(numeri.begin(), numeri.end());
    return numeri;
}

std::optional<CampiIntervento> interventoSospeso(qint32 richiesta, qint32 progressivo) {
    return registrazioniSospese().valori<CampiIntervento>(GenereRegistrazione::MandatoTecnico,
                                                          QString::number(richiesta) + u"/"_s +
                                                              QString::number(progressivo));
}

EsitoCancellazione executeCancellaMandato(const QString& idProgetto, const QString& idLumoXL,
                                          const QString& progressivo) {
    EsitoCancellazione esito;
    eseguiProtetto([&] {
        const std::optional<qint32> progetto = numeroPerIstruzione(idProgetto);
        const std::optional<qint32> richiesta = numeroPerIstruzione(idLumoXL);
        const std::optional<qint32> numero = numeroPerIstruzione(progressivo);
        if (!progetto || !richiesta || !numero)
            return;
        if (showMessage(u"Confermi cancellazione del Mandato selezionato?"_s, kTitoloAttenzione,
                        MsgIcon::None, MsgButtons::YesNo, MsgAnswer::Yes) != MsgAnswer::Yes ||
            *richiesta == 0 || *numero == 0)
            return;
        const QString intervento = QString::number(*richiesta) + u"/"_s + QString::number(*numero);
        // Kept as new, the database never held it: no row to delete, only the
        // request's totals, which still count it.
        const std::optional<CampiIntervento> tenuto = interventoSospeso(*richiesta, *numero);
        const bool senzaRiga = tenuto && !tenuto->rigaNelDatabase;
        const auto elimina = [&](bool conRiga, std::optional<bool>* contato) {
            eliminaInterventoLumoXL(QString::number(*progetto), QString::number(*richiesta),
                                    QString::number(*numero), conRiga, contato);
        };
        esito = cancella({.genere = GenereCancellazione::MandatoTecnico,
                          .chiave = QString::number(*progetto) + u"/"_s + intervento,
                          .nome = u"Intervento "_s + intervento,
                          .gestionale =
                              [&](bool giaInviata) {
                                  return cancellaMandatoLumoXL(cinqueCifre(*richiesta), cinqueCifre(*numero),
                                                               giaInviata);
                              },
                          .database =
                              [&] {
                                  if (!senzaRiga)
                                      elimina(true, nullptr);
                              },
                          .seguito = [&]() -> QString {
                              if (!senzaRiga)
                                  return QString();
                              // Whether the request's stored totals count it.
                              std::optional<bool> contato;
                              try {
                                  elimina(false, &contato);
                                  return QString();
                              } catch (const std::exception& e) {
                                  return totaliDopoSospesoCancellato(QString::number(*richiesta),
                                                                     QString::number(*numero), contato, e);
                              }
                          },
                          .nonCancellato = kMandatoNonCancellato,
                          .soloGestionale = kCancellatoNelGestionale});
        // Gone from the back office: nothing is left there to finish.
        if (esito.nelGestionale())
            registrazioniSospese().completata(GenereRegistrazione::MandatoTecnico, intervento);
    });
    return esito;
}

} // namespace mandatolumoxl
