// A programmer's stored entry shown in the time sheet and saved without a
// change keeps its row.
#include "forms/windowentries.h"
#include "lumo03fixture.h"
#include "support/roundtrip.h"
#include "timesheets/frmmandatolumo03.h"

#include <QPointer>

using namespace Qt::Literals::StringLiterals;

namespace {

class ProgrammatoreRoundTrip : public Lumo03Test {};

TEST_F(ProgrammatoreRoundTrip, AStoredEntrySavedWithoutAChangeKeepsItsRow) {
    // 2001 as the demo holds it (Nulls where the columns allow them); 2002
    // with every column given.
    exec(u"UPDATE mandato_lumo03 SET partenza='245', mezzo='Fiat Panda - AB123CD', kmIniziali=300, "
         u"kmFinali=342, note='Nota\r\nsu due righe' WHERE mandato=2002"_s);
    for (const char* numero : {"2001", "2002"}) {
        SCOPED_TRACE(numero);
        const QString sql = u"SELECT * FROM mandato_lumo03 WHERE mandato="_s + QLatin1String(numero);
        const auto prima = rigaPerColonna(sql);
        bool salvata = false;
        whenWindow(u"frmMandatoLumo03"_s, [&](QWidget* w) {
            QPointer<frmMandatoLumo03> finestra = qobject_cast<frmMandatoLumo03*>(w);
            ASSERT_TRUE(finestra);
            finestra->imgAggiornaMandato->click();
            salvata = true;
            if (finestra && finestra->isVisible())
                finestra->imgEsci->click();
        });
        openWindow(kEntryModificaMandatoLumo03, {u"LB"_s, QString::fromLatin1(numero)});
        EXPECT_TRUE(salvata);
        EXPECT_EQ(takeMessages(), QStringList{});
        // The note box shows the order's first shared annotation of the
        // moment, and the save writes it; an empty odometer reading is written 0.
        QStringList cambiate = colonneCambiate(prima, rigaPerColonna(sql), {"note"});
        cambiate.removeAll(u"kmIniziali: NULL -> 0.00"_s);
        cambiate.removeAll(u"kmFinali: NULL -> 0.00"_s);
        EXPECT_EQ(cambiate, QStringList{});
    }
}

} // namespace
