/*
 * Builds the simulator's HTML pages as UTF-8 bytes: an order page, an error page, a page without a
 * title and a folder listing. Every text taken from a request or the database goes through cell,
 * which escapes HTML and turns line breaks into <br>. body is shared by the order page and the
 * titleless page, so both show the same heading and notice.
 */
#include "reportserver-sim/pages.h"

#include <QUrl>

namespace rssim {

namespace {

QString cell(const QString& value) {
    QString html = value.toHtmlEscaped();
    // CRLF is replaced before lone LF, so a Windows line break becomes one <br> with no stray
    // carriage return.
    html.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
    html.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    return html;
}

QString body(const std::optional<OrderReport>& order, const QString& number, const QString& year) {
    QString html =
        QStringLiteral("<body>\n<h1>Ordine di lavoro %1 / %2</h1>\n").arg(cell(number), cell(year));
    // A missing order keeps the heading with the requested number and year, followed by the
    // notice.
    if (!order)
        return html + QStringLiteral("<p>Nessun ordine con questo numero.</p>\n</body>\n");
    html += QStringLiteral("<table>\n");
    for (const auto& [caption, value] : order->fields)
        html += QStringLiteral("<tr><th>%1</th><td>%2</td></tr>\n").arg(cell(caption), cell(value));
    return html + QStringLiteral("</table>\n</body>\n");
}

const char* const kStyle =
    "<style>body{font-family:sans-serif}th{text-align:left;padding-right:1em}</style>\n";

} // namespace

QByteArray orderPage(const std::optional<OrderReport>& order, const QString& number, const QString& year) {
    const QString html = QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n"
                                        "<title>ODL %1 / %2</title>\n")
                             .arg(cell(number), cell(year)) +
                         QString::fromLatin1(kStyle) + QStringLiteral("</head>\n") +
                         body(order, number, year) + QStringLiteral("</html>\n");
    return html.toUtf8();
}

QByteArray errorPage(int status, const QString& detail) {
    // The status fills both %1 places before the escaped detail fills %2.
    return QStringLiteral(
               "<html><head><title>Error %1</title></head><body><h1>Error %1</h1><p>%2</p></body></html>\n")
        .arg(status)
        .arg(cell(detail))
        .toUtf8();
}

QByteArray pageWithoutTitle(const QString& number, const QString& year) {
    return (QStringLiteral("<html>\n<head>\n<meta charset=\"utf-8\">\n</head>\n") +
            body(std::nullopt, number, year) + QStringLiteral("</html>\n"))
        .toUtf8();
}

QByteArray folderListing(const QString& address, const QStringList& folders, const QStringList& files) {
    // A trailing slash is ensured so links resolve under the folder: for /documentazione/a, entry
    // x links to /documentazione/a/x.
    QString base = address;
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    QString html =
        QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>%1</title>\n"
                       "</head>\n<body>\n<h1>%1</h1>\n<ul>\n")
            .arg(cell(address));
    auto link = [&](const QString& name, const QString& shown) {
        // Names are percent-encoded for the href, which is then HTML-escaped for the attribute;
        // folders get a trailing slash only in the shown text.
        const QString href = base + QString::fromLatin1(QUrl::toPercentEncoding(name));
        html += QStringLiteral("<li><a href=\"%1\">%2</a></li>\n").arg(href.toHtmlEscaped(), cell(shown));
    };
    for (const QString& f : folders)
        link(f, f + QLatin1Char('/'));
    for (const QString& f : files)
        link(f, f);
    html += QStringLiteral("</ul>\n</body>\n</html>\n");
    return html.toUtf8();
}

} // namespace rssim
