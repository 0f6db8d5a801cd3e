// The work-order panel writes its order: the checks, the save (back office
// first, then the database), the annulment, the command column, moving an
// order to another project and the time sheets of the hours list.

#include "workorders/lumo03panel.h"

#include "backoffice/callframe.h"
#include "backoffice/numerazione.h"
#include "backoffice/ordini.h"
#include "common/fieldtext.h"
#include "common/session.h"
#include "db/documentazione.h"
#include "db/lumo03queries.h"
#include "forms/commandimage.h"
#include "forms/fieldwidgets.h"
#include "forms/windowentries.h"
#include "forms/windowlauncher.h"
#include "lists/hours.h"
#include "lists/listview.h"
#include "workorders/lumo03panel_p.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTreeWidget>

using namespace lumo03panel;

namespace {

const QString kStatoCompletato = QStringLiteral("COMPLETED");
const QString kStatoNonCompletato = QStringLiteral("NOT_COMPLETED");
const QString kNonAggiornato = QStringLiteral("LUMO03 NON AGGIORNATO");
const QString kNonAnnullato = QStringLiteral("LUMO03 NON ANNULLATO");
const QString kGiaInviato =
    QStringLiteral("L'ordine è già stato inviato al gestionale: il database non è stato modificato.");
const QString kGiaAnnullato =
    QStringLiteral("L'ordine è già stato annullato nel gestionale: il database non è stato modificato.");

// The save's error when the order has no programmer: nothing may reach the
// back office without one.
VelmaroError senzaProgrammatore() {
    return VelmaroError(91, QStringLiteral("Operatore dell'ordine non specificato"));
}

QString primoCarattere(const QComboBox* c, int caratteri = 1) {
    return c->currentIndex() < 0 ? QString() : c->currentText().left(caratteri);
}

// A box's ddmmyy date as dd/mm/yyyy; "" for an empty box.
QString data(const QLineEdit* box) {
    return convertiDataGGMMAA(box->text().trimmed());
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
    const std::optional<Lumo03Failure> failure =
        ::verifyFieldsLumo03(valoriPannello(), neighbours.getDataFatturazione);
    if (!failure)
        return true;
    showMessage(failure->message, failure->title, failure->icon);
    return false;
}

// --- Save ---

void Lumo03Panel::executeAggiornaLumo03(const QString& cobFunction, QString& statusElab) {
    statusElab = kStatoNonCompletato;
    if (idProgetto().trimmed().isEmpty())
        return;
    if (!verifyFieldsLumo03())
        return;

    QString ditta;
    try {
        RecordSet rs = selectProgetto(idProgettoNumero());
        if (rs.recordCount() == 0)
            return;
        rs.moveFirst();
        ditta = rs.field(QStringLiteral("ditta")).toString();
        rs.close();
    } catch (...) {
        return;
    }

    const QString chiave = chiaveOrdine();
    const bool nuovo = chiave.isEmpty();
    const bool inserire = nuovo || chiave.startsWith(QLatin1Char('R'));
    const QString progetto = QString::number(idProgettoNumero());
    QString ordine = nuovo ? QString() : QString::number(wholeValue(chiave.mid(1)));
    const QString note = trimBlanks(txtNoteLumo03->toPlainText());
    const QString descrizione = trimBlanks(txtDescrizioneLumo03->toPlainText());
    const QString dataApertura = data(txtDataAperturaLumo03);
    const QString dataChiusura = data(txtDataChiusuraLumo03);
    const QString stato = codiceStato();
    const COperatore* r = richiedente();
    const QString codiceRichiedente = r ? r->Codice.trimmed() : QString();
    const QString referente = clienteRichiedenteSalvato();
    const COperatore* t = tester();
    QString test;
    if (t)
        test = t->Codice == kFakeTesterSi   ? QStringLiteral("SI")
               : t->Codice == kFakeTesterNo ? QStringLiteral("NO")
                                            : QStringLiteral("SI ") + t->nome;

    const COperatore* programmatore = programmatoreOrdine();
    if (!programmatore) {
        showErrorBox(senzaProgrammatore());
        return;
    }
    const QString codiceProgrammatore = programmatore->Codice.trimmed();
    qint16 posizione = 0;
    try {
        // An order entering (or, for other company types, leaving) a queue
        // goes behind the programmer's orders already there.
        posizione = posizioneCoda(programmatore->Tipo, nuovo ? QString() : oldStatoAvanzamento, stato,
                                  [&] { return getMaxPrioritaOperatore(codiceProgrammatore, stato); });
    } catch (const VelmaroError& e) {
        showErrorBox(e);
        return;
    }

    if (nuovo) {
        bool irraggiungibile = false;
        const qint32 numero = getUltimoNumeroOdl(&irraggiungibile);
        if (irraggiungibile) {
            showBackofficeError(QStringLiteral("Errore Connessione SOCKET"));
            showBackofficeError(kNonAggiornato);
            return;
        }
        if (numero == -1)
            return;
        // No order is ever saved under a number below 1.
        if (numero < 1) {
            showBackofficeError(QStringLiteral("ERRORE COBOL"));
            showBackofficeError(kNonAggiornato);
            return;
        }
        ordine = QString::number(numero);
    }

    TracciatoLumo03 tracciato;
    tracciato.idProgetto = progetto;
    tracciato.idLumo03 = ordine;
    tracciato.ditta = ditta;
    tracciato.oreProgrammazionePreviste = oreBackOffice(txtOreProgrammazionePrevisteLumo03->text());
    tracciato.oreDaFatturare = oreBackOffice(txtOreDaFatturareLumo03->text());
    tracciato.importo = formattaDecimaleVirgola(importoRegionale(txtImportoDaFatturareLumo03->text()),
                                                QStringLiteral("000000000.00"));
    tracciato.codiceDestinazione = primoCarattere(cmbDestinazioniLumo03);
    tracciato.modulo = primoCarattere(cmbModuloLumo03, 2);
    tracciato.descrizione = descrizione;
    tracciato.richiedente = codiceRichiedente;
    tracciato.programmatore = codiceProgrammatore;
    tracciato.codiceReparto = primoCarattere(cmbRepartoLumo03);
    tracciato.codiceStatoLumo03 = stato;
    tracciato.clienteRichiedente = referente;
    tracciato.codiceDocumentazione = primoCarattere(cmbDocumentazioneLumo03);
    tracciato.dataApertura = dataApertura;
    tracciato.dataChiusura = dataChiusura;
    if (!inviaLumo03(tracciato, cobFunction))
        return;

    // The back office holds the order now: its rows are written together or
    // not at all.
    Lumo03Fields campi;
    campi.idProgetto = progetto;
    campi.idLumo03 = ordine;
    campi.dataApertura = dataApertura;
    campi.richiedente = codiceRichiedente;
    campi.clienteRichiedente = referente;
    campi.destinazione = primoCarattere(cmbDestinazioniLumo03);
    campi.oreProgrammazionePreviste = oreDatabase(txtOreProgrammazionePrevisteLumo03->text());
    campi.oreDaFatturare = oreDatabase(txtOreDaFatturareLumo03->text());
    campi.importo = importoDatabase(txtImportoDaFatturareLumo03->text());
    campi.reparto = primoCarattere(cmbRepartoLumo03);
    campi.documentazione = primoCarattere(cmbDocumentazioneLumo03);
    campi.modulo = primoCarattere(cmbModuloLumo03, 2);
    campi.programmatore = codiceProgrammatore;
    campi.dataAssegnata = data(txtDataAssegnataLumo03);
    campi.fasciaAssegnata = primoCarattere(cmbFasciaAssegnataLumo03);
    campi.stato = stato;
    campi.dataStato = dataChiusura;
    campi.dataAccettazione = data(txtDataAccettazioneLumo03);
    campi.dataOfferta = data(txtDataOffertaLumo03);
    campi.dataConsegna = data(txtDataConsegnaLumo03);
    campi.dataFineProgrammazione = data(txtDataFineProgrammazioneLumo03);
    campi.test = test;
    campi.prioritaOperatore = posizione;
    campi.Prerequisiti = PrerequisitiLumo03.Prerequisiti;
    campi.ProgrammiInteressati = PrerequisitiLumo03.ProgrammiInteressati;
    campi.TipoSpedizione = IstruzioniSpedizioniLumo03.Tipologia;
    campi.DataSpedizione = convertiDataGGMMAA(IstruzioniSpedizioniLumo03.DataSpedizione);
    campi.DataConcordata = convertiDataGGMMAA(IstruzioniSpedizioniLumo03.DataConcordata);
    campi.ChiAvvisaIlCliente = IstruzioniSpedizioniLumo03.ChiAvvisaIlCliente;
    campi.operatoreTest = t ? t->Codice : QString();
    try {
        salvaLumo03(inserire, campi, note, descrizione);
    } catch (const VelmaroError& e) {
        showErrorBox(e, kGiaInviato);
        return;
    } catch (const std::exception& e) {
        showErrorBox(e, kGiaInviato);
        return;
    }

    // From here the order is stored: a following save must only update it,
    // whatever happens to the steps below.
    struct Chiave {
        Lumo03Panel& panel;
        bool inserito;
        QString ordine;
        ~Chiave() {
            if (inserito) {
                panel.txtIDManualeLumo03->setText(ordine);
                setControlTag(panel.txtIDManualeLumo03, QStringLiteral("L") + ordine);
            }
        }
    } chiaveFinale{*this, inserire, ordine};

    try {
        inviaForfaitLumo03(progetto);
        inviaDocumentazioneODL(progetto, ordine, testoDocumentazioneODL);
        salvaDocumentazioneLumo03(progetto, ordine, testoDocumentazioneODL);
        registraFlussoLumo03(ordine, dataApertura, dataChiusura, stato, codiceProgrammatore);
        if (inserire)
            showMessage(QStringLiteral("CREATO LUMO03 ") + ordine, kTitoloAttenzione, MsgIcon::Information);
        const bool pubblicato = neighbours.pubblicaOrdineLavoro(true, ordine, dataApertura.mid(6, 4), note,
                                                                testoDocumentazioneODL);
        if (stato == QLatin1String("C") || stato == QLatin1String("X"))
            neighbours.inviaMailChiusuraLumo03(ordine);
        if (pubblicato)
            statusElab = kStatoCompletato;
    } catch (const VelmaroError& e) {
        showErrorBox(e);
    } catch (const std::exception& e) {
        showErrorBox(e);
    }
}

// --- Annulment ---

void Lumo03Panel::executeCancellaLumo03() {
    if (readNumber(txtIDManualeLumo03->text()) < 1 || readNumber(chiaveOrdine().mid(1)) < 1)
        return;
    annullaOrdine();
    step([&] { txtIDManualeLumo03->setFocus(); });
}

void Lumo03Panel::annullaOrdine() {
    const qint32 progetto = idProgettoNumero();
    const qint32 ordine = wholeValue(txtIDManualeLumo03->text());
    const COperatore* programmatore = programmatoreOrdine();
    if (!programmatore) {
        showErrorBox(senzaProgrammatore());
        return;
    }
    if (progetto == 0 || ordine == 0)
        return;
    // The annulment date is checked before the back office is told: an
    // empty box takes today.
    if (txtDataChiusuraLumo03->text().isEmpty()) {
        txtDataChiusuraLumo03->setText(oggiGGMMAA());
    } else if (!verificaData(txtDataChiusuraLumo03->text())) {
        showMessage(QStringLiteral("Data Chiusura non valida."), kTitoloAttenzione, MsgIcon::Information);
        return;
    }

    bool irraggiungibile = false;
    const QString numero = QString::number(ordine).rightJustified(5, QLatin1Char('0'));
    if (!inviaAnnullamentoLumo03(numero, &irraggiungibile)) {
        if (irraggiungibile) {
            showBackofficeError(QStringLiteral("Errore Connessione SOCKET"));
            showBackofficeError(kNonAnnullato);
        }
        return;
    }

    const QString chiusura = data(txtDataChiusuraLumo03);
    QDate apertura;
    try {
        apertura = annullaLumo03(ordine, progetto, chiusura);
    } catch (const VelmaroError& e) {
        showErrorBox(e, kGiaAnnullato);
        return;
    } catch (const std::exception& e) {
        showErrorBox(e, kGiaAnnullato);
        return;
    }
    try {
        const QString n = QString::number(ordine);
        registraFlussoLumo03(n, QString(), chiusura, QStringLiteral("X"), programmatore->Codice.trimmed());
        neighbours.pubblicaOrdineLavoro(
            true, n, apertura.isValid() ? apertura.toString(QStringLiteral("yyyy")) : QString(), QString(),
            QString());
        txtIDManualeLumo03->clear();
        setChiaveOrdine(QString());
        clearDisplayLumo03();
        neighbours.inviaMailChiusuraLumo03(n);
    } catch (const VelmaroError& e) {
        showErrorBox(e);
    } catch (const std::exception& e) {
        showErrorBox(e);
    }
}

// --- Command column ---

void Lumo03Panel::imgCmdLumo03_Click(int index) {
    switch (index) {
    case 0:
        executeNuovoLumo03();
        break;
    case 1:
    case 5:
        if (codiceStato() == QLatin1String("X")) {
            executeCancellaLumo03();
        } else {
            QString statusElab;
            executeAggiornaLumo03(QStringLiteral("VAR"), statusElab);
            if (index == 5 && statusElab == kStatoCompletato) {
                executeNuovoLumo03();
                step([&] { txtIDManualeLumo03->setFocus(); });
            }
        }
        break;
    case 2: {
        const QString chiave = chiaveOrdine();
        if (idProgetto().trimmed().isEmpty() || !chiave.startsWith(QLatin1Char('L')) ||
            !isWholeNumber(chiave.mid(1)))
            break;
        neighbours.pubblicaOrdineLavoro(false, QString::number(wholeValue(chiave.mid(1))),
                                        convertiDataGGMMAA(txtDataAperturaLumo03->text()).mid(6, 4),
                                        trimBlanks(txtNoteLumo03->toPlainText()),
                                        trimBlanks(testoDocumentazioneODL));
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
    const qint32 ordine = wholeValue(txtIDManualeLumo03->text());
    if (ordine <= 0 || readNumber(idProgetto()) <= 0)
        return;
    QString numero;
    QString cartella;
    step([&] {
        const QString anno = convertiDataGGMMAA(txtDataAperturaLumo03->text()).right(4);
        numero = QString::number(wholeValue(chiaveOrdine().mid(1)));
        cartella = neighbours.cartellaOrdine(anno, numero);
    });
    auto cartellaPresente = [&] { return !cartella.isEmpty() && QDir(cartella).exists(); };
    // An order without its folder is rendered first: that makes the folder.
    step([&] {
        if (!cartellaPresente())
            neighbours.executeStampaLumo03ReportManager(true);
    });
    const COperatore* programmatore = programmatoreScelto();
    if (!programmatore) {
        showMessage(QStringLiteral("Specificare l'operatore del mandato"), kTitoloVelmaro,
                    MsgIcon::Information);
        return;
    }
    step([&] {
        openWindow(kEntryInserimentoMandatoLumo03, {QString::number(ordine), programmatore->Codice});
    });
    step([&] {
        if (cartellaPresente())
            txtNoteLumo03->setPlainText(neighbours.leggiAnnotazioni(
                cartella + QLatin1Char('/') + numero + QStringLiteral(".annotazioni.txt"), true));
    });
    step([&] { txtOreLavorate->setText(getOreLavorateOdl(QString::number(ordine))); });
    step([&] {
        loadLVOreOperatoriLumo03(lstConsuntivoLumo03, lstViewHeadConsuntivoLumo03, QString::number(ordine));
    });
}

// --- Another project, the hours list ---

void Lumo03Panel::imgChangeProjectLumo03_Click() {
    if (!m_workspace.txtIdprogetto)
        return;
    const QString scelto = openWindow(kEntryCercaProgetti).value.toString();
    if (readNumber(scelto) <= 0)
        return;
    const QString vecchio = m_workspace.txtIdprogetto->text();
    m_workspace.txtIdprogetto->setText(QString::number(wholeValue(scelto)));
    step([&] {
        QString statusElab;
        executeAggiornaLumo03(QStringLiteral("VAR"), statusElab);
    });
    // Whatever the save did: the old project is shown again, its totals go
    // without the order, and the order is found again under its project.
    m_workspace.txtIdprogetto->setText(vecchio);
    step([&] { inviaForfaitLumo03(QString::number(wholeValue(vecchio))); });
    step([&] { executeCercaLumo03(); });
}

void Lumo03Panel::lstConsuntivoLumo03_DblClick() {
    const QList<QTreeWidgetItem*> scelte = lstConsuntivoLumo03->selectedItems();
    if (scelte.isEmpty())
        return;
    QString codice;
    step([&] { codice = gProgrammatori.item(listRowKey(scelte.first())).Codice.trimmed(); });
    const qint32 progetto = idProgettoNumero();
    const qint32 ordine = wholeValue(txtIDManualeLumo03->text());
    if (progetto <= 0 || ordine <= 0 || codice.isEmpty())
        return;
    QString mandato;
    step([&] {
        mandato = openWindow(kEntryMandatoProgrammatore, {codice, QString::number(ordine)})
                      .value.toString()
                      .trimmed();
    });
    if (mandato.isEmpty())
        return;
    step([&] { openWindow(kEntryModificaMandatoLumo03, {codice, mandato}); });
    step([&] { displayLumo03(progetto, ordine); });
}
