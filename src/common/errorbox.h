#pragma once

#include "common/error.h"

#include <QString>
#include <exception>
#include <functional>
#include <optional>
#include <utility>

// The server's error for a lock held by another connection longer than the
// statement time-out.
inline constexpr long kErroreAttesaBlocco = 1205;
// What the user reads instead of the server's text for it. It says nothing of
// what was saved: a save's outcome gives that line (mostraSalvataggioFallito).
inline const QString kMessaggioAttesaBlocco =
    QStringLiteral("Il database è occupato da un'altra operazione. Riprovare tra qualche istante.");
// The line of a save that failed before it stored anything.
inline const QString kNessunDatoSalvato = QStringLiteral("Nessun dato è stato salvato.");

// A failure that is a lock wait which ran out.
bool attesaBlocco(const VelmaroError& e);

// How far a save got when one of its steps failed.
enum class Avanzamento {
    Niente,         // nothing stored in either store
    SoloGestionale, // the back office holds the record, the database does not
    Entrambi,       // both stores hold the record; a step after them failed
};

// A save's own lines for how far it got; nothing stored reads the same for
// every save (kNessunDatoSalvato).
struct RigheSalvataggio {
    QString soloGestionale; // "La richiesta è già stata inviata al gestionale: ..."
    QString salvato;        // "L'ordine 10001 è stato salvato."
};

// The line the outcome gives.
QString rigaAvanzamento(Avanzamento avanzamento, const RigheSalvataggio& righe);

// The box of a save's failure, the only one: the failure in the program's
// words (testoErrore: the busy sentence for a lock wait, never the server's
// text; any other failure as "<number> - <description>", -1 for one no
// database names), then the line of how far the save got. Gives the text
// shown.
QString mostraSalvataggioFallito(const std::exception& e, Avanzamento avanzamento,
                                 const RigheSalvataggio& righe = {});

// "<number> - <description>" of any failure, as the log keeps it (-1 and
// its what() for one no database names).
QString numeroEDescrizione(const std::exception& e);

// The text of an unexpected failure as the user reads it: "<number> - <description>",
// or the sentence above for a lock wait that ran out (its number and the
// server's text then belong in the log).
QString testoErrore(const VelmaroError& e);

// The box of an unexpected failure: testoErrore, critical icon, title
// "VELMARO"; extra, when given, on a line of its own after it. A lock wait
// that ran out is also logged as "ERRORE 1205 - <server's text>". Gives the
// text shown.
QString mostraErrore(const VelmaroError& e, const QString& extra = {});
// Any other failure as error -1 with its what() (a VelmaroError seen as a
// std::exception keeps its number).
QString mostraErrore(const std::exception& e, const QString& extra = {});

// The information box of a notice or of a check the user's input failed:
// title "ATTENZIONE", information icon, OK.
void mostraAttenzione(const QString& text);
// The same box for a check that refuses: gives false, so a check can end
// with "return rifiuta(...)".
bool rifiuta(const QString& text);

// Runs a handler's work, showing an unexpected failure (mostraErrore, with
// extra when given) instead of letting it leave the handler.
template <class Work> void eseguiProtetto(Work&& work, const QString& extra = {}) {
    try {
        std::forward<Work>(work)();
    } catch (const VelmaroError& e) {
        mostraErrore(e, extra);
    } catch (const std::exception& e) {
        mostraErrore(e, extra);
    }
}

// The same for work that gives a value: the work's value, or seInterrotta
// when a failure was shown instead.
template <class Work, class Value>
Value eseguiProtetto(Work&& work, Value seInterrotta, const QString& extra = {}) {
    try {
        return std::forward<Work>(work)();
    } catch (const VelmaroError& e) {
        mostraErrore(e, extra);
    } catch (const std::exception& e) {
        mostraErrore(e, extra);
    }
    return seInterrotta;
}

// Runs a step of a save that had got as far as avanzamento: a failure it
// throws is shown by mostraSalvataggioFallito. The text shown; none when the
// step ended without a failure.
template <class Work>
std::optional<QString> eseguiPasso(Avanzamento avanzamento, const RigheSalvataggio& righe, Work&& work) {
    try {
        std::forward<Work>(work)();
        return std::nullopt;
    } catch (const std::exception& e) {
        return mostraSalvataggioFallito(e, avanzamento, righe);
    }
}

// A save's work whose failures escape only before anything is stored (what
// fails later is told by the work itself, through eseguiPasso).
template <class Work> void eseguiSalvataggio(Work&& work) {
    eseguiPasso(Avanzamento::Niente, {}, std::forward<Work>(work));
}

// The same for work that gives a value: the work's value, or seInterrotta
// when a failure was shown instead.
template <class Work, class Value> Value eseguiSalvataggio(Work&& work, Value seInterrotta) {
    try {
        return std::forward<Work>(work)();
    } catch (const std::exception& e) {
        mostraSalvataggioFallito(e, Avanzamento::Niente);
    }
    return seInterrotta;
}

// A window's handler run through eseguiProtetto.
template <class Window> std::function<void()> protetto(Window* window, void (Window::*handler)()) {
    return [window, handler] { eseguiProtetto([&] { (window->*handler)(); }); };
}
