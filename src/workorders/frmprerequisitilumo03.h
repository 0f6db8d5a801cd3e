#pragma once

#include "workorders/closabledialog.h"

class QLabel;
class QPlainTextEdit;

// The programs a work order concerns and its prerequisites.
class frmPrerequisitiLumo03 : public ClosableDialog {
    Q_OBJECT
  public:
    explicit frmPrerequisitiLumo03(QWidget* parent = nullptr);

    // Shows the two values; Conferma replaces both with the trimmed texts of
    // the dialog, Esci leaves them as they were. True when confirmed.
    bool RichiediPrerequisiti(QString& parCurrPrerequisiti, QString& parCurrProgrammi);

    // The most characters the user may type or paste for the programs.
    static constexpr int kMaxProgrammi = 254;

  private:
    void imgConferma_Click();
    void imgEsci_Click();

    QFrame* picPrerequisiti;
    QLabel* lblProgrammiInteressati;
    QPlainTextEdit* txtProgrammiInteressati;
    QLabel* lblPrerequisiti;
    QPlainTextEdit* txtPrerequisiti;
    QFrame* picBottons;
    CommandImage* imgEsci;
    QLabel* lblBtnEsci;
    CommandImage* imgConferma;
    QLabel* lblBtnConferma;

    bool m_confermato = false;
    QString m_prerequisiti;
    QString m_programmi;
};
