// A user's vehicle read from the users table.
#include "common/error.h"
#include "db/masterlists.h"
#include "support/fakes.h"
#include "support/testdatabase.h"

#include <gtest/gtest.h>

// The rows cover padded values, a missing plate, a missing model, both missing, a blank model and
// a code holding a quote.
class VehicleLookup : public DatabaseTest<> {
  protected:
    static void SetUpTestSuite() {
        DatabaseTest<>::SetUpTestSuite();
        conn().execute(QStringLiteral(
            "INSERT INTO nomiutenti (codice_utente, utente, macchinaModello, macchinaTarga) VALUES "
            "('U1', 'Uno', ' Fiat Punto ', ' AB123CD '), ('U2', 'Due', 'Panda', NULL), "
            "('U3', 'Tre', NULL, 'ZZ999ZZ'), ('U4', 'Quattro', NULL, NULL), ('U5', 'Cinque', '  ', 'XY'), "
            "('O''B', 'Apostrofo', 'Golf', 'QQ')"));
    }
};

// Model and plate are trimmed and joined by " - ". A missing plate leaves "Panda -", while a
// missing or blank model gives the plate alone. An unknown code or one carrying quote syntax
// returns empty instead of matching other rows.
TEST_F(VehicleLookup, ModelAndPlateAsTheyAreStored) {
    const std::pair<const char*, const char*> cases[] = {
        {"U1", "Fiat Punto - AB123CD"},
        {"U2", "Panda -"},
        {"U3", "ZZ999ZZ"},
        {"U4", ""},
        {"U5", "XY"},
        {"NOBODY", ""},
        {"O'B", "Golf - QQ"},
        {"' OR '1'='1", ""},
    };
    for (const auto& [code, expected] : cases)
        EXPECT_EQ(getDescrizioneMacchina(QString::fromLatin1(code)), QString::fromLatin1(expected)) << code;
}

// "" is a user without a car; a vehicle that cannot be read is not one.
TEST(VehicleLookupOffline, NoConnectionThrows) {
    // With the shared connection closed, the lookup must throw VelmaroError rather than return an
    // empty description.
    DtVelmaroEnv::instance().LumoConn.close();
    EXPECT_THROW(getDescrizioneMacchina(QStringLiteral("U1")), VelmaroError);
}
