// The work-order panel gets its order: a new one, the stored order of a
// number (selecting its project), the back office's proposal for a number
// the database does not know, or one picked from the project's orders.

#include "workorders/lumo03panel.h"

#include "backoffice/callframe.h"
#include "backoffice/ordini.h"
#include "common/letture.h"
#include "common/numbers.h"
#include "common/registrazionisospese.h"
#include "common/session.h"
#include "common/textchecks.h"
#include "db/documentazione.h"
#include "forms/commandimage.h"
#include "forms/fieldwidgets.h"
#include "forms/windowentries.h"
#include "forms/windowlauncher.h"
#include "lists/combofill.h"
#include "lists/combos.h"
#include "lists/hours.h"
#include "orders/documentiordine.h"
#include "workorders/lumo03panel_p.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <optional>

using namespace lumo03panel;

namespace {

// A company code as three digits ("7" and "007" are the same company); a
// code that is not a number stays as it is.
QString ditta000(const QString& text) {
    const QString t = text.trimmed();
    if (!isWholeNumber(t) || t.size() > 18)
        return t;
    return QString::number(t.toLongLong()).rightJustified(3, QLatin1Char('0'));
}

} // namespace

void Lumo03Panel::executeNuovoLumo03() {
    lasciaOrdine();
    clearDisplayLumo03();
    enableLumo03();
}

void Lumo03Panel::lasciaOrdine() {
    setChiaveOrdine(QString());
    m_caricamentoIncompleto.azzera();
    txtIDManualeLumo03->clear();
}

void Lumo03Panel::executeCercaLumo03() {
    const QString digitato = txtIDManualeLumo03->text();
    const std::optional<qint32> numero = numeroPositivo(digitato);
    // Another order in place of one the back office alone holds: the user
    // is asked first, and No keeps the panel as it was, its number shown.
    const QString sospeso = numeroSospeso();
    if (!sospeso.isEmpty() && (!numero || QString::number(*numero) != sospeso) && !lasciaRecordSospeso()) {
        txtIDManualeLumo03->setText(sospeso);
        return;
    }
    try {
        cercaLumo03(digitato, numero);
    } catch (const VelmaroError& e) {
        // A read failure the find lets through (from the project load that
        // choosing the order's project runs): the order found is not whole.
        if (!e.istruzioneFallita() && !letturaGestionaleFallita(e))
            throw;
        const QString n = numero ? QString::number(*numero) : digitato.trimmed();
        letturaOrdineFallita(n, QStringLiteral("l'ordine ") + n, e);
    }
}

void Lumo03Panel::cercaLumo03(const QString& digitato, const std::optional<qint32>& numero) {
    setChiaveOrdine(QString());
    m_caricamentoIncompleto.azzera();

    bool trovato = false;
    qint32 progetto = 0;
    if (numero) {
        try {
            RecordSet rs = selectLumo03(-1, *numero, false);
            if (rs.recordCount() == 1) {
                trovato = true;
                rs.moveFirst();
                progetto = wholeNumber(rs.field(QStringLiteral("idprogetto")).toString(), Whole::Cut);
            }
            rs.close();
        } catch (const VelmaroError& e) {
            // Not "no such order": the back office's proposal is never
            // loaded over an order the database may hold.
            enableLumo03();
            clearDisplayLumo03();
            letturaOrdineFallita(QString::number(*numero),
                                 QStringLiteral("l'ordine ") + QString::number(*numero), e);
            return;
        }
    }
    // A project of another order loads it and starts a new order there.
    if (trovato) {
        step([&] {
            if (QComboBox* progetti = m_workspace.cmbProgetti)
                scegli(progetti, getIndiceDaItemData(progetti, progetto));
        });
    }
    enableLumo03();
    clearDisplayLumo03();

    // An order the back office took and the database did not is shown as
    // it was booked: over its stored row (an update), else in place of the
    // back office's proposal.
    std::optional<salvalumo03::CampiLumo03> prenotato;
    if (numero)
        prenotato = registrazioniSospese().valori<salvalumo03::CampiLumo03>(GenereRegistrazione::Ordine,
                                                                            QString::number(*numero));
    // Each tells what it could not read; an order not read marks the panel.
    if (trovato) {
        displayLumo03(idProgettoNumero(), *numero);
        // Booked under another project (moved), it is the stored order's.
        if (prenotato && (m_caricamentoIncompleto.segnato() || !chiaveOrdine().startsWith(QLatin1Char('L')) ||
                          wholeNumber(prenotato->idProgetto, Whole::Cut) != idProgettoNumero()))
            prenotato.reset();
        // The row is there: the save updates it.
        if (prenotato)
            prenotato->valori.chiaveOrdine = QStringLiteral("L") + QString::number(*numero);
    } else if (numero && prenotato) {
        prenotato->valori.chiaveOrdine = QStringLiteral("R") + QString::number(*numero);
    } else if (numero) {
        displayLumo03Gestionale(digitato);
    }
    if (prenotato)
        mostraOrdineSospeso(*prenotato);
    // Kept without a row here: its time entries, stored, still count.
    if (prenotato && !trovato)
        mostraOreOperatori(QString::number(*numero));

    step([&] {
        if (chiaveOrdine().isEmpty() && !m_caricamentoIncompleto.segnato())
            txtIDManualeLumo03->clear();
        else if (txtIDManualeLumo03->text().isEmpty())
            txtIDManualeLumo03->setText(digitato);
    });

    // The order as found, for the checks and the queue rule of the save.
    testoDocumentazioneODL.clear();
    m_documentazioneNonLetta.azzera();
    if (prenotato) {
        // As booked: the documentation and the state it was booked from.
        testoDocumentazioneODL = prenotato->valori.testoDocumentazioneODL;
        oldCodiceDocumentazione = prenotato->valori.oldCodiceDocumentazione;
        oldStatoAvanzamento = prenotato->oldStatoAvanzamento;
        return;
    }
    if (numero && !m_caricamentoIncompleto.segnato()) {
        const QString documentazione =
            QStringLiteral("la documentazione dell'ordine ") + QString::number(*numero);
        try {
            testoDocumentazioneODL =
                getDocumentazioneLumo03(QString::number(idProgettoNumero()), QString::number(*numero));
        } catch (const VelmaroError& e) {
            m_documentazioneNonLetta.segna(documentazione);
            mostraLetturaFallita(documentazione, e);
        } catch (...) {
            // Logged by the read.
            m_documentazioneNonLetta.segna(documentazione);
        }
    }
    oldCodiceDocumentazione = cmbDocumentazioneLumo03->currentIndex() < 0
                                  ? QString()
                                  : cmbDocumentazioneLumo03->currentText().left(1);
    oldStatoAvanzamento = codiceStato();
}

void Lumo03Panel::mostraOrdineSospeso(const salvalumo03::CampiLumo03& c) {
    const Lumo03Values& v = c.valori;
    const QString numero = QString::number(wholeNumber(v.chiaveOrdine.mid(1), Whole::Cut));
    if (!v.chiaveOrdine.startsWith(QLatin1Char('L'))) {
        // Not in the database: its project is selected as for a stored
        // order, and the panel starts empty.
        step([&] {
            QComboBox* progetti = m_workspace.cmbProgetti;
            const int indice =
                progetti ? getIndiceDaItemData(progetti, wholeNumber(c.idProgetto, Whole::Cut)) : -1;
            if (indice >= 0)
                scegli(progetti, indice);
        });
        enableLumo03();
        clearDisplayLumo03();
    }
    // The key first: the lists' rules treat it as an order already booked.
    txtIDManualeLumo03->setText(numero);
    setChiaveOrdine(v.chiaveOrdine);
    step(
        [&] { scegli(cmbAvanzamentoLumo03, getIndiceAvanzamentoLumo03(gAvanzamentiLumo03, v.codiceStato)); });
    step([&] {
        if (m_modalitaFatturazioneNonLette)
            selezionaDestinazione(v.codiceDestinazione);
        else
            scegliCodiceMemorizzato(cmbDestinazioniLumo03,
                                    getIndiceDestinazione(cmbDestinazioniLumo03, v.codiceDestinazione),
                                    v.codiceDestinazione);
    });
    step([&] { scegli(cmbModuloLumo03, getIndiceModulo(cmbModuloLumo03, c.codiceModulo)); });
    step([&] { scegli(cmbRepartoLumo03, getIndiceReparto(c.codiceReparto)); });
    step([&] { scegli(cmbFasciaAssegnataLumo03, getIndiceFasciaAssegnata(c.codiceFascia)); });
    step([&] { selezionaDocumentazione(v.codiceDocumentazione); });
    step([&] {
        const QString richiedente = c.richiedente ? c.richiedente->Codice : QString();
        scegliCodiceMemorizzato(cmbRichiedenteLumo03, getIndiceOperatore(gRichiedentiOdl, richiedente),
                                richiedente);
    });
    step([&] {
        const QString programmatore = c.programmatore ? c.programmatore->Codice : QString();
        scegliCodiceMemorizzato(cmbProgrammatoreLumo03, getIndiceOperatore(gProgrammatori, programmatore),
                                programmatore);
    });
    step([&] {
        const QString tester = c.tester ? c.tester->Codice : QString();
        const int indice = getIndiceOperatore(gOperatoriTest, tester);
        m_testMemorizzato = indice < 0 && c.tester ? QStringLiteral("SI ") + c.tester->nome : QString();
        scegliCodiceMemorizzato(cmbTesterLumo03, indice, m_testMemorizzato.isEmpty() ? QString() : tester);
    });
    step([&] {
        txtDataAperturaLumo03->setText(v.dataApertura);
        txtDataAssegnataLumo03->setText(v.dataAssegnata);
        txtDataConsegnaLumo03->setText(v.dataConsegna);
        txtDataFineProgrammazioneLumo03->setText(v.dataFineProgrammazione);
        txtDataChiusuraLumo03->setText(v.dataChiusura);
        txtDataAccettazioneLumo03->setText(v.dataAccettazione);
        txtDataOffertaLumo03->setText(v.dataOfferta);
        m_dataAccettazioneLetta = v.dataAccettazione;
        m_dataOffertaLetta = v.dataOfferta;
    });
    step([&] { mostraReferente(c.referente); });
    step([&] {
        txtDescrizioneLumo03->setPlainText(c.descrizione);
        txtNoteLumo03->setPlainText(c.note);
        txtOreProgrammazionePrevisteLumo03->setText(v.oreProgrammazionePreviste);
        txtOreDaFatturareLumo03->setText(v.oreDaFatturare);
        txtImportoDaFatturareLumo03->setText(v.importo);
    });
    PrerequisitiLumo03 = c.prerequisiti;
    IstruzioniSpedizioniLumo03 = c.istruzioni;
}

void Lumo03Panel::letturaOrdineFallita(const QString& numero, const QString& cosa,
                                       const VelmaroError& errore) {
    setChiaveOrdine(QString());
    txtIDManualeLumo03->setText(numero);
    // Read, though not whole: a command refuses it rather than read it again.
    markRead(txtIDManualeLumo03, numero);
    m_caricamentoIncompleto.segna(cosa);
    mostraLetturaFallita(cosa, errore);
}

void Lumo03Panel::mostraOreLavorate(const QString& numero) {
    try {
        txtOreLavorate->setText(leggiOreLavorateLumo03(numero));
    } catch (const VelmaroError& e) {
        txtOreLavorate->clear();
        mostraLetturaFallita(QStringLiteral("le ore lavorate dell'ordine ") + numero, e);
    }
}

void Lumo03Panel::mostraOreOperatori(const QString& numero) {
    try {
        loadLVOreOperatoriLumo03(lstConsuntivoLumo03, lstViewHeadConsuntivoLumo03, numero);
    } catch (const VelmaroError& e) {
        lstConsuntivoLumo03->clear();
        mostraLetturaFallita(QStringLiteral("le ore degli operatori dell'ordine ") + numero, e);
    }
}

void Lumo03Panel::selezionaDestinazione(const QString& codice) {
    int indice = getIndiceDestinazione(cmbDestinazioniLumo03, codice);
    if (indice < 0 && m_modalitaFatturazioneNonLette && !codice.trimmed().isEmpty()) {
        // The modes were not read: the stored one is shown as stored, not
        // dropped as a mode the company does not have.
        cmbDestinazioniLumo03->addItem(voceDestinazione(codice.trimmed()));
        indice = getIndiceDestinazione(cmbDestinazioniLumo03, codice.trimmed());
    }
    scegli(cmbDestinazioniLumo03, indice);
}

void Lumo03Panel::displayLumo03Gestionale(const QString& digitato) {
    if (readNumber(digitato) <= 0)
        return;
    setChiaveOrdine(QString());
    clearDisplayLumo03();

    QString record;
    try {
        record = leggiPropostaLumo03(digitato.trimmed());
    } catch (const VelmaroError& e) {
        // The number could not be asked for: it stays, and no new order
        // goes out in its place.
        const QString n = QString::number(wholeNumber(digitato, Whole::Cut));
        letturaOrdineFallita(n, QStringLiteral("l'ordine ") + n + QStringLiteral(" dal gestionale"), e);
        return;
    }
    if (record.isEmpty())
        return;
    const QStringList campi = campiLumo03Gestionale(record);
    if (campi.isEmpty()) {
        // Not a record the panel can read: said as the back office's error,
        // and the project stays.
        showBackofficeError(QStringLiteral("ERRORE COBOL ") + record);
        return;
    }
    // Positions counted from 1, trimmed.
    auto campo = [&](int posizione) { return campi.at(posizione - 1).trimmed(); };
    QComboBox* progetti = m_workspace.cmbProgetti;
    if (!progetti)
        return;

    const double progettoOrdine = readNumber(campo(21));
    if (progettoOrdine > 0) {
        const qint64 id = wholeNumber(progettoOrdine, Whole::HalfEven);
        const int indice = getIndiceDaItemData(progetti, id);
        if (indice < 0) {
            scegli(progetti, -1);
            showMessage(QStringLiteral("Il progetto ") + QString::number(id) +
                            QStringLiteral(" associato al LUMO03 ") + digitato +
                            QStringLiteral(" risulta inesistente."),
                        kTitoloVelmaro, MsgIcon::Information);
            return;
        }
        scegli(progetti, indice);
    } else {
        QString dittaProgetto;
        try {
            RecordSet rs = selectProgetto(idProgettoNumero());
            if (rs.recordCount() == 1) {
                rs.moveFirst();
                dittaProgetto = ditta000(rs.field(QStringLiteral("ditta")).toString());
            }
            rs.close();
        } catch (const VelmaroError& e) {
            // The proposal's company cannot be matched: not "another
            // company's order", and no proposal is loaded.
            mostraLetturaFallita(QStringLiteral("il progetto ") + QString::number(idProgettoNumero()), e);
            const QString n = QString::number(wholeNumber(digitato, Whole::Cut));
            setChiaveOrdine(QString());
            txtIDManualeLumo03->setText(n);
            markRead(txtIDManualeLumo03, n);
            m_caricamentoIncompleto.segna(QStringLiteral("l'ordine ") + n +
                                          QStringLiteral(" dal gestionale"));
            return;
        }
        if (ditta000(campo(24)) != dittaProgetto || progetti->currentIndex() < 0) {
            scegli(progetti, -1);
            showMessage(QStringLiteral("Seleziona un progetto relativo alla ditta ") + campo(24),
                        kTitoloVelmaro, MsgIcon::Information);
            return;
        }
    }
    if (progetti->currentIndex() < 0)
        return;

    step([&] { txtDataAperturaLumo03->setText(campo(2)); });
    step([&] {
        txtOreProgrammazionePrevisteLumo03->setText(numeroInteroProposto(campo(4)));
        txtOreDaFatturareLumo03->setText(numeroInteroProposto(campo(5)));
        txtImportoDaFatturareLumo03->setText(numeroInteroProposto(campo(6)));
    });
    step([&] { selezionaDestinazione(campo(7)); });
    step([&] { scegli(cmbModuloLumo03, getIndiceModulo(cmbModuloLumo03, campo(8))); });
    step([&] {
        // The six pieces keep their blanks; only the whole is trimmed.
        QString descrizione;
        for (int posizione = 9; posizione <= 14; ++posizione)
            descrizione += campi.at(posizione - 1);
        txtDescrizioneLumo03->setPlainText(descrizione.trimmed());
    });
    step([&] { scegli(cmbRichiedenteLumo03, getIndiceOperatore(gRichiedentiOdl, campo(15))); });
    step([&] { scegli(cmbRepartoLumo03, getIndiceReparto(campo(17))); });
    step([&] { scegli(cmbAvanzamentoLumo03, getIndiceAvanzamentoLumo03(gAvanzamentiLumo03, campo(18))); });
    step([&] { mostraReferente(campo(19)); });
    step([&] { selezionaDocumentazione(campo(20)); });
    step([&] { scegli(cmbProgrammatoreLumo03, getIndiceOperatore(gProgrammatori, campo(16))); });

    try {
        txtOreLavorate->setText(
            writeRegional(readNumber(leggiOreLavorateLumo03(digitato.trimmed()).trimmed())));
    } catch (const VelmaroError& e) {
        txtOreLavorate->clear();
        mostraLetturaFallita(QStringLiteral("le ore lavorate dell'ordine ") + digitato.trimmed(), e);
    }
    setChiaveOrdine(QStringLiteral("R") + QString::number(wholeNumber(digitato, Whole::Cut)));
    showMessage(QStringLiteral("Dati proposti da LUMO03."), kTitoloVelmaro, MsgIcon::Information);
}

void Lumo03Panel::displayLumo03(qint32 idProgetto, qint32 idLumo03) {
    if (idProgetto < 0 || idLumo03 < 0)
        return;
    step([&] { clearDisplayLumo03(); });
    step([&] { enableLumo03(); });
    PrerequisitiLumo03 = CPrerequisitiLumo03();
    IstruzioniSpedizioniLumo03 = CIstruzioniSpedizioneLumo03();

    RecordSet rs;
    bool riga = false;
    m_caricamentoIncompleto.azzera();
    // An order whose read failed before is no longer what the panel read.
    if (chiaveOrdine().isEmpty())
        forgetRead(txtIDManualeLumo03);
    try {
        rs = selectLumo03(idProgetto, idLumo03, true);
        riga = rs.recordCount() > 0;
        if (riga)
            rs.moveFirst();
    } catch (const VelmaroError& e) {
        letturaOrdineFallita(QString::number(idLumo03),
                             QStringLiteral("l'ordine ") + QString::number(idLumo03), e);
        return;
    }
    if (!riga)
        return;
    auto campo = [&](const char* nome) { return rs.field(QString::fromLatin1(nome)); };
    auto testo = [&](const char* nome) { return campo(nome).toString(); };
    auto data = [&](const char* nome) { return ggmmaa(campo(nome).toDate()); };
    const QString numero = QString::number(idLumo03);

    step([&] { txtDataAperturaLumo03->setText(data("DataApertura")); });
    step([&] { txtDataAssegnataLumo03->setText(data("DataAssegnata")); });
    step([&] { txtDataChiusuraLumo03->setText(data("DataStato")); });
    step([&] { txtDataConsegnaLumo03->setText(data("DataConsegna")); });
    step([&] { txtDataFineProgrammazioneLumo03->setText(data("DataFineProgrammazione")); });
    step([&] { m_dataAccettazioneLetta = data("DataAccettazione"); });
    step([&] { m_dataOffertaLetta = data("DataOfferta"); });
    step([&] { mostraReferente(testo("ClienteRichiedente")); });
    step([&] {
        PrerequisitiLumo03.Prerequisiti = testo("Prerequisiti");
        PrerequisitiLumo03.ProgrammiInteressati = testo("ProgrammiInteressati");
    });
    step([&] {
        const QString tipo = testo("TipoSpedizione");
        IstruzioniSpedizioniLumo03.Tipologia = tipo.trimmed().isEmpty() ? QStringLiteral("LIBERA") : tipo;
        IstruzioniSpedizioniLumo03.DataConcordata = data("dataConcordata");
        IstruzioniSpedizioniLumo03.DataSpedizione = data("dataSpedizione");
        IstruzioniSpedizioniLumo03.ChiAvvisaIlCliente = testo("ChiAvvisaIlCliente");
    });
    step([&] { txtDescrizioneLumo03->setPlainText(testo("descrizione")); });
    step([&] {
        // The newest shared annotation, else the stored note.
        const QDate apertura = campo("DataApertura").toDate();
        const QString anno = apertura.isValid() ? apertura.toString(QStringLiteral("yyyy")) : QString();
        QString cartella;
        step([&] { cartella = neighbours.cartellaOrdine(anno, numero); });
        txtNoteLumo03->setPlainText(
            notaOrdineMostrata(cartella, numero, testo("Note"), neighbours.annotazioniDelFile));
    });
    step([&] {
        txtOreProgrammazionePrevisteLumo03->setText(numeroMostrato(testo("OreProgrammazionePreviste")));
        txtOreDaFatturareLumo03->setText(numeroMostrato(testo("OreDaFatturare")));
        txtImportoDaFatturareLumo03->setText(numeroMostrato(testo("importo")));
    });
    step([&] {
        const QString documentazione = testo("Documentazione");
        imgDocumentazione->setVisible(documentazione != QLatin1String("N") &&
                                      documentazione != QLatin1String("*"));
    });
    // The requester comes before the programmer: the stored programmer
    // replaces the one the requester may have chosen.
    // A destination the project's type no longer offers stays as stored.
    // Modes that were not read show the stored one with its name.
    step([&] {
        const QString destinazione = testo("destinazione");
        if (m_modalitaFatturazioneNonLette)
            selezionaDestinazione(destinazione);
        else
            scegliCodiceMemorizzato(cmbDestinazioniLumo03,
                                    getIndiceDestinazione(cmbDestinazioniLumo03, destinazione), destinazione);
    });
    step([&] { scegli(cmbRepartoLumo03, getIndiceReparto(testo("reparto"))); });
    step([&] { scegli(cmbFasciaAssegnataLumo03, getIndiceFasciaAssegnata(testo("FasciaAssegnata"))); });
    step([&] { selezionaDocumentazione(testo("Documentazione")); });
    // A person the lists no longer offer (a user no longer active) is shown
    // by the code stored and kept unless another is chosen.
    step([&] {
        const QString richiedente = testo("richiedente");
        scegliCodiceMemorizzato(cmbRichiedenteLumo03, getIndiceOperatore(gRichiedentiOdl, richiedente),
                                richiedente);
    });
    step([&] {
        const QString programmatore = testo("programmatore");
        scegliCodiceMemorizzato(cmbProgrammatoreLumo03, getIndiceOperatore(gProgrammatori, programmatore),
                                programmatore);
    });
    step([&] {
        // Only a test text naming its tester ("SI <name>") keeps the stored
        // tester's code.
        const QString test = testo("Test");
        m_testMemorizzato = test.startsWith(QLatin1String("SI ")) && test.size() > 3 ? test : QString();
        scegliCodiceMemorizzato(cmbTesterLumo03, getIndiceOperatoreTest(gOperatoriTest, test),
                                m_testMemorizzato.isEmpty() ? QString() : testo("operatoreTest"));
    });
    step([&] { scegli(cmbModuloLumo03, getIndiceModulo(cmbModuloLumo03, testo("modulo"))); });

    txtIDManualeLumo03->setText(numero);
    setChiaveOrdine(QStringLiteral("L") + numero);
    // The number is in its box: the state rule reads the stored dates.
    step([&] {
        scegli(cmbAvanzamentoLumo03, getIndiceAvanzamentoLumo03(gAvanzamentiLumo03, testo("stato")));
    });
    // Each read below tells its own failure and leaves its box or list empty:
    // neither is written back by the save.
    mostraOreLavorate(numero);
    step([&] {
        const Field stato = campo("stato");
        if (stato.isNull())
            return;
        if (stato.toString() == QLatin1String("X")) {
            picChangeProgetto->hide();
            disableLumo03();
        } else if (stato.toString() == QLatin1String("C")) {
            // A closed order can still be reopened, re-dated or annulled.
            picChangeProgetto->show();
            disableLumo03();
            for (QWidget* w :
                 std::initializer_list<QWidget*>{cmbAvanzamentoLumo03, txtDataChiusuraLumo03, imgCmdLumo03[1],
                                                 lblBottoniLumo03[1], imgCmdLumo03[5], lblBottoniLumo03[5]})
                w->setEnabled(true);
        } else {
            picChangeProgetto->show();
        }
    });
    mostraOreOperatori(numero);
    rs.close();
}

void Lumo03Panel::imgCercaLumo03_Click() {
    if (readNumber(idProgetto()) <= 0)
        return;
    const QString numero = entrySelezionaLumo03.open(idProgetto(), QString()).value;
    if (readNumber(numero) > 0) {
        txtIDManualeLumo03->setText(numero);
        executeCercaLumo03();
    }
}
