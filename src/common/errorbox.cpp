#include "common/errorbox.h"

#include "common/errorlog.h"
#include "common/messagetitles.h"
#include "platform/messagebox.h"

QString testoErrore(const VelmaroError& e) {
    if (e.number() == kErroreAttesaBlocco)
        return kMessaggioAttesaBlocco;
    return QString::number(e.number()) + QStringLiteral(" - ") + e.description();
}

QString mostraErrore(const VelmaroError& e, const QString& extra) {
    QString text = testoErrore(e);
    if (e.number() == kErroreAttesaBlocco)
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

void mostraAttenzione(const QString& text) {
    showMessage(text, kTitoloAttenzione, MsgIcon::Information);
}

bool rifiuta(const QString& text) {
    mostraAttenzione(text);
    return false;
}
