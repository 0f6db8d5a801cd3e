#pragma once

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

// Points SANE at its "test" backend alone (installed by scripts/setup-deps),
// which offers two virtual devices. SANE reads where its settings are once
// per process, so the folder lives as long as the test program.
inline bool useSaneTestBackend() {
    static QTemporaryDir dir;
    static const bool ready = [] {
        if (!dir.isValid())
            return false;
        QFile conf(dir.filePath(QStringLiteral("dll.conf")));
        if (!conf.open(QIODevice::WriteOnly) || conf.write("test\n") != 5)
            return false;
        conf.close();
        qputenv("SANE_CONFIG_DIR", dir.path().toLocal8Bit());
        return true;
    }();
    return ready;
}
