#pragma once

#include <QDialog>

class QFrame;
class QPlainTextEdit;

// Shows a long text read-only in a small tool window. Modal.
class frmShowToolTip : public QDialog {
    Q_OBJECT
  public:
    explicit frmShowToolTip(QWidget* parent = nullptr);

    // Shows txtDisplay under the caption txtCaption, owned by and centred on
    // frmCaller, and waits until the user closes it.
    void displayToolTip(const QString& txtCaption, const QString& txtDisplay, QWidget* frmCaller);

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    QFrame* picBackground;
    QPlainTextEdit* txtDisplayToolTip;
};
