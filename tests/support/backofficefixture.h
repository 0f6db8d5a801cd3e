#pragma once

#include "backoffice-sim/simulator.h"
#include "backoffice/backofficesettings.h"
#include "backoffice/cancellazione.h"
#include "common/cp1252.h"
#include "common/session.h"
#include "support/fakes.h"
#include "support/logfile.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

// A program folder with its transfer folder, the simulator on a free port of
// 127.0.0.1 (its own thread), the channel pointed at it with short time-outs,
// the log in the program folder, and recorded message boxes and hourglass;
// what the back office ran and what the user was told.
class BackofficeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(m_home.isValid());
        host.folder = m_home.path();
        host.name = QStringLiteral("PC07");
        ASSERT_TRUE(QDir(m_home.path()).mkpath(QStringLiteral("trasferimento")));
        ASSERT_TRUE(sim.start(0));
        // The memories of sent deletions last while the program runs: each
        // test starts as a program does, with none, also when a test binary
        // runs all its tests in one process.
        for (GenereCancellazione g :
             {GenereCancellazione::Richiesta, GenereCancellazione::Attivita,
              GenereCancellazione::MandatoTecnico, GenereCancellazione::MandatoProgrammatore,
              GenereCancellazione::MandatoConsulente, GenereCancellazione::AnnullamentoOrdine})
            cancellazioniInviate(g) = CancellazioniInviate{};
        m_savedSettings = gBackofficeSettings;
        gBackofficeSettings.host = QStringLiteral("127.0.0.1");
        gBackofficeSettings.port = sim.port();
        gBackofficeSettings.connectTimeoutMs = 2000;
        gBackofficeSettings.readTimeoutMs = 1500;
        m_savedIdPc = gIdPc;
        gIdPc = QStringLiteral("PC07");
        gLog.fileName = m_home.filePath(QStringLiteral("Velmaro.log"));
        gLog.MaxFileSize = 0;
    }

    void TearDown() override {
        sim.stop();
        if (m_portoTenuto >= 0)
            ::close(m_portoTenuto);
        m_portoTenuto = -1;
        gBackofficeSettings = m_savedSettings;
        gIdPc = m_savedIdPc;
        gLog.fileName.clear();
    }

    // The log's lines without their "[date time] : " head.
    QStringList logLines() const { return readLogMessages(gLog.fileName); }

    QString programFolder() const { return m_home.path(); }
    QString transferFolderPath() const { return m_home.filePath(QStringLiteral("trasferimento")); }
    QStringList transferFiles() const { return QDir(transferFolderPath()).entryList(QDir::Files); }

    // A port where nothing listens: the simulator, stopped. The port stays bound (not listening) while the
    // test runs: a free port another test asks for meanwhile is not this one, so calls are refused; the
    // simulator may still start on it again (both reuse the address).
    void takeServerDown() {
        const quint16 port = sim.port();
        sim.stop();
        if (m_portoTenuto >= 0)
            return;
        m_portoTenuto = ::socket(AF_INET, SOCK_STREAM, 0);
        const int si = 1;
        if (m_portoTenuto >= 0)
            ::setsockopt(m_portoTenuto, SOL_SOCKET, SO_REUSEADDR, &si, sizeof si);
        sockaddr_in indirizzo{};
        indirizzo.sin_family = AF_INET;
        indirizzo.sin_port = htons(port);
        indirizzo.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (m_portoTenuto >= 0 &&
            ::bind(m_portoTenuto, reinterpret_cast<const sockaddr*>(&indirizzo), sizeof indirizzo) != 0) {
            ::close(m_portoTenuto);
            m_portoTenuto = -1;
        }
    }

    // The back-office programs run, in order, each as "<program> <arguments>":
    // "cobrun /usr/menu/", where every program lives, left off; any other
    // "cobrun" line kept whole.
    QStringList runs() const {
        QStringList out;
        for (const QString& line : sim.journal().commands()) {
            if (line.startsWith(QLatin1String("cobrun /usr/menu/")))
                out << line.mid(17);
            else if (line.startsWith(QLatin1String("cobrun ")))
                out << line;
        }
        return out;
    }

    // The texts of the message boxes shown since the last call.
    QStringList takeMessages() {
        const QStringList out = boxes.texts();
        boxes.shown.clear();
        return out;
    }

    QTemporaryDir m_home;
    FakeHostInfo host;
    RecordingMessageBox boxes;
    RecordingBusyCursor cursor;
    bosim::BackofficeSimulator sim;

  private:
    BackofficeSettings m_savedSettings;
    QString m_savedIdPc;
    int m_portoTenuto = -1;
};
