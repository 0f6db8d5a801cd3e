#include "projects/frmlistaconferme.h"

#include "common/errorlog.h"
#include "lists/listview.h"
#include "lists/recordlists.h"
#include "projects/validazione.h"

#include <QApplication>
#include <QScrollBar>
#include <QStyle>
#include <QTreeWidget>

frmListaConferme::frmListaConferme(QWidget* parent)
    : FixedDialog(QStringLiteral("frmListaConferme"), QStringLiteral("CONFERME APERTE"), {13440, 3945},
                  parent) {
    picConferme = makePane(QStringLiteral("picConferme"), this, twipsRect(0, 120, 12300, 3735));
    lstConferme = new QTreeWidget(picConferme);
    lstConferme->setObjectName(QStringLiteral("lstConferme"));
    lstConferme->setGeometry(twipsRect(120, 120, 12015, 3495));
    lstConferme->setRootIsDecorated(false);
    lstConferme->setFont(textBoxFont());
    lstConferme->setSelectionMode(QAbstractItemView::SingleSelection);
    setCausesValidation(lstConferme, false);

    picBottons = makePane(QStringLiteral("picBottons"), this, twipsRect(12480, 120, 975, 3735));
    QStyle* st = style();
    imgEsci = makeCommandImage(QStringLiteral("imgEsci"), picBottons, 240, 120,
                               st->standardIcon(QStyle::SP_DialogCancelButton));
    lblBtnEsci = makeLabel(QStringLiteral("lblBtnEsci"), QStringLiteral("Esci"), picBottons, 240, 600,
                           buttonLabelFont());
    imgConferma = makeCommandImage(QStringLiteral("imgConferma"), picBottons, 240, 960,
                                   st->standardIcon(QStyle::SP_DialogApplyButton));
    lblBtnConferma = makeLabel(QStringLiteral("lblBtnConferma"), QStringLiteral("Conferma"), picBottons, 120,
                               1440, buttonLabelFont());

    hScrollShiftForm = new QScrollBar(Qt::Horizontal, this);
    hScrollShiftForm->setObjectName(QStringLiteral("hScrollShiftForm"));
    hScrollShiftForm->setGeometry(twipsRect(0, 3960, 13455, 255));
    hScrollShiftForm->setRange(0, 1);
    hScrollShiftForm->hide();

    connect(imgEsci, &CommandImage::clicked, this, [this] {
        m_scelta.reset();
        closeWith(Rejected);
    });
    connect(imgConferma, &CommandImage::clicked, this, &frmListaConferme::imgConferma_Click);
    connect(lstConferme, &QTreeWidget::itemDoubleClicked, this, &frmListaConferme::lstConferme_DblClick);
    connect(hScrollShiftForm, &QScrollBar::valueChanged, this, &frmListaConferme::hScrollShiftForm_Change);
}

void frmListaConferme::carica(const KeyedList<CConferma>& parConferme, const CConferma* currentConferma,
                              bool ignoreSaldo) {
    m_conferme = parConferme;
    m_scelta.reset();
    loadLVConferme(lstConferme, parConferme, currentConferma, ignoreSaldo);
    if (isScreen800x600()) {
        hScrollShiftForm->show();
        setFixedHeight(height() + hScrollShiftForm->height());
    }
}

std::optional<CConferma> frmListaConferme::execute(const KeyedList<CConferma>& parConferme,
                                                   const CConferma* currentConferma, bool ignoreSaldo) {
    carica(parConferme, currentConferma, ignoreSaldo);
    exec();
    return m_scelta;
}

void frmListaConferme::imgConferma_Click() {
    m_scelta.reset();
    try {
        const QTreeWidgetItem* row = selectedListRow(lstConferme);
        const QString tag = row ? listRowTag(row) : QString();
        if (row && m_conferme.contains(tag))
            m_scelta = m_conferme.item(tag);
    } catch (...) {
        logErrore();
    }
    closeWith(m_scelta ? Accepted : Rejected);
}

void frmListaConferme::lstConferme_DblClick() {
    if (!selectedListRow(lstConferme))
        return;
    imgConferma_Click();
}

void frmListaConferme::hScrollShiftForm_Change() {
    try {
        const int shift = picConferme->width() / 4;
        if (picConferme->x() == 0) {
            picConferme->move(-shift, picConferme->y());
            picBottons->move(picBottons->x() - shift, picBottons->y());
        } else {
            picConferme->move(0, picConferme->y());
            picBottons->move(picBottons->x() + shift, picBottons->y());
        }
    } catch (...) {
    }
}
