#include "common/chilometraggio.h"

#include "common/numbers.h"
#include "platform/messagebox.h"

#include <cmath>

namespace {

// Rounds halves to the even number.
double roundHalfEven(double value) {
    const double floorValue = std::floor(value);
    const double diff = value - floorValue;
    if (diff > 0.5)
        return floorValue + 1;
    if (diff < 0.5)
        return floorValue;
    return std::fmod(floorValue, 2.0) == 0 ? floorValue : floorValue + 1;
}

} // namespace

bool verificaChilometraggio(const QString& kmIniziali, const QString& kmFinali) {
    const QString start = kmIniziali.trimmed();
    const QString end = kmFinali.trimmed();
    if ((start == QLatin1String("0") && end == QLatin1String("0")) || (start.isEmpty() && end.isEmpty()))
        return true;
    const double first = roundHalfEven(readNumber(start));
    const double last = roundHalfEven(readNumber(end));
    if (first >= last) {
        showMessage(
            QStringLiteral("Chilometraggio specificato in modo errato (Finale minore o uguale di iniziale)."),
            QStringLiteral("ATTENZIONE"), MsgIcon::Information, MsgButtons::Ok);
        return false;
    }
    if (last - first < 50)
        return true;
    return showMessage(QStringLiteral("Chilometraggio specificato maggiore di 50 Km.\r\nConfermi?."),
                       QStringLiteral("ATTENZIONE"), MsgIcon::Information, MsgButtons::YesNo,
                       MsgAnswer::Yes) == MsgAnswer::Yes;
}
