// A stored project shown in the editor and saved without a change keeps its
// row.
#include "projects/frmprogetti.h"
#include "projectsfixture.h"
#include "support/roundtrip.h"

namespace {

class ProgettoRoundTrip : public ProjectsTest {};

TEST_F(ProgettoRoundTrip, AStoredProjectSavedWithoutAChangeKeepsItsRow) {
    // 2401 linked to a confirmation, 2403 of type T with Nulls where the
    // columns allow them, 2404 of type S.
    for (const char* id : {"2401", "2403", "2404"}) {
        SCOPED_TRACE(id);
        const QString sql = QStringLiteral("SELECT * FROM progetti WHERE idProgetto=") + QLatin1String(id);
        const auto prima = rigaPerColonna(sql);
        frmProgetti w;
        w.carica(QLatin1String(id));
        click(w.imgConferma);
        EXPECT_EQ(takeMessages(), QStringList{});
        EXPECT_EQ(boxes.texts(), QStringList{});
        EXPECT_EQ(colonneCambiate(prima, rigaPerColonna(sql), {}), QStringList{});
        boxes.shown.clear();
    }
}

} // namespace
