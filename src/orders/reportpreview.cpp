#include "orders/reportpreview.h"

#include "platform/seam.h"

#include <QTextStream>

namespace {

// Without a user interface there is nobody to show the report to: its title
// goes to the error output.
class ConsolePreview final : public ReportPreviewService {
  public:
    void preview(const QString& title, const QString& templatePath, QTextDocument& /*document*/) override {
        QTextStream(stderr) << title << ": " << templatePath << Qt::endl;
    }
};

using PreviewSeam = Seam<ReportPreviewService, ConsolePreview>;

} // namespace

ReportPreviewService& reportPreviewService() {
    return PreviewSeam::current();
}

void setReportPreviewService(ReportPreviewService* service) {
    PreviewSeam::setOverride(service);
}

void installReportPreviewService(ReportPreviewService* service) {
    PreviewSeam::install(service);
}
