#pragma once

#include "app/windows.h"
#include "common/registrazionisospese.h"
#include "common/session.h"
#include "output/frminet.h"
#include "reportserver-sim/reportserver.h"
#include "timesheets/frmmandatolumo03.h"
#include "timesheetsfixture.h"
#include "workorders/pubblicazioneordine.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <optional>

// The publication the programmer time sheet's window hands its save: the
// order's page through the report server's wait window.
inline bool pubblicaComeLaFinestra(bool nonAprire, const QString& numero, const QString& anno,
                                   const QString& note, const QString& documentazione) {
    return pubblicaOrdineLavoro(nonAprire, numero, anno, note, documentazione);
}

// While it lives, LB's entry of that number has a row, which another
// connection deletes just before a save writes it: the row is there when the
// save checks the number and gone when it writes.
class RigaCheSparisce {
  public:
    RigaCheSparisce(const QString& database, const QString& mandato) {
        DtVelmaroEnv::instance().LumoConn.execute(
            QStringLiteral(
                "INSERT INTO mandato_lumo03 (operatore, anno, mandato, idLumo03) VALUES ('LB', 0, ") +
            mandato + QStringLiteral(", 10001)"));
        m_cambio.emplace(
            database, QStringLiteral("UPDATE mandato_lumo03 SET"),
            QStringLiteral("DELETE FROM mandato_lumo03 WHERE operatore='LB' AND anno=0 AND mandato=") +
                mandato);
    }

  private:
    std::optional<CambioDaAltri> m_cambio;
};

// The programmer time sheet's world: the demo database and back office
// (with the demo's programmer entries from the simulator's seed), the
// document tree with the folder of order 10001 (opened in 2024) only, and
// the report server that answers the order pages.
class Lumo03Test : public TimesheetsTest {
  protected:
    void SetUp() override {
        TimesheetsTest::SetUp();
        // The entries booked in the back office alone are the program's
        // memory: each test starts and ends without any.
        registrazioniSospese().svuota();
        ASSERT_TRUE(m_docs.isValid());
        for (const char* folder : {"doc", "tmp", "reports"})
            ASSERT_TRUE(QDir(m_docs.path()).mkpath(QString::fromLatin1(folder)));
        m_saved = {gPathDocumentazione, gPathTemp, gPathReports, gUrlServerBirt};
        gPathDocumentazione = docPath(QStringLiteral("doc"));
        gPathTemp = docPath(QStringLiteral("tmp"));
        gPathReports = docPath(QStringLiteral("reports"));
        for (const char* model : {"lumo03.rep", "lumo03HTML.rep"}) {
            QFile f(gPathReports + QStringLiteral("/") + QString::fromLatin1(model));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("modello");
        }
        ASSERT_TRUE(QDir().mkpath(folder10001()));

        QFile seed(TestDatabase::sourceFile(
            QStringLiteral("tools/backoffice-sim/seeds/timesheets-programmatori.json")));
        ASSERT_TRUE(seed.open(QIODevice::ReadOnly));
        const QJsonObject add = QJsonDocument::fromJson(seed.readAll()).object();
        ASSERT_FALSE(add.isEmpty());
        sim.updateState([&](QJsonObject& s) {
            for (auto it = add.begin(); it != add.end(); ++it) {
                QJsonObject merged = s.value(it.key()).toObject();
                const QJsonObject part = it.value().toObject();
                for (auto p = part.begin(); p != part.end(); ++p)
                    merged.insert(p.key(), p.value());
                s.insert(it.key(), merged);
            }
        });

        pages.setConnectionString(TestDatabase::connectionString(databaseName()));
        pages.setDocumentRoot(gPathDocumentazione);
        ASSERT_TRUE(pages.start(0));
        gUrlServerBirt = pages.reportBaseUrl();
        frmINET::setTimeouts(800, 3000);
        registerWindows();
    }
    void TearDown() override {
        registrazioniSospese().svuota();
        pages.stop();
        frmINET::setTimeouts(15000, 30000);
        gPathDocumentazione = m_saved.value(0);
        gPathTemp = m_saved.value(1);
        gPathReports = m_saved.value(2);
        gUrlServerBirt = m_saved.value(3);
        TimesheetsTest::TearDown();
    }

    QString docPath(const QString& relative) const { return m_docs.filePath(relative); }
    QString folder10001() const { return docPath(QStringLiteral("doc/2024/10001")); }

    // The order pages the report server was asked for, by order number.
    QStringList pagesAsked() const {
        QStringList out;
        for (const auto& r : pages.journal()) {
            const qsizetype at = r.target.indexOf(QStringLiteral("ID_ORDINE="));
            if (at >= 0)
                out << r.target.mid(at + 10);
        }
        return out;
    }

    static QString column(const QString& name, const QString& mandato,
                          const QString& operatore = QStringLiteral("LB")) {
        return value(QStringLiteral("SELECT ") + name +
                     QStringLiteral(" FROM mandato_lumo03 WHERE operatore='") + operatore +
                     QStringLiteral("' AND anno=0 AND mandato=") + mandato);
    }
    static int rows(const QString& mandato) {
        return count(QStringLiteral("SELECT COUNT(*) FROM mandato_lumo03 WHERE mandato=") + mandato);
    }
    QJsonObject booked(const QString& mandato) const {
        return sim.state().value(QStringLiteral("mandatiLumo03")).toObject().value(mandato).toObject();
    }
    // The programmer sheet from the menu, given the work to do in it; closed
    // after, unless the work closed it.
    void nelFoglioProgrammatore(const std::function<void(frmMandatoLumo03&)>& lavoro) {
        frmMandatoLumo03 w;
        bool ran = false;
        whenModal([&](QWidget*) {
            lavoro(w);
            if (w.isVisible())
                w.imgEsci->click();
            ran = true;
        });
        w.execute();
        ASSERT_TRUE(ran);
        EXPECT_FALSE(w.isVisible());
    }

    rssim::ReportServerSimulator pages;

  private:
    QTemporaryDir m_docs;
    QStringList m_saved;
};
