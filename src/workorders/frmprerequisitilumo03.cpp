/*
 * A modal dialog for two free texts of a work order: the programs it concerns and its
 * prerequisites. RichiediPrerequisiti copies the caller's strings into the two boxes and runs the
 * dialog with exec. imgConferma_Click trims and stores both texts, sets m_confermato and closes.
 * Only then are the caller's strings overwritten. Esci closes with m_confermato false, so the
 * caller keeps what it passed in.
 */
#include "workorders/frmprerequisitilumo03.h"

#include "common/textchecks.h"
#include "forms/fieldwidgets.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QStyle>

frmPrerequisitiLumo03::frmPrerequisitiLumo03(QWidget* parent)
    : ClosableDialog(QStringLiteral("frmPrerequisitiLumo03"),
                     QStringLiteral("Programmi interessati e Prerequisiti"), {9615, 6120}, parent, false) {
    picPrerequisiti = makePane(QStringLiteral("picPrerequisiti"), this, twipsRect(0, 120, 8520, 5895));
    lblProgrammiInteressati =
        makeLabel(QStringLiteral("lblProgrammiInteressati"), QStringLiteral("Programmi interessati"),
                  picPrerequisiti, 120, 60, titleLabelFont());
    txtProgrammiInteressati = makeMultiLineBox(QStringLiteral("txtProgrammiInteressati"), picPrerequisiti,
                                               twipsRect(120, 360, 8280, 1815));
    // Tab moves to the next control instead of typing a tab character, so the dialog can be
    // crossed with the keyboard.
    txtProgrammiInteressati->setTabChangesFocus(true);
    // Only the programs box is capped at kMaxProgrammi; no limit is set on the prerequisites box.
    setTypedMaxLength(txtProgrammiInteressati, kMaxProgrammi);
    lblPrerequisiti = makeLabel(QStringLiteral("lblPrerequisiti"), QStringLiteral("Prerequisiti"),
                                picPrerequisiti, 120, 2280, titleLabelFont());
    txtPrerequisiti = makeMultiLineBox(QStringLiteral("txtPrerequisiti"), picPrerequisiti,
                                       twipsRect(120, 2580, 8280, 3195));
    txtPrerequisiti->setTabChangesFocus(true);

    picBottons = makeButtonColumn(twipsRect(8625, 120, 975, 5895));
    addEsciConferma(imgEsci, lblBtnEsci, imgConferma, lblBtnConferma, 1320);

    connect(imgConferma, &CommandImage::clicked, this, &frmPrerequisitiLumo03::imgConferma_Click);
    connect(imgEsci, &CommandImage::clicked, this, &frmPrerequisitiLumo03::imgEsci_Click);
}

bool frmPrerequisitiLumo03::RichiediPrerequisiti(QString& parCurrPrerequisiti, QString& parCurrProgrammi) {
    // Reset on every call, so a dialog shown a second time and closed without Conferma does not
    // report the earlier confirmation.
    m_confermato = false;
    txtProgrammiInteressati->setPlainText(parCurrProgrammi);
    txtPrerequisiti->setPlainText(parCurrPrerequisiti);
    exec();
    if (m_confermato) {
        parCurrPrerequisiti = m_prerequisiti;
        parCurrProgrammi = m_programmi;
    }
    return m_confermato;
}

void frmPrerequisitiLumo03::imgConferma_Click() {
    m_confermato = true;
    // Both texts are taken while the boxes still hold them, before closing; RichiediPrerequisiti
    // copies these stored values, not the boxes.
    m_prerequisiti = trimSpaces(txtPrerequisiti->toPlainText());
    m_programmi = trimSpaces(txtProgrammiInteressati->toPlainText());
    closeWith(Accepted);
}

void frmPrerequisitiLumo03::imgEsci_Click() {
    m_confermato = false;
    closeWith(Rejected);
}
