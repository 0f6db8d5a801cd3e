#pragma once

#include "orders/reportpreview.h"

#include <QList>
#include <QString>
#include <QTextDocument>

// Records what each report preview would have shown: the title, the template
// copy it came from and the laid-out text. Installed for its lifetime.
class RecordingReportPreview final : public ReportPreviewService {
  public:
    struct Shown {
        QString title;
        QString templatePath;
        QString text;
        QString html;
    };

    RecordingReportPreview() { setReportPreviewService(this); }
    ~RecordingReportPreview() override { setReportPreviewService(nullptr); }
    void preview(const QString& title, const QString& templatePath, QTextDocument& document) override {
        shown.append({title, templatePath, document.toPlainText(), document.toHtml()});
    }
    QList<Shown> shown;
};
