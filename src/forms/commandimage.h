#pragma once

#include <QLabel>

// A picture or caption that acts as a command: a click (press and release on
// it with the left button) emits clicked(). It never takes focus, so the field
// being edited elsewhere keeps it and its leave check does not run before the
// command's action.
class CommandImage : public QLabel {
    Q_OBJECT
  public:
    explicit CommandImage(QWidget* parent = nullptr);
    CommandImage(const QString& name, QWidget* parent);

  public slots:
    // The click a user makes, for the program (and tests): nothing while the
    // command is disabled.
    void click();

  signals:
    void clicked();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    bool m_pressed = false;
};

// A caption that reacts like its image.
using CommandLabel = CommandImage;
