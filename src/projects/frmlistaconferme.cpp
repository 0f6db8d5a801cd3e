/*
 * Runs the modal picker of open confirmation lines. carica keeps a copy of the lines in
 * m_conferme, clears m_scelta and fills lstConferme through loadLVConferme. A confirmed row's tag
 * is looked up in that copy, and the match becomes the value execute returns. On an 800 x 600
 * screen a shift bar moves the list's pane by a quarter of its width.
 */
#include "projects/frmlistaconferme.h"

#include "common/errorbox.h"
#include "forms/fieldwidgets.h"
#include "lists/listview.h"
#include "lists/recordlists.h"

#include <QApplication>
#include <QStyle>
#include <QTreeWidget>

frmListaConferme::frmListaConferme(QWidget* parent)
    : DialogFrame(QStringLiteral("frmListaConferme"), QStringLiteral("CONFERME APERTE"), {13440, 3945},
                  parent) {
    picConferme = makePane(QStringLiteral("picConferme"), this, twipsRect(0, 120, 12300, 3735));
    lstConferme = makeListView(QStringLiteral("lstConferme"), picConferme, twipsRect(120, 120, 12015, 3495));
    lstConferme->setSelectionMode(QAbstractItemView::SingleSelection);
    lstConferme->setProperty(kNoLeaveCheckProperty, true);

    picBottons = makeButtonColumn(twipsRect(12480, 120, 975, 3735));
    addEsciConferma(imgEsci, lblBtnEsci, imgConferma, lblBtnConferma);

    makeShiftBar(3960, 13455);
    setShiftedPanes({picConferme}, picConferme->width() / 4);

    connect(imgEsci, &CommandImage::clicked, this, [this] {
        m_scelta.reset();
        closeWith(Rejected);
    });
    closeButtonClicks(imgEsci);
    connect(imgConferma, &CommandImage::clicked, this, &frmListaConferme::imgConferma_Click);
    connect(lstConferme, &QTreeWidget::itemDoubleClicked, this, &frmListaConferme::lstConferme_DblClick);
}

void frmListaConferme::carica(const KeyedList<CConferma>& parConferme, const CConferma* currentConferma,
                              bool ignoreSaldo) {
    m_conferme = parConferme;
    m_scelta.reset();
    loadLVConferme(lstConferme, parConferme, currentConferma, ignoreSaldo);
    showShiftBarOn800x600();
}

std::optional<CConferma> frmListaConferme::execute(const KeyedList<CConferma>& parConferme,
                                                   const CConferma* currentConferma, bool ignoreSaldo) {
    carica(parConferme, currentConferma, ignoreSaldo);
    exec();
    return m_scelta;
}

void frmListaConferme::imgConferma_Click() {
    // m_scelta is reset first, so a thrown error, or a selected row whose tag is not in
    // m_conferme, closes as Rejected with no choice. The window closes in every case, even with no
    // row selected.
    m_scelta.reset();
    eseguiProtetto([&] {
        const QTreeWidgetItem* row = selectedListRow(lstConferme);
        const QString tag = row ? listRowTag(row) : QString();
        if (row && m_conferme.contains(tag))
            m_scelta = m_conferme.item(tag);
    });
    closeWith(m_scelta ? Accepted : Rejected);
}

void frmListaConferme::lstConferme_DblClick() {
    // A double click that leaves no row selected does nothing, so it never closes the window
    // empty-handed.
    if (!selectedListRow(lstConferme))
        return;
    imgConferma_Click();
}
