#pragma once

// Makes report previews show the print-preview dialog; start-up calls it
// once the application object exists.
void installReportPreviewDialog();
