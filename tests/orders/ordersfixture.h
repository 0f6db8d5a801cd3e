#pragma once

#include "common/session.h"
#include "support/fakes.h"
#include "support/logfile.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A workstation for the order documents: a program folder, the document
// root, the temporary folder and the report folder under one temporary
// folder, the log in the program folder, the clock and the computer name
// pinned, two programmers sharing PC99, and recorded message boxes, shell
// and file dialogs. Base may be another fixture (a database, a server).
template <class Base = ::testing::Test> class OrdersTestOn : public Base {
  protected:
    void SetUp() override {
        Base::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        for (const char* folder : {"home", "doc", "tmp", "reports"})
            ASSERT_TRUE(QDir(m_dir.path()).mkpath(QString::fromLatin1(folder)));
        host.folder = path("home");
        host.temp = path("tmp");
        host.name = QStringLiteral("PC99");
        // A time with a leading zero in its minutes, to see it in the stamps.
        host.clock.setTime(QTime(14, 5, 42));
        m_saved = {gPathDocumentazione, gPathTemp, gPathReports, gIdPc, gUrlServerBirt};
        gPathDocumentazione = path("doc");
        gPathTemp = path("tmp");
        gPathReports = path("reports");
        gIdPc = QStringLiteral("PC99");
        gLog.fileName = path("home/Velmaro.log");
        gLog.MaxFileSize = 0;
        gProgrammatori.clear();
        gProgrammatori.add(
            {QStringLiteral("AV"), QStringLiteral("Anna Verdi"), QStringLiteral("P"), QStringLiteral("PC99")},
            QStringLiteral("AV"));
        gProgrammatori.add({QStringLiteral("LB"), QStringLiteral("Luca Bianchi"), QStringLiteral("P"),
                            QStringLiteral("PC99")},
                           QStringLiteral("LB"));
        gProgrammatori.add(
            {QStringLiteral("SB"), QStringLiteral("Sara Bruno"), QStringLiteral("C"), QStringLiteral("PC06")},
            QStringLiteral("SB"));
    }
    void TearDown() override {
        gPathDocumentazione = m_saved.value(0);
        gPathTemp = m_saved.value(1);
        gPathReports = m_saved.value(2);
        gIdPc = m_saved.value(3);
        gUrlServerBirt = m_saved.value(4);
        gLog.fileName.clear();
        gProgrammatori.clear();
        Base::TearDown();
    }

    // A path under the test's folder.
    QString path(const QString& relative) const { return m_dir.filePath(relative); }
    QString path(const char* relative) const { return path(QString::fromUtf8(relative)); }
    // The order's folder, made as a publication would.
    QString makeOrderFolder(const QString& year, const QString& number) {
        const QString folder = path("doc/" + year + "/" + number);
        EXPECT_TRUE(QDir().mkpath(folder));
        return folder;
    }
    QStringList logLines() const { return readLogMessages(gLog.fileName); }

    QTemporaryDir m_dir;
    FakeHostInfo host;
    RecordingMessageBox boxes;
    RecordingShell shell;
    RecordingFileDialog dialogs;

  private:
    QStringList m_saved;
};

using OrdersTest = OrdersTestOn<>;
