#include "workspace/frmlistamoduli.h"

#include "lists/combos.h"
#include "lists/modulelistviews.h"
#include "workspace/frmattivita_p.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QTreeWidget>

namespace {

QTreeWidget* makeList(const QString& name, QWidget* parent, const QRect& geometry) {
    auto* list = new QTreeWidget(parent);
    list->setObjectName(name);
    list->setGeometry(geometry);
    list->setFont(textBoxFont());
    list->setColumnCount(2);
    list->setRootIsDecorated(false);
    list->setIndentation(0);
    list->header()->hide();
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    if (geometry.height() <= twips(300))
        list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return list;
}

} // namespace

frmListaModuli::frmListaModuli(QWidget* parent)
    : FixedDialog(QStringLiteral("frmListaModuli"), QStringLiteral("CONFERME APERTE"), {12795, 6840},
                  parent) {
    picConferme = makePane(QStringLiteral("picConferme"), this, twipsRect(0, 120, 11700, 6615));
    lstHead = makeList(QStringLiteral("lstHead"), picConferme, twipsRect(120, 120, 11415, 280));
    lstAllModuli = makeList(QStringLiteral("lstAllModuli"), picConferme, twipsRect(120, 375, 11415, 6120));
    picBottons = makePane(QStringLiteral("picBottons"), this, twipsRect(11820, 120, 975, 6615));
    imgEsci = makeCommandImage(QStringLiteral("imgEsci"), picBottons, 240, 120,
                               style()->standardIcon(QStyle::SP_DialogCancelButton));
    lblBtnEsci = makeLabel(QStringLiteral("lblBtnEsci"), QStringLiteral("Esci"), picBottons, 240, 600,
                           buttonLabelFont());
    imgConferma = makeCommandImage(QStringLiteral("imgConferma"), picBottons, 240, 960,
                                   style()->standardIcon(QStyle::SP_DialogApplyButton));
    lblBtnConferma = makeLabel(QStringLiteral("lblBtnConferma"), QStringLiteral("Conferma"), picBottons, 120,
                               1440, buttonLabelFont());
    hScrollShiftForm = new QScrollBar(Qt::Horizontal, this);
    hScrollShiftForm->setObjectName(QStringLiteral("hScrollShiftForm"));
    hScrollShiftForm->setGeometry(twipsRect(0, 6840, 12855, 255));
    hScrollShiftForm->setRange(0, 1);
    hScrollShiftForm->setPageStep(1);
    hScrollShiftForm->hide();

    connect(imgConferma, &CommandImage::clicked, this, [this] { imgConferma_Click(); });
    connect(imgEsci, &CommandImage::clicked, this, [this] { imgEsci_Click(); });
    connect(hScrollShiftForm, &QScrollBar::valueChanged, this, [this] { hScrollShiftForm_Change(); });
}

std::optional<KeyedList<CDitta>> frmListaModuli::execute(const KeyedList<CDitta>* currModColl) {
    m_result = KeyedList<CDitta>();

    lstHead->clear();
    lstHead->setColumnWidth(0, lstHead->width() / 8);
    lstHead->setColumnWidth(1, lstHead->width() * 7 / 8);
    auto* heading = new QTreeWidgetItem(lstHead, {QStringLiteral("MODULO"), QStringLiteral("DESCRIZIONE")});
    QFont bold = heading->font(0);
    bold.setBold(true);
    heading->setFont(0, bold);
    heading->setFont(1, bold);

    caricaListaModuli(lstAllModuli);
    addRowCheckBoxes(lstAllModuli);
    step([&] { selezionaModuliProgetto(lstAllModuli, currModColl); });

    step([&] {
        if (isScreen800x600()) {
            hScrollShiftForm->show();
            setFixedSize(width(), height() + twips(255));
        }
    });
    exec();
    return m_result;
}

void frmListaModuli::imgConferma_Click() {
    KeyedList<CDitta> scelti;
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

void frmListaModuli::hScrollShiftForm_Change() {
    const int quarter = qRound(picConferme->width() / 4.0);
    if (picConferme->x() == 0) {
        picConferme->move(-quarter, picConferme->y());
        picBottons->move(picBottons->x() - quarter, picBottons->y());
    } else {
        picConferme->move(0, picConferme->y());
        picBottons->move(picBottons->x() + quarter, picBottons->y());
    }
}
