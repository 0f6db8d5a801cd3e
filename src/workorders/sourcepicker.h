#pragma once

#include <QDialog>
#include <QStringList>

class QListWidget;
class QPushButton;

// The scanning control's choice of a source: the sources by name, the
// current one selected.
class SourcePicker : public QDialog {
    Q_OBJECT
  public:
    explicit SourcePicker(QWidget* parent = nullptr);

    // The chosen position; current when the user leaves without choosing.
    int choose(const QStringList& sources, int current);

  private:
    QListWidget* lstSorgenti;
    QPushButton* cmdSeleziona;
    QPushButton* cmdAnnulla;
};
