#pragma once

#include "forms/windowlauncher.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QVariantList>

// Records every window a test's window opens and answers with a scripted
// result per entry ("nothing chosen" by default). Installed for its lifetime.
class RecordingLauncher final : public WindowLauncher {
  public:
    struct Opened {
        QString entry;
        QVariantList arguments;
    };

    RecordingLauncher() { setWindowLauncher(this); }
    ~RecordingLauncher() override { setWindowLauncher(nullptr); }

    WindowResult open(const QString& entry, const QVariantList& arguments) override {
        opened.append({entry, arguments});
        return results.value(entry);
    }

    QStringList entries() const {
        QStringList out;
        for (const auto& o : opened)
            out << o.entry;
        return out;
    }

    QList<Opened> opened;
    QMap<QString, WindowResult> results;
};
