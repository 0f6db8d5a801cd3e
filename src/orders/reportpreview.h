#pragma once

#include <QString>

class QTextDocument;

// The preview of a laid-out report: a modal window the user reads, prints or
// closes. Tests replace it to see what would have been shown.
class ReportPreviewService {
  public:
    virtual ~ReportPreviewService() = default;
    // Shows the document under the title and returns when the user has
    // closed it. templatePath names the template copy it was made from.
    virtual void preview(const QString& title, const QString& templatePath, QTextDocument& document) = 0;
};

// The service in use: the installed one (start-up installs the print-preview
// dialog, output/reportpreviewdialog.h), else one that writes the title to
// the error output.
ReportPreviewService& reportPreviewService();
// Replace the service (tests); nullptr restores the production one.
void setReportPreviewService(ReportPreviewService* service);
// The production service of the user interface.
void installReportPreviewService(ReportPreviewService* service);
