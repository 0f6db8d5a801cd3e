/*
 * Dialog that changes the state of an activity or of a LUMOXL item. loadForm keeps the item, the
 * project and the kind, shows the caller's state and date, sets the captions and runs the dialog
 * modally. Conferma, from the image or its caption, checks the choice and the date, books the
 * change through the entry for the kind and closes Accepted. Esci closes Rejected without booking
 * anything.
 */
#include "timesheets/frmchiusuraattivita.h"

#include "common/errorbox.h"
#include "common/fieldtext.h"
#include "common/letture.h"
#include "common/numbers.h"
#include "forms/fieldwidgets.h"
#include "forms/windowentries.h"
#include "forms/windowlauncher.h"
#include "lists/combos.h"
#include "timesheets/timesheetsupport.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>

using namespace Qt::Literals::StringLiterals;
using namespace timesheets;

namespace {

// parTipoChiusura is compared exactly with these two strings; with any other value the captions
// stay generic and confirming books nothing.
const QString kTipoAttivita = u"ATTIVITA"_s;
const QString kTipoLumoXL = u"LUMOXL"_s;

} // namespace

frmChiusuraAttivita::frmChiusuraAttivita(QWidget* parent)
    : DialogFrame(u"frmChiusuraAttivita"_s, QString(), {5400, 2160}, parent) {
    QFrame* pannello = makePane(u"picChiusura"_s, this, twipsRect(0, 0, 4275, 2160));
    lblTitolo = makeLabel(u"lblTitolo"_s, QString(), pannello, 120, 120, titleLabelFont());
    lblTitolo->setAlignment(Qt::AlignCenter);
    lblTitolo->setGeometry(twipsRect(120, 120, 4035, 300));

    lblStato = makeFieldCaption(u"lblStato"_s, u"Stato Attività"_s, pannello, 120, 660);
    lblStato->resize(twips(1800), lblStato->height());
    cmbStatoAttivita = makeCombo(u"cmbStatoAttivita"_s, pannello, 1980, 600, 2175);
    // Each item is a letter, a space and a word: left(1) gives the letter that is booked and
    // mid(2) the word that is checked, so "C Chiuso" gives "C" and "Chiuso".
    cmbStatoAttivita->addItems({u"A Aperto"_s, u"C Chiuso"_s});
    cmbStatoAttivita->setCurrentIndex(-1);

    lblDataStatoAttivita =
        makeFieldCaption(u"lblDataStatoAttivita"_s, u"Data Chiusura"_s, pannello, 120, 1200);
    lblDataStatoAttivita->resize(twips(1800), lblDataStatoAttivita->height());
    txtDataStatoAttivita = makeTextBox(u"txtDataStatoAttivita"_s, pannello, 1980, 1140, 1215);
    setTypedMaxLength(txtDataStatoAttivita, 10);

    makeButtonColumn(twipsRect(4350, 0, 1050, 2160));
    imgEsci = addCommand(u"imgEsci"_s, 330, 120, commandIcon(QStyle::SP_DialogCloseButton));
    // The captions, centred across the column, react like their images.
    lblEsci = addClickableLabel(u"lblEsci"_s, u"Esci"_s, 0, 540);
    lblEsci->setGeometry(twipsRect(0, 540, 1050, 240));
    imgConferma = addCommand(u"imgConferma"_s, 330, 1080, commandIcon(QStyle::SP_DialogApplyButton));
    lblBtnConferma = addClickableLabel(u"lblBtnConferma"_s, u"Conferma"_s, 0, 1500);
    lblBtnConferma->setGeometry(twipsRect(0, 1500, 1050, 240));

    connect(imgConferma, &CommandImage::clicked, this,
            protetto(this, &frmChiusuraAttivita::confermaCambioStato));
    connect(lblBtnConferma, &CommandImage::clicked, this,
            protetto(this, &frmChiusuraAttivita::confermaCambioStato));
    connect(imgEsci, &CommandImage::clicked, this, protetto(this, &frmChiusuraAttivita::esci));
    connect(lblEsci, &CommandImage::clicked, this, protetto(this, &frmChiusuraAttivita::esci));
    closeButtonClicks(imgEsci);
}

void frmChiusuraAttivita::loadForm(const QString& parStato, const QString& parData,
                                   const QString& parAttivita, const QString& parProgetto,
                                   const QString& parTipoChiusura) {
    m_attivita = parAttivita;
    m_progetto = parProgetto;
    m_tipoChiusura = parTipoChiusura;

    // Only the first letter of the caller's state picks the item, e.g. "Chiuso" gives "C"; an
    // index past the two items, or a negative one, leaves the list without a choice.
    const int indice = getIndiceStatoAttivita(parStato.left(1));
    cmbStatoAttivita->setCurrentIndex(indice < cmbStatoAttivita->count() ? indice : -1);
    txtDataStatoAttivita->setText(parData);

    // The caption names the date of the change being made: an open item is being closed, a closed
    // one reopened. For LUMOXL it is just "Data". Any other state keeps whatever caption was set
    // last.
    if (parStato == u"Aperto"_s)
        lblDataStatoAttivita->setText(u"Data Chiusura"_s);
    else if (parStato == u"Chiuso"_s)
        lblDataStatoAttivita->setText(u"Data Apertura"_s);
    if (parTipoChiusura == kTipoLumoXL)
        lblDataStatoAttivita->setText(u"Data"_s);

    // For an unknown kind tipo stays empty, giving "Stato " and "CAMBIO STATO ".
    QString tipo;
    if (parTipoChiusura == kTipoAttivita)
        tipo = u"ATTIVITÀ"_s;
    else if (parTipoChiusura == kTipoLumoXL)
        tipo = kTipoLumoXL;
    lblStato->setText(u"Stato "_s + tipo);
    // With a state other than these two, the title keeps its previous text.
    if (parStato == u"Aperto"_s)
        lblTitolo->setText(u"CHIUSURA "_s + tipo + u" N° "_s + parAttivita);
    else if (parStato == u"Chiuso"_s)
        lblTitolo->setText(u"APERTURA "_s + tipo + u" N° "_s + parAttivita);
    setWindowTitle(u"CAMBIO STATO "_s + tipo);
    // Blocks until closeWith ends the dialog.
    exec();
}

bool frmChiusuraAttivita::verificaCampiChiusura() {
    // The date is checked only when the chosen state is "Chiuso"; reopening accepts any date text,
    // an empty one included.
    if (cmbStatoAttivita->currentText().mid(2) == u"Chiuso"_s &&
        !verificaData(txtDataStatoAttivita->text())) {
        mostraAttenzione(u"Data non valida."_s);
        return false;
    }
    return true;
}

void frmChiusuraAttivita::confermaCambioStato() {
    // Only a state shown as neither open nor closed leaves the list without a
    // choice: there is nothing to book until one is made.
    if (cmbStatoAttivita->currentIndex() < 0) {
        mostraAttenzione(u"Specificare lo stato dell'attività."_s);
        return;
    }
    if (!verificaCampiChiusura())
        return;
    if (m_tipoChiusura == kTipoLumoXL)
        registraStatoLumoXL();
    else if (m_tipoChiusura == kTipoAttivita)
        registraStatoAttivita();
    // A booking that throws skips this line, so the dialog stays open.
    closeWith(Accepted);
}

void frmChiusuraAttivita::registraStatoAttivita() {
    // The workspace shows the activity; its operator books the entry. An
    // activity that could not be shown books nothing.
    try {
        // The activity has to be shown before its operator is read on the next step.
        entryDisplayAttivita.open(wholeNumber(m_progetto, Whole::HalfEvenOrOverflow),
                                  wholeNumber(m_attivita, Whole::HalfEvenOrOverflow));
    } catch (const VelmaroError& e) {
        // Only a failed statement or a failed back-office read is shown here; any other error goes
        // on to the protetto wrapper.
        if (!e.istruzioneFallita() && !letturaGestionaleFallita(e))
            throw;
        mostraLetturaFallita(u"l'attività "_s + m_progetto.trimmed() + u"/"_s + m_attivita.trimmed(), e);
        return;
    }
    // Only the operator is trimmed; project and activity are passed as the caller gave them.
    const QString operatore = entryOperatoreAttivita.open().value.trimmed();
    entryMandatoATTSilent.open(operatore, m_progetto, m_attivita, txtDataStatoAttivita->text(),
                               cmbStatoAttivita->currentText().left(1));
}

void frmChiusuraAttivita::registraStatoLumoXL() {
    // Unlike the activity path, project and activity go as whole numbers turned back into text,
    // and the state's letter comes before the date.
    entryAggiornaMandatoLumoXLSilent.open(QString::number(wholeNumber(m_progetto, Whole::HalfEvenOrOverflow)),
                                          QString::number(wholeNumber(m_attivita, Whole::HalfEvenOrOverflow)),
                                          cmbStatoAttivita->currentText().left(1),
                                          txtDataStatoAttivita->text());
}

void frmChiusuraAttivita::esci() {
    closeWith(Rejected);
}
