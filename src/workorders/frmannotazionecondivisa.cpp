/*
 * Lets the user read a work order's annotation file and add one new annotation to it.
 * UpdateAnnotazione stores the path, loads the file's current text into the read-only lower box,
 * empties the upper box and runs the dialog modally. The Conferma handler appends the trimmed text
 * to that path and puts the outcome in m_aggiunta, which UpdateAnnotazione returns once exec ends.
 * Esci closes without writing, so m_path and m_aggiunta are shared by the two steps, and
 * UpdateAnnotazione must run before a click can use them.
 */
#include "workorders/frmannotazionecondivisa.h"

#include "common/messagetitles.h"
#include "common/textchecks.h"
#include "orders/documentiordine.h"
#include "platform/messagebox.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QStyle>

frmAnnotazioneCondivisa::frmAnnotazioneCondivisa(QWidget* parent)
    : ClosableDialog(QStringLiteral("frmAnnotazioneCondivisa"), QStringLiteral("Annotazione"), {10095, 7560},
                     parent, true) {
    picAnnotazioni = makePane(QStringLiteral("picAnnotazioni"), this, twipsRect(0, 120, 9000, 7335));
    lblNuova = makeLabel(QStringLiteral("lblNuova"), QStringLiteral("Nuova annotazione"), picAnnotazioni, 120,
                         60, titleLabelFont());
    txtUpdate =
        makeMultiLineBox(QStringLiteral("txtUpdate"), picAnnotazioni, twipsRect(120, 360, 8760, 2055));
    txtUpdate->setTabChangesFocus(true);
    lblPrecedenti = makeLabel(QStringLiteral("lblPrecedenti"), QStringLiteral("Annotazioni precedenti"),
                              picAnnotazioni, 120, 2520, titleLabelFont());
    txtCurrent =
        makeMultiLineBox(QStringLiteral("txtCurrent"), picAnnotazioni, twipsRect(120, 2820, 8760, 4395));
    // What is shown there is never written back, so nothing typed there counts.
    txtCurrent->setReadOnly(true);
    txtCurrent->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);

    picBottons = makeButtonColumn(twipsRect(9105, 120, 975, 7335));
    addEsciConferma(imgEsci, lblBtnEsci, imgConferma, lblBtnConferma, 1320);

    connect(imgConferma, &CommandImage::clicked, this, &frmAnnotazioneCondivisa::imgConferma_Click);
    connect(imgEsci, &CommandImage::clicked, this, &frmAnnotazioneCondivisa::imgEsci_Click);
}

bool frmAnnotazioneCondivisa::UpdateAnnotazione(const QString& pathFileName) {
    m_path = pathFileName;
    // Reset on every call, so a dialog that is opened again does not report an addition from an
    // earlier opening.
    m_aggiunta = false;
    txtUpdate->clear();
    QString shown = annotazioniDelFile(pathFileName, false);
    // Windows line ends become plain newlines before the text goes into the box.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    txtCurrent->setPlainText(shown);
    exec();
    return m_aggiunta;
}

void frmAnnotazioneCondivisa::imgConferma_Click() {
    // Text that is only spaces trims to empty: nothing is written and m_aggiunta stays false.
    const QString testo = trimSpaces(txtUpdate->toPlainText());
    // A block that could not be written is said so: the user would
    // otherwise believe the annotation shared.
    if (!testo.isEmpty()) {
        m_aggiunta = aggiungiAnnotazione(m_path, testo);
        if (!m_aggiunta)
            showMessage(QStringLiteral("Annotazione non salvata: impossibile aggiornare il file ") + m_path,
                        kTitoloVelmaro, MsgIcon::Critical);
    }
    // Accepted is also used when nothing was written or the write failed; callers go by the
    // returned flag, not the dialog result.
    closeWith(Accepted);
}

void frmAnnotazioneCondivisa::imgEsci_Click() {
    closeWith(Rejected);
}
