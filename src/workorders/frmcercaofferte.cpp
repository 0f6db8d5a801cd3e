/*
 * Searches work orders that wait for an offer or have been offered, and prints the rows of the
 * list as an offer. Each filter change (company code or name, state option, order number) reloads
 * lstOfferte through ricarica and elenca, which pass leggiLVOfferte a company code ("000" for
 * all), a state and an order number. The chosen state is kept as the control tag of
 * picStatoLumo03, so any reload reuses the last option picked. Most handlers run wrapped by
 * protetto or eseguiProtetto. The expected order is construction, then gestioneOfferte, which
 * calls carica before exec; the window closes through unload.
 */
#include "workorders/frmcercaofferte.h"

#include "common/errorbox.h"
#include "common/letture.h"
#include "common/messagetitles.h"
#include "common/session.h"
#include "common/step.h"
#include "common/textchecks.h"
#include "forms/fieldwidgets.h"
#include "lists/elencoditte.h"
#include "lists/listview.h"
#include "lists/recordlists.h"
#include "output/stampaofferte.h"
#include "platform/messagebox.h"

#include <QApplication>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QStyle>
#include <QTreeWidget>

using namespace Qt::Literals::StringLiterals;

namespace {

// The three state tags stored on picStatoLumo03; their order matches option buttons 0 to 2 and the
// filtri table in optStatoLumo03_Click.
const QString kDaOffrire = u"DAOFFRIRE"_s;
const QString kOfferti = u"OFFERTI"_s;
const QString kTutti = u"TUTTI"_s;

// The code box formatted "000": a number as three digits (5 gives 005), any
// other text as it is.
QString treCifre(const QString& text) {
    const QString t = trimSpaces(text);
    // Text longer than 15 characters is returned unchanged, which keeps toLongLong within range;
    // non-numbers come back untrimmed. For example " 7 " gives "007", while "abc" stays "abc".
    if (!isWholeNumber(t) || t.size() > 15)
        return text;
    // Width 3 is a minimum: 1234 stays "1234".
    return u"%1"_s.arg(t.toLongLong(), 3, 10, QLatin1Char('0'));
}

// Keys that move the selection of a list box.
bool movesSelection(int key) {
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        return true;
    default:
        return false;
    }
}

} // namespace

frmCercaOfferte::frmCercaOfferte(QWidget* parent)
    : DialogFrame(u"frmCercaOfferte"_s, u"OFFERTE"_s, {12615, 7215}, parent) {

    picCercaOfferte = makePane(u"picCercaOfferte"_s, this, twipsRect(0, 120, 11505, 6975));
    txtCodiceDitta = makeTextBox(u"txtCodiceDitta"_s, picCercaOfferte, twipsRect(120, 0, 615, 405));
    setTypedMaxLength(txtCodiceDitta, 3);
    txtDescrizioneDitta =
        makeTextBox(u"txtDescrizioneDitta"_s, picCercaOfferte, twipsRect(840, 0, 9735, 405));
    imgCercaOfferteDitta = makeCommandImage(u"imgCercaOfferteDitta"_s, picCercaOfferte, 10800, 0,
                                            commandIcon(QStyle::SP_FileDialogContentsView));

    picStatoLumo03 = makePane(u"picStatoLumo03"_s, picCercaOfferte, twipsRect(120, 600, 7095, 375));
    lblStatoLumo03 =
        makeLabel(u"lblStatoLumo03"_s, u"Stato Avanzamento"_s, picStatoLumo03, 0, 0, titleLabelFont());
    lblStatoLumo03->setGeometry(twipsRect(0, 0, 2295, 375));
    lblStatoLumo03->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Captions and twips positions of the three state options; the loop builds one button from
    // each entry and puts its index into the object name.
    const struct {
        const char* text;
        int x;
        int width;
    } stati[] = {{"Da offrire", 2400, 1575}, {"Offerti", 4080, 1335}, {"Tutti", 5520, 1095}};
    for (int i = 0; i < 3; ++i)
        optStatoLumo03 << makeOption(u"optStatoLumo03(%1)"_s.arg(i), QString::fromUtf8(stati[i].text),
                                     picStatoLumo03, twipsRect(stati[i].x, 0, stati[i].width, 375));
    // Starts on "Da offrire", matching the kDaOffrire tag that carica sets.
    optStatoLumo03[0]->setChecked(true);

    lblIdLumo03 = makeLabel(u"lblIdLumo03"_s, u"ODL N°"_s, picCercaOfferte, 7680, 600, titleLabelFont());
    lblIdLumo03->setGeometry(twipsRect(7440, 600, 1095, 375));
    lblIdLumo03->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtIdLumo03 = makeTextBox(u"txtIdLumo03"_s, picCercaOfferte, twipsRect(8640, 585, 1335, 405));
    imgCercaOffertaByID = makeCommandImage(u"imgCercaOffertaByID"_s, picCercaOfferte, 10080, 585,
                                           commandIcon(QStyle::SP_FileDialogContentsView));

    lstOfferte = makeListView(u"lstOfferte"_s, picCercaOfferte, twipsRect(120, 1200, 11265, 5655));
    lstOfferte->header()->setSectionsClickable(true);
    lstOfferte->header()->setSortIndicatorShown(true);
    lstOfferte->setProperty(kNoLeaveCheckProperty, true);

    picBottons = makeButtonColumn(twipsRect(11640, 120, 975, 6975));
    imgEsci = addCommand(u"imgEsci"_s, 240, 120, commandIcon(QStyle::SP_DialogCancelButton));
    lblBtnEsci = addCommandLabel(u"lblBtnEsci"_s, u"Esci"_s, 240, 600);
    imgConferma = addCommand(u"imgConferma"_s, 240, 960, commandIcon(QStyle::SP_DialogSaveButton));
    lblBtnConferma = addCommandLabel(u"lblBtnConferma"_s, u"PDF"_s, 270, 1440);

    // On an 800 x 600 screen the window is wider than the screen: the bar
    // brings "Esci" and "PDF" into view.
    makeShiftBar(7230, 12630);
    setShiftedPanes({picCercaOfferte}, picCercaOfferte->width() / 4);

    // The company drop-down lies over the window, out of sight until a name
    // search finds something.
    lstDitte = creaElencoDitte(this, twipsRect(840, 600, 9735, 1950));

    installEnterAsTab(txtCodiceDitta);
    installEnterAsTab(txtIdLumo03);
    installKeyFilter(txtIdLumo03, KeyRule::Numero);
    // Every handler tells the failure of its reads as a read; any other
    // failure is shown, never left to the event loop or only logged.
    installLeaveCheck(txtCodiceDitta, protetto(this, &frmCercaOfferte::txtCodiceDitta_Validate));
    // Not wrapped: this handler only reads one box and clears another.
    installLeaveCheck(txtDescrizioneDitta, [this] { txtDescrizioneDitta_Validate(); });
    installLeaveCheck(txtIdLumo03, protetto(this, &frmCercaOfferte::cercaOrdine));
    connect(imgCercaOfferteDitta, &CommandImage::clicked, this,
            protetto(this, &frmCercaOfferte::executeCercaDitte));
    connect(imgCercaOffertaByID, &CommandImage::clicked, this, protetto(this, &frmCercaOfferte::cercaOrdine));
    connect(lstDitte, &QListWidget::itemClicked, this, protetto(this, &frmCercaOfferte::lstDitte_Click));
    // Lets key presses on the drop-down reach eventFilter below.
    lstDitte->installEventFilter(this);
    for (int i = 0; i < optStatoLumo03.size(); ++i)
        connect(optStatoLumo03[i], &QRadioButton::clicked, this,
                [this, i] { eseguiProtetto([this, i] { optStatoLumo03_Click(i); }); });
    connect(lstOfferte->header(), &QHeaderView::sectionClicked, this,
            [this](int column) { eseguiProtetto([this, column] { lstOfferte_ColumnClick(column); }); });
    connect(imgConferma, &CommandImage::clicked, this,
            protetto(this, &frmCercaOfferte::executeStampaOfferte));
    connect(imgEsci, &CommandImage::clicked, this, [this] { unload(); });
    closeButtonClicks(imgEsci);
}

bool frmCercaOfferte::eventFilter(QObject* watched, QEvent* event) {
    // On key release the list has already moved its current item, so lstDitte_Click reads the new
    // row.
    if (watched == lstDitte && event->type() == QEvent::KeyRelease) {
        // Moving through the drop-down with the keys takes the company as a
        // click does.
        if (movesSelection(static_cast<QKeyEvent*>(event)->key()))
            eseguiProtetto([this] { lstDitte_Click(); });
    }
    // The event always goes on, so the list keeps its own key handling.
    return DialogFrame::eventFilter(watched, event);
}

void frmCercaOfferte::gestioneOfferte() {
    // Every opening starts from the same filters, whatever the previous opening left.
    carica();
    exec();
}

void frmCercaOfferte::carica() {
    lstDitte->clear();
    nascondiDitte();
    optStatoLumo03[0]->setChecked(true);
    // setChecked does not emit clicked, so optStatoLumo03_Click does not run here; the tag has to
    // be set by hand.
    setControlTag(picStatoLumo03, kDaOffrire);
    elenca(u"000"_s, kDaOffrire, QString());
    showShiftBarOn800x600();
}

void frmCercaOfferte::unload() {
    // The window closes only through "Esci"; it leaves the list without rows
    // and columns.
    step([this] {
        lstOfferte->clear();
        // An empty header item together with zero columns leaves the list with no rows and no
        // headings.
        lstOfferte->setHeaderItem(new QTreeWidgetItem());
        lstOfferte->setColumnCount(0);
    });
    closeWith(Accepted);
}

void frmCercaOfferte::nascondiDitte() {
    nascondiElencoDitte(lstDitte);
}

void frmCercaOfferte::ricarica(const QString& ditta) {
    // Reuses the state last stored on picStatoLumo03, so changing the company keeps the chosen
    // state.
    elenca(ditta, controlTag(picStatoLumo03), QString());
}

bool frmCercaOfferte::elenca(const QString& ditta, const QString& stato, const QString& numero) {
    try {
        leggiLVOfferte(lstOfferte, ditta, stato, numero);
        return true;
    } catch (const VelmaroError& e) {
        // The fill left the list empty.
        mostraLetturaFallita(numero.isEmpty() ? u"le offerte"_s : u"l'ordine "_s + numero, e);
        return false;
    }
}

void frmCercaOfferte::txtCodiceDitta_Validate() {
    txtIdLumo03->clear();
    // treCifre lets a typed "5" match the key "005" in gDitte; an empty box or "000" lists every
    // company.
    const QString codice = treCifre(txtCodiceDitta->text());
    if (codice.isEmpty() || codice == u"000"_s) {
        txtDescrizioneDitta->clear();
        ricarica(u"000"_s);
    } else if (!gDitte.contains(codice)) {
        // An unknown code empties the list without a read and without a message.
        txtDescrizioneDitta->clear();
        lstOfferte->clear();
    } else {
        txtDescrizioneDitta->setText(gDitte.item(codice).nomeDitta);
        ricarica(codice);
    }
    // The user who went on to the order number box types into it.
    if (QApplication::focusWidget() != txtIdLumo03)
        lstOfferte->setFocus();
}

void frmCercaOfferte::txtDescrizioneDitta_Validate() {
    if (trimSpaces(txtDescrizioneDitta->text()).isEmpty())
        txtCodiceDitta->clear();
}

void frmCercaOfferte::executeCercaDitte() {
    txtIdLumo03->clear();
    lstDitte->clear();
    // The untested texts are untrimmed: a box holding only spaces counts as filled here.
    if (txtDescrizioneDitta->text().isEmpty() && txtCodiceDitta->text().isEmpty()) {
        // The list of an earlier name search goes with its entries.
        nascondiDitte();
        ricarica(u"000"_s);
        lstOfferte->setFocus();
        return;
    }
    // The search uses the trimmed name, and the drop-down is tied to the name box.
    mostraElencoDitte(lstDitte, trimSpaces(txtDescrizioneDitta->text()), txtDescrizioneDitta);
}

void frmCercaOfferte::lstDitte_Click() {
    nascondiDitte();
    // Acts only on an item that is both current and selected; either way the drop-down is emptied
    // afterwards, so the next search starts from nothing.
    if (QListWidgetItem* item = lstDitte->currentItem(); item && item->isSelected()) {
        const QString voce = item->text();
        txtCodiceDitta->setText(codiceDittaDaVoce(voce));
        txtDescrizioneDitta->setText(voce);
        txtIdLumo03->clear();
        // Reloads with the code just set and the state already stored.
        ricarica(txtCodiceDitta->text());
    }
    lstDitte->clear();
}

void frmCercaOfferte::optStatoLumo03_Click(int index) {
    static const QString filtri[] = {kDaOffrire, kOfferti, kTutti};
    if (index < 0 || index > 2)
        return;
    // The tag is stored before the early return, so the next reload uses the new state.
    setControlTag(picStatoLumo03, filtri[index]);
    // While an order is being looked up the list keeps the order found.
    if (!txtIdLumo03->text().isEmpty()) {
        txtIdLumo03->clear();
        return;
    }
    ricarica(trimSpaces(txtCodiceDitta->text()));
}

void frmCercaOfferte::cercaOrdine() {
    const QString numero = trimSpaces(txtIdLumo03->text());
    // An empty or non-numeric number does nothing and shows no message.
    if (numero.isEmpty() || !isWholeNumber(numero))
        return;
    // The lookup spans every company ("000") with no state, so the company boxes are cleared to
    // match.
    txtCodiceDitta->clear();
    txtDescrizioneDitta->clear();
    // Not read is not "does not exist": the number stays for another try.
    if (!elenca(u"000"_s, QString(), numero))
        return;
    // Zero rows or more than one row both count as not found.
    if (lstOfferte->topLevelItemCount() != 1) {
        txtIdLumo03->clear();
        showMessage(u"Ordine inesistente o con destinazione diversa da C ed F"_s, kTitoloAttenzione);
        lstOfferte->setFocus();
        return;
    }
    // STATO "1" or "2" selects option 0 and "3" selects option 1; any other value leaves the
    // options as they were. setChecked emits no click, so the click handler is called directly; it
    // stores the tag and clears the number box without reloading.
    const QString stato = listCellTag(lstOfferte->topLevelItem(0), u"STATO"_s);
    int opzione = -1;
    if (stato == u"1"_s || stato == u"2"_s)
        opzione = 0;
    else if (stato == u"3"_s)
        opzione = 1;
    if (opzione >= 0) {
        optStatoLumo03[opzione]->setChecked(true);
        optStatoLumo03_Click(opzione);
    }
    txtIdLumo03->clear();
    lstOfferte->setFocus();
}

void frmCercaOfferte::lstOfferte_ColumnClick(int column) {
    // Every click turns the direction round, whichever column was sorted before.
    m_ordinamento = m_ordinamento == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    // Only the clicked column keeps the "ORDER" tag.
    for (int c = 0; c < lstOfferte->columnCount(); ++c)
        setListColumnTag(lstOfferte, c, QString());
    setListColumnTag(lstOfferte, column, u"ORDER"_s);
    // Dates sort by their hidden yyyymmdd column.
    int chiave = column;
    // A DEL column sorts by the hidden DEL_SORT column when one exists, and otherwise by its own
    // text.
    if (listColumnKey(lstOfferte, column) == u"DEL"_s) {
        const int nascosta = listColumnIndex(lstOfferte, u"DEL_SORT"_s);
        if (nascosta >= 0)
            chiave = nascosta;
    }
    sortListRows(lstOfferte, chiave, m_ordinamento);
    // The indicator stays on the visible column even when the hidden one was used for sorting.
    lstOfferte->header()->setSortIndicator(column, m_ordinamento);
}

void frmCercaOfferte::executeStampaOfferte() {
    QVector<RigaOfferta> righe;
    // Every row is passed with its tick, its column 0 text and its DITTA cell; the company name
    // comes from the description box, which may be empty.
    for (const QTreeWidgetItem* row : listRows(lstOfferte))
        righe.append({isListRowChecked(row), row->text(0), listCellText(row, u"DITTA"_s)});
    ::executeStampaOfferte(txtDescrizioneDitta->text(), righe);
}
