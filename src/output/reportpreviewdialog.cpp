/*
 * Installs into the orders module's preview seam a modal print-preview dialog that prints the
 * given document whenever it repaints.
 */
#include "output/reportpreviewdialog.h"

#include "orders/reportpreview.h"

#include <QApplication>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTextDocument>

namespace {

class DialogPreview final : public ReportPreviewService {
  public:
    void preview(const QString& title, const QString&, QTextDocument& document) override {
        QPrintPreviewDialog dialog(QApplication::activeWindow());
        dialog.setWindowTitle(title);
        QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested,
                         [&document](QPrinter* printer) { document.print(printer); });
        dialog.exec();
    }
};

} // namespace

void installReportPreviewDialog() {
    // Static, so the pointer given to installReportPreviewService stays valid for the whole run.
    static DialogPreview dialog;
    installReportPreviewService(&dialog);
}
