/*
 * A modal list dialog for picking one source by its position in a list of names. The constructor
 * builds the list and its two buttons once. choose then refills the list on each call, runs the
 * dialog and turns its outcome back into an index. Seleziona, the Enter key (Seleziona is the
 * default button) and a double-click on a row all accept; Annulla and the close button reject.
 */
#include "workorders/sourcepicker.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

SourcePicker::SourcePicker(QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("SourcePicker"));
    setWindowTitle(QStringLiteral("Seleziona sorgente"));
    setModal(true);
    lstSorgenti = new QListWidget(this);
    lstSorgenti->setObjectName(QStringLiteral("lstSorgenti"));
    cmdSeleziona = new QPushButton(QStringLiteral("Seleziona"), this);
    cmdSeleziona->setObjectName(QStringLiteral("cmdSeleziona"));
    cmdSeleziona->setDefault(true);
    cmdAnnulla = new QPushButton(QStringLiteral("Annulla"), this);
    cmdAnnulla->setObjectName(QStringLiteral("cmdAnnulla"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdSeleziona);
    buttons->addWidget(cmdAnnulla);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lstSorgenti);
    layout->addLayout(buttons);
    resize(420, 260);
    connect(cmdSeleziona, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    connect(lstSorgenti, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
}

int SourcePicker::choose(const QStringList& sources, int current) {
    lstSorgenti->clear();
    lstSorgenti->addItems(sources);
    // An out-of-range current (negative, or past the end) preselects the first row, so accepting
    // at once returns 0; with an empty list no row can be current.
    lstSorgenti->setCurrentRow(current >= 0 && current < sources.size() ? current : 0);
    // On a rejection, or an acceptance with no current row (an empty list), the caller's current
    // comes back unchanged, even when it was out of range.
    if (exec() != Accepted || lstSorgenti->currentRow() < 0)
        return current;
    return lstSorgenti->currentRow();
}
