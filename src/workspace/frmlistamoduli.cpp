/*
 * Offers the whole module catalogue as a check-list and gives back the modules the user leaves
 * ticked. execute draws a bold heading row, fills the catalogue, adds a checkbox to each row,
 * ticks the project's current modules and blocks in exec. Conferma collects the ticked rows into
 * m_result and Esci resets it; execute returns m_result once the window closes.
 */
#include "workspace/frmlistamoduli.h"

#include "common/letture.h"
#include "lists/combos.h"
#include "lists/modulelistviews.h"
#include "workspace/frmattivita_p.h"

#include <QStyle>
#include <QTreeWidget>

frmListaModuli::frmListaModuli(QWidget* parent)
    : DialogFrame(QStringLiteral("frmListaModuli"), QStringLiteral("CONFERME APERTE"), {12795, 6840},
                  parent) {
    picConferme = makePane(QStringLiteral("picConferme"), this, twipsRect(0, 120, 11700, 6615));
    lstHead = makeHoursList(QStringLiteral("lstHead"), picConferme, twipsRect(120, 120, 11415, 280));
    lstAllModuli =
        makeHoursList(QStringLiteral("lstAllModuli"), picConferme, twipsRect(120, 375, 11415, 6120));
    picBottons = makeButtonColumn(twipsRect(11820, 120, 975, 6615));
    addEsciConferma(imgEsci, lblBtnEsci, imgConferma, lblBtnConferma);
    makeShiftBar(6840, 12855);
    setShiftedPanes({picConferme}, qRound(picConferme->width() / 4.0));

    connect(imgConferma, &CommandImage::clicked, this, [this] { imgConferma_Click(); });
    connect(imgEsci, &CommandImage::clicked, this, [this] { imgEsci_Click(); });
    closeButtonClicks(imgEsci);
}

std::optional<KeyedList<CDitta>> frmListaModuli::execute(const KeyedList<CDitta>* currModColl) {
    // An empty collection at each opening, so an earlier run's choice is never given back; only
    // Esci turns it into nothing.
    m_result = KeyedList<CDitta>();

    lstHead->clear();
    // Code and description split the heading 1 to 7: a heading 800 pixels wide gives columns of
    // 100 and 700.
    lstHead->setColumnWidth(0, lstHead->width() / 8);
    lstHead->setColumnWidth(1, lstHead->width() * 7 / 8);
    auto* heading = new QTreeWidgetItem(lstHead, {QStringLiteral("MODULO"), QStringLiteral("DESCRIZIONE")});
    QFont bold = heading->font(0);
    bold.setBold(true);
    heading->setFont(0, bold);
    heading->setFont(1, bold);

    // A catalogue that could not be read is not offered: its Conferma would
    // replace the project's modules with the few ticked in an empty list.
    try {
        caricaListaModuli(lstAllModuli);
    } catch (const VelmaroError& e) {
        mostraLetturaFallita(QStringLiteral("il catalogo dei moduli"), e);
        return std::nullopt;
    }
    addRowCheckBoxes(lstAllModuli);
    // Ticking runs in a step, so a failure there still opens the list with nothing ticked.
    step([&] { selezionaModuliProgetto(lstAllModuli, currModColl); });

    step([&] { showShiftBarOn800x600(); });
    exec();
    return m_result;
}

void frmListaModuli::imgConferma_Click() {
    KeyedList<CDitta> scelti;
    // Rows are read in list order, keyed by their trimmed code; a code met twice keeps its first
    // row's description.
    for (int i = 0; i < lstAllModuli->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = lstAllModuli->topLevelItem(i);
        if (row->checkState(0) != Qt::Checked)
            continue;
        const CDitta modulo{row->text(0).trimmed(), row->text(1).trimmed()};
        if (!scelti.contains(modulo.codiceDitta))
            scelti.add(modulo, modulo.codiceDitta);
    }
    m_result = scelti;
    closeWith(Accepted);
}

void frmListaModuli::imgEsci_Click() {
    m_result.reset();
    closeWith(Rejected);
}
