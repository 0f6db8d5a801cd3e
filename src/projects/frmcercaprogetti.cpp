#include "projects/frmcercaprogetti.h"

#include "common/errorlog.h"
#include "common/numbers.h"
#include "common/session.h"
#include "forms/fieldwidgets.h"
#include "lists/elencoditte.h"
#include "lists/listview.h"
#include "lists/recordlists.h"
#include "projects/validazione.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QStyle>
#include <QTreeWidget>

namespace {

QRadioButton* makeOption(const QString& name, const QString& text, QWidget* parent, int x, int width) {
    auto* option = new QRadioButton(text, parent);
    option->setObjectName(name);
    option->setGeometry(twipsRect(x, 0, width, 375));
    option->setFont(titleLabelFont());
    QPalette p = option->palette();
    p.setColor(QPalette::WindowText, kLabelColour);
    option->setPalette(p);
    return option;
}

// The code box formatted "000": a number as three digits (7 gives 007), any
// other text as it is.
QString treCifre(const QString& text) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value) || std::fabs(value) > 1e15)
        return text;
    return QStringLiteral("%1").arg(static_cast<qint64>(std::nearbyint(value)), 3, 10, QLatin1Char('0'));
}

} // namespace

frmCercaProgetti::frmCercaProgetti(QWidget* parent)
    : FixedDialog(QStringLiteral("frmCercaProgetti"), QStringLiteral("PROGETTI"), {10320, 5385}, parent) {
    picSearchProjects = makePane(QStringLiteral("picSearchProjects"), this, twipsRect(0, 120, 9255, 5175));
    txtCodiceDitta = new QLineEdit(picSearchProjects);
    txtCodiceDitta->setObjectName(QStringLiteral("txtCodiceDitta"));
    txtCodiceDitta->setGeometry(twipsRect(120, 0, 615, 405));
    txtCodiceDitta->setFont(textBoxFont());
    setTypedMaxLength(txtCodiceDitta, 3);
    txtDescrizioneDitta = new QLineEdit(picSearchProjects);
    txtDescrizioneDitta->setObjectName(QStringLiteral("txtDescrizioneDitta"));
    txtDescrizioneDitta->setGeometry(twipsRect(960, 0, 7575, 405));
    txtDescrizioneDitta->setFont(textBoxFont());
    QStyle* st = style();
    imgCercaProgetto = makeCommandImage(QStringLiteral("imgCercaProgetto"), picSearchProjects, 8760, 0,
                                        st->standardIcon(QStyle::SP_FileDialogContentsView));

    picStatoProgetto =
        makePane(QStringLiteral("picStatoProgetto"), picSearchProjects, twipsRect(480, 600, 6135, 375));
    lblStatoProgetto = makeLabel(QStringLiteral("lblStatoProgetto"), QStringLiteral("Stato Progetto"),
                                 picStatoProgetto, 0, 0, titleLabelFont());
    lblStatoProgetto->setGeometry(twipsRect(0, 0, 1695, 375));
    lblStatoProgetto->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    const struct {
        const char* text;
        int x;
    } stati[] = {{"Aperti", 1800}, {"Chiusi", 3120}, {"Tutti", 4800}};
    for (int i = 0; i < 3; ++i)
        optStatoProgetto << makeOption(QStringLiteral("optStatoProgetto(%1)").arg(i),
                                       QString::fromUtf8(stati[i].text), picStatoProgetto, stati[i].x, 1215);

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
                                      QString::fromUtf8(tipi[i].text), picTipologiaProgetto, tipi[i].x,
                                      tipi[i].width);
    optStatoProgetto[0]->setChecked(true);
    optTipoProgetto[3]->setChecked(true);

    lstProgetti = new QTreeWidget(picSearchProjects);
    lstProgetti->setObjectName(QStringLiteral("lstProgetti"));
    lstProgetti->setGeometry(twipsRect(120, 1560, 9015, 3495));
    lstProgetti->setRootIsDecorated(false);
    lstProgetti->setFont(textBoxFont());
    lstProgetti->setHeaderLabels({QStringLiteral("Progetto"), QStringLiteral("Titolo")});
    setCausesValidation(lstProgetti, false);

    picBottons = makePane(QStringLiteral("picBottons"), this, twipsRect(9360, 120, 975, 5175));
    imgEsci = makeCommandImage(QStringLiteral("imgEsci"), picBottons, 240, 120,
                               st->standardIcon(QStyle::SP_DialogCancelButton));
    lblBtnEsci = makeLabel(QStringLiteral("lblBtnEsci"), QStringLiteral("Esci"), picBottons, 240, 600,
                           buttonLabelFont());
    imgConferma = makeCommandImage(QStringLiteral("imgConferma"), picBottons, 240, 960,
                                   st->standardIcon(QStyle::SP_DialogApplyButton));
    lblBtnConferma = makeLabel(QStringLiteral("lblBtnConferma"), QStringLiteral("Conferma"), picBottons, 120,
                               1440, buttonLabelFont());

    // The floating company list lies over the window, out of sight until it
    // has entries.
    lstDitte = creaElencoDitte(this, twipsRect(11280, 1200, 6495, 1950));

    for (int i = 0; i < optStatoProgetto.size(); ++i)
        connect(optStatoProgetto[i], &QRadioButton::clicked, this, [this, i] { optStatoProgetto_Click(i); });
    for (int i = 0; i < optTipoProgetto.size(); ++i)
        connect(optTipoProgetto[i], &QRadioButton::clicked, this, [this, i] { optTipoProgetto_Click(i); });
    installEnterAsTab(txtCodiceDitta);
    installValidate(txtCodiceDitta, [this] { txtCodiceDitta_Validate(); });
    installValidate(txtDescrizioneDitta, [this] { txtDescrizioneDitta_Validate(); });
    connect(imgCercaProgetto, &CommandImage::clicked, this, [this] {
        try {
            executeSearchDitta();
        } catch (...) {
            logErrore();
        }
    });
    connect(lstDitte, &QListWidget::itemClicked, this, [this] { lstDitte_Click(); });
    lstDitte->installEventFilter(this);
    connect(lstProgetti, &QTreeWidget::itemDoubleClicked, this, [this] { confermaProgettoSelezionato(); });
    connect(imgConferma, &CommandImage::clicked, this, [this] { confermaProgettoSelezionato(); });
    connect(imgEsci, &CommandImage::clicked, this, [this] {
        m_risultato.clear();
        closeWith(Rejected);
    });
}

bool frmCercaProgetti::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lstDitte && event->type() == QEvent::KeyRelease &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        lstDitte->clear();
        nascondiDitte();
    }
    return FixedDialog::eventFilter(watched, event);
}

QString frmCercaProgetti::getProgettoSelezionato() {
    carica();
    exec();
    return m_risultato;
}

void frmCercaProgetti::carica() {
    m_risultato.clear();
    lstDitte->clear();
    nascondiDitte();
    setControlTag(picStatoProgetto, QStringLiteral("A"));
    setControlTag(picTipologiaProgetto, QString());
    loadLVProgetti(lstProgetti, QStringLiteral("000"), QStringLiteral("A"), QString());
}

void frmCercaProgetti::nascondiDitte() {
    nascondiElencoDitte(lstDitte);
}

void frmCercaProgetti::ricaricaProgetti(const QString& ditta) {
    loadLVProgetti(lstProgetti, ditta, controlTag(picStatoProgetto), controlTag(picTipologiaProgetto));
}

void frmCercaProgetti::optStatoProgetto_Click(int index) {
    static const QString stati[] = {QStringLiteral("A"), QStringLiteral("C"), QString()};
    if (index < 0 || index > 2)
        return;
    setControlTag(picStatoProgetto, stati[index]);
    ricaricaProgetti(txtCodiceDitta->text().trimmed());
}

void frmCercaProgetti::optTipoProgetto_Click(int index) {
    static const QString tipi[] = {QStringLiteral("T"), QStringLiteral("P"), QStringLiteral("S"), QString(),
                                   QStringLiteral("D")};
    if (index < 0 || index > 4)
        return;
    setControlTag(picTipologiaProgetto, tipi[index]);
    ricaricaProgetti(txtCodiceDitta->text().trimmed());
}

void frmCercaProgetti::txtCodiceDitta_Validate() {
    try {
        const QString codice = treCifre(txtCodiceDitta->text());
        if (!codice.isEmpty() && gDitte.contains(codice)) {
            txtDescrizioneDitta->setText(gDitte.item(codice).nomeDitta);
            ricaricaProgetti(codice);
            lstProgetti->setFocus();
        } else {
            txtDescrizioneDitta->setText(QString());
            lstProgetti->clear();
        }
    } catch (...) {
        logErrore();
    }
}

void frmCercaProgetti::txtDescrizioneDitta_Validate() {
    if (txtDescrizioneDitta->text().trimmed().isEmpty())
        txtCodiceDitta->setText(QString());
}

void frmCercaProgetti::executeSearchDitta() {
    lstDitte->clear();
    if (txtDescrizioneDitta->text().isEmpty() && txtCodiceDitta->text().isEmpty()) {
        ricaricaProgetti(QString());
        lstProgetti->setFocus();
        return;
    }
    mostraElencoDitte(lstDitte, txtDescrizioneDitta->text().trimmed(), txtDescrizioneDitta);
}

void frmCercaProgetti::lstDitte_Click() {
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
    m_risultato.clear();
    try {
        const QTreeWidgetItem* row = selectedListRow(lstProgetti);
        if (!row)
            return;
        m_risultato = numberWrittenBack(listRowKey(row).trimmed().mid(1));
        closeWith(Accepted);
    } catch (...) {
        logErrore();
    }
}
