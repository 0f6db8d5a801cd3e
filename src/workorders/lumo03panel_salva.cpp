// The work-order panel writes its order: its values for the checks, the save
// and the annulment (through salvalumo03), the command column, moving an
// order to another project and the time sheets of the hours list.

#include "workorders/lumo03panel.h"

#include "backoffice/callframe.h"
#include "backoffice/ordini.h"
#include "common/errorbox.h"
#include "common/fieldtext.h"
#include "common/letture.h"
#include "common/numbers.h"
#include "common/registrazionisospese.h"
#include "common/session.h"
#include "common/textchecks.h"
#include "forms/commandimage.h"
#include "forms/esitocancellazione.h"
#include "forms/fieldwidgets.h"
#include "forms/windowentries.h"
#include "forms/windowlauncher.h"
#include "lists/combofill.h"
#include "lists/hours.h"
#include "lists/listview.h"
#include "orders/documentiordine.h"
#include "platform/messagebox.h"
#include "workorders/lumo03panel_p.h"
#include "workorders/salvalumo03.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTreeWidget>

using namespace lumo03panel;

namespace {

QString primoCarattere(const QComboBox* c, int caratteri = 1) {
    return c->currentIndex() < 0 ? QString() : c->currentText().left(caratteri);
}

} // namespace

// --- Checks ---

Lumo03Values Lumo03Panel::valoriPannello() const {
    Lumo03Values v;
    v.dataApertura = txtDataAperturaLumo03->text();
    v.dataFineProgrammazione = txtDataFineProgrammazioneLumo03->text();
    v.dataConsegna = txtDataConsegnaLumo03->text();
    v.dataAssegnata = txtDataAssegnataLumo03->text();
    v.dataChiusura = txtDataChiusuraLumo03->text();
    v.dataAccettazione = txtDataAccettazioneLumo03->text();
    v.dataOfferta = txtDataOffertaLumo03->text();
    v.clienteRichiedente = txtClienteRichiedenteLumo03->text();
    v.descrizione = txtDescrizioneLumo03->toPlainText();
    v.oreProgrammazionePreviste = txtOreProgrammazionePrevisteLumo03->text();
    v.oreDaFatturare = txtOreDaFatturareLumo03->text();
    v.importo = txtImportoDaFatturareLumo03->text();
    v.documentazioneScelta = cmbDocumentazioneLumo03->currentIndex() >= 0;
    v.testerScelto = cmbTesterLumo03->currentIndex() >= 0;
    v.richiedenteScelto = cmbRichiedenteLumo03->currentIndex() >= 0;
    v.moduloScelto = cmbModuloLumo03->currentIndex() >= 0;
    v.avanzamentoScelto = cmbAvanzamentoLumo03->currentIndex() >= 0;
    v.destinazioneScelta = cmbDestinazioniLumo03->currentIndex() >= 0;
    v.codiceDocumentazione = primoCarattere(cmbDocumentazioneLumo03);
    v.codiceStato = codiceStato();
    v.codiceDestinazione = primoCarattere(cmbDestinazioniLumo03);
    v.chiaveOrdine = chiaveOrdine();
    v.oldCodiceDocumentazione = oldCodiceDocumentazione;
    v.testoDocumentazioneODL = testoDocumentazioneODL;
    v.captionDestinazione = lblFieldLumo03[5]->text();
    return v;
}

bool Lumo03Panel::verifyFieldsLumo03() {
    std::optional<Lumo03Failure> failure;
    try {
        failure = ::verifyFieldsLumo03(valoriPannello(), neighbours.leggiDataFatturazione);
    } catch (const VelmaroError& e) {
        mostraLetturaFallita(QStringLiteral("la data di fatturazione"), e);
        return false;
    }
    if (!failure)
        return true;
    showMessage(failure->message, failure->title, failure->icon);
    return false;
}

// --- Save ---

salvalumo03::Vicini Lumo03Panel::vicini() const {
    return {neighbours.leggiDataFatturazione, neighbours.pubblicaOrdineLavoro,
            neighbours.inviaMailChiusuraLumo03};
}

bool Lumo03Panel::documentazioneMancante() const {
    return m_documentazioneNonLetta.impedisceSalvataggio();
}

void Lumo03Panel::executeAggiornaLumo03(FunzioneGestionale cobFunction,
                                        salvalumo03::StatoElaborazione& statusElab) {
    statusElab = salvalumo03::StatoElaborazione::NonCompletato;
    if (m_caricamentoIncompleto.impedisceSalvataggio())
        return;
    if (documentazioneMancante())
        return;
    salvalumo03::CampiLumo03 c;
    c.valori = valoriPannello();
    // A date box the state rule hides keeps the stored date.
    if (picDataAccettazioneLumo03->isHidden())
        c.valori.dataAccettazione = m_dataAccettazioneLetta;
    if (picDataOffertaLumo03->isHidden())
        c.valori.dataOfferta = m_dataOffertaLetta;
    c.idProgetto = idProgetto();
    c.note = txtNoteLumo03->toPlainText();
    c.descrizione = txtDescrizioneLumo03->toPlainText();
    c.referente = clienteRichiedenteSalvato();
    c.codiceModulo = primoCarattere(cmbModuloLumo03, 2);
    c.codiceReparto = primoCarattere(cmbRepartoLumo03);
    c.codiceFascia = primoCarattere(cmbFasciaAssegnataLumo03);
    c.richiedente = richiedenteDaSalvare();
    try {
        c.programmatore = programmatoreDaSalvare(true);
    } catch (const VelmaroError& e) {
        mostraLetturaFallita(
            QStringLiteral("il programmatore ") + codiceMemorizzatoScelto(cmbProgrammatoreLumo03), e);
        return;
    }
    c.tester = testerDaSalvare();
    c.oldStatoAvanzamento = oldStatoAvanzamento;
    c.prerequisiti = PrerequisitiLumo03;
    c.istruzioni = IstruzioniSpedizioniLumo03;

    const salvalumo03::EsitoLumo03 esito = salvalumo03::salva(c, numeroNuovoOrdine, vicini(), cobFunction);
    testoDocumentazioneODL = esito.testoDocumentazioneODL;
    // Stored: the referent is shown as stored (the operator beside it only
    // for the hot line).
    if (esito.salvato())
        mostraReferente(c.referente);
    if (esito.inserito) {
        // Stored in both: a following save only updates it.
        txtIDManualeLumo03->setText(esito.numero);
        setChiaveOrdine(QStringLiteral("L") + esito.numero);
    }
    if (esito.stato == EsitoSalvataggio::Stato::SoloGestionale) {
        // The back office holds the order, the database does not: its number
        // stays shown, and the panel takes the key it is kept under. A new
        // order, or one whose row went meanwhile, is from now on one the
        // back office has and the database is still to take ("R"), so a
        // retry books it again under that number and inserts its row.
        txtIDManualeLumo03->setText(esito.numero);
        const bool nuovo = chiaveOrdine().isEmpty();
        const auto prenotato = registrazioniSospese().valori<salvalumo03::CampiLumo03>(
            GenereRegistrazione::Ordine, esito.numero);
        if (prenotato && prenotato->valori.chiaveOrdine != chiaveOrdine())
            setChiaveOrdine(prenotato->valori.chiaveOrdine);
        if (nuovo)
            oldStatoAvanzamento.clear();
    }
    statusElab = esito.statusElab;
}

bool Lumo03Panel::lasciaRecordSospeso() {
    const QString numero = numeroSospeso();
    return numero.isEmpty() || lasciaRegistrazioneSospesa(GenereRegistrazione::Ordine, numero);
}

QString Lumo03Panel::numeroSospeso() const {
    const QString chiave = chiaveOrdine();
    if (chiave.size() < 2)
        return QString();
    const QString numero = QString::number(wholeNumber(chiave.mid(1), Whole::Cut));
    return registrazioniSospese().contiene(GenereRegistrazione::Ordine, numero) ? numero : QString();
}

bool Lumo03Panel::ordineLetto() {
    return readBeforeCommand(txtIDManualeLumo03);
}

// --- Annulment ---

void Lumo03Panel::executeCancellaLumo03() {
    if (readNumber(txtIDManualeLumo03->text()) < 1 || readNumber(chiaveOrdine().mid(1)) < 1)
        return;
    annullaOrdine();
    step([&] { txtIDManualeLumo03->setFocus(); });
}

void Lumo03Panel::annullaOrdine() {
    salvalumo03::CampiAnnullamento c;
    c.idProgetto = idProgetto();
    c.numero = txtIDManualeLumo03->text();
    c.chiaveOrdine = chiaveOrdine();
    c.programmatore = programmatoreDaSalvare(false);
    c.dataChiusura = txtDataChiusuraLumo03->text();
    const salvalumo03::EsitoAnnullamento esito = salvalumo03::annulla(c, vicini());
    mostraCancellazione(esito.cancellazione);
    if (esito.dataChiusura)
        txtDataChiusuraLumo03->setText(*esito.dataChiusura);
    if (esito.pulisci) {
        txtIDManualeLumo03->clear();
        setChiaveOrdine(QString());
        clearDisplayLumo03();
    }
}

// --- Command column ---

void Lumo03Panel::imgCmdLumo03_Click(int index) {
    // Every command but "Pulisci Maschera" stores, annuls or sends the order
    // shown: a number typed over it is found first, and nothing else is done.
    if (index >= 1 && index <= 5 && !ordineLetto())
        return;
    switch (index) {
    case 0:
        if (lasciaRecordSospeso())
            executeNuovoLumo03();
        break;
    case 1:
    case 5:
        if (codiceStato() == QLatin1String("X")) {
            executeCancellaLumo03();
        } else {
            salvalumo03::StatoElaborazione statusElab{};
            executeAggiornaLumo03(FunzioneGestionale::Var, statusElab);
            if (index == 5 && statusElab == salvalumo03::StatoElaborazione::Completato) {
                executeNuovoLumo03();
                step([&] { txtIDManualeLumo03->setFocus(); });
            }
        }
        break;
    case 2: {
        // An order not read whole is refused before its key is looked at: a
        // read that failed leaves no key, and the command would end unsaid.
        if (m_caricamentoIncompleto.impedisceComando(QStringLiteral("Ordine on line")))
            break;
        const QString chiave = chiaveOrdine();
        if (idProgetto().trimmed().isEmpty() || !chiave.startsWith(QLatin1Char('L')) ||
            !isWholeNumber(chiave.mid(1)) ||
            m_documentazioneNonLetta.impedisceComando(QStringLiteral("Ordine on line")))
            break;
        neighbours.pubblicaOrdineLavoro(false, QString::number(wholeNumber(chiave.mid(1), Whole::Cut)),
                                        convertiDataGGMMAA(txtDataAperturaLumo03->text()).mid(6, 4),
                                        trimSpaces(txtNoteLumo03->toPlainText()),
                                        trimSpaces(testoDocumentazioneODL));
        break;
    }
    case 3:
        executeCancellaLumo03();
        break;
    case 4:
        imgCreaNuovoMandato();
        break;
    default:
        break;
    }
}

void Lumo03Panel::imgCreaNuovoMandato() {
    // An order not read whole gets no entry: its sheet would stand on what
    // the panel could not read.
    if (m_caricamentoIncompleto.impedisceComando(QStringLiteral("Crea Nuovo Mandato")))
        return;
    const qint32 ordine = wholeNumber(txtIDManualeLumo03->text(), Whole::Cut);
    if (ordine <= 0 || readNumber(idProgetto()) <= 0)
        return;
    QString numero;
    QString cartella;
    step([&] {
        const QString anno = convertiDataGGMMAA(txtDataAperturaLumo03->text()).right(4);
        numero = QString::number(wholeNumber(chiaveOrdine().mid(1), Whole::Cut));
        cartella = neighbours.cartellaOrdine(anno, numero);
    });
    auto cartellaPresente = [&] { return !cartella.isEmpty() && QDir(cartella).exists(); };
    // An order without its folder is rendered first: that makes the folder.
    // An order the render could not read (told) gets no entry: the sheet
    // would only wait on it again.
    if (!cartellaPresente() && !neighbours.renderOrderIntoFolder())
        return;
    const COperatore* programmatore = programmatoreScelto();
    if (!programmatore) {
        showMessage(QStringLiteral("Specificare l'operatore del mandato"), kTitoloVelmaro,
                    MsgIcon::Information);
        return;
    }
    entryInserimentoMandatoLumo03.open(QString::number(ordine), programmatore->Codice);
    // The entry may have added an annotation; without one the note stays
    // as the panel shows it, which the order's save writes back.
    step([&] {
        if (cartellaPresente())
            txtNoteLumo03->setPlainText(notaOrdineMostrata(cartella, numero, txtNoteLumo03->toPlainText(),
                                                           neighbours.annotazioniDelFile));
    });
    mostraOreLavorate(QString::number(ordine));
    mostraOreOperatori(QString::number(ordine));
}

// --- Another project, the hours list ---

void Lumo03Panel::imgChangeProjectLumo03_Click() {
    if (!m_workspace.txtIdprogetto || !ordineLetto())
        return;
    const QString scelto = entryCercaProgetti.open().value;
    if (readNumber(scelto) <= 0)
        return;
    const QString vecchio = m_workspace.txtIdprogetto->text();
    m_workspace.txtIdprogetto->setText(QString::number(wholeNumber(scelto, Whole::Cut)));
    // The save tells its own failures, reads included; anything else is
    // shown, and the rest still runs.
    eseguiProtetto([&] {
        salvalumo03::StatoElaborazione statusElab{};
        executeAggiornaLumo03(FunzioneGestionale::Var, statusElab);
    });
    // Whatever the save did: the old project is shown again, its totals go
    // without the order, and the order is found again under its project.
    m_workspace.txtIdprogetto->setText(vecchio);
    eseguiProtetto([&] { inviaForfaitLumo03(QString::number(wholeNumber(vecchio, Whole::Cut))); });
    executeCercaLumo03();
}

void Lumo03Panel::lstConsuntivoLumo03_DblClick() {
    const QList<QTreeWidgetItem*> scelte = lstConsuntivoLumo03->selectedItems();
    // The hours are the order's shown: its number, not one typed over it.
    if (scelte.isEmpty() || !ordineLetto())
        return;
    QString codice;
    step([&] { codice = gProgrammatori.item(listRowKey(scelte.first())).Codice.trimmed(); });
    const qint32 progetto = idProgettoNumero();
    const qint32 ordine = wholeNumber(txtIDManualeLumo03->text(), Whole::Cut);
    if (progetto <= 0 || ordine <= 0 || codice.isEmpty())
        return;
    const QString mandato = entryMandatoProgrammatore.open(codice, QString::number(ordine)).value.trimmed();
    if (mandato.isEmpty())
        return;
    const bool ordineNonLetto = entryModificaMandatoLumo03.open(codice, mandato).value;
    // An order the sheet told as not read is not read again here: the panel
    // keeps what it shows, and its save waits until the order is found again.
    if (ordineNonLetto) {
        markRead(txtIDManualeLumo03, QString::number(ordine));
        m_caricamentoIncompleto.segna(QStringLiteral("l'ordine ") + QString::number(ordine));
        return;
    }
    displayLumo03(progetto, ordine);
    // A change the back office took and the database did not stays shown
    // as it was booked.
    auto prenotato = registrazioniSospese().valori<salvalumo03::CampiLumo03>(GenereRegistrazione::Ordine,
                                                                             QString::number(ordine));
    const QString chiave = QStringLiteral("L") + QString::number(ordine);
    if (prenotato && !m_caricamentoIncompleto.segnato() && chiaveOrdine() == chiave &&
        wholeNumber(prenotato->idProgetto, Whole::Cut) == progetto) {
        prenotato->valori.chiaveOrdine = chiave;
        mostraOrdineSospeso(*prenotato);
    }
}
