#pragma once

#include "common/registrazionisospese.h"
#include "common/session.h"
#include "db/dtvelmaroenv.h"
#include "db/masterlists.h"
#include "forms/commandimage.h"
#include "support/demowindowtest.h"
#include "support/modal.h"
#include "support/testdatabase.h"
#include "timesheets/frmmandatoattivita.h"

#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QJsonObject>
#include <QLineEdit>
#include <QLocale>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

// The time sheets on the demo company (DemoWindowTest, one database per
// suite), with the back office's last billing date on 31 May 2024.
class TimesheetsTest : public DemoWindowTestOn<DemoDatabase::PerSuite> {
  protected:
    void SetUp() override {
        DemoWindowTestOn::SetUp();
        QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
        setBackoffice(QStringLiteral("dataFatturazione"), QStringLiteral("31/05/2024"));
        // The demo's hot-line entries are numbered up to 1000002.
        setCounter(QStringLiteral("mandatiHL"), 1000002);
        // The entries kept as booked in the back office alone live as long
        // as the program: each test starts and ends without any.
        registrazioniSospese().svuota();
    }
    void TearDown() override {
        registrazioniSospese().svuota();
        DemoWindowTestOn::TearDown();
    }

    // The consultant's sheet from the menu, given the work to do in it;
    // closed after, an entry kept as booked left with a yes.
    void nelFoglioConsulente(const std::function<void(frmMandatoAttivita&)>& lavoro) {
        frmMandatoAttivita w;
        bool ran = false;
        whenModal([&](QWidget*) {
            lavoro(w);
            if (w.isVisible()) {
                if (registrazioniSospese().contiene(GenereRegistrazione::MandatoConsulente,
                                                    w.txtMandato->text()))
                    boxes.answers.enqueue(MsgAnswer::Yes);
                w.imgEsci->click();
            }
            ran = true;
        });
        w.execute(QString(), QString());
        ASSERT_TRUE(ran);
        EXPECT_FALSE(w.isVisible());
    }

    void setBackoffice(const QString& key, const QJsonValue& v) {
        sim.updateState([&](QJsonObject& s) { s.insert(key, v); });
    }
    void setCounter(const QString& name, qint64 last) {
        sim.updateState([&](QJsonObject& s) {
            QJsonObject c = s.value(QStringLiteral("contatori")).toObject();
            c.insert(name, double(last));
            s.insert(QStringLiteral("contatori"), c);
        });
    }
    // The kinds of time the back office allows for an activity.
    void setInfo(const QString& progettoAttivita, bool trasferta, bool contratto, bool extra, bool perse) {
        sim.updateState([&](QJsonObject& s) {
            QJsonObject info = s.value(QStringLiteral("infoTipiOre")).toObject();
            info.insert(progettoAttivita, QJsonObject{{QStringLiteral("trasferta"), trasferta},
                                                      {QStringLiteral("oreContratto"), contratto},
                                                      {QStringLiteral("oreExtraContratto"), extra},
                                                      {QStringLiteral("orePerse"), perse}});
            s.insert(QStringLiteral("infoTipiOre"), info);
        });
    }
    // An entry the back office already holds ("GES", "HL", "NA"; six digits).
    void holdInBackoffice(const QString& archive, const QString& number) {
        sim.updateState([&](QJsonObject& s) {
            QJsonObject all = s.value(QStringLiteral("mandatiAttivita")).toObject();
            QJsonObject records = all.value(archive).toObject();
            records.insert(number, QJsonObject{});
            all.insert(archive, records);
            s.insert(QStringLiteral("mandatiAttivita"), all);
        });
    }
    QJsonObject bookedRecord(const QString& archive, const QString& number) const {
        return sim.state()
            .value(QStringLiteral("mandatiAttivita"))
            .toObject()
            .value(archive)
            .toObject()
            .value(number)
            .toObject();
    }
};

// Runs the action once the modal window of that name is up (nested modal
// windows wait for their own turn).
inline void whenWindow(const QString& name, std::function<void(QWidget*)> action) {
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, name, action]() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || modal->objectName() != name)
            return;
        timer->stop();
        timer->deleteLater();
        action(modal);
    });
    timer->start();
}

// Closes any modal window that comes up within the test (a window that
// should not have opened), and counts them.
class ModalGuard {
  public:
    ModalGuard() {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->isVisible()) {
                ++opened;
                modal->close();
                if (auto* dialog = qobject_cast<QDialog*>(modal))
                    dialog->done(0);
            }
        });
        m_timer.start();
    }
    int opened = 0;

  private:
    QTimer m_timer;
};

// While it lives, another connection runs a statement once, just before the
// program's connection runs its first statement whose text holds `piece`:
// what another program changes between a save's or a deletion's check and
// its write (a row deleted, or moved under another key).
class CambioDaAltri {
  public:
    CambioDaAltri(const QString& database, const QString& piece, const QString& sql) {
        m_other.open(TestDatabase::connectionString(database));
        DtVelmaroEnv::instance().LumoConn.setStatementObserver(
            [this, piece, sql](const QString& text, const QVector<SqlValue>&) {
                if (m_fatto || !text.contains(piece))
                    return;
                m_fatto = true;
                m_other.execute(sql);
            });
    }
    ~CambioDaAltri() {
        DtVelmaroEnv::instance().LumoConn.setStatementObserver({});
        m_other.close();
    }
    CambioDaAltri(const CambioDaAltri&) = delete;
    CambioDaAltri& operator=(const CambioDaAltri&) = delete;
    bool fatto() const { return m_fatto; }

  private:
    OdbcConnection m_other;
    bool m_fatto = false;
};
