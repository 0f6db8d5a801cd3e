// Links of a rendered order page to the files of the order's folder.
#include "orders/ordersfixture.h"
#include "orders/pubblicazione.h"
#include "support/testfiles.h"

namespace {

// Adds nothing to OrdersTest; the page lives in tmp and the linked files in an order folder under
// doc.
class PageScript : public OrdersTest {};

TEST_F(PageScript, LinksReplaceTheMarkers) {
    const QString html = path("tmp/100010.html");
    const QString annotations = makeOrderFolder(QStringLiteral("2024"), QStringLiteral("10001")) +
                                QStringLiteral("/10001.annotazioni.txt");
    const QByteArray original =
        "<p>ANNOTAZIONI_POSIZIONE_ANNOTAZIONI</p><p>ANNOTAZIONI_POSIZIONE_ANNOTAZIONI</p>";
    writeBytes(html, original);
    const QString target = QStringLiteral("10001.annotazioni.txt");
    const QString marker = QStringLiteral("ANNOTAZIONI_POSIZIONE_ANNOTAZIONI");
    // The linked file is missing, or no marker: the page is not touched.
    EXPECT_FALSE(inserisciLinkHtml(html, annotations, marker, target));
    EXPECT_EQ(readAll(html), original);
    writeBytes(annotations, "nota");
    // An empty marker leaves the page unchanged even when the linked file exists.
    EXPECT_FALSE(inserisciLinkHtml(html, annotations, QString(), target));
    EXPECT_EQ(readAll(html), original);
    // Both occurrences of the marker become the same relative link, even though this call returns
    // false.
    EXPECT_FALSE(inserisciLinkHtml(html, annotations, marker, target));
    const QByteArray link = "<a href=\"./10001.annotazioni.txt\">Annotazioni interne ODL</a>";
    EXPECT_EQ(readAll(html), "<p>" + link + "</p><p>" + link + "</p>");

    // The href is ./ plus the target name. Only the annotations path has to exist, not d.txt or
    // e.txt.
    writeBytes(html, "DOCUMENTAZIONE_POSIZIONE_DOCUMENTAZIONE ALTRO");
    inserisciLinkHtml(html, annotations, QStringLiteral("DOCUMENTAZIONE_POSIZIONE_DOCUMENTAZIONE"),
                      QStringLiteral("d.txt"));
    // A marker with no known label still becomes a link, with empty link text.
    inserisciLinkHtml(html, annotations, QStringLiteral("ALTRO"), QStringLiteral("e.txt"));
    EXPECT_EQ(readAll(html),
              QByteArray("<a href=\"./d.txt\">Documentazione ODL</a> <a href=\"./e.txt\"></a>"));
}

} // namespace
