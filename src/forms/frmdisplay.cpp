/*
 * Busy window on FixedDialog, made non-modal so the caller's work goes on while it shows. No close
 * command is registered, so Escape and the window manager's close do nothing; only unload closes
 * it. display lets pending events run before it reparents the window and again after show, so the
 * window gets painted.
 */
#include "forms/frmdisplay.h"

#include <QCoreApplication>
#include <QLabel>

frmDisplay::frmDisplay(QWidget* parent)
    : FixedDialog(QStringLiteral("frmDisplay"), QStringLiteral("VELMARO"), {5940, 1905}, parent) {
    setModal(false);
    picDisplay = makePane(QStringLiteral("picDisplay"), this, twipsRect(0, 120, 5895, 1695));
    lblData1 = makeLabel(QStringLiteral("lblData(1)"), QStringLiteral("Elaborazione in corso..."), picDisplay,
                         1080, 600, titleLabelFont());
    lblData1->setAlignment(Qt::AlignCenter);
}

void frmDisplay::display(const QString& /*parMessaggio*/, QWidget* frmOwner) {
    QCoreApplication::processEvents();
    if (frmOwner && parentWidget() != frmOwner)
        setParent(frmOwner, windowFlags());
    show();
    QCoreApplication::processEvents();
}

void frmDisplay::unload() {
    closeWith(Accepted);
}
