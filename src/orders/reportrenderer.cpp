/*
 * Turns a Mustache template and database queries into HTML, then into a PDF, an HTML file or an
 * on-screen preview. Any Report setter clears m_filled and each export first calls ensureFilled,
 * so the queries run again only after a change. fill runs every dataset's query into a list of
 * rows, adds parameters and fixed fields, and renders; layout puts the HTML in a QTextDocument
 * that both the PDF writer and the preview service use. Failures are kept as m_error with a
 * number, a failed dataset read also as m_letturaFallita.
 */
#include "orders/reportrenderer.h"

#include "common/error.h"
#include "common/session.h"
#include "orders/reportpreview.h"
#include "platform/hostinfo.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextDocument>
#include <kainjow/mustache.hpp>

namespace {

using MustacheData = kainjow::mustache::data;

std::string utf8(const QString& text) {
    return text.toStdString();
}

// Line ends as one LF: in a pre-wrapped paragraph a CR would break the line again.
QString oneLineEnd(QString text) {
    // CR LF is joined first, else it would become two line ends: "a\r\nb\rc" gives "a\nb\nc".
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// A column's value as the templates print it.
QString reportText(const Field& field) {
    if (field.isNull())
        return QString();
    switch (field.type()) {
    case FieldType::Date:
    case FieldType::DateTime: {
        const QDate date = field.toDate();
        // A date-time prints only its date; one that does not convert prints as its raw text.
        return date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : field.toString();
    }
    case FieldType::Decimal:
    case FieldType::Float:
        // e.g. 1234.5 prints as 1234,5 where the host's decimal separator is a comma.
        return field.toString().replace(QLatin1Char('.'), hostInfo().decimalSeparator());
    default:
        return field.toString();
    }
}

MustacheData rowData(const RecordSet& rs) {
    MustacheData row;
    for (int c = 0; c < rs.fieldCount(); ++c)
        row.set(utf8(rs.fieldNames().at(c)), utf8(oneLineEnd(reportText(rs.field(c)))));
    return row;
}

} // namespace

QString copyReportTemplate(const QString& fileName) {
    // The previous copy is removed first, so a failed copy returns a path naming no file and fill
    // then fails on opening it.
    const QString copy = QDir(gPathTemp).filePath(fileName);
    QFile::remove(copy);
    QFile::copy(QDir(gPathReports).filePath(fileName), copy);
    return copy;
}

Report::Report(QString templatePath) : m_templatePath(std::move(templatePath)) {}

Report::~Report() = default;

void Report::setTitle(const QString& title) {
    m_title = title;
    m_filled = false;
}

void Report::setHeading(const QString& heading) {
    m_heading = heading;
    m_filled = false;
}

void Report::setDataset(const QString& name, const ReportQuery& query) {
    // Setting a dataset again under its name replaces its query in place, keeping the order; the
    // first one added is the one whose first row fills the header.
    m_filled = false;
    for (Dataset& d : m_datasets) {
        if (d.name == name) {
            d.query = query;
            return;
        }
    }
    m_datasets.append({name, query});
}

void Report::setParameter(const QString& name, const QVariant& value) {
    m_filled = false;
    for (auto& p : m_parameters) {
        if (p.first == name) {
            p.second = value;
            return;
        }
    }
    m_parameters.append({name, value});
}

bool Report::fail(const QString& error, long number) {
    m_error = error;
    m_errorNumber = number;
    return false;
}

bool Report::fill() {
    // Everything from the last fill is cleared first, so a failed fill leaves no HTML and no
    // earlier error behind.
    m_filled = false;
    m_html.clear();
    m_error.clear();
    m_errorNumber = 0;
    m_letturaFallita.reset();

    QFile file(m_templatePath);
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("Template non disponibile: ") + m_templatePath);
    kainjow::mustache::mustache tmpl(file.readAll().toStdString());
    if (!tmpl.is_valid())
        return fail(m_templatePath + QStringLiteral(": ") + QString::fromStdString(tmpl.error_message()));

    MustacheData context;
    for (int i = 0; i < m_datasets.size(); ++i) {
        const Dataset& d = m_datasets.at(i);
        MustacheData rows(MustacheData::type::list);
        // Only VelmaroError is caught: the dataset's read error is kept in m_letturaFallita so
        // callers can tell a failed read from a template or file failure, and fill stops at that
        // dataset.
        try {
            RecordSet rs = runReportQuery(d.query);
            for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
                const MustacheData row = rowData(rs);
                // The header reads the main dataset's first row.
                if (i == 0 && rs.position() == 0)
                    for (int c = 0; c < rs.fieldCount(); ++c)
                        context.set(utf8(rs.fieldNames().at(c)), utf8(oneLineEnd(reportText(rs.field(c)))));
                rows.push_back(row);
            }
            rs.close();
        } catch (const VelmaroError& e) {
            m_letturaFallita = e;
            return fail(d.name + QStringLiteral(": ") + QString::number(e.number()) + QStringLiteral(" - ") +
                            e.description(),
                        e.number());
        }
        context.set(utf8(d.name), rows);
    }
    // Parameters go in after the datasets and before the fixed fields, so a parameter overrides a
    // same-named header column, and titolo, intestazione and dataStampa override both.
    for (const auto& [name, value] : m_parameters) {
        // Booleans stay Mustache booleans so templates can use them as sections; any other value
        // goes in as its text.
        if (value.typeId() == QMetaType::Bool)
            context.set(utf8(name), MustacheData(value.toBool()));
        else
            context.set(utf8(name), utf8(oneLineEnd(value.toString())));
    }
    context.set("titolo", utf8(m_title));
    context.set("intestazione", utf8(m_heading));
    context.set("dataStampa", utf8(hostInfo().now().date().toString(QStringLiteral("dd/MM/yyyy"))));

    const std::string out = tmpl.render(context);
    // Rendering can itself leave the template invalid; then no HTML is kept.
    if (!tmpl.is_valid())
        return fail(m_templatePath + QStringLiteral(": ") + QString::fromStdString(tmpl.error_message()));
    m_html = QString::fromStdString(out);
    m_filled = true;
    return true;
}

bool Report::ensureFilled() {
    return m_filled || fill();
}

std::unique_ptr<QTextDocument> Report::layout() const {
    auto document = std::make_unique<QTextDocument>();
    document->setDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    document->setHtml(m_html);
    document->setMetaInformation(QTextDocument::DocumentTitle, m_title);
    return document;
}

bool Report::exportPdf(const QString& path) {
    if (!ensureFilled())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return fail(path + QStringLiteral(": ") + file.errorString());
    {
        QPdfWriter writer(&file);
        writer.setTitle(m_title);
        writer.setCreator(QStringLiteral("Velmaro"));
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
        layout()->print(&writer);
    }
    file.close();
    if (file.error() != QFileDevice::NoError || file.size() == 0)
        return fail(path + QStringLiteral(": ") + file.errorString());
    return true;
}

bool Report::exportHtml(const QString& path) {
    if (!ensureFilled())
        return false;
    // QSaveFile writes a temporary and renames it on commit, so a failed export keeps any file
    // already at path; the HTML is written as UTF-8.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(path + QStringLiteral(": ") + file.errorString());
    file.write(m_html.toUtf8());
    if (!file.commit())
        return fail(path + QStringLiteral(": ") + file.errorString());
    return true;
}

bool Report::preview() {
    if (!ensureFilled())
        return false;
    const auto document = layout();
    reportPreviewService().preview(m_title, m_templatePath, *document);
    return true;
}
