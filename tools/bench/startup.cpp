// The start-up case of the benchmark: the program's own start-up (the same
// steps as velmaro's main), timed by the parent up to the main window's first
// paint. The database comes from VELMARO_BENCH_DB_OVERRIDES ("DATABASE=...").
//
// Prints "SHOWN" when the main window first paints, then ends.

#include "app/frmmain.h"
#include "db/dtvelmaroenv.h"

#include <QApplication>
#include <QEvent>
#include <cstdio>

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
    frmMain window;
    if (!window.Form_Load())
        return 1;
    FirstPaint watcher;
    window.installEventFilter(&watcher);
    window.show();
    return app.exec();
}
