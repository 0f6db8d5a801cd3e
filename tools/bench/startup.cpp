// The start-up case of the benchmark: the program's own start-up (the same
// steps as velmaro's main), timed by the parent up to the main window's first
// paint. The database comes from VELMARO_BENCH_DB_OVERRIDES ("DATABASE=...").
//
// Prints "SHOWN" when the main window first paints, then ends. With
// VELMARO_BENCH_STATEMENTS naming a file, it writes there the statements the
// start-up ran (a JSON array of {"sql", "values"}), for the floor to run.

#include "app/frmmain.h"
#include "db/dtvelmaroenv.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>
#include <memory>

namespace {

class FirstPaint : public QObject {
  public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !m_done) {
            m_done = true;
            std::fputs("SHOWN\n", stdout);
            std::fflush(stdout);
            QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    bool m_done = false;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmaro"));
    DtVelmaroEnv::instance().connectionOverrides = qEnvironmentVariable("VELMARO_BENCH_DB_OVERRIDES");
    const QString statementsFile = qEnvironmentVariable("VELMARO_BENCH_STATEMENTS");
    std::unique_ptr<StatementRecorder> recorder;
    if (!statementsFile.isEmpty())
        recorder = std::make_unique<StatementRecorder>(DtVelmaroEnv::instance().LumoConn);
    frmMain window;
    if (!window.Form_Load())
        return 1;
    if (recorder) {
        QJsonArray statements;
        for (const StatementRecorder::Statement& s : recorder->statements()) {
            QJsonArray values;
            for (const SqlValue& v : s.params)
                values.append(v.isNull() ? QJsonValue() : QJsonValue(v.toText()));
            statements.append(
                QJsonObject{{QStringLiteral("sql"), s.sql}, {QStringLiteral("values"), values}});
        }
        recorder.reset();
        QFile f(statementsFile);
        if (!f.open(QIODevice::WriteOnly) || f.write(QJsonDocument(statements).toJson()) < 0)
            return 1;
    }
    FirstPaint watcher;
    window.installEventFilter(&watcher);
    window.show();
    return app.exec();
}
