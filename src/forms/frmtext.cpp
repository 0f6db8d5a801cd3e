/*
 * Long-text editor on DialogFrame. The constructor builds every part once, at full size: the text
 * pane, a button column with Esci, Conferma and the two attachment commands, and the attachment
 * strip with its scroll bar. For each call, run shows or hides the attachment parts, resizes the
 * text pane to fit, fills the text and blocks in exec. m_result holds iniText until Conferma
 * replaces it with the trimmed text. Both handlers hide the attachment buttons before closing, and
 * the next run shows them again when it needs them.
 */
#include "forms/frmtext.h"

#include "common/textchecks.h"
#include "forms/fieldwidgets.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyle>

frmText::frmText(QWidget* parent)
    : DialogFrame(QStringLiteral("frmText"), QStringLiteral("VELMARO"), {11220, 8160}, parent) {
    picText = makePane(QStringLiteral("picText"), this, twipsRect(0, 120, 10215, 7935));
    txtText = makeMultiLineBox(QStringLiteral("txtText"), picText, twipsRect(120, 0, 9975, 7815));
    txtText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab moves focus to the next control instead of typing a tab character into the text.
    txtText->setTabChangesFocus(true);
    installKeyFilter(txtText, KeyRule::Pipe);

    picBottons = makeButtonColumn(twipsRect(10320, 120, 975, 7935));
    addEsciConferma(imgEsci, lblBtnEsci, imgConferma, lblBtnConferma, 1320);
    imgAllegaDocumenti = addCommand(QStringLiteral("imgAllegaDocumenti"), 240, 2400,
                                    commandIcon(QStyle::SP_FileDialogContentsView));
    lblbtnAllega = addCommandLabel(QStringLiteral("lblbtnAllega"), QStringLiteral("Incolla"), 180, 2880);
    lblBtnAllegaDocumenti =
        addCommandLabel(QStringLiteral("lblBtnAllegaDocumenti"), QStringLiteral("Appunti"), 120, 3060);
    imgAllegaFile = addCommand(QStringLiteral("imgAllegaFile"), 240, 3420, commandIcon(QStyle::SP_FileIcon));
    lblBtnAllegaFile =
        addCommandLabel(QStringLiteral("lblBtnAllegaFile"), QStringLiteral("Allega File"), 60, 3900);

    picAllegati = makePane(QStringLiteral("picAllegati"), this, twipsRect(0, 4980, 10215, 2805));
    picAllegato0 = makePane(QStringLiteral("picAllegato(0)"), picAllegati, twipsRect(120, 120, 1815, 2505));
    picAllegato0->setFrameShape(QFrame::Box);
    HSBAllegati = new QScrollBar(Qt::Horizontal, this);
    HSBAllegati->setObjectName(QStringLiteral("HSBAllegati"));
    HSBAllegati->setGeometry(twipsRect(0, 7800, 10215, 255));
    // The width-shifting bar for small screens is not offered: it stays hidden.
    makeShiftBar(8160, 11295);
    // On an 800 x 600 screen the editor needs all the height it can get.
    setTopOn800x600(TopOn800x600::WorkArea);

    connect(imgConferma, &CommandImage::clicked, this, &frmText::imgConferma_Click);
    connect(imgEsci, &CommandImage::clicked, this, &frmText::imgEsci_Click);
}

QString frmText::getText(const QString& iniText) {
    return run(iniText, false);
}

QString frmText::getTextWithAttach(const QString& iniText) {
    return run(iniText, true);
}

QString frmText::run(const QString& iniText, bool withAttach) {
    for (QWidget* w : {static_cast<QWidget*>(imgAllegaDocumenti), static_cast<QWidget*>(lblbtnAllega),
                       static_cast<QWidget*>(lblBtnAllegaDocumenti), static_cast<QWidget*>(imgAllegaFile),
                       static_cast<QWidget*>(lblBtnAllegaFile)})
        w->setVisible(withAttach);

    // The height of the fixed window, in pixels: twips(8160) = 544. The pane gets 534 pixels. With
    // attachments it loses the bar's 17 and the strip's 187, which leaves 330.
    const int innerHeight = height();
    int paneHeight = innerHeight - twips(150);
    if (withAttach)
        paneHeight -= HSBAllegati->height() + picAllegati->height();
    picText->resize(picText->width(), paneHeight);
    // The editor is 10 pixels shorter than the pane's contents, for example 320 when the pane is
    // 330.
    txtText->resize(txtText->width(), picText->contentsRect().height() - twips(150));
    if (withAttach) {
        // The strip and its bar take the room left under the text pane.
        picAllegati->move(picAllegati->x(), picText->geometry().bottom() + 1);
        HSBAllegati->move(HSBAllegati->x(), picAllegati->geometry().bottom() + 1);
    }
    // Everything is reset on each call, so a getText that follows a getTextWithAttach gets the
    // full-height pane back.
    picAllegati->setVisible(withAttach);
    HSBAllegati->setVisible(withAttach);

    // Presetting m_result makes Esci return iniText unchanged.
    m_result = iniText;
    txtText->setPlainText(iniText);
    exec();
    return m_result;
}

void frmText::imgConferma_Click() {
    m_result = trimSpaces(txtText->toPlainText());
    hideAttachButtons();
    closeWith(Accepted);
}

void frmText::imgEsci_Click() {
    hideAttachButtons();
    closeWith(Rejected);
}

void frmText::hideAttachButtons() {
    imgAllegaDocumenti->hide();
    lblbtnAllega->hide();
    lblBtnAllegaDocumenti->hide();
    imgAllegaFile->hide();
    lblBtnAllegaFile->hide();
}
