#pragma once

#include <QString>
#include <optional>

// The rules of a consultant time entry that a hot-line call books with it:
// the call's save checks them before anything is booked, and the consultant
// time sheet uses the same messages and questions.

namespace mandatoattivita {

inline const QString kOperatoreMancante = QStringLiteral("Selezionare l'operatore.");
inline const QString kDescrizioneMancante = QStringLiteral("Specificare una descrizione per il Mandato.");
inline const QString kDurataContratto =
    QStringLiteral("Specificata durata ore contratto non valida (hh:mm).");
inline const QString kDurataGaranzia = QStringLiteral("Specificata durata ore garanzia non valida (hh:mm).");

// The time entry a hot-line call books right after it is saved, as the
// silent booking fills it from the call: operator code, time-sheet date
// (ddmmyy), duration (hh:mm), guarantee (the duration goes to the lost
// hours) and the call's note, which becomes the entry's description.
struct MandatoChiamata {
    QString operatore;
    QString dataMandato;
    QString durata;
    bool garanzia = false;
    QString descrizione;
};
// The entry's own field checks on those values, for the call's save to run
// before the call is booked: the first rule broken, with its message; none
// when all pass. Nothing is shown.
std::optional<QString> verificaMandatoChiamata(const MandatoChiamata& mandato);

// The first line of what is said when a booking numbered in its reply lost
// that reply (rigaIllegibile "") or could not read it: the entry may be booked.
QString testoForseRegistrato(const QString& rigaIllegibile);
// Asks before booking again an entry whose earlier booking may be stored
// (quale names it after "Il mandato", "" for none); true for yes.
bool confermaNuovaRegistrazione(const QString& quale);

} // namespace mandatoattivita
