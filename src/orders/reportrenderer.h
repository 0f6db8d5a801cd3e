#pragma once

#include "common/error.h"
#include "db/reportdatasets.h"

#include <QString>
#include <QVariant>
#include <QVector>
#include <memory>
#include <optional>

class QTextDocument;

// The copy ritual of every print: deletes the earlier copy of the template in
// gPathTemp, copies the template there from gPathReports and returns the
// copy's path. Failures are not reported: when the copy failed the path names
// no file, and rendering it fails.
QString copyReportTemplate(const QString& fileName);

// A report template (HTML with Mustache tags, UTF-8) filled from named
// datasets and laid out by QTextDocument: as a PDF, as an HTML file or in the
// modal preview.
//
// What a template reads:
//   {{titolo}}, {{intestazione}}, {{dataStampa}}  the title, the heading, today
//   {{#<dataset>}}...{{/<dataset>}}               the rows of a dataset, each
//                                                  column by its name
//   {{^<dataset>}}...{{/<dataset>}}               a dataset without rows
//   the columns of the first dataset's first row   at the top level (the header)
//   {{<parameter>}}, {{#<flag>}}                  parameters; Booleans are flags
// Dates are written dd/mm/yyyy, decimals with the workstation's separator,
// line ends as LF, Null as nothing; {{x}} escapes HTML, {{{x}}} does not.
class Report {
  public:
    explicit Report(QString templatePath);
    ~Report();

    const QString& templatePath() const { return m_templatePath; }
    // The preview window's title.
    void setTitle(const QString& title);
    const QString& title() const { return m_title; }
    void setHeading(const QString& heading);
    // Gives the template a dataset, or replaces the query of the dataset of
    // that name. The first dataset given is the main one.
    void setDataset(const QString& name, const ReportQuery& query);
    void setParameter(const QString& name, const QVariant& value);

    // Runs the datasets and fills the template. False, with lastError(), when
    // the template cannot be read or is not valid, or a dataset fails.
    bool fill();
    // The filled HTML (after fill).
    const QString& html() const { return m_html; }

    // Each fills the report first when it is not filled yet, and reports
    // false with lastError() when anything fails.
    bool exportPdf(const QString& path);
    bool exportHtml(const QString& path);
    // Shows the modal preview (reportPreviewService) under the title and
    // returns when it is closed.
    bool preview();

    const QString& lastError() const { return m_error; }
    // The number of the database error behind lastError(); 0 for failures
    // of the template or of the output file.
    long lastErrorNumber() const { return m_errorNumber; }
    // The database's failure to give a dataset's rows, when that is why the
    // last fill failed: a read the caller tells (mostraLetturaFallita).
    const std::optional<VelmaroError>& letturaFallita() const { return m_letturaFallita; }

  private:
    bool ensureFilled();
    std::unique_ptr<QTextDocument> layout() const;
    bool fail(const QString& error, long number = 0);

    struct Dataset {
        QString name;
        ReportQuery query;
    };
    QString m_templatePath;
    QString m_title;
    QString m_heading;
    QVector<Dataset> m_datasets;
    QVector<QPair<QString, QVariant>> m_parameters;
    QString m_html;
    bool m_filled = false;
    QString m_error;
    long m_errorNumber = 0;
    std::optional<VelmaroError> m_letturaFallita;
};
