#pragma once

#include "forms/dialogframe.h"

#include <QtGlobal>

class QLineEdit;
class QPlainTextEdit;

// The three long texts of one technical-assistance request (description,
// hardware description, internal notes), read only. Modal; writes nothing.
class frmDescrAssTecnicaAttivita : public DialogFrame {
    Q_OBJECT
  public:
    explicit frmDescrAssTecnicaAttivita(QWidget* parent = nullptr);

    // Loads the texts of the request of the project, adapts to an 800 x 600
    // screen and shows the window until Esci.
    void execute(qint32 idProgetto, qint32 idLumoXL);

    QFrame* picDescrizioneLumoXL = nullptr;
    QLabel* lblDescrizioneLumoXL = nullptr;
    QPlainTextEdit* txtDescrizioneLumoXL = nullptr;
    QFrame* picDescrizioneProdotto = nullptr;
    QLineEdit* txtDescrizioneProdotto = nullptr;
    QFrame* picAnnotazioni = nullptr;
    QLabel* lblNoteLumoXL = nullptr;
    QPlainTextEdit* txtNoteLumoXL = nullptr;
    QFrame* picBottons = nullptr;
    CommandImage* imgEsci = nullptr;
    QLabel* lblBtnEsci = nullptr;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void mostraDescrizioniLumoXL(qint32 idProgetto, qint32 idLumoXL);
};
