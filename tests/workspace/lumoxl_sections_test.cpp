// The contract-section check of the request save, on the demo contracts.
#include "support/testdatabase.h"
#include "workspace/lumoxlregole.h"

namespace {

class LumoXLSections : public DatabaseTest<true> {};

TEST_F(LumoXLSections, ASectionCountsWhenTheNewestValidContractHoldsItWithAnAmount) {
    struct Caso {
        const char* sezione;
        const char* ditta;
        const char* data;
        const char* atteso;
    };
    const Caso casi[] = {
        // 245: one running contract with A1 and B2.
        {"A1", "245", "141226", "A1"},
        {"B2", "245", "14/12/2026", "B2"},
        {"A2", "245", "141226", ""},
        // Before the contract started.
        {"A1", "245", "290224", ""},
        // 123: the running contract's B2 rows have no amount; the archived one
        // held A1 on its last day, and A2 only came with the running one.
        {"B2", "123", "141226", ""},
        {"B1", "123", "141226", "B1"},
        {"A1", "123", "311223", "A1"},
        {"A2", "123", "311223", ""},
        // No contracts, no company, no date.
        {"A1", "731", "141226", ""},
        {"A1", "", "141226", ""},
        {"A1", "245", "", ""},
        // A company code that is no code finds nothing and breaks nothing.
        {"A1", "2'4%", "141226", ""},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(c.sezione) + " " + c.ditta + " " + c.data);
        EXPECT_EQ(lumoxl::getSezioneContrattoValida(QString::fromLatin1(c.sezione),
                                                    QString::fromLatin1(c.ditta),
                                                    QString::fromLatin1(c.data)),
                  QString::fromLatin1(c.atteso));
    }
}

} // namespace
