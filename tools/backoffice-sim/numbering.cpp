// "ULT": each program hands out the next number of the records it keeps.
#include "backoffice-sim/handlers.h"

namespace bosim {

namespace {

// First numbers when the state holds none yet.
constexpr qint64 kFirstProgetto = 2001;
// NA numbers have seven digits starting with 5; TRBKNS keys its NA archive by the last six.
constexpr qint64 kFirstMandatoNA = 5000001;
constexpr qint64 kFirstLumoXL = 20001;
constexpr qint64 kFirstOdl = 10000;
constexpr qint64 kFirstAttivita = 1;

// "ULT," and nothing else.
bool noArguments(const CobolRun& run) {
    // Exactly one empty argument: "ULT" without a comma gives {} and "ULT,x" gives {"x"}, and both
    // are rejected.
    return run.arguments == QStringList{QString()};
}

} // namespace

void registerNumberingHandlers(Dispatcher& d) {
    d.add(QStringLiteral("TRB371.int"), QStringLiteral("ULT"), [](RunContext& c) -> QStringList {
        if (!noArguments(c.run()))
            return parameterError(c.run());
        // The number is padded to six digits with leading zeros, so the first answer is "Numero
        // Progetto 002001".
        const qint64 n = c.nextNumber(QStringLiteral("progetti"), kFirstProgetto);
        return {QStringLiteral("Numero Progetto ") + QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0'))};
    });

    d.add(QStringLiteral("TRBKNS.int"), QStringLiteral("ULT"), [](RunContext& c) -> QStringList {
        if (!noArguments(c.run()))
            return parameterError(c.run());
        return {QStringLiteral("@MANDATO NA ") +
                QString::number(c.nextNumber(QStringLiteral("mandatiNA"), kFirstMandatoNA))};
    });

    // "ULT,<company>,": requests are numbered across companies.
    d.add(QStringLiteral("TRB301.int"), QStringLiteral("ULT"), [](RunContext& c) -> QStringList {
        const QStringList& a = c.arguments();
        // The company code is checked but not used: all companies share the "lumoxl" counter, so
        // the first answer is "Numero LumoXL=20001" whatever the company.
        if (a.size() != 2 || !isAlnumCode(a[0], 10) || !a[1].isEmpty())
            return parameterError(c.run());
        return {QStringLiteral("Numero LumoXL=") +
                QString::number(c.nextNumber(QStringLiteral("lumoxl"), kFirstLumoXL))};
    });

    // "ULT,<project>": activities are numbered within their project.
    d.add(QStringLiteral("TRB372.int"), QStringLiteral("ULT"), [](RunContext& c) -> QStringList {
        const QStringList& a = c.arguments();
        // The project number must have 4 to 9 digits.
        if (a.size() != 1 || !isDigits(a[0]) || a[0].size() < 4 || a[0].size() > 9)
            return parameterError(c.run());
        // There is one counter per project, with the number zero-stripped: "0001234" and "1234"
        // share "attivita/1234", and each new project starts again at 1.
        const QString counter = QStringLiteral("attivita/") + QString::number(a[0].toLongLong());
        return {QStringLiteral("Numero Attivita ") + QString::number(c.nextNumber(counter, kFirstAttivita))};
    });

    d.add(QStringLiteral("TRBPGM.int"), QStringLiteral("ULT"), [](RunContext& c) -> QStringList {
        if (!noArguments(c.run()))
            return parameterError(c.run());
        // The first answer is "Numero Odl=10000", and each later answer is one higher.
        return {QStringLiteral("Numero Odl=") +
                QString::number(c.nextNumber(QStringLiteral("odl"), kFirstOdl))};
    });
}

} // namespace bosim
