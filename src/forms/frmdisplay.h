#pragma once

#include "forms/frmcommon.h"

class QLabel;

// The busy window shown while a long operation runs. It does not wait, and
// only its caller closes it (unload() or destroying it).
class frmDisplay : public FixedDialog {
    Q_OBJECT
  public:
    explicit frmDisplay(QWidget* parent = nullptr);

    // Shows the window owned by frmOwner and returns at once, after letting
    // pending events run so that it is painted before the work starts. The
    // label always reads "Elaborazione in corso..."; parMessaggio is not shown.
    void display(const QString& parMessaggio, QWidget* frmOwner);
    void unload();

  private:
    QFrame* picDisplay;
    QLabel* lblData1;
};
