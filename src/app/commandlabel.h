#pragma once

#include <QLabel>

// A picture or caption that acts as a command: a click (press and release
// on it with the left button) emits clicked(). It never takes focus, so the
// field being edited elsewhere keeps it.
class CommandLabel : public QLabel {
    Q_OBJECT
  public:
    explicit CommandLabel(QWidget* parent = nullptr);

  signals:
    void clicked();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    bool m_pressed = false;
};
