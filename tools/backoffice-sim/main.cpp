// velmaro-backoffice-sim: the back-office simulator as a process, for the demo.
#include "backoffice-sim/simulator.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("velmaro-backoffice-sim"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Back-office simulator: answers the Velmaro command channel on 127.0.0.1."));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"),
                                        QStringLiteral("Port to listen on (default 7400)."),
                                        QStringLiteral("N"), QStringLiteral("7400"));
    const QCommandLineOption sandboxOption(
        QStringLiteral("sandbox"), QStringLiteral("Folder for the files received (usr/tmp, usr/doc)."),
        QStringLiteral("DIR"));
    const QCommandLineOption stateOption(
        QStringLiteral("state"),
        QStringLiteral("State file (JSON) to load and keep up to date; default <DIR>/state.json."),
        QStringLiteral("FILE"));
    const QCommandLineOption seedOption(
        QStringLiteral("seed"),
        QStringLiteral(
            "JSON object merged into a new state (one without a state file yet); may be repeated."),
        QStringLiteral("FILE"));
    parser.addOptions({portOption, sandboxOption, stateOption, seedOption});
    // process() deals with --help and unknown options itself and ends the program there, before
    // the checks below.
    parser.process(app);

    QTextStream err(stderr);
    bool ok = false;
    // toUInt fails on text such as "abc" or "-1". Port 0 passes this check, and the port actually
    // bound is printed later from sim.port().
    const uint port = parser.value(portOption).toUInt(&ok);
    if (!ok || port > 65535) {
        err << "velmaro-backoffice-sim: --port wants a number from 0 to 65535\n";
        return 2;
    }

    bosim::BackofficeSimulator sim;
    QString stateFile = parser.value(stateOption);
    if (parser.isSet(sandboxOption)) {
        // The path is made absolute, so the sandbox and the default state file below do not depend
        // on the working directory.
        const QString sandbox = QDir(parser.value(sandboxOption)).absolutePath();
        if (!QDir().mkpath(sandbox)) {
            err << "velmaro-backoffice-sim: cannot create " << sandbox << "\n";
            return 2;
        }
        sim.setSandbox(sandbox);
        // An explicit --state wins; only without one does the state file live inside the sandbox.
        if (stateFile.isEmpty())
            stateFile = sandbox + QStringLiteral("/state.json");
    }
    // This is checked before useStateFile is called, so whether seeds apply depends on whether the
    // file existed at startup. With no state file at all, the state is always new.
    const bool newState = stateFile.isEmpty() || !QFileInfo::exists(stateFile);
    if (!stateFile.isEmpty()) {
        QString why;
        if (!sim.useStateFile(stateFile, &why)) {
            err << "velmaro-backoffice-sim: cannot read " << stateFile << ": " << why << "\n";
            return 2;
        }
    }
    // When a state file already exists, every --seed option is ignored.
    if (newState) {
        for (const QString& seedFile : parser.values(seedOption)) {
            QFile f(seedFile);
            QJsonParseError error{};
            // A file that cannot be opened, that is not JSON, or that holds an array all end up as
            // a non-object document, which stops startup with exit code 2.
            const QJsonDocument doc =
                f.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(f.readAll(), &error) : QJsonDocument();
            if (!doc.isObject()) {
                err << "velmaro-backoffice-sim: cannot read the seed " << seedFile << "\n";
                return 2;
            }
            // Seeds are merged in the order they appear on the command line.
            sim.mergeSeed(doc.object());
        }
    }
    // Exit code 1 means the listen failed; exit code 2 is kept for bad options or files.
    if (!sim.start(static_cast<quint16>(port))) {
        err << "velmaro-backoffice-sim: cannot listen on 127.0.0.1:" << port << "\n";
        return 1;
    }
    // The output is flushed so that whoever reads stderr sees the listening line before the event
    // loop takes over.
    err << "velmaro-backoffice-sim: listening on 127.0.0.1:" << sim.port() << "\n";
    err.flush();

    // Runs until killed; the state file is written after every run, so an
    // ordinary kill loses nothing.
    return app.exec();
}
