#pragma once

#include "forms/dialogframe.h"

class QKeyEvent;

// A fixed modal window with a close box: closing it is leaving it without
// confirming (the window's own Esci), while Escape does nothing.
class ClosableDialog : public DialogFrame {
    Q_OBJECT
  public:
    // size in twips.
    ClosableDialog(const QString& name, const QString& caption, const QSize& size, QWidget* parent,
                   bool centreOnOwner);
    void reject() override;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void placeOnScreen() override;

  private:
    bool m_centreOnOwner;
};
