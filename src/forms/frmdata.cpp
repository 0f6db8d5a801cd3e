/*
 * Builds the start-date prompt on DialogFrame: a pane holding a caption and a date box limited to
 * six typed characters, and a button column with Esci and Conferma. getData presets the box and
 * m_result, blocks in exec, and returns m_result. Each command handler sets m_result before it
 * closes the window. closeButtonClicks makes Escape and the window manager's close act as Esci.
 */
#include "forms/frmdata.h"

#include "common/errorbox.h"
#include "common/messagetitles.h"
#include "forms/fieldwidgets.h"
#include "platform/messagebox.h"

#include <QLineEdit>
#include <QStyle>

frmData::frmData(QWidget* parent)
    : DialogFrame(QStringLiteral("frmData"), QStringLiteral("DATA"), {6975, 1905}, parent) {
    picDate = makePane(QStringLiteral("picDate"), this, twipsRect(0, 120, 5895, 1695));
    lblData1 = makeLabel(QStringLiteral("lblData(1)"), QStringLiteral("Data Inizio"), picDate, 360, 480,
                         titleLabelFont());
    txtDataInizio = makeTextBox(QStringLiteral("txtDataInizio"), picDate, twipsRect(2040, 480, 1095, 405));
    setTypedMaxLength(txtDataInizio, 6);
    installKeyFilter(txtDataInizio, KeyRule::Data);

    picBottons = makeButtonColumn(twipsRect(6000, 120, 975, 1695));
    addEsciConferma(imgEsci, lblBtnEsci, imgConferma, lblBtnConferma);

    connect(imgConferma, &CommandImage::clicked, this, &frmData::imgConferma_Click);
    connect(imgEsci, &CommandImage::clicked, this, &frmData::imgEsci_Click);
    closeButtonClicks(imgEsci);
}

QString frmData::getData() {
    // The box is preset on every call, so a new prompt does not show the text typed last time.
    m_result = QStringLiteral("010104");
    txtDataInizio->setText(QStringLiteral("010104"));
    exec();
    return m_result;
}

void frmData::imgConferma_Click() {
    const QString typed = txtDataInizio->text();
    // An invalid date leaves the window open with the typed text still in place, so the user can
    // correct it after the warning.
    if (verificaData(typed)) {
        m_result = typed;
        closeWith(Accepted);
        return;
    }
    mostraAttenzione(QStringLiteral("Data inizio non valida."));
}

void frmData::imgEsci_Click() {
    // Clearing here is what makes getData return an empty string after Esci, or after Escape,
    // which clicks Esci.
    m_result.clear();
    closeWith(Rejected);
}
