#include "workorders/frmpriorita.h"

#include "common/errorbox.h"
#include "common/errorlog.h"
#include "common/letture.h"
#include "common/numbers.h"
#include "common/session.h"
#include "db/prioritaqueries.h"
#include "forms/fieldwidgets.h"
#include "forms/windowentries.h"
#include "forms/windowlauncher.h"
#include "lists/listview.h"
#include "orders/documentiordine.h"
#include "platform/messagebox.h"
#include "platform/shell.h"
#include "workorders/salvapriorita.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QStyle>
#include <QTreeWidget>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kStatoInProgrammazione = u"A"_s;
const QString kStatoInCoda = u"6"_s;
// Least width of the end-of-programming column.
constexpr int kLarghezzaFineProgrammazione = 1440; // twips

// The code of the chosen item of an image combo: its key without the "K".
QString codiceScelto(const QComboBox* combo) {
    const int i = combo->currentIndex();
    if (i < 0)
        return QString();
    return combo->itemData(i).toString().mid(1);
}

QString testoData(const Field& field) {
    const QDate d = field.toDate();
    return d.isValid() ? d.toString(u"dd/MM/yyyy"_s) : QString();
}

QString senzaACapo(QString text) {
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
    return text;
}

} // namespace

frmPriorita::frmPriorita(QWidget* parent)
    : ClosableDialog(u"frmPriorita"_s, u"Definizione priorità"_s, {11250, 6720}, parent, false) {
    picPriorita = makePane(u"picPriorita"_s, this, twipsRect(0, 0, 10155, 6720));

    IcmbProgrammatori = makeCombo(u"IcmbProgrammatori"_s, picPriorita, twipsRect(120, 120, 4215, 345));
    IcmbStatoAvanzamento = makeCombo(u"IcmbStatoAvanzamento"_s, picPriorita, twipsRect(4455, 120, 3255, 345));

    lswElencoODL = makeListView(u"lswElencoODL"_s, picPriorita, twipsRect(120, 585, 9300, 5040));
    lswElencoODL->setIndentation(0);
    lswElencoODL->setSelectionMode(QAbstractItemView::SingleSelection);
    lswElencoODL->setAllColumnsShowFocus(true);
    lswElencoODL->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lswElencoODL->header()->setSectionsClickable(false);
    lswElencoODL->header()->setSectionsMovable(false);
    lswElencoODL->viewport()->setMouseTracking(true);
    lswElencoODL->viewport()->installEventFilter(this);

    imgSpostaSU =
        makeCommandImage(u"imgSpostaSU"_s, picPriorita, 9585, 2280, commandIcon(QStyle::SP_ArrowUp));
    imgSpostaSU->setToolTip(u"Aumenta la priorita'"_s);
    imgSpostaGIU =
        makeCommandImage(u"imgSpostaGIU"_s, picPriorita, 9585, 2880, commandIcon(QStyle::SP_ArrowDown));
    imgSpostaGIU->setToolTip(u"Diminuisci la priorita'"_s);

    lblDescrizioneODL = makeLabel(u"lblDescrizioneODL"_s, QString(), picPriorita, 120, 5745, textBoxFont());
    lblDescrizioneODL->setGeometry(twipsRect(120, 5745, 9300, 855));
    lblDescrizioneODL->setWordWrap(true);
    lblDescrizioneODL->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    picBottons = makeButtonColumn(twipsRect(10200, 0, 1050, 6720));
    imgEsci = addCommand(u"imgEsci"_s, 330, 120, commandIcon(QStyle::SP_DialogCloseButton));
    lblBtnEsci = addCommandLabel(u"lblBtnEsci"_s, u"Esci"_s, 360, 540);
    imgConferma = addCommand(u"imgConferma"_s, 330, 1080, commandIcon(QStyle::SP_DialogApplyButton));
    // The caption of Conferma reacts like its image.
    lblBtnConferma = addClickableLabel(u"lblBtnConferma"_s, u"Conferma"_s, 180, 1500);

    // The pop-up menu of a row; it has no place in a menu bar.
    mnuODL = new QMenu(u"ODL"_s, this);
    mnuODL->setObjectName(u"mnuODL"_s);
    mnuDocumentazione = mnuODL->addAction(u"Documentazione"_s);
    mnuDocumentazione->setObjectName(u"mnuDocumentazione"_s);
    mnuRappProg = mnuODL->addAction(u"Rapporto Programmatore"_s);
    mnuRappProg->setObjectName(u"mnuRappProg"_s);
    mnuAttivita = mnuODL->addAction(u"Attivita"_s);
    mnuAttivita->setObjectName(u"mnuAttivita"_s);

    // The list first, so that it is the control the window starts in.
    setTabOrder(lswElencoODL, IcmbProgrammatori);
    setTabOrder(IcmbProgrammatori, IcmbStatoAvanzamento);

    // Every handler tells the failure of its reads as a read; any other
    // failure is shown, never left to the event loop or only logged.
    const auto ricarica = protetto(this, &frmPriorita::ricaricaElenco);
    connect(IcmbProgrammatori, &QComboBox::activated, this, ricarica);
    connect(IcmbStatoAvanzamento, &QComboBox::activated, this, ricarica);
    // Leaving either box for another control of the window reads the list
    // again (coming back to the window does so too).
    installLeaveCheck(IcmbProgrammatori, ricarica);
    installLeaveCheck(IcmbStatoAvanzamento, ricarica);
    // The programmers are chosen by typing; Delete does not empty the box.
    installTypeAhead(IcmbProgrammatori, cercaVoceImageCombo, DeleteKey::Ignored);

    connect(imgSpostaSU, &CommandImage::clicked, this,
            [this] { eseguiProtetto([this] { spostaRiga(-1); }); });
    connect(imgSpostaGIU, &CommandImage::clicked, this,
            [this] { eseguiProtetto([this] { spostaRiga(1); }); });
    connect(imgConferma, &CommandImage::clicked, this, &frmPriorita::imgConferma_Click);
    connect(lblBtnConferma, &CommandLabel::clicked, this, &frmPriorita::imgConferma_Click);
    connect(imgEsci, &CommandImage::clicked, this, [this] { closeWith(Rejected); });
    connect(mnuDocumentazione, &QAction::triggered, this,
            protetto(this, &frmPriorita::mnuDocumentazione_Click));
    // The windows the menu opens tell their own reads; a failure one of them
    // still lets through is shown here.
    connect(mnuRappProg, &QAction::triggered, this, protetto(this, &frmPriorita::mnuRappProg_Click));
    connect(mnuAttivita, &QAction::triggered, this, protetto(this, &frmPriorita::mnuAttivita_Click));

    eseguiProtetto([this] { Form_Load(); });
}

void frmPriorita::Form_Load() {
    setListColumns(lswElencoODL, {{u"ODL"_s, u"ODL"_s, 0},
                                  {u"Ditta"_s, u"DITTA"_s, 0},
                                  {u"Descizione"_s, u"DESCRIZIONE"_s, 0},
                                  {u"Data Fine Programmazione"_s, u"FINEPROGRAMMAZIONE"_s, 0},
                                  {u"Ore previste"_s, u"OREPREVISTE"_s, 0},
                                  {QString(), u"RIORDINO"_s, 0},
                                  {QString(), u"DATAAPERTURA"_s, 0}});
    // Wide enough for its caption; it keeps this width.
    const int fine = listColumnIndex(lswElencoODL, u"FINEPROGRAMMAZIONE"_s);
    lswElencoODL->setColumnWidth(
        fine, qMax(twips(kLarghezzaFineProgrammazione), lswElencoODL->header()->sectionSizeHint(fine)));
    impostaLarghezzeColonne();

    IcmbProgrammatori->clear();
    IcmbStatoAvanzamento->clear();
    QString chiaveUtente;
    for (int i = 1; i <= gProgrammatori.count(); ++i) {
        const COperatore& programmatore = gProgrammatori.item(i);
        const QString chiave = u"K"_s + programmatore.Codice;
        IcmbProgrammatori->addItem(programmatore.nome, chiave);
        // The workstation's own programmer, the last one when several share it.
        if (programmatore.idPc == gIdPc)
            chiaveUtente = chiave;
    }
    for (int i = 1; i <= gAvanzamentiLumo03.count(); ++i) {
        const CDitta& stato = gAvanzamentiLumo03.item(i);
        if (stato.codiceDitta == kStatoInProgrammazione || stato.codiceDitta == kStatoInCoda)
            IcmbStatoAvanzamento->addItem(stato.nomeDitta, u"K"_s + stato.codiceDitta);
    }
    IcmbProgrammatori->setCurrentIndex(chiaveUtente.isEmpty() ? -1
                                                              : IcmbProgrammatori->findData(chiaveUtente));
    IcmbStatoAvanzamento->setCurrentIndex(IcmbStatoAvanzamento->findData(u"K"_s + kStatoInCoda));
}

void frmPriorita::Form_Activate() {
    eseguiProtetto([this] { ricaricaElenco(); });
    lswElencoODL->setFocus(Qt::OtherFocusReason);
}

void frmPriorita::ricaricaElenco() {
    m_rigaMenu = nullptr;
    lswElencoODL->clear();
    // No part of a queue is shown as the whole queue; a failure is told once,
    // or its box, giving the window back, would reload and tell it again.
    const auto nonLetto = [this](const std::function<void()>& racconta) {
        m_rigaMenu = nullptr;
        lswElencoODL->clear();
        if (m_elencoNonLetto) {
            logErrore();
            return;
        }
        m_elencoNonLetto = true;
        racconta();
    };
    try {
        loadElencoODL(IcmbProgrammatori, codiceScelto(IcmbStatoAvanzamento));
        m_elencoNonLetto = false;
    } catch (const VelmaroError& e) {
        nonLetto([&] { mostraLetturaFallita(u"gli ordini in coda del programmatore"_s, e); });
    } catch (const std::exception& e) {
        nonLetto([&] { mostraErrore(e); });
    }
}

void frmPriorita::loadElencoODL(QComboBox* parlCmb, const QString& parStato) {
    if (!parlCmb || parlCmb->currentText().trimmed().isEmpty())
        return;
    m_rigaMenu = nullptr;
    const int colonne = lswElencoODL->columnCount();
    RecordSet rs = leggiElencoODL(codiceScelto(parlCmb), parStato);
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const QString numero = rs.field(u"idLUMO03"_s).toString();
        const Field ore = rs.field(u"oreProgrammazionePreviste"_s);
        QStringList celle;
        celle.resize(colonne);
        celle[0] = numero;
        celle[1] = rs.field(u"ditta"_s).toString();
        celle[2] = senzaACapo(rs.field(u"descrizione"_s).toString());
        celle[3] = testoData(rs.field(u"dataFineProgrammazione"_s));
        celle[4] = ore.isNull() ? QString() : writeRegional(ore.toDouble());
        // The row's place in the list at load time, the key the list sorts on.
        celle[5] = QString::number(lswElencoODL->topLevelItemCount() + 1).rightJustified(5, QLatin1Char('0'));
        celle[6] = testoData(rs.field(u"dataApertura"_s));
        lswElencoODL->addTopLevelItem(makeListRow(u"K"_s + numero, celle));
    }
    rs.close();
    sortListRows(lswElencoODL, listColumnIndex(lswElencoODL, u"RIORDINO"_s), Qt::AscendingOrder);
    impostaLarghezzeColonne();
}

void frmPriorita::impostaLarghezzeColonne() {
    const auto colonna = [this](const QString& chiave) { return listColumnIndex(lswElencoODL, chiave); };
    // "000000" as the list writes it: its font and the margins of a cell,
    // so that an order number is never cut short.
    const int margine =
        2 * (lswElencoODL->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, lswElencoODL) + 1);
    const int numeri = lswElencoODL->fontMetrics().horizontalAdvance(u"000000"_s) + margine;
    lswElencoODL->setColumnWidth(colonna(u"ODL"_s), numeri);
    lswElencoODL->setColumnWidth(colonna(u"DITTA"_s), numeri);
    for (const QString& nascosta : {u"OREPREVISTE"_s, u"RIORDINO"_s, u"DATAAPERTURA"_s}) {
        lswElencoODL->setColumnWidth(colonna(nascosta), 0);
        lswElencoODL->setColumnHidden(colonna(nascosta), true);
    }
    const int descrizione = lswElencoODL->width() - 2 * numeri -
                            lswElencoODL->columnWidth(colonna(u"FINEPROGRAMMAZIONE"_s)) - twips(100);
    lswElencoODL->setColumnWidth(colonna(u"DESCRIZIONE"_s), qMax(0, descrizione));
}

void frmPriorita::spostaRiga(int verso) {
    QTreeWidgetItem* scelta = selectedListRow(lswElencoODL);
    if (!scelta)
        return;
    const int indice = lswElencoODL->indexOfTopLevelItem(scelta);
    const int vicino = indice + verso;
    if (vicino < 0 || vicino >= lswElencoODL->topLevelItemCount())
        return;
    const int riordino = listColumnIndex(lswElencoODL, u"RIORDINO"_s);
    const int valore = scelta->text(riordino).toInt();
    const auto chiave = [](int v) { return QString::number(v).rightJustified(5, QLatin1Char('0')); };
    lswElencoODL->topLevelItem(vicino)->setText(riordino, chiave(valore));
    scelta->setText(riordino, chiave(valore + verso));
    sortListRows(lswElencoODL, riordino, Qt::AscendingOrder);
    lswElencoODL->setCurrentItem(scelta);
    lswElencoODL->scrollToItem(scelta);
}

bool frmPriorita::executeUpdatePriorita() {
    CodaPriorita coda;
    for (const QTreeWidgetItem* riga : listRows(lswElencoODL))
        coda.ordini << listRowKey(riga).mid(1);
    return salvaPriorita(coda).salvato();
}

void frmPriorita::imgConferma_Click() {
    if (executeUpdatePriorita())
        closeWith(Accepted);
}

bool frmPriorita::event(QEvent* event) {
    // A closed window has no queue to show: an activation the window system
    // delivers after the window was hidden reads nothing.
    if (event->type() == QEvent::WindowActivate && isVisible())
        Form_Activate();
    return ClosableDialog::event(event);
}

bool frmPriorita::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lswElencoODL->viewport()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            eseguiProtetto(
                [&] { lswElencoODL_MouseDown(static_cast<QMouseEvent*>(event)->position().toPoint()); });
            break;
        case QEvent::MouseMove:
            eseguiProtetto(
                [&] { lswElencoODL_MouseMove(static_cast<QMouseEvent*>(event)->position().toPoint()); });
            break;
        case QEvent::MouseButtonRelease: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            eseguiProtetto([&] { lswElencoODL_MouseUp(mouse->button(), mouse->globalPosition().toPoint()); });
            break;
        }
        default:
            break;
        }
    }
    return ClosableDialog::eventFilter(watched, event);
}

void frmPriorita::lswElencoODL_MouseDown(const QPoint& inViewport) {
    // The list's own coordinates, in twips, as a mouse event gives them.
    const QPoint inList = lswElencoODL->viewport()->mapTo(lswElencoODL, inViewport);
    QTreeWidgetItem* riga = nullptr;
    int cella = 0;
    getListSubItemAt(lswElencoODL, inList.x() * kTwipsPerPixel, inList.y() * kTwipsPerPixel, riga, cella);
    if (riga && cella > 0)
        m_rigaMenu = riga;
}

void frmPriorita::lswElencoODL_MouseMove(const QPoint& inViewport) {
    const QPoint inList = lswElencoODL->viewport()->mapTo(lswElencoODL, inViewport);
    QTreeWidgetItem* riga = nullptr;
    int cella = 0;
    getListSubItemAt(lswElencoODL, inList.x() * kTwipsPerPixel, inList.y() * kTwipsPerPixel, riga, cella);
    if (riga && cella > 0)
        lblDescrizioneODL->setText(riga->text(listColumnIndex(lswElencoODL, u"DESCRIZIONE"_s)));
}

void frmPriorita::lswElencoODL_MouseUp(Qt::MouseButton button, const QPoint& globalPos) {
    if (button != Qt::RightButton || !m_rigaMenu)
        return;
    lswElencoODL->setCurrentItem(m_rigaMenu);
    mnuODL->popup(globalPos);
}

void frmPriorita::mnuDocumentazione_Click() {
    if (!m_rigaMenu)
        return;
    const QString numero = m_rigaMenu->text(0).trimmed();
    if (numero.isEmpty())
        return;
    const QString anno = m_rigaMenu->text(listColumnIndex(lswElencoODL, u"DATAAPERTURA"_s)).right(4);
    const QString cartella = cartellaOrdine(anno, numero);
    if (cartella.isEmpty() || !QDir(cartella).exists())
        return;
    // The configured site address comes without its scheme.
    shellService().open(u"http:"_s + gUrlDocumentazione + u"/"_s + anno + u"/"_s + numero);
}

void frmPriorita::mnuRappProg_Click() {
    if (!m_rigaMenu)
        return;
    // Read before the time sheet opens: coming back reloads the list.
    const QString numero = m_rigaMenu->text(0);
    entryInserimentoMandatoLumo03.open(numero, codiceScelto(IcmbProgrammatori));
    m_rigaMenu = nullptr;
    tornaAttiva();
}

void frmPriorita::mnuAttivita_Click() {
    if (!m_rigaMenu)
        return;
    const QString numero = m_rigaMenu->text(0);
    entryAttivita.open(QString(), QString(), numero);
    m_rigaMenu = nullptr;
    tornaAttiva();
}

void frmPriorita::tornaAttiva() {
    // The windows opened from the menu have no owner, and not every window
    // manager gives the activation back when they close: ask for it, so the
    // planner reads its queue again as it does whenever it becomes active.
    if (isVisible())
        activateWindow();
}
