// The column headings of every report template fit their columns: laid out
// as narrow as the print preview lays out an A4 page, a heading breaks only
// between words, never inside one.

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>
#include <gtest/gtest.h>

namespace {

// The preview prints A4 with the printer's margins and the document's own
// 2 cm on each side: about 155 mm of text, 590 pixels at 96 dpi.
constexpr qreal kPreviewTextWidth = 590;

// The headings (the first row of each table) whose text is broken inside a word.
QStringList headingsBrokenInsideAWord(QTextDocument& document) {
    QStringList out;
    document.documentLayout()->documentSize(); // lays the document out
    QList<QTextFrame*> frames{document.rootFrame()};
    while (!frames.isEmpty()) {
        QTextFrame* frame = frames.takeFirst();
        frames += frame->childFrames();
        auto* table = qobject_cast<QTextTable*>(frame);
        if (!table || table->rows() == 0)
            continue;
        for (int column = 0; column < table->columns(); ++column) {
            const QTextTableCell cell = table->cellAt(0, column);
            for (QTextBlock block = cell.firstCursorPosition().block();
                 block.isValid() && block.position() <= cell.lastPosition(); block = block.next()) {
                const QTextLayout* layout = block.layout();
                const QString text = block.text();
                for (int i = 1; i < layout->lineCount(); ++i) {
                    const int start = layout->lineAt(i).textStart();
                    if (start > 0 && start <= text.size() && !text.at(start - 1).isSpace() &&
                        text.at(start - 1) != QLatin1Char('-') && text.at(start - 1) != QLatin1Char('/'))
                        out << text.left(start) + QLatin1Char('|') + text.mid(start);
                }
            }
        }
    }
    return out;
}

} // namespace

TEST(ReportHeadings, BreakOnlyBetweenWordsOnAnA4Page) {
    const QDir reports(QStringLiteral(VELMARO_SOURCE_DIR "/reports"));
    const QStringList templates = reports.entryList(QDir::Files);
    ASSERT_FALSE(templates.isEmpty());
    int withHeadings = 0;
    for (const QString& name : templates) {
        SCOPED_TRACE(name.toStdString());
        QFile file(reports.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // The template's tags out, rows and cells stay: the headings' layout
        // does not depend on the data.
        QString html = QString::fromUtf8(file.readAll());
        html.remove(QRegularExpression(QStringLiteral("\\{\\{[^}]*\\}\\}\\}?")));
        if (!html.contains(QLatin1String("<th")))
            continue;
        ++withHeadings;
        QTextDocument document;
        document.setHtml(html);
        document.setTextWidth(kPreviewTextWidth);
        const QStringList broken = headingsBrokenInsideAWord(document);
        EXPECT_TRUE(broken.isEmpty()) << broken.join(QStringLiteral(", ")).toStdString();
    }
    EXPECT_GT(withHeadings, 0);
}
