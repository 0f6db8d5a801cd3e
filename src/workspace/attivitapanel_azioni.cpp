// The activity panel, consulting and hot line alike: clearing, enabling,
// showing, saving and deleting activities, the search, the long description
// and the time sheets opened from the consulting panel.

#include "workspace/attivitapanel.h"

#include "common/fieldtext.h"
#include "common/letture.h"
#include "common/numbers.h"
#include "common/registrazionisospese.h"
#include "db/attivitadb.h"
#include "db/recordqueries.h"
#include "forms/esitocancellazione.h"
#include "forms/windowentries.h"
#include "forms/windowlauncher.h"
#include "lists/combofill.h"
#include "lists/combos.h"
#include "lists/hours.h"
#include "lists/listview.h"
#include "workspace/attivitavalori.h"
#include "workspace/frmattivita_p.h"
#include "workspace/salvaattivita.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTreeWidget>

using namespace workspace;

// --- Clearing and enabling ---

bool AttivitaPanel::clearDisplayAttivita() {
    const bool hl = isHotLine();
    if (hl)
        resetContaMinuti();
    // A number the back office gave to the record shown goes with it.
    m_numero.libera();
    m_nonLetta.azzera();
    // A series of calls of one customer keeps who, how it is billed and the title.
    const int responsabile = cmbResponsabili->currentIndex();
    const int operatore = cmbOperatori->currentIndex();
    const int extra = cmbExtraFatturazione->currentIndex();
    const QString titolo = txtDescrizioneAttivita->text().trimmed();

    txtIdattivita->clear();
    txtDescrizioneAttivita->clear();
    txtNote->clear();
    const QString oggi = oggiGGMMAA();
    txtDataConsegna->setText(oggi);
    txtDataStato->setText(oggi);
    if (hl) {
        txtCronoManuale->clear();
    } else {
        txtDataAssegnataAttivita->setText(oggi);
        cmbOperatori->setCurrentIndex(-1);
        cmbResponsabili->setCurrentIndex(-1);
        for (QComboBox* combo : {cmbOperatori, cmbResponsabili})
            togliCodiceMemorizzato(combo);
    }
    cmbTipoAttivita->setCurrentIndex(0);
    // A call is entered when it is over; a consulting activity opens.
    cmbStato->setCurrentIndex(hl ? 1 : 0);
    if (hl)
        setDataMandatinoHotLine();
    cmbExtraFatturazione->setCurrentIndex(-1);
    bool tipoLetto = true;
    if (!hl) {
        try {
            const int predefinito = getTipologiaProgetto(txtIdprogetto->text()) == QLatin1String("S") ? 0 : 1;
            step([&] {
                if (predefinito < cmbExtraFatturazione->count())
                    cmbExtraFatturazione->setCurrentIndex(predefinito);
            });
        } catch (const VelmaroError& e) {
            // Not read is no type: no billing mode passes for the project's default.
            tipoLetto = false;
            mostraLetturaFallita(
                QStringLiteral("la tipologia del progetto ") + txtIdprogetto->text().trimmed(), e);
        }
    }
    step([&] { cmbExtraFatturazione->setEnabled(true); });
    if (hl) {
        step([&] { cmbResponsabili->setCurrentIndex(responsabile); });
        step([&] { cmbOperatori->setCurrentIndex(operatore); });
        step([&] {
            if (extra < cmbExtraFatturazione->count())
                cmbExtraFatturazione->setCurrentIndex(extra);
        });
        step([&] { txtDescrizioneAttivita->setText(titolo); });
    }
    step([&] {
        const QSignalBlocker quiet(lstTitoloAttivita);
        lstTitoloAttivita->clear();
    });
    // No activity: the lists are laid out empty, with no statement to run.
    step([&] {
        loadLVOreOperatoriAttivita(lstConsuntivoAttivita, lstViewHeadConsuntivoAttivita, QString(), QString(),
                                   hl);
    });
    return tipoLetto;
}

void AttivitaPanel::lasciaProgetto() {
    cmbFasciaAssegnataAttivita->setCurrentIndex(-1);
    if (!isHotLine())
        return;
    // The consulting clear gives the billing mode the project's default,
    // which the next project's load gives again; the hot line's is the call's.
    for (QComboBox* combo : {cmbResponsabili, cmbOperatori, cmbExtraFatturazione}) {
        combo->setCurrentIndex(-1);
        togliCodiceMemorizzato(combo);
    }
    txtDescrizioneAttivita->clear();
    txtDataAssegnataAttivita->clear();
}

void AttivitaPanel::enableAttivita() {
    for (QWidget* w : campiAbilitabili())
        w->setEnabled(true);
    // Where the picker is offered the title can only be picked.
    txtDescrizioneAttivita->setEnabled(imgSelectDescrizione->isHidden());
}

void AttivitaPanel::disableAttivita() {
    QList<QWidget*> campi = campiAbilitabili();
    campi << txtDescrizioneAttivita;
    for (QWidget* w : campi)
        w->setEnabled(false);
}

// --- Reactions of the combos ---

void AttivitaPanel::cmbExtraFatturazione_Click() {
    mostraPrevisioni(cmbExtraFatturazione, picOrePreviste, txtOrePreviste, picForfaitPrevisto,
                     txtForfaitPrevisto);
}

void AttivitaPanel::cmbStato_Click() {
    QLabel* didascalia = lblFieldAttivita[isHotLine() ? 15 : 1];
    didascalia->setText(codiceSelezionato(cmbStato) == QLatin1String("C") ? QStringLiteral("Data Chiusura")
                                                                          : QStringLiteral("Data Apertura"));
    didascalia->adjustSize();
}

// --- Showing a stored activity ---

void AttivitaPanel::displayAttivita(qint32 idProgetto, qint32 idAttivita) {
    if (idProgetto < 0 || idAttivita < 0)
        return;
    // A kept change of a stored activity is shown as it was booked, over
    // its older row (whose time entries and hours still stand).
    if (displayRigaAttivita(idProgetto, idAttivita))
        mostraSospesa(idProgetto, idAttivita);
}

bool AttivitaPanel::displayRigaAttivita(qint32 idProgetto, qint32 idAttivita) {
    const bool hl = isHotLine();
    const QString cosa = QStringLiteral("l'attività ") + QString::number(idProgetto) + QLatin1Char('/') +
                         QString::number(idAttivita);
    // The first failure of the display is told and ends it: no later read
    // waits out the same lock.
    bool pulito = true;
    // The hours of its time entries, by operator: false when not read (told).
    const auto mostraOre = [&] {
        try {
            loadLVOreOperatoriAttivita(lstConsuntivoAttivita, lstViewHeadConsuntivoAttivita,
                                       QString::number(idProgetto), QString::number(idAttivita), hl);
        } catch (const VelmaroError& e) {
            mostraLetturaFallita(QStringLiteral("le ore dell'") + cosa.mid(2), e);
            return false;
        } catch (const std::exception& e) {
            logErrore();
            mostraErrore(e);
            return false;
        }
        return true;
    };
    step([&] { pulito = clearDisplayAttivita(); });
    if (!pulito) {
        mostraNonLetta(cosa, idAttivita);
        return false;
    }
    RecordSet rs;
    try {
        rs = selectAttivita(idProgetto, idAttivita, hl ? QStringLiteral("H") : QStringLiteral("A"));
    } catch (const VelmaroError& e) {
        mostraLetturaFallita(cosa, e);
        mostraNonLetta(cosa, idAttivita);
        return false;
    } catch (const std::exception& e) {
        // Not read either: nothing of it is shown, and the save refuses.
        logErrore();
        mostraErrore(e);
        mostraNonLetta(cosa, idAttivita);
        return false;
    } catch (...) {
        logErrore();
        mostraErrore(VelmaroError(-1, QStringLiteral("Errore sconosciuto")));
        mostraNonLetta(cosa, idAttivita);
        return false;
    }
    // No row: an activity the back office holds and the database does not
    // is shown as it was booked.
    if (rs.recordCount() == 0) {
        // Its time entries stand without the row: their hours are shown.
        if (mostraSospesa(idProgetto, idAttivita))
            mostraOre();
        return false;
    }
    rs.moveFirst();
    mostraRigaAttivita(rs, *this);
    if (hl)
        step([&] { setDataMandatinoHotLine(); });
    step([&] { lstTitoloAttivita->setCurrentRow(-1); });

    step([&] {
        // The code an earlier record added is no entry of this one's list.
        togliCodiceMemorizzato(cmbExtraFatturazione);
        const Field extra = rs.field(QStringLiteral("extraFatturazione"));
        const QString codice = extra.isNull() ? QString() : extra.toString();
        int posizione = -2;
        if (hl) {
            // The hot-line list has fixed places: G first, F second, P third.
            if (extra.isNull() || codice == QLatin1String("F"))
                posizione = 1;
            else if (codice == QLatin1String("G"))
                posizione = 0;
            else if (codice == QLatin1String("P"))
                posizione = 2;
            if (posizione >= cmbExtraFatturazione->count())
                posizione = -1;
        } else {
            if (extra.isNull()) {
                if (cmbExtraFatturazione->count() > 1)
                    cmbExtraFatturazione->setCurrentIndex(1);
                return;
            }
            posizione = getIndiceExtraFatturazione(cmbExtraFatturazione, codice);
        }
        // A billing mode the list does not offer is shown by the code stored,
        // never left at what the panel held before.
        scegliCodiceMemorizzato(cmbExtraFatturazione, posizione, codice);
        if (codice == QLatin1String("P")) {
            txtOrePreviste->clear();
            txtForfaitPrevisto->clear();
            step([&] { txtOrePreviste->setText(testoNumero(rs.field(QStringLiteral("orePreviste")))); });
            step([&] {
                txtForfaitPrevisto->setText(testoNumero(rs.field(QStringLiteral("forfaitPrevisto"))));
            });
        }
    });
    // Time entries fix the billing mode: when they cannot be counted it is
    // not offered for a change either.
    try {
        if (esistonoMandatiAttivita(QString::number(idProgetto), QString::number(idAttivita)))
            cmbExtraFatturazione->setEnabled(false);
    } catch (const VelmaroError& e) {
        cmbExtraFatturazione->setEnabled(false);
        mostraLetturaFallita(QStringLiteral("i mandati dell'") + cosa.mid(2) +
                                 QStringLiteral(" (la modalità di fatturazione resta bloccata)"),
                             e);
        return true;
    } catch (const std::exception& e) {
        logErrore();
        cmbExtraFatturazione->setEnabled(false);
        mostraErrore(e);
        return true;
    }
    if (!mostraOre())
        return true;
    // The activities of the company's own type-D project are booked by
    // whoever does the new work.
    if (!hl) {
        step([&] {
            RecordSet progetto;
            try {
                progetto = selectProgetto(idProgetto);
            } catch (const VelmaroError& e) {
                mostraLetturaFallita(QStringLiteral("il progetto ") + QString::number(idProgetto), e);
                return;
            }
            if (progetto.recordCount() == 0)
                return;
            progetto.moveFirst();
            if (progetto.field(QStringLiteral("TipologiaProgetto")).toString().trimmed() ==
                    QLatin1String("D") &&
                progetto.field(QStringLiteral("ditta")).toString().trimmed() == QLatin1String("600"))
                cmbOperatori->setCurrentIndex(-1);
        });
    }
    rs.close();
    return true;
}

void AttivitaPanel::mostraNonLetta(const QString& cosa, std::optional<qint32> idAttivita) {
    // Nothing of the panel's defaults may pass for the stored values.
    for (QLineEdit* box :
         {txtDataConsegna, txtDataStato, txtDataAssegnataAttivita, txtOrePreviste, txtForfaitPrevisto})
        box->clear();
    for (QComboBox* combo : {cmbTipoAttivita, cmbStato, cmbExtraFatturazione, cmbOperatori, cmbResponsabili,
                             cmbFasciaAssegnataAttivita})
        combo->setCurrentIndex(-1);
    cmbExtraFatturazione->setEnabled(false);
    if (txtDataMandatinoHotline)
        txtDataMandatinoHotline->clear();
    if (idAttivita)
        txtIdattivita->setText(QString::number(*idAttivita));
    else
        txtIdattivita->clear();
    // A preset title whose activity was not looked up is shown again from
    // the titles.
    m_nonLetta.segna(cosa, idAttivita ? QString() : rimedioTitoli());
}

QString AttivitaPanel::rimedioTitoli() {
    return QStringLiteral(
        "Scegliere di nuovo il titolo dell'attività dall'elenco dei titoli e ripetere il salvataggio.");
}

QString AttivitaPanel::rimedioNonLetta() const {
    if (imgCercaAttivitaProgetto->isHidden())
        return rimedioTitoli();
    return QStringLiteral(
        "Scegliere di nuovo l'attività con la ricerca accanto al suo numero e ripetere il salvataggio.");
}

bool AttivitaPanel::salvataggioRifiutato(const QString& comando) const {
    if (!comando.isEmpty())
        return m_nonLetta.impedisceComando(comando) ||
               (m_progettoNonLetto && m_progettoNonLetto().impedisceComando(comando));
    return m_nonLetta.impedisceSalvataggio() ||
           (m_progettoNonLetto && m_progettoNonLetto().impedisceSalvataggio());
}

// --- An activity the back office holds and the database does not ---

namespace {

QString chiaveMostrata(const QLineEdit* progetto, const QLineEdit* attivita) {
    return chiaveAttivita(QString::number(wholeNumber(progetto->text(), Whole::CutUnlimited)),
                          QString::number(wholeNumber(attivita->text(), Whole::CutUnlimited)));
}

void scegliTesto(QComboBox* combo, const QString& testo) {
    combo->setCurrentIndex(testo.isEmpty() ? -1 : combo->findText(testo));
}

} // namespace

bool AttivitaPanel::lasciaRegistrazione() {
    if (!txtIdattivita->text().trimmed().isEmpty() &&
        !lasciaRegistrazioneSospesa(GenereRegistrazione::Attivita,
                                    chiaveMostrata(txtIdprogetto, txtIdattivita)))
        return false;
    // An entry no longer kept (finished or deleted since) asks nothing.
    while (!m_mandatiSospesi.isEmpty()) {
        if (!lasciaRegistrazioneSospesa(GenereRegistrazione::MandatoConsulente, m_mandatiSospesi.first()))
            return false;
        m_mandatiSospesi.removeFirst();
    }
    return true;
}

bool AttivitaPanel::mostraSospesa(qint32 idProgetto, qint32 idAttivita) {
    const std::optional<AttivitaSospesa> sospesa = registrazioniSospese().valori<AttivitaSospesa>(
        GenereRegistrazione::Attivita,
        chiaveAttivita(QString::number(idProgetto), QString::number(idAttivita)));
    if (!sospesa || sospesa->campi.genere != m_genere)
        return false;
    const CampiAttivita& c = sospesa->campi;
    txtIdattivita->setText(QString::number(idAttivita));
    step([&] { txtDescrizioneAttivita->setText(c.titolo); });
    step([&] { showLongText(txtNote, c.note); });
    step([&] { scegliTesto(cmbTipoAttivita, c.tipo); });
    step([&] { scegliTesto(cmbStato, c.stato); });
    step([&] { txtDataStato->setText(c.dataStato); });
    step([&] { txtDataAssegnataAttivita->setText(c.dataAssegnata); });
    step([&] { txtDataConsegna->setText(c.dataConsegna); });
    // A user no longer in the list shows the code booked.
    const auto utente = [](QComboBox* combo, const KeyedList<COperatore>& utenti, const QString& codice) {
        step([&] {
            scegliCodiceMemorizzato(combo, codice.isEmpty() ? -1 : getIndiceOperatore(utenti, codice),
                                    codice);
        });
    };
    utente(cmbOperatori, gOperatoriAttivita, c.operatore);
    utente(cmbResponsabili, gResponsabiliProgetti, c.responsabile);
    step([&] { scegliTesto(cmbFasciaAssegnataAttivita, c.fascia); });
    // The billing mode before the planned amounts it shows.
    step([&] { scegliTesto(cmbExtraFatturazione, c.extraFatturazione); });
    step([&] { txtOrePreviste->setText(c.orePreviste); });
    step([&] { txtForfaitPrevisto->setText(c.forfaitPrevisto); });
    if (isHotLine()) {
        step([&] { txtDataMandatinoHotline->setText(c.dataMandatino); });
        // The call's duration as booked: typed, or the stopwatch's.
        step([&] {
            txtCronoManuale->setText(!c.durataDigitata.isEmpty() || c.cronometro == QLatin1String("00:00:00")
                                         ? c.durataDigitata
                                         : arrotondaOraAlMinuto(c.cronometro));
        });
    }
    // A new one's save books it again under its number and inserts the
    // row; a change's updates the row it has.
    if (!sospesa->nelDatabase)
        m_numero.assegna(idAttivita);
    return true;
}

bool AttivitaPanel::offriSospese() {
    const QString progetto = QString::number(wholeNumber(txtIdprogetto->text(), Whole::CutUnlimited));
    for (const qint32 a : attivitaSospese(progetto, m_genere)) {
        const QString nome = registrazioniSospese().nome(GenereRegistrazione::Attivita,
                                                         chiaveAttivita(progetto, QString::number(a)));
        if (showMessage(nome + QStringLiteral(" è nel gestionale ma non nel database.\r\nMostrarla per "
                                              "completarla?"),
                        kTitoloAttenzione, MsgIcon::Question, MsgButtons::YesNo,
                        MsgAnswer::Yes) != MsgAnswer::Yes)
            continue;
        txtIdattivita->setText(QString::number(a));
        displayAttivita(wholeNumber(progetto, Whole::Cut), a);
        return true;
    }
    return false;
}

// --- Saving ---

bool AttivitaPanel::executeAggiornaAttivita(FunzioneGestionale cobFunction, StatusElab& statusElab) {
    if (salvataggioRifiutato(statusElab == StatusElab::Silent ? QStringLiteral("Crea Nuovo Mandato")
                                                              : QString()))
        return false;
    const EsitoAttivita e =
        salvaAttivitaPanel(leggiCampi(*this, txtIdprogetto->text()), cobFunction, m_numero);
    // The back office holds it under its number: the panel shows the number,
    // and saving again finishes it.
    if (e.esito.stato == EsitoSalvataggio::Stato::SoloGestionale)
        txtIdattivita->setText(e.attivita);
    if (!e.esito.salvato())
        return false;
    // Saved in both stores: the next new activity takes a number of its own.
    m_numero.libera();
    if (e.nuova)
        // The activity is saved whatever the mail does: a failure there says so.
        eseguiPasso(Avanzamento::Entrambi, righeAttivita(e.progetto, e.attivita),
                    [&] { entryMailNuovaAttivita.open(e.progetto, e.attivita); });
    if (statusElab == StatusElab::Silent) {
        txtIdattivita->setText(e.attivita);
        statusElab = StatusElab::Continue;
    } else {
        clearDisplayAttivita();
    }
    return true;
}

void AttivitaPanel::executeNuovaAttivita() {
    clearDisplayAttivita();
}

// --- Deleting ---

void AttivitaPanel::executeCancellaAttivita(FunzioneGestionale /*cobFunction*/, bool flagSilente) {
    if (cancellaAttivitaPanel() && !flagSilente)
        clearDisplayAttivita();
}

// True when the activity is gone from the back office and the database.
bool AttivitaPanel::cancellaAttivitaPanel() {
    // An activity not read whole is refused before anything is asked: its
    // deletion would send the back office the values that were not read.
    if (m_nonLetta.impedisceCancellazione())
        return false;
    const QString p = QString::number(wholeNumber(txtIdprogetto->text(), Whole::CutUnlimited));
    const QString a = QString::number(wholeNumber(txtIdattivita->text(), Whole::CutUnlimited));
    const MsgAnswer risposta =
        showMessage(QStringLiteral("Confermi cancellazione attivita selezionata?"), kTitoloAttenzione,
                    MsgIcon::None, MsgButtons::YesNo, MsgAnswer::Yes);
    if (risposta != MsgAnswer::Yes || p == QLatin1String("0") || a == QLatin1String("0"))
        return false;
    try {
        if (esistonoMandatiAttivita(p, a)) {
            showMessage(QStringLiteral("ATTIVITA con Mandati. La cancellazione non verrà effettuata."),
                        kTitoloAttenzione, MsgIcon::None, MsgButtons::YesNo);
            return false;
        }
    } catch (const VelmaroError& e) {
        // A lock wait on the count is told as the read it is.
        if (!mostraAttesaComeLettura(QStringLiteral("i mandati dell'attività ") + p + QLatin1Char('/') + a,
                                     e))
            mostraErrore(e);
        return false;
    } catch (const std::exception& e) {
        mostraErrore(e);
        return false;
    }
    const EsitoCancellazione esito = eliminaAttivita(leggiCampi(*this, txtIdprogetto->text()));
    mostraCancellazione(esito);
    if (esito.cancellato) {
        m_numero.libera();
        // In neither store now: nothing is left to finish.
        registrazioniSospese().completata(GenereRegistrazione::Attivita, chiaveAttivita(p, a));
    }
    return esito.cancellato;
}

// --- Search and long description ---

void AttivitaPanel::imgCercaAttivitaProgetto_Click() {
    if (readNumber(txtIdprogetto->text()) <= 0)
        return;
    if (!lasciaRegistrazione())
        return;
    txtIdattivita->clear();
    if (offriSospese())
        return;
    // The selector lists the activities of the kind: hot-line calls or not.
    const QString chiamate = isHotLine() ? QStringLiteral("Y") : QStringLiteral("N");
    const QString scelta = entrySelezionaAttivita.open(txtIdprogetto->text(), QString(), chiamate).value;
    if (readNumber(scelta) > 0) {
        txtIdattivita->setText(QString::number(wholeNumber(scelta, Whole::Cut)));
        displayAttivita(wholeNumber(txtIdprogetto->text(), Whole::Cut), wholeNumber(scelta, Whole::Cut));
    } else {
        clearDisplayAttivita();
    }
}

void AttivitaPanel::imgEspandiNotaAttivita_Click() {
    const Chosen<QString> r = entryText.open(txtNote->toPlainText());
    if (r.chosen)
        txtNote->setPlainText(r.value);
}

// --- Time sheets from the panel ---

void AttivitaPanel::imgNuovoMandatoAttivita_Click() {
    StatusElab status = StatusElab::Silent;
    executeAggiornaAttivita(FunzioneGestionale::Var, status);
    if (status != StatusElab::Continue)
        return;
    if (readNumber(txtIdattivita->text()) <= 0 || readNumber(txtIdprogetto->text()) <= 0)
        return;
    if (cmbOperatori->currentIndex() < 0) {
        showMessage(QStringLiteral("Specificare l'operatore del mandato"), kTitoloVelmaro,
                    MsgIcon::Information);
        return;
    }
    QString operatore;
    step([&] { operatore = codiceOperatoreScelto(gOperatoriAttivita, cmbOperatori).trimmed(); });
    const QString p = QString::number(wholeNumber(txtIdprogetto->text(), Whole::CutUnlimited));
    const QString a = QString::number(wholeNumber(txtIdattivita->text(), Whole::CutUnlimited));
    entryInserimentoMandatoAttivita.open(operatore, p, a);

    // The time sheet may have changed the activity: the state it shows before
    // would be saved back over the new one.
    {
        const QString cosa = QStringLiteral("l'attività ") + p + QLatin1Char('/') + a;
        RecordSet rs;
        try {
            rs = selectAttivita(wholeNumber(p, Whole::Cut), wholeNumber(a, Whole::Cut), QStringLiteral("A"));
        } catch (const VelmaroError& e) {
            mostraLetturaFallita(cosa, e);
            mostraNonLetta(cosa, wholeNumber(a, Whole::Cut));
            return;
        } catch (const std::exception& e) {
            // Not read either: the state shown is not saved back.
            mostraErrore(e);
            mostraNonLetta(cosa, wholeNumber(a, Whole::Cut));
            return;
        }
        if (rs.recordCount() > 0) {
            rs.moveFirst();
            const QString stato = rs.field(QStringLiteral("stato")).toString();
            step([&] { cmbStato->setCurrentIndex(getIndiceStatoAttivita(stato)); });
        }
    }
    if (m_nonLetta.segnato())
        return;
    try {
        if (esistonoMandatiAttivita(p, a))
            cmbExtraFatturazione->setEnabled(false);
    } catch (const VelmaroError& e) {
        // The first failure ends it: the hours would wait out the same lock.
        cmbExtraFatturazione->setEnabled(false);
        mostraLetturaFallita(QStringLiteral("i mandati dell'attività ") + p + QLatin1Char('/') + a +
                                 QStringLiteral(" (la modalità di fatturazione resta bloccata)"),
                             e);
        return;
    }
    try {
        loadLVOreOperatoriAttivita(lstConsuntivoAttivita, lstViewHeadConsuntivoAttivita, p, a, false);
    } catch (const VelmaroError& e) {
        mostraLetturaFallita(QStringLiteral("le ore dell'attività ") + p + QLatin1Char('/') + a, e);
    }
}

void AttivitaPanel::lstConsuntivoAttivita_DblClick() {
    QTreeWidgetItem* riga = selectedListRow(lstConsuntivoAttivita);
    if (!riga)
        return;
    QString operatore;
    step([&] { operatore = gUtenti.item(listRowKey(riga)).Codice.trimmed(); });
    const QString p = QString::number(wholeNumber(txtIdprogetto->text(), Whole::CutUnlimited));
    const QString a = QString::number(wholeNumber(txtIdattivita->text(), Whole::CutUnlimited));
    if (readNumber(p) <= 0 || readNumber(a) <= 0 || operatore.isEmpty())
        return;
    const QString mandato = entryMandatoOperatore.open(operatore, p, a).value;
    if (mandato.isEmpty())
        return;
    entryModificaMandatoAttivita.open(operatore, mandato);
    displayAttivita(wholeNumber(p, Whole::Cut), wholeNumber(a, Whole::Cut));
}
