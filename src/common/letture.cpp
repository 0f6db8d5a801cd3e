/*
 * Builds and shows the texts for failed back-office reads and for commands refused on a record
 * that was not read whole. motivoLettura picks the reason and testoLetturaFallita wraps it in the
 * sentence. mostraLetturaFallita logs the failure and shows it unless it was already shown.
 * testoCaricamentoIncompleto words a refusal for a save, a deletion or a named command.
 * CaricamentoIncompleto holds the mark and the route, and impedisce turns them into that refusal.
 */
#include "common/letture.h"

#include "common/errorbox.h"
#include "common/errorlog.h"
#include "common/messagetitles.h"
#include "platform/messagebox.h"

bool letturaGestionaleFallita(const VelmaroError& e) {
    return e.number() == kErroreGestionaleIrraggiungibile || e.number() == kErroreGiaSegnalato ||
           e.number() == kErroreRispostaIlleggibile;
}

QString motivoLettura(const VelmaroError& e) {
    // A lock wait that ran out is told as the busy message, whatever its number. Its first letter
    // is lowered because it follows "Impossibile leggere ...: ".
    if (attesaBlocco(e)) {
        // The busy sentence, after the colon of "Impossibile leggere ...".
        QString occupato = kMessaggioAttesaBlocco;
        occupato[0] = occupato[0].toLower();
        return occupato;
    }
    switch (e.number()) {
    case kErroreGestionaleIrraggiungibile:
        return QStringLiteral("il gestionale non è raggiungibile.");
    case kErroreRispostaIlleggibile:
        return QStringLiteral("risposta del gestionale non leggibile (") + e.description() +
               QStringLiteral(").");
    default:
        // Any other failure shows its number and description, for example "5 - Invalid procedure
        // call or argument".
        return QString::number(e.number()) + QStringLiteral(" - ") + e.description();
    }
}

QString testoLetturaFallita(const QString& cosa, const VelmaroError& e) {
    return QStringLiteral("Impossibile leggere ") + cosa + QStringLiteral(": ") + motivoLettura(e);
}

void registraLetturaFallita(const QString& cosa, const VelmaroError& e) {
    logLine(QStringLiteral("LETTURA NON RIUSCITA - ") + cosa + QStringLiteral(" - ") +
            QString::number(e.number()) + QStringLiteral(" - ") + e.description());
}

// The log line is written first, so a failure that was already shown is still logged even though
// nothing is displayed and the empty text is returned.
QString mostraLetturaFallita(const QString& cosa, const VelmaroError& e) {
    registraLetturaFallita(cosa, e);
    if (e.number() == kErroreGiaSegnalato)
        return {};
    const QString text = testoLetturaFallita(cosa, e);
    showMessage(text, kTitoloVelmaro, MsgIcon::Exclamation);
    return text;
}

// Only a lock wait is told here, as a read failure. For every other error it returns false without
// logging, so the caller can report it as the command's failure.
bool mostraAttesaComeLettura(const QString& cosa, const VelmaroError& e) {
    if (!attesaBlocco(e))
        return false;
    mostraLetturaFallita(cosa, e);
    return true;
}

namespace {

// A window's route is written for its save; a deletion repeats itself.
const QString kRipetereSalvataggio = QStringLiteral("ripetere il salvataggio.");

// Only the closing words of the route change, and only for a deletion or another command. For
// example, "Scegliere di nuovo la richiesta e ripetere il salvataggio." becomes "... e ripetere la
// cancellazione." for a deletion. A route that does not end with kRipetereSalvataggio is kept
// exactly as given.
QString rimedioPer(const QString& rimedio, ComandoRifiutato comando) {
    if (comando == ComandoRifiutato::Salvataggio || !rimedio.endsWith(kRipetereSalvataggio))
        return rimedio;
    return rimedio.chopped(kRipetereSalvataggio.size()) + (comando == ComandoRifiutato::Cancellazione
                                                               ? QStringLiteral("ripetere la cancellazione.")
                                                               : QStringLiteral("ripetere il comando."));
}

} // namespace

// The outcome phrase depends on the command: nothing saved, nothing deleted, or the named command
// not run. The route follows it, with its closing words adjusted by rimedioPer.
QString testoCaricamentoIncompleto(const QString& cosa, const QString& rimedio, ComandoRifiutato comando,
                                   const QString& nomeComando) {
    const QString esito =
        comando == ComandoRifiutato::Salvataggio ? QStringLiteral(": nessun dato è stato salvato. ")
        : comando == ComandoRifiutato::Cancellazione
            ? QStringLiteral(": nessun dato è stato cancellato. ")
            : QStringLiteral(": il comando \"") + nomeComando + QStringLiteral("\" non è stato eseguito. ");
    return QStringLiteral("Non è stato possibile leggere per intero ") + cosa + esito +
           rimedioPer(rimedio, comando);
}

bool rifiutaCaricamentoIncompleto(const QString& cosa, const QString& rimedio, ComandoRifiutato comando,
                                  const QString& nomeComando) {
    return rifiuta(testoCaricamentoIncompleto(cosa, rimedio, comando, nomeComando));
}

// A fixed route is wrapped in a function that returns it, so rimedio can always call m_rimedio in
// the same way.
CaricamentoIncompleto::CaricamentoIncompleto(QString rimedio)
    : m_rimedio([testo = std::move(rimedio)] { return testo; }) {}

CaricamentoIncompleto::CaricamentoIncompleto(std::function<QString()> rimedio)
    : m_rimedio(std::move(rimedio)) {}

// A route given to segna takes priority. Otherwise the window's function is called each time, so a
// route that depends on the window's current state is read at the moment of refusal.
QString CaricamentoIncompleto::rimedio() const {
    return m_rimedioSegnato.isEmpty() ? m_rimedio() : m_rimedioSegnato;
}

// While a mark is set, the refusal is shown and true is returned. The wording comes from m_cosa
// and from rimedio as it reads at that moment.
bool CaricamentoIncompleto::impedisce(ComandoRifiutato comando, const QString& nomeComando) const {
    if (!segnato())
        return false;
    rifiutaCaricamentoIncompleto(m_cosa, rimedio(), comando, nomeComando);
    return true;
}
