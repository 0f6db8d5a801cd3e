// velmaro-reportserver-sim: the report-server simulator as a process, for the demo.
#include "reportserver-sim/reportserver.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("velmaro-reportserver-sim"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Report-server simulator: answers the order pages and serves the document tree on 127.0.0.1."));
    parser.addHelpOption();
    // Port 0 lets the system choose; the port actually taken is printed once listening.
    const QCommandLineOption portOption(QStringLiteral("port"),
                                        QStringLiteral("Port to listen on (0: a free one)."),
                                        QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption odbcOption(QStringLiteral("odbc"),
                                        QStringLiteral("ODBC connection text of the orders' database."),
                                        QStringLiteral("TEXT"), QStringLiteral("DSN=VELMAROMYSQL"));
    const QCommandLineOption documentsOption(
        QStringLiteral("documents"), QStringLiteral("Folder served read-only under /documentazione/."),
        QStringLiteral("DIR"));
    parser.addOptions({portOption, odbcOption, documentsOption});
    parser.process(app);

    QTextStream err(stderr);
    bool ok = false;
    // A non-number or a value above 65535 exits with status 2, like a missing documents folder; a
    // failure to listen exits with 1.
    const uint port = parser.value(portOption).toUInt(&ok);
    if (!ok || port > 65535) {
        err << "velmaro-reportserver-sim: --port wants a number from 0 to 65535\n";
        return 2;
    }
    rssim::ReportServerSimulator sim;
    sim.setConnectionString(parser.value(odbcOption));
    if (parser.isSet(documentsOption)) {
        // Made absolute before the simulator gets it, so a later change of working directory does
        // not move the served tree.
        const QString folder = QDir(parser.value(documentsOption)).absolutePath();
        if (!QDir(folder).exists()) {
            err << "velmaro-reportserver-sim: no folder " << folder << "\n";
            return 2;
        }
        sim.setDocumentRoot(folder);
    }
    if (!sim.start(static_cast<quint16>(port))) {
        err << "velmaro-reportserver-sim: cannot listen on 127.0.0.1:" << port << "\n";
        return 1;
    }
    // The real port goes to stderr and is flushed before the event loop starts, so a port chosen
    // by the system can be read at once.
    err << "velmaro-reportserver-sim: listening on 127.0.0.1:" << sim.port() << "\n";
    err.flush();
    return app.exec();
}
