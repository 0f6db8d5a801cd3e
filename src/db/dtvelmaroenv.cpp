#include "db/dtvelmaroenv.h"

#include <QStringList>

DtVelmaroEnv& DtVelmaroEnv::instance() {
    static DtVelmaroEnv env;
    return env;
}

QString DtVelmaroEnv::toOdbcConnectionString(const QString& connectionString) {
    QStringList out;
    const QStringList parts = connectionString.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        const qsizetype eq = part.indexOf(QLatin1Char('='));
        const QString key = (eq < 0 ? part : part.left(eq)).trimmed();
        const QString value = eq < 0 ? QString() : part.mid(eq + 1).trimmed();
        const QString k = key.toLower();
        if (k == QLatin1String("provider") || k == QLatin1String("persist security info") ||
            k == QLatin1String("mode") || k == QLatin1String("connect timeout"))
            continue;
        if (k == QLatin1String("data source"))
            out << QStringLiteral("DSN=") + value;
        else
            out << key + QLatin1Char('=') + value;
    }
    return out.join(QLatin1Char(';'));
}

void DtVelmaroEnv::open(const QString& connectionString, const QString& user, const QString& password) {
    QString cs = toOdbcConnectionString(connectionString);
    if (!connectionOverrides.isEmpty())
        cs += QLatin1Char(';') + connectionOverrides;
    LumoConn.open(cs, user, password);
}
