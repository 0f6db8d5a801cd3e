// The simulator's seed of the demo company, as scripts/run installs it.
#include "backoffice/mandaticonsulenti.h"
#include "timesheetsfixture.h"

#include <QFile>

using namespace Qt::Literals::StringLiterals;

class DemoBackofficeTest : public TimesheetsTest {};

TEST_F(DemoBackofficeTest, TheDemosBackOfficeKnowsTheDemosTimeSheets) {
    const QString state = programFolder() + u"/state.json"_s;
    ASSERT_TRUE(
        QFile::copy(TestDatabase::sourceFile(u"tools/backoffice-sim/seeds/timesheets.json"_s), state));
    QString why;
    ASSERT_TRUE(sim.useStateFile(state, &why)) << why.toStdString();

    EXPECT_EQ(leggiDataFatturazione(), u"31/03/2024"_s);
    EXPECT_EQ(leggiTipiOreMandato(u"2401"_s, u"3"_s), u"N|Y|N|Y"_s);
    // Company 600 books no contract hours whatever the back office says.
    EXPECT_EQ(leggiTipiOreMandato(u"2402"_s, u"1"_s), u"N|N|Y|Y"_s);
    // The demo's entries can be deleted, and new hot-line numbers follow them.
    EXPECT_TRUE(gestionaleFatto(cancellaMandatoAttivita(u"101"_s)));
    EXPECT_TRUE(gestionaleFatto(cancellaMandatoAttivita(u"1000002"_s)));
    QString numero;
    EXPECT_TRUE(trasferisciNuovoMandatoHL(numero, u"GD"_s, u"14/06/2024"_s, u"2401"_s, u"3"_s, u"I"_s,
                                          u"00,50"_s, u"00,00"_s, u"00,00"_s, u"Chiamata"_s, u"N"_s, u"N"_s,
                                          QString()));
    EXPECT_EQ(numero, u"1000003"_s);
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join(u"\n"_s).toStdString();
}
