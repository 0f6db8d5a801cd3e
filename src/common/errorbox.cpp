#include "common/errorbox.h"

#include "common/messagetitles.h"
#include "platform/messagebox.h"

QString mostraErrore(const VelmaroError& e, const QString& extra) {
    QString text = QString::number(e.number()) + QStringLiteral(" - ") + e.description();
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
