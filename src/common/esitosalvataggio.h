#pragma once

#include "common/errorbox.h"

#include <QString>

// What a save reports to its window: how far it got. A failure has been
// told through mostraSalvataggioFallito, whose last line is the one this
// outcome gives.
struct EsitoSalvataggio {
    enum class Stato {
        Salvato,        // in both stores; numero is the record's number
        Rifiutato,      // a field check or a column refused a value: nothing was sent or written
        Fallito,        // nothing stored: the back office or the database failed before either kept it
        SoloGestionale, // the back office holds the record under numero, the database does not
        SeguitoFallito, // in both stores (numero); a step after them failed
    };
    Stato stato = Stato::Fallito;
    QString numero;
    QString messaggio; // what the user was told (the rule's message, or the failure's)

    // In both stores, whatever followed.
    bool salvato() const { return stato == Stato::Salvato || stato == Stato::SeguitoFallito; }
    // How far a save that did not end as Salvato got.
    Avanzamento avanzamento() const {
        switch (stato) {
        case Stato::SoloGestionale:
            return Avanzamento::SoloGestionale;
        case Stato::Salvato:
        case Stato::SeguitoFallito:
            return Avanzamento::Entrambi;
        case Stato::Rifiutato:
        case Stato::Fallito:
            break;
        }
        return Avanzamento::Niente;
    }
    static EsitoSalvataggio fatto(const QString& numero) { return {Stato::Salvato, numero, {}}; }
    static EsitoSalvataggio rifiutato(const QString& messaggio) { return {Stato::Rifiutato, {}, messaggio}; }
    static EsitoSalvataggio fallito(const QString& messaggio) { return {Stato::Fallito, {}, messaggio}; }
    // A failure after the back office took the record under numero: the
    // database holds it (dopo Entrambi) or not (SoloGestionale).
    static EsitoSalvataggio fallitoDopo(Avanzamento dopo, const QString& numero, const QString& messaggio) {
        return {dopo == Avanzamento::Entrambi         ? Stato::SeguitoFallito
                : dopo == Avanzamento::SoloGestionale ? Stato::SoloGestionale
                                                      : Stato::Fallito,
                numero, messaggio};
    }
};
