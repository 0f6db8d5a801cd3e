/*
 * Builds the texts of failures and shows them through showMessage. A lock wait (error 1205) gets a
 * fixed sentence in the box, and its server text goes only to the log. mostraSalvataggioFallito
 * joins mostraErrore to the progress line that rigaAvanzamento picks.
 */
#include "common/errorbox.h"

#include "common/errorlog.h"
#include "common/messagetitles.h"
#include "platform/messagebox.h"

bool attesaBlocco(const VelmaroError& e) {
    return e.number() == kErroreAttesaBlocco;
}

QString numeroEDescrizione(const std::exception& e) {
    if (const auto* ve = dynamic_cast<const VelmaroError*>(&e))
        return QString::number(ve->number()) + QStringLiteral(" - ") + ve->description();
    // A failure that is not a VelmaroError carries no number, so -1 is put in front of its what(),
    // read in the local 8-bit encoding.
    return QStringLiteral("-1 - ") + QString::fromLocal8Bit(e.what());
}

QString testoErrore(const VelmaroError& e) {
    if (attesaBlocco(e))
        return kMessaggioAttesaBlocco;
    return QString::number(e.number()) + QStringLiteral(" - ") + e.description();
}

QString mostraErrore(const VelmaroError& e, const QString& extra) {
    QString text = testoErrore(e);
    // Only the lock wait is logged here, because testoErrore has replaced its number and server
    // text with the fixed sentence.
    if (attesaBlocco(e))
        logLine(QStringLiteral("ERRORE ") + QString::number(e.number()) + QStringLiteral(" - ") +
                e.description());
    if (!extra.isEmpty())
        text += QStringLiteral("\r\n") + extra;
    showMessage(text, kTitoloVelmaro, MsgIcon::Critical);
    return text;
}

QString mostraErrore(const std::exception& e, const QString& extra) {
    if (const auto* ve = dynamic_cast<const VelmaroError*>(&e))
        return mostraErrore(*ve, extra);
    return mostraErrore(VelmaroError(-1, QString::fromLocal8Bit(e.what())), extra);
}

QString rigaAvanzamento(Avanzamento avanzamento, const RigheSalvataggio& righe) {
    switch (avanzamento) {
    case Avanzamento::Niente:
        return kNessunDatoSalvato;
    case Avanzamento::SoloGestionale:
        return righe.soloGestionale;
    case Avanzamento::Entrambi:
        return righe.salvato;
    }
    // Reached only by a value outside the enumerators; the empty line then makes mostraErrore add
    // nothing.
    return QString();
}

QString mostraSalvataggioFallito(const std::exception& e, Avanzamento avanzamento,
                                 const RigheSalvataggio& righe) {
    return mostraErrore(e, rigaAvanzamento(avanzamento, righe));
}

void mostraAttenzione(const QString& text) {
    showMessage(text, kTitoloAttenzione, MsgIcon::Information);
}

bool rifiuta(const QString& text) {
    mostraAttenzione(text);
    return false;
}
