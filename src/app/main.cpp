#include <QApplication>

#include "db/dtvelmaroenv.h"
#include "platform/messagebox.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmaro"));
    // Until the main window exists the program only checks that its data
    // source answers.
    try {
        DtVelmaroEnv::instance().open(QStringLiteral("Data Source=VELMAROMYSQL"));
        auto rs = DtVelmaroEnv::instance().LumoConn.query(QStringLiteral("SELECT COUNT(*) AS n FROM nomiutenti"));
        qInfo("Velmaro: data source VELMAROMYSQL answers (%d users)", rs.field(QStringLiteral("n")).toInt());
    } catch (const std::exception& e) {
        qCritical("Velmaro: %s", e.what());
        return 1;
    }
    return 0;
}
