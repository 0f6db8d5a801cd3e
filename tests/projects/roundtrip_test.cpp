// A stored project shown in the editor and saved without a change keeps its
// row.
#include "projects/frmprogetti.h"
#include "projectsfixture.h"
#include "support/roundtrip.h"

namespace {

class ProgettoRoundTrip : public ProjectsTest {};

TEST_F(ProgettoRoundTrip, AStoredProjectSavedWithoutAChangeKeepsItsRow) {
    // 2401 linked to a confirmation and open, 2404 of type S with Nulls
    // where the columns allow them, 2405 closed.
    for (const char* id : {"2401", "2404", "2405"}) {
        SCOPED_TRACE(id);
        const QString sql = QStringLiteral("SELECT * FROM progetti WHERE idProgetto=") + QLatin1String(id);
        const auto prima = rigaPerColonna(sql);
        frmProgetti w;
        w.carica(QLatin1String(id));
        click(w.imgConferma);
        EXPECT_EQ(takeMessages(), QStringList{});
        EXPECT_EQ(boxes.texts(), QStringList{});
        // The link names the confirmation's header: its row is always written
        // Null.
        EXPECT_EQ(colonneCambiate(prima, rigaPerColonna(sql), {"confermaRiga"}), QStringList{});
        boxes.shown.clear();
    }
}

} // namespace
