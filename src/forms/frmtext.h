#pragma once

#include "forms/dialogframe.h"

class QLabel;
class QPlainTextEdit;
class QScrollBar;

// The long-text editor: edits one note or documentation text and gives it
// back. Modal; closes only through Esci and Conferma.
class frmText : public DialogFrame {
    Q_OBJECT
  public:
    explicit frmText(QWidget* parent = nullptr);

    // Shows the editor filled with iniText and waits. Conferma gives the
    // edited text without its leading and trailing blanks, Esci iniText.
    QString getText(const QString& iniText);
    // The same with the attachment strip and its two buttons shown.
    QString getTextWithAttach(const QString& iniText);

  private:
    QString run(const QString& iniText, bool withAttach);
    void imgConferma_Click();
    void imgEsci_Click();
    void hideAttachButtons();

    QFrame* picText;
    QPlainTextEdit* txtText;
    QFrame* picBottons;
    CommandImage* imgEsci;
    QLabel* lblBtnEsci;
    CommandImage* imgConferma;
    QLabel* lblBtnConferma;
    CommandImage* imgAllegaDocumenti;
    QLabel* lblbtnAllega;
    QLabel* lblBtnAllegaDocumenti;
    CommandImage* imgAllegaFile;
    QLabel* lblBtnAllegaFile;
    QFrame* picAllegati;
    QFrame* picAllegato0;
    QScrollBar* HSBAllegati;

    QString m_result;
};
