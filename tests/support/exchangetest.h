#pragma once

#include "support/backofficefixture.h"
#include "support/testdatabase.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <memory>

// Set-up shared by the tests of the call frame and of the project, module,
// confirmation, activity and request exchanges.
class ExchangeTest : public BackofficeTest {
  protected:
    void SetUp() override {
        BackofficeTest::SetUp();
        bosim::registerStandardHandlers(m_standard);
    }

    // Answers <program> <function> with the simulator's own handler, keeping
    // the record file as it lies in the transfer folder while the run is
    // answered (the server copy has LF line ends). The file is named by the
    // run's last argument.
    void catchLocalFile(const QString& program, const QString& function) {
        const bosim::RunHandler standard = *m_standard.find(program, function);
        const QString folder = transferFolderPath();
        auto caught = m_localFile;
        sim.addHandler(program, function, [standard, folder, caught](bosim::RunContext& c) {
            const QString path = c.arguments().value(c.arguments().size() - 1);
            QFile f(folder + QLatin1Char('/') + path.section(QLatin1Char('/'), -1));
            if (f.open(QIODevice::ReadOnly))
                *caught = f.readAll();
            return standard(c);
        });
    }
    QByteArray localFile() const { return *m_localFile; }

    // The messages shown, in order, each with the critical icon and the title.
    void expectErrorBoxes(const QStringList& texts, const QString& title = QStringLiteral("ERRORE")) {
        expectMessages(boxes, texts, title, MsgIcon::Critical);
    }

  private:
    bosim::Dispatcher m_standard;
    std::shared_ptr<QByteArray> m_localFile = std::make_shared<QByteArray>();
};
