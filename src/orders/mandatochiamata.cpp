/*
 * Checks the time entry a hot-line call books and words the messages around a booking whose
 * outcome is unsure; the checks show nothing, while the question is asked in a Yes/No box.
 */
#include "orders/mandatochiamata.h"

#include "common/fieldtext.h"
#include "common/messagetitles.h"
#include "common/session.h"
#include "db/masterlists.h"
#include "platform/messagebox.h"

using namespace Qt::Literals::StringLiterals;

namespace mandatoattivita {

namespace {

const QString kCrLf = u"\r\n"_s;

} // namespace

// Rules are tried in a fixed order and only the first broken one is answered, so a bad date hides
// a missing operator.
std::optional<QString> verificaMandatoChiamata(const MandatoChiamata& m) {
    if (!verificaData(m.dataMandato))
        return u"Data mandato non valida."_s;
    // The time sheet books only the consultants of its own list.
    if (m.operatore.trimmed().isEmpty() || getIndiceOperatore(gOperatoriAttivita, m.operatore) < 0)
        return kOperatoreMancante;
    // The duration is checked trimmed, and its message names guarantee or contract hours after the
    // entry's flag.
    if (!verificaOraHHMM(m.durata.trimmed()))
        return m.garanzia ? kDurataGaranzia : kDurataContratto;
    if (m.descrizione.trimmed().isEmpty())
        return kDescrizioneMancante;
    return std::nullopt;
}

QString testoForseRegistrato(const QString& rigaIllegibile) {
    if (rigaIllegibile.isEmpty())
        return u"Il gestionale non ha risposto: il mandato potrebbe essere stato registrato."_s;
    return u"Risposta del gestionale non leggibile ("_s + rigaIllegibile +
           u"): il mandato potrebbe essere stato registrato."_s;
}

// No is the default answer, so pressing Enter does not book the entry twice.
bool confermaNuovaRegistrazione(const QString& quale) {
    const QString mandato = quale.isEmpty() ? u"Il mandato"_s : u"Il mandato "_s + quale;
    return showMessage(mandato + u" potrebbe essere già stato registrato dal gestionale."_s + kCrLf +
                           u"Registrarlo di nuovo?"_s,
                       kTitoloVelmaro, MsgIcon::Question, MsgButtons::YesNo, MsgAnswer::No) == MsgAnswer::Yes;
}

} // namespace mandatoattivita
