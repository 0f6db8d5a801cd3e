/*
 * Asks for shipping instructions: free or agreed shipping with its agreed date, who notifies the
 * customer (typed, or taken from the requester list) and the shipping date.
 * RichiediIstruzioniSpedizione fills the controls from its in/out parameters, runs the dialog
 * modally, and writes the parameters back only if the dialog was confirmed. The Conferma handler
 * checks the dates and stores the values in the m_ fields, and m_confermato links it to the
 * caller; Esci leaves the parameters untouched. The combo handler rewrites the notifier box from
 * the requester picked, or restores the text first passed in.
 */
#include "workorders/frmistruzionispedizionelumo03.h"

#include "common/errorbox.h"
#include "common/fieldtext.h"
#include "common/messagetitles.h"
#include "common/session.h"
#include "common/textchecks.h"
#include "forms/fieldwidgets.h"
#include "platform/messagebox.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyle>

namespace {

// A plain OK message under the program title; the dialog stays open after it so the user can
// correct the field.
void avviso(const QString& testo) {
    showMessage(testo, kTitoloVelmaro, MsgIcon::None, MsgButtons::Ok);
}

} // namespace

frmIstruzioniSpedizioneLumo03::frmIstruzioniSpedizioneLumo03(QWidget* parent)
    : ClosableDialog(QStringLiteral("frmIstruzioniSpedizioneLumo03"),
                     QStringLiteral("Istruzioni Spedizione (LUMO03)"), {7335, 3600}, parent, false) {
    picIstruzioni = makePane(QStringLiteral("picIstruzioni"), this, twipsRect(0, 120, 6240, 3375));
    optLibera = new QRadioButton(QStringLiteral("Libera"), picIstruzioni);
    optLibera->setObjectName(QStringLiteral("optTipoSpedizione(0)"));
    optLibera->setGeometry(twipsRect(120, 120, 1335, 315));
    optConcordata = new QRadioButton(QStringLiteral("Concordata"), picIstruzioni);
    optConcordata->setObjectName(QStringLiteral("optTipoSpedizione(1)"));
    optConcordata->setGeometry(twipsRect(1560, 120, 1455, 315));
    optLibera->setChecked(true);
    lblIL =
        makeLabel(QStringLiteral("lblIL"), QStringLiteral("Il"), picIstruzioni, 3120, 150, titleLabelFont());
    txtDataConcordata =
        makeTextBox(QStringLiteral("txtDataConcordata"), picIstruzioni, twipsRect(3480, 90, 1095, 345));
    installKeyFilter(txtDataConcordata, KeyRule::Data);

    lblChiAvvisa = makeLabel(QStringLiteral("lblChiAvvisa"), QStringLiteral("Chi avvisa il Cliente"),
                             picIstruzioni, 120, 720, titleLabelFont());
    txtChiAvvisaIlCliente =
        makeTextBox(QStringLiteral("txtChiAvvisaIlCliente"), picIstruzioni, twipsRect(120, 1020, 2895, 345));
    cmbRichiedenteLumo03 =
        makeCombo(QStringLiteral("cmbRichiedenteLumo03"), picIstruzioni, twipsRect(3120, 1020, 2955, 345));
    installTypeAhead(cmbRichiedenteLumo03);

    lblDataSpedizione = makeLabel(QStringLiteral("lblDataSpedizione"), QStringLiteral("Data Spedizione"),
                                  picIstruzioni, 120, 1620, titleLabelFont());
    txtDataSpedizione =
        makeTextBox(QStringLiteral("txtDataSpedizione"), picIstruzioni, twipsRect(120, 1920, 1095, 345));
    installKeyFilter(txtDataSpedizione, KeyRule::Data);

    picBottons = makeButtonColumn(twipsRect(6345, 120, 975, 3375));
    addEsciConferma(imgEsci, lblBtnEsci, imgConferma, lblBtnConferma, 1320);

    connect(optLibera, &QRadioButton::clicked, this, [this] { mostraDataConcordata(false); });
    connect(optConcordata, &QRadioButton::clicked, this, [this] { mostraDataConcordata(true); });
    connect(cmbRichiedenteLumo03, &QComboBox::currentIndexChanged, this,
            [this](int index) { eseguiProtetto([&] { cmbRichiedenteLumo03_Click(index); }); });
    connect(imgConferma, &CommandImage::clicked, this, &frmIstruzioniSpedizioneLumo03::imgConferma_Click);
    connect(imgEsci, &CommandImage::clicked, this, &frmIstruzioniSpedizioneLumo03::imgEsci_Click);
}

bool frmIstruzioniSpedizioneLumo03::RichiediIstruzioniSpedizione(QString& parTipologia,
                                                                 QString& parDataConcordata,
                                                                 QString& parChiAvvisaIlCliente,
                                                                 QString& parDataSpedizione) {
    // Reset on every call, so a dialog that is opened again does not return an earlier
    // confirmation.
    m_confermato = false;
    const QString tipo = parTipologia.toUpper();
    // The match ignores case, so "concordata" also selects agreed shipping; any other value,
    // including an empty one, selects Libera and empties the agreed date.
    if (tipo == QLatin1String("CONCORDATA")) {
        optLibera->setChecked(false);
        optConcordata->setChecked(true);
        mostraDataConcordata(true);
        txtDataConcordata->setText(parDataConcordata);
    } else {
        optLibera->setChecked(true);
        mostraDataConcordata(false);
        txtDataConcordata->clear();
    }
    txtChiAvvisaIlCliente->setText(parChiAvvisaIlCliente);
    // Kept so that clearing the combo choice puts the first name back.
    m_chiAvvisaIniziale = parChiAvvisaIlCliente;
    txtDataSpedizione->setText(parDataSpedizione);
    {
        // The requesters by name, none chosen.
        const QSignalBlocker quiet(cmbRichiedenteLumo03);
        cmbRichiedenteLumo03->clear();
        // Positions start at 1; each one is stored as item data, and the handler reads the
        // requester by that position rather than by combo row.
        for (int i = 1; i <= gRichiedentiOdl.count(); ++i)
            cmbRichiedenteLumo03->addItem(gRichiedentiOdl.item(i).nome, i);
        cmbRichiedenteLumo03->setCurrentIndex(-1);
    }
    exec();
    // After a cancel the parameters keep the values they came in with.
    if (m_confermato) {
        parTipologia = m_tipologia;
        parDataConcordata = m_dataConcordata;
        parChiAvvisaIlCliente = m_chiAvvisa;
        parDataSpedizione = m_dataSpedizione;
    }
    return m_confermato;
}

void frmIstruzioniSpedizioneLumo03::mostraDataConcordata(bool visibile) {
    // Hiding the agreed date keeps what it holds.
    lblIL->setVisible(visibile);
    txtDataConcordata->setVisible(visibile);
}

void frmIstruzioniSpedizioneLumo03::cmbRichiedenteLumo03_Click(int index) {
    // Index -1 means no choice, so the text first passed in comes back.
    if (index < 0) {
        txtChiAvvisaIlCliente->setText(m_chiAvvisaIniziale);
        return;
    }
    const int posizione = cmbRichiedenteLumo03->itemData(index).toInt();
    txtChiAvvisaIlCliente->setText(trimSpaces(gRichiedentiOdl.item(posizione).nome));
}

void frmIstruzioniSpedizioneLumo03::imgConferma_Click() {
    const QString dataConcordata = trimSpaces(txtDataConcordata->text());
    const QString dataSpedizione = trimSpaces(txtDataSpedizione->text());
    // Agreed shipping needs a date; free shipping does not.
    if (optConcordata->isChecked() && dataConcordata.isEmpty()) {
        avviso(QStringLiteral("Specificare la Data concordata."));
        return;
    }
    // Also while "Libera" hides the box: what it still holds must be a date.
    if (!dataConcordata.isEmpty() && !verificaData(dataConcordata)) {
        avviso(QStringLiteral("Data concordata non valida."));
        return;
    }
    // The shipping date is optional but is checked when given.
    if (!dataSpedizione.isEmpty() && !verificaData(dataSpedizione)) {
        avviso(QStringLiteral("Data spedizione non valida."));
        return;
    }
    m_confermato = true;
    // Libera drops the agreed date even when the hidden box holds a valid one.
    if (optLibera->isChecked()) {
        m_tipologia = QStringLiteral("LIBERA");
        m_dataConcordata.clear();
    } else {
        m_tipologia = QStringLiteral("CONCORDATA");
        m_dataConcordata = dataConcordata;
    }
    // The notifier is stored trimmed, whether it was typed or taken from the list.
    m_chiAvvisa = trimSpaces(txtChiAvvisaIlCliente->text());
    m_dataSpedizione = dataSpedizione;
    closeWith(Accepted);
}

void frmIstruzioniSpedizioneLumo03::imgEsci_Click() {
    // Esci never returns values: the parameters stay as they came in.
    m_confermato = false;
    closeWith(Rejected);
}
