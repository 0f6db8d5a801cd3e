/*
 * Builds and drives the modal project search: a company code and name pair, two groups of option
 * buttons for state and type, and the list of matching projects. Each option stores its filter
 * code as the tag of its pane (picStatoProgetto, picTipologiaProgetto). Every change of company or
 * filter goes through ricaricaProgetti, which reloads lstProgetti from those two tags and a
 * company code. carica resets the tags and lists company "000". confermaProgettoSelezionato stores
 * the chosen number in m_risultato and closes, and getProgettoSelezionato then returns it.
 */
#include "projects/frmcercaprogetti.h"

#include "common/errorbox.h"
#include "common/numbers.h"
#include "common/session.h"
#include "forms/fieldwidgets.h"
#include "lists/elencoditte.h"
#include "lists/listview.h"
#include "lists/recordlists.h"
#include "lists/riempimento.h"

#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QStyle>
#include <QTreeWidget>

namespace {

// The code box formatted "000": a number as three digits (7 gives 007), any
// other text as it is.
QString treCifre(const QString& text) {
    // Text that is not a finite number, or whose magnitude is above 1e15, comes back unchanged,
    // and the lookup in gDitte then fails. Otherwise the value is rounded with nearbyint under the
    // default rounding mode (to nearest, ties to even) and padded with zeros to three digits: "7"
    // gives "007", "12.6" gives "013", "1234" stays "1234".
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value) || std::fabs(value) > 1e15)
        return text;
    return QStringLiteral("%1").arg(static_cast<qint64>(std::nearbyint(value)), 3, 10, QLatin1Char('0'));
}

} // namespace

frmCercaProgetti::frmCercaProgetti(QWidget* parent)
    : DialogFrame(QStringLiteral("frmCercaProgetti"), QStringLiteral("PROGETTI"), {10320, 5385}, parent) {
    picSearchProjects = makePane(QStringLiteral("picSearchProjects"), this, twipsRect(0, 120, 9255, 5175));
    txtCodiceDitta =
        makeTextBox(QStringLiteral("txtCodiceDitta"), picSearchProjects, twipsRect(120, 0, 615, 405));
    // Three characters, the width of the padded company code.
    setTypedMaxLength(txtCodiceDitta, 3);
    txtDescrizioneDitta =
        makeTextBox(QStringLiteral("txtDescrizioneDitta"), picSearchProjects, twipsRect(960, 0, 7575, 405));
    imgCercaProgetto = makeCommandImage(QStringLiteral("imgCercaProgetto"), picSearchProjects, 8760, 0,
                                        commandIcon(QStyle::SP_FileDialogContentsView));

    picStatoProgetto =
        makePane(QStringLiteral("picStatoProgetto"), picSearchProjects, twipsRect(480, 600, 6135, 375));
    lblStatoProgetto = makeLabel(QStringLiteral("lblStatoProgetto"), QStringLiteral("Stato Progetto"),
                                 picStatoProgetto, 0, 0, titleLabelFont());
    lblStatoProgetto->setGeometry(twipsRect(0, 0, 1695, 375));
    lblStatoProgetto->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // x is the left edge in twips inside picStatoProgetto. The array index is the index that
    // optStatoProgetto_Click maps to "A", "C" or the empty tag.
    const struct {
        const char* text;
        int x;
    } stati[] = {{"Aperti", 1800}, {"Chiusi", 3120}, {"Tutti", 4800}};
    for (int i = 0; i < 3; ++i)
        optStatoProgetto << makeOption(QStringLiteral("optStatoProgetto(%1)").arg(i),
                                       QString::fromUtf8(stati[i].text), picStatoProgetto,
                                       twipsRect(stati[i].x, 0, 1215, 375));

    picTipologiaProgetto =
        makePane(QStringLiteral("picTipologiaProgetto"), picSearchProjects, twipsRect(120, 1080, 9855, 375));
    lblTipologiaProgetto =
        makeLabel(QStringLiteral("lblTipologiaProgetto"), QStringLiteral("Tipologia Progetto"),
                  picTipologiaProgetto, 0, 0, titleLabelFont());
    lblTipologiaProgetto->setGeometry(twipsRect(0, 0, 2055, 375));
    lblTipologiaProgetto->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    const struct {
        const char* text;
        int x;
        int width;
    } tipi[] = {{"Tecnici", 2160, 1215}, // each as wide as the room up to the next
                {"Commerciali", 3480, 1680},
                {"Sviluppo", 5160, 1320},
                {"Tutti", 8280, 975},
                {"Attività Varie", 6480, 1800}};
    for (int i = 0; i < 5; ++i)
        optTipoProgetto << makeOption(QStringLiteral("optTipoProgetto(%1)").arg(i),
                                      QString::fromUtf8(tipi[i].text), picTipologiaProgetto,
                                      twipsRect(tipi[i].x, 0, tipi[i].width, 375));
    // These defaults match the tags carica sets: "Aperti" ("A") and, for the type, "Tutti" (the
    // empty tag).
    optStatoProgetto[0]->setChecked(true);
    optTipoProgetto[3]->setChecked(true);

    lstProgetti =
        makeListView(QStringLiteral("lstProgetti"), picSearchProjects, twipsRect(120, 1560, 9015, 3495));
    lstProgetti->setHeaderLabels({QStringLiteral("Progetto"), QStringLiteral("Titolo")});
    lstProgetti->setProperty(kNoLeaveCheckProperty, true);

    picBottons = makeButtonColumn(twipsRect(9360, 120, 975, 5175));
    addEsciConferma(imgEsci, lblBtnEsci, imgConferma, lblBtnConferma);

    // The floating company list lies over the window, out of sight until it
    // has entries.
    lstDitte = creaElencoDitte(this, twipsRect(11280, 1200, 6495, 1950));

    // Each handler tells its reads' failures; any other failure is shown
    // rather than leave the handler or end in the log alone.
    for (int i = 0; i < optStatoProgetto.size(); ++i)
        connect(optStatoProgetto[i], &QRadioButton::clicked, this,
                [this, i] { eseguiProtetto([&] { optStatoProgetto_Click(i); }); });
    for (int i = 0; i < optTipoProgetto.size(); ++i)
        connect(optTipoProgetto[i], &QRadioButton::clicked, this,
                [this, i] { eseguiProtetto([&] { optTipoProgetto_Click(i); }); });
    installEnterAsTab(txtCodiceDitta);
    // Leaving the code box resolves the code to a company. Leaving the name box empty clears the
    // code.
    installLeaveCheck(txtCodiceDitta, protetto(this, &frmCercaProgetti::txtCodiceDitta_Validate));
    installLeaveCheck(txtDescrizioneDitta, protetto(this, &frmCercaProgetti::txtDescrizioneDitta_Validate));
    connect(imgCercaProgetto, &CommandImage::clicked, this,
            protetto(this, &frmCercaProgetti::executeSearchDitta));
    connect(lstDitte, &QListWidget::itemClicked, this, protetto(this, &frmCercaProgetti::lstDitte_Click));
    connect(lstProgetti, &QTreeWidget::itemDoubleClicked, this,
            protetto(this, &frmCercaProgetti::confermaProgettoSelezionato));
    connect(imgConferma, &CommandImage::clicked, this,
            protetto(this, &frmCercaProgetti::confermaProgettoSelezionato));
    // Esci clears the result first, so the caller gets "" after Rejected.
    connect(imgEsci, &CommandImage::clicked, this, [this] {
        m_risultato.clear();
        closeWith(Rejected);
    });
    closeButtonClicks(imgEsci);
}

QString frmCercaProgetti::getProgettoSelezionato() {
    // carica clears m_risultato before exec. Only a confirmed row sets it again, so Esci or the
    // close button returns "".
    carica();
    exec();
    return m_risultato;
}

void frmCercaProgetti::carica() {
    m_risultato.clear();
    lstDitte->clear();
    nascondiDitte();
    // The window opens on "A" as the state filter and an empty type tag ("Tutti"), listing the
    // projects of company "000".
    setControlTag(picStatoProgetto, QStringLiteral("A"));
    setControlTag(picTipologiaProgetto, QString());
    ricaricaProgetti(QStringLiteral("000"));
}

void frmCercaProgetti::nascondiDitte() {
    nascondiElencoDitte(lstDitte);
}

void frmCercaProgetti::ricaricaProgetti(const QString& ditta) {
    // The first argument names the list in the message shown when the fill fails. The filters are
    // read from the panes' tags at call time, so an option handler must set its tag before calling
    // this.
    riempiOMostra(QStringLiteral("l'elenco dei progetti"), [&] {
        loadLVProgetti(lstProgetti, ditta, controlTag(picStatoProgetto), controlTag(picTipologiaProgetto));
    });
}

void frmCercaProgetti::optStatoProgetto_Click(int index) {
    static const QString stati[] = {QStringLiteral("A"), QStringLiteral("C"), QString()};
    // An index outside 0..2 is ignored. Index 2 ("Tutti") sets the empty tag. The list reloads for
    // the trimmed text of the code box as typed, not for the padded code.
    if (index < 0 || index > 2)
        return;
    setControlTag(picStatoProgetto, stati[index]);
    ricaricaProgetti(txtCodiceDitta->text().trimmed());
}

void frmCercaProgetti::optTipoProgetto_Click(int index) {
    static const QString tipi[] = {QStringLiteral("T"), QStringLiteral("P"), QStringLiteral("S"), QString(),
                                   QStringLiteral("D")};
    // Index 3 ("Tutti") sets the empty tag and index 4 sets "D", in the order the tipi array in
    // the constructor follows.
    if (index < 0 || index > 4)
        return;
    setControlTag(picTipologiaProgetto, tipi[index]);
    ricaricaProgetti(txtCodiceDitta->text().trimmed());
}

void frmCercaProgetti::txtCodiceDitta_Validate() {
    // A known code fills the company name, lists that company's projects and moves the focus to
    // the list. An unknown or empty code clears the name and empties the list instead of listing
    // every project. For example, typing 7 looks up "007".
    const QString codice = treCifre(txtCodiceDitta->text());
    if (!codice.isEmpty() && gDitte.contains(codice)) {
        txtDescrizioneDitta->setText(gDitte.item(codice).nomeDitta);
        ricaricaProgetti(codice);
        lstProgetti->setFocus();
    } else {
        txtDescrizioneDitta->setText(QString());
        lstProgetti->clear();
    }
}

void frmCercaProgetti::txtDescrizioneDitta_Validate() {
    if (txtDescrizioneDitta->text().trimmed().isEmpty())
        txtCodiceDitta->setText(QString());
}

void frmCercaProgetti::executeSearchDitta() {
    // The floating list is emptied first, so entries from an earlier search never survive. With
    // both boxes empty, every project is listed (empty company code). Otherwise the trimmed name
    // is searched and the matches are shown under the name box.
    lstDitte->clear();
    if (txtDescrizioneDitta->text().isEmpty() && txtCodiceDitta->text().isEmpty()) {
        // The list of an earlier name search goes with its entries.
        nascondiDitte();
        ricaricaProgetti(QString());
        lstProgetti->setFocus();
        return;
    }
    mostraElencoDitte(lstDitte, txtDescrizioneDitta->text().trimmed(), txtDescrizioneDitta);
}

void frmCercaProgetti::lstDitte_Click() {
    // The floating list is hidden before its selection is read. codiceDittaDaVoce takes the code
    // out of the entry, the whole entry becomes the name, and the projects are reloaded for that
    // code. A click that leaves no selected entry only hides and empties the list.
    nascondiDitte();
    if (QListWidgetItem* item = lstDitte->currentItem(); item && item->isSelected()) {
        const QString voce = item->text();
        txtCodiceDitta->setText(codiceDittaDaVoce(voce));
        txtDescrizioneDitta->setText(voce);
        ricaricaProgetti(txtCodiceDitta->text().trimmed());
    }
    lstDitte->clear();
}

void frmCercaProgetti::confermaProgettoSelezionato() {
    // With no selected row the result stays "" and the window stays open. The row key carries one
    // leading character before the number; mid(1) drops it, and the rest goes through
    // numberWrittenBack to give the returned text.
    m_risultato.clear();
    const QTreeWidgetItem* row = selectedListRow(lstProgetti);
    if (!row)
        return;
    m_risultato = numberWrittenBack(listRowKey(row).trimmed().mid(1));
    closeWith(Accepted);
}
