#pragma once

#include "forms/windowlauncher.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QVariantList>
#include <stdexcept>

// Records every window a test's window opens and answers with a scripted
// result per entry ("nothing chosen" by default), or fails as scripted: an
// entry in failures throws std::runtime_error with its text, as a window
// that fails with no read of its own. Installed for its lifetime.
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
        if (failures.contains(entry))
            throw std::runtime_error(failures.value(entry).toStdString());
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
    QMap<QString, QString> failures;
};
