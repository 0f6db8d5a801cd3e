// The floor of the start-up benchmark: what any start-up must do at least. A
// bare window shown after a bare ODBC connection has run the statements the
// program's start-up runs, each row fetched. The program links Qt Widgets and the ODBC
// driver manager only.
//
//   velmaro-bench-floor <connection string> <statement>...
//
// Prints "SHOWN" when the window first paints, then ends.

#include "rawodbc.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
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

bool runStatements(const QByteArray& connection, const QList<QByteArray>& statements) {
    RawOdbc client;
    if (!client.open(connection))
        return false;
    bool ok = true;
    for (const QByteArray& sql : statements)
        ok = client.run({sql, {}}) && ok;
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 2)
        return 2;
    QList<QByteArray> statements;
    for (int i = 2; i < args.size(); ++i)
        statements << args.at(i).toUtf8();
    if (!runStatements(args.at(1).toUtf8(), statements))
        return 1;
    QWidget window;
    window.setWindowTitle(QStringLiteral("floor"));
    window.resize(640, 480);
    FirstPaint watcher;
    window.installEventFilter(&watcher);
    window.show();
    return app.exec();
}
