#pragma once

#include "workorders/closabledialog.h"

class QLabel;
class QPlainTextEdit;

// The shared annotations of a work order: shows the whole annotation file,
// newest block first, and adds the one annotation typed in the upper box.
class frmAnnotazioneCondivisa : public ClosableDialog {
    Q_OBJECT
  public:
    explicit frmAnnotazioneCondivisa(QWidget* parent = nullptr);

    // Shows the annotation file (which may not exist yet) and waits until
    // the window closes. True when a new annotation went into the file.
    bool UpdateAnnotazione(const QString& pathFileName);

  private:
    void imgConferma_Click();
    void imgEsci_Click();

    QFrame* picAnnotazioni;
    QLabel* lblNuova;
    QPlainTextEdit* txtUpdate;
    QLabel* lblPrecedenti;
    QPlainTextEdit* txtCurrent;
    QFrame* picBottons;
    CommandImage* imgEsci;
    QLabel* lblBtnEsci;
    CommandImage* imgConferma;
    QLabel* lblBtnConferma;

    QString m_path;
    bool m_aggiunta = false;
};
