#pragma once

#include "common/session.h"
#include "db/masterlists.h"
#include "support/fakes.h"
#include "support/testdatabase.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

// Every list test runs on an Italian workstation: decimal comma, dd/mm/yyyy,
// and Qt's own default locale Italian too, so nothing leans on the machine's.
class ItalianWorkstation : public ::testing::Environment {
  public:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy)); }
};

// The demo company's database, its master lists, the log in a temporary
// folder and recorded message boxes.
class ListsDb : public DatabaseTest<true> {
  protected:
    static void SetUpTestSuite() {
        DatabaseTest<true>::SetUpTestSuite();
        loadMasterLists();
    }
    static void TearDownTestSuite() {
        gUtenti.clear();
        gOperatoriStorno.clear();
        gOperatoriTest.clear();
        gDitte.clear();
        gTipologieProgetto.clear();
        gAvanzamentiLumo03.clear();
        gTipiDocumentazione.clear();
        DatabaseTest<true>::TearDownTestSuite();
    }
    static void loadMasterLists() {
        gUtenti = loadOperatori(QStringLiteral("ALL"), QString());
        gOperatoriStorno = loadOperatori(QStringLiteral("ALL"), QStringLiteral("ST"));
        gOperatoriTest = loadOperatori(QStringLiteral("ALL"), QStringLiteral("OT"));
        gDitte = loadDitte();
        gTipologieProgetto = loadTipologieProgetto();
        gAvanzamentiLumo03 = loadAvanzamentiLumo03();
        gTipiDocumentazione = loadTipiDocumentazione();
    }

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        gLog.fileName = dir.filePath(QStringLiteral("Velmaro.log"));
        gIdPc = QStringLiteral("PC07");
        gDebug.clear();
        list.resize(1000, 300);
    }
    void TearDown() override {
        gLog.fileName.clear();
        gDebug.clear();
    }

    QStringList logLines() const {
        QFile f(gLog.fileName);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList out;
        for (const QString& line :
             QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            out << line.section(QStringLiteral("] : "), 1);
        return out;
    }

    QTemporaryDir dir;
    FakeHostInfo host;
    RecordingMessageBox boxes;
    QTreeWidget list;
};

// The texts of a row: its text and then each cell.
inline QStringList rowTexts(const QTreeWidgetItem* row, int columns) {
    QStringList out;
    for (int i = 0; i < columns; ++i)
        out << row->text(i);
    return out;
}
