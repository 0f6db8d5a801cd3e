/*
 * Checks a trip's odometer readings. Both blank or both zero pass. After halfEven, an end not
 * above the start goes to rifiuta, and a span of 50 km or more needs the user's Yes.
 */
#include "common/chilometraggio.h"

#include "common/errorbox.h"
#include "common/messagetitles.h"
#include "common/numbers.h"
#include "platform/messagebox.h"

bool verificaChilometraggio(const QString& kmIniziali, const QString& kmFinali) {
    const QString start = kmIniziali.trimmed();
    const QString end = kmFinali.trimmed();
    if ((start == QLatin1String("0") && end == QLatin1String("0")) || (start.isEmpty() && end.isEmpty()))
        return true;
    const double first = halfEven(readNumber(start));
    const double last = halfEven(readNumber(end));
    if (first >= last)
        return rifiuta(QStringLiteral(
            "Chilometraggio specificato in modo errato (Finale minore o uguale di iniziale)."));
    // Example: 100 and 149 differ by 49 and pass silently; 100 and 150 differ by 50 and ask.
    if (last - first < 50)
        return true;
    return showMessage(QStringLiteral("Chilometraggio specificato maggiore di 50 Km.\r\nConfermi?."),
                       kTitoloAttenzione, MsgIcon::Information, MsgButtons::YesNo,
                       MsgAnswer::Yes) == MsgAnswer::Yes;
}
