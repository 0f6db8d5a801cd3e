// The column headings and the captions of every report template fit their
// columns: laid out as narrow as the print preview and the PDF lay out an A4
// page, a heading or caption breaks only between words, never inside one.

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QFont>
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
// The PDF is A4 with 15 mm margins, and the document's own 2 cm on each side:
// 140 mm of text, 529 pixels at 96 dpi.
constexpr qreal kPdfTextWidth = 140 / 25.4 * 96;

// The texts of the tables' cells (their tags taken out: headings and
// captions) that are broken inside a word.
QStringList textsBrokenInsideAWord(QTextDocument& document) {
    QStringList out;
    document.documentLayout()->documentSize(); // lays the document out
    QList<QTextFrame*> frames{document.rootFrame()};
    while (!frames.isEmpty()) {
        QTextFrame* frame = frames.takeFirst();
        frames += frame->childFrames();
        auto* table = qobject_cast<QTextTable*>(frame);
        if (!table || table->rows() == 0)
            continue;
        for (int cellIndex = 0; cellIndex < table->rows() * table->columns(); ++cellIndex) {
            const QTextTableCell cell =
                table->cellAt(cellIndex / table->columns(), cellIndex % table->columns());
            if (!cell.isValid())
                continue;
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

TEST(ReportHeadings, HeadingsAndCaptionsBreakOnlyBetweenWordsOnAnA4Page) {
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
        if (!html.contains(QLatin1String("<table")))
            continue;
        ++withHeadings;
        // The order's and the offer's PDFs are narrower than the preview.
        const bool pdf = name == QLatin1String("lumo03.rep") || name == QLatin1String("Offerte.rep");
        QList<qreal> widths{kPreviewTextWidth};
        if (pdf)
            widths << kPdfTextWidth;
        for (const qreal width : widths) {
            SCOPED_TRACE(width);
            QTextDocument document;
            document.setDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 9)); // as the reports lay out
            document.setHtml(html);
            document.setTextWidth(width);
            const QStringList broken = textsBrokenInsideAWord(document);
            EXPECT_TRUE(broken.isEmpty()) << broken.join(QStringLiteral(", ")).toStdString();
        }
    }
    EXPECT_GT(withHeadings, 0);
}
