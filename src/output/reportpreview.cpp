/*
 * Gives the preview service in use: the one set with setReportPreviewService, or else a modal
 * print-preview dialog that prints the document whenever it asks to repaint.
 */
#include "output/reportpreview.h"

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

// Null selects the built-in dialog; passing nullptr again restores it.
ReportPreviewService* g_override = nullptr;

} // namespace

ReportPreviewService& reportPreviewService() {
    static DialogPreview production;
    return g_override ? *g_override : production;
}

void setReportPreviewService(ReportPreviewService* service) {
    g_override = service;
}
