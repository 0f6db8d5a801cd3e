#pragma once

#include "common/error.h"

#include <QString>
#include <exception>
#include <functional>
#include <utility>

// The server's error for a lock held by another connection longer than the
// statement time-out.
inline constexpr long kErroreAttesaBlocco = 1205;
// What the user reads instead of the server's text for it.
inline const QString kMessaggioAttesaBlocco =
    QStringLiteral("Il database è occupato da un'altra operazione. Riprovare tra qualche istante.");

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

// Runs a handler's work, showing an unexpected failure (mostraErrore)
// instead of letting it leave the handler.
template <class Work> void eseguiProtetto(Work&& work) {
    try {
        std::forward<Work>(work)();
    } catch (const VelmaroError& e) {
        mostraErrore(e);
    } catch (const std::exception& e) {
        mostraErrore(e);
    }
}

// The same for work that gives a value: the work's value, or seInterrotta
// when a failure was shown instead.
template <class Work, class Value> Value eseguiProtetto(Work&& work, Value seInterrotta) {
    try {
        return std::forward<Work>(work)();
    } catch (const VelmaroError& e) {
        mostraErrore(e);
    } catch (const std::exception& e) {
        mostraErrore(e);
    }
    return seInterrotta;
}

// A window's handler run through eseguiProtetto.
template <class Window> std::function<void()> protetto(Window* window, void (Window::*handler)()) {
    return [window, handler] { eseguiProtetto([&] { (window->*handler)(); }); };
}
