// The editor's command images are shared by every opening, not made anew.
#include "projects/frmprogetti.h"

#include "forms/commandimage.h"

#include <QPixmap>
#include <gtest/gtest.h>

namespace {

// The images of the first editor are recorded after it is destroyed. Three more editors must show
// pixmaps with the same cache keys, so the images outlive any single window and no opening loads
// its own copy.
TEST(FrmProgettiImages, EveryEditorShowsTheSameImages) {
    const auto images = [](const frmProgetti& w) {
        QList<qint64> keys;
        for (const CommandImage* image :
             {w.imgEspandiNoteAttivita, w.imgCercaConferme, w.imgEsci, w.imgConferma, w.imgCancella}) {
            EXPECT_FALSE(image->pixmap().isNull()) << image->objectName().toStdString();
            keys << image->pixmap().cacheKey();
        }
        return keys;
    };
    QList<qint64> first;
    {
        frmProgetti w;
        first = images(w);
    }
    for (int opening = 0; opening < 3; ++opening) {
        frmProgetti w;
        EXPECT_EQ(images(w), first);
    }
}

} // namespace
