#pragma once

#include "common/error.h"
#include "common/letture.h"

#include <optional>
#include <type_traits>
#include <utility>

// What a read that throws its failure gave: its value, or the number of the
// read failure it threw (common/letture.h). A caller that tells nothing keeps
// oppure(): the value, or nothing (no records, "", 0).
template <class T> struct Letto {
    std::optional<T> valore;
    long errore = 0;
    T oppure(T vuoto = T{}) const { return valore.value_or(std::move(vuoto)); }
};

// Runs the read; a failure that is not a read's (letturaGestionaleFallita)
// goes on to the test.
template <class Read> auto letto(Read&& read) -> Letto<std::decay_t<decltype(read())>> {
    Letto<std::decay_t<decltype(read())>> l;
    try {
        l.valore = std::forward<Read>(read)();
    } catch (const VelmaroError& e) {
        if (!letturaGestionaleFallita(e))
            throw;
        l.errore = e.number();
    }
    return l;
}
