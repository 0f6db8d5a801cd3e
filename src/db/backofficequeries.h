#pragma once

#include "db/cifresospese.h"

#include <QString>
#include <QStringList>
#include <optional>

// The statements the back-office exchanges need: totals they send, and the
// rows they write after the back office has answered.

// Sums of the planned flat amounts and hours of a project's activities, each
// activity kept as booked in the back office alone counted once, with its
// booked figures, where conta accepts it (db/cifresospese.h); none when the
// statement gives no row. The number must be wholly a whole number, else
// VelmaroError; database failures are thrown.
std::optional<SommeCorrette> sommeForfaitAttivita(const QString& progetto, const FiltroCifre& conta);

// Sums of a project's work orders (planned programming hours, hours to
// invoice, amount), each order kept as booked counted once, with its booked
// figures. Throws as sommeForfaitAttivita.
SommeCorrette sommeForfaitLumo03(const QString& idProgetto);

// Writes an activity's operator, state and state date (dd/mm/yyyy; empty
// operator or date become Null). Throws VelmaroError for an id that is not a
// whole number, a date that is not one, or a database failure.
void scriviStatoAttivita(const QString& progetto, const QString& attivita, const QString& operatore,
                         const QString& stato, const QString& dataStato);

// The statement that stores a request's confirmation value ("12,5" or "12.5").
// Throws VelmaroError(kErrTypeMismatch) for an id or value that is no number.
QString sqlUpdateValoreConfermaLumoXL(const QString& idLumoXL, const QString& valore);
// The statement that stores the six invoiced values of a project.
QString sqlUpdateValoriFatturatoProgetto(const QString& idProgetto, const QStringList& valori);
// Runs a statement made by one of the two builders above.
void eseguiAggiornamentoValori(const QString& sql);
