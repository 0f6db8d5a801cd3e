// Loading the chosen project: its id, the lists that depend on its type and
// on the customer's contract, the title pickers and its modules.

#include "workspace/frmattivita.h"

#include "backoffice/ordini.h"
#include "backoffice/richieste.h"
#include "common/letture.h"
#include "common/numbers.h"
#include "common/textchecks.h"
#include "db/recordqueries.h"
#include "lists/combofill.h"
#include "lists/lookups.h"
#include "lists/modulelistviews.h"
#include "lists/riempimento.h"
#include "workorders/lumo03panel.h"
#include "workspace/attivitapanel.h"
#include "workspace/frmattivita_p.h"

#include <QComboBox>
#include <QLineEdit>
#include <QStringList>
#include <optional>

using namespace workspace;

// The id text is cut to a whole number before the read. A read that throws is told with the id
// trimmed and gives no value, as an empty record set does; otherwise the company comes from the
// first row, as stored, without trimming.
std::optional<QString> workspace::dittaDelProgetto(const QString& idProgetto) {
    RecordSet rs;
    try {
        rs = selectProgetto(wholeNumber(idProgetto, Whole::Cut));
    } catch (const VelmaroError& e) {
        mostraLetturaFallita(QStringLiteral("il progetto ") + idProgetto.trimmed(), e);
        return std::nullopt;
    }
    if (rs.recordCount() == 0)
        return std::nullopt;
    rs.moveFirst();
    const QString ditta = rs.field(QStringLiteral("ditta")).toString();
    rs.close();
    return ditta;
}

namespace {

// Each billing mode starts with its one-letter code, which codiceSelezionato reads back as the
// first character of the chosen entry.
const QString kG = QStringLiteral("G =Garanzia");
const QString kF = QStringLiteral("F =Da Fatturare");
const QString kP = QStringLiteral("P =A Carico Progetto");
const QString kR = QStringLiteral("R =Da Fatt. ad attività chiusa");

// Empties the combo, adds the entries and leaves it without a selection;
// none of it counts as a choice.
void refill(QComboBox* combo, const QStringList& items) {
    // The fill object stays in scope while the entries are added, so the adding happens under it.
    ComboFill fill(combo);
    combo->addItems(items);
}

// The company code as the contract inquiry wants it: a number with at least
// three digits ("12" gives "012"); any other text unchanged.
QString codiceDittaTreCifre(const QString& ditta) {
    // Trimmed before the test, so " 12 " gives "012"; rightJustified only pads, so "1234" stays
    // "1234" and "AB" stays "AB".
    const QString code = ditta.trimmed();
    if (isWholeNumber(code))
        return code.rightJustified(3, QLatin1Char('0'));
    return code;
}

} // namespace

// A negative id changes nothing on screen. Otherwise each part runs in its own step, so one that
// fails leaves the rest to run.
void frmAttivita::loadProgetto(qint32 idProgetto) {
    if (idProgetto < 0)
        return;
    step([&] { clearDisplayProgetto(); });
    // Both marks are cleared before the read, so a failure from the previous project does not keep
    // blocking the saves of this one.
    m_progettoNonLetto.azzera();
    m_moduliNonLetti.azzera();
    // The label, e.g. "il progetto 42", names the read in the messages and in the not-read mark.
    const QString progetto = QStringLiteral("il progetto ") + QString::number(idProgetto);

    std::optional<RecordSet> rs;
    try {
        rs = selectProgetto(idProgetto);
    } catch (const VelmaroError& e) {
        // Not "no such project": the saves refuse until it is loaded whole.
        mostraLetturaFallita(progetto, e);
        m_progettoNonLetto.segna(progetto);
        return;
    } catch (const std::exception& e) {
        mostraErrore(e);
        m_progettoNonLetto.segna(progetto);
        return;
    }
    QString tipologiaRiga;
    QString dittaRiga;
    // An empty set goes to the else branch. There txtIdprogetto stays as clearDisplayProgetto left
    // it, and tipologiaRiga and dittaRiga stay empty.
    if (rs->recordCount() > 0) {
        rs->moveFirst();
        // The row's type and company, trimmed, decide the title pickers below; dittaRiga also
        // chooses the company whose billing modes are read.
        step([&] { tipologiaRiga = rs->field(QStringLiteral("TipologiaProgetto")).toString().trimmed(); });
        step([&] { dittaRiga = rs->field(QStringLiteral("ditta")).toString().trimmed(); });
        // The later reads of the type and of the modules take the id back from this field, not
        // from the argument.
        step([&] { txtIdprogetto->setText(rs->field(QStringLiteral("idProgetto")).toString()); });

        QString tipo;
        bool tipoLetto = false;
        try {
            // The type that drives the lists is read apart from the row's TipologiaProgetto
            // column; if this read fails, tipo stays empty.
            tipo = getTipologiaProgetto(txtIdprogetto->text()).trimmed();
            tipoLetto = true;
        } catch (const VelmaroError& e) {
            // The billing modes follow the type: none is offered as if read.
            mostraLetturaFallita(QStringLiteral("la tipologia del") + progetto.mid(2), e);
            m_progettoNonLetto.segna(progetto);
        } catch (const std::exception& e) {
            mostraErrore(e);
            m_progettoNonLetto.segna(progetto);
        }

        QComboBox* cmbExtraFatturazione = panelConsulenza->cmbExtraFatturazione;
        QComboBox* cmbExtraFatturazioneHotLine = panelHotLine->cmbExtraFatturazione;
        // Type S offers only G; D and T offer G, F and R; any other type offers G, F, P and R; an
        // unread type offers nothing. S selects entry 0 and the rest entry 1, so a P project
        // starts on "F =Da Fatturare".
        step([&] {
            if (!tipoLetto)
                refill(cmbExtraFatturazione, {});
            else if (tipo == QLatin1String("S"))
                refill(cmbExtraFatturazione, {kG});
            else if (tipo == QLatin1String("D") || tipo == QLatin1String("T"))
                refill(cmbExtraFatturazione, {kG, kF, kR});
            else
                refill(cmbExtraFatturazione, {kG, kF, kP, kR});
            selectComboEntry(cmbExtraFatturazione, tipo == QLatin1String("S") ? 0 : 1);
        });
        // The hot-line panel never offers R, and it always selects entry 0, "G =Garanzia".
        step([&] {
            if (!tipoLetto)
                refill(cmbExtraFatturazioneHotLine, {});
            else if (tipo == QLatin1String("S"))
                refill(cmbExtraFatturazioneHotLine, {kG});
            else if (tipo == QLatin1String("D") || tipo == QLatin1String("T"))
                refill(cmbExtraFatturazioneHotLine, {kG, kF});
            else
                refill(cmbExtraFatturazioneHotLine, {kG, kF, kP});
            selectComboEntry(cmbExtraFatturazioneHotLine, 0);
        });
        step([&] {
            // When the type was not read, tipo is empty and is passed as it is.
            riempiOMostra(QStringLiteral("i tipi di tariffa"),
                          [&] { loadComboTipiTariffa(cmbTipoTariffa, tipo); });
        });
        step([&] {
            // Destinations and their note are emptied first, so if a later step fails, none of the
            // previous project's stay offered.
            refill(cmbDestinazioniLumo03, {});
            setControlTag(picDestinazioneLumo03, QString());
        });

        QString flags;
        // Not read is not "no such mode": told, and the work orders keep
        // showing their stored mode.
        panelLumo03->setModalitaFatturazioneNonLette(false);
        try {
            // Both reading and telling use the padded code, e.g. "12" becomes "012".
            flags = leggiCofDitta(codiceDittaTreCifre(dittaRiga));
        } catch (const VelmaroError& e) {
            panelLumo03->setModalitaFatturazioneNonLette(true);
            mostraLetturaFallita(QStringLiteral("le modalità di fatturazione della ditta ") +
                                     codiceDittaTreCifre(dittaRiga),
                                 e);
        } catch (const std::exception& e) {
            panelLumo03->setModalitaFatturazioneNonLette(true);
            mostraErrore(e);
        }

        // If the read failed, flags stays empty, so neither F nor C is offered. Example: type P
        // with flags "FC" gives F, C, S, G, I, P and the note; type S always gives I, G, S; any
        // other type, or an unread one, gives an empty list.
        step([&] {
            const bool f = flags.contains(QLatin1Char('F'));
            const bool c = flags.contains(QLatin1Char('C'));
            QStringList destinazioni;
            bool conNota = false;
            if (tipo == QLatin1String("P") || tipo == QLatin1String("D") || tipo == QLatin1String("T")) {
                if (f)
                    destinazioni << QStringLiteral("F =Fatturazione");
                if (c)
                    destinazioni << QStringLiteral("C =Contratto");
                destinazioni << QStringLiteral("S =Sviluppo") << QStringLiteral("G =Garanzia");
                if (tipo == QLatin1String("P"))
                    destinazioni << QStringLiteral("I =Investimenti")
                                 << QStringLiteral("P =A Carico Progetto");
                conNota = f;
            } else if (tipo == QLatin1String("S")) {
                destinazioni << QStringLiteral("I =Investimenti") << QStringLiteral("G =Garanzia")
                             << QStringLiteral("S =Sviluppo");
            }
            refill(cmbDestinazioniLumo03, destinazioni);
            if (conNota)
                setControlTag(picDestinazioneLumo03, flags.mid(flags.indexOf(QLatin1Char('F'))));
        });
    } else {
        // No such project: nothing of another project's lists may stay offered.
        step([&] {
            refill(panelConsulenza->cmbExtraFatturazione, {});
            refill(panelHotLine->cmbExtraFatturazione, {});
            refill(cmbTipoTariffa, {});
            refill(cmbDestinazioniLumo03, {});
            setControlTag(picDestinazioneLumo03, QString());
            panelConsulenza->cmbExtraFatturazione_Click();
            panelHotLine->cmbExtraFatturazione_Click();
        });
    }

    // Title pickers: for projects of type D the titles are picked, not typed.
    step([&] {
        // tipologiaRiga is empty when the project was not found, so the pickers stay hidden as
        // clearDisplayProgetto left them. For company "600", the consulting panel also picks its
        // title, and its activity search is hidden.
        if (tipologiaRiga == QLatin1String("D")) {
            panelHotLine->imgSelectDescrizione->show();
            panelHotLine->txtDescrizioneAttivita->clear();
            if (dittaRiga == QLatin1String("600")) {
                panelConsulenza->imgSelectDescrizione->show();
                panelConsulenza->imgCercaAttivitaProgetto->hide();
            }
        }
        // A panel's description can be typed only where no picker is shown.
        for (AttivitaPanel* panel : {panelConsulenza, panelHotLine})
            panel->txtDescrizioneAttivita->setEnabled(panel->imgSelectDescrizione->isHidden());
    });
    rs->close();

    // The modules are loaded for the id shown in the field, cut to a whole number.
    caricaModuliProgetto(wholeNumber(txtIdprogetto->text(), Whole::Cut));
    step([&] {
        // picCampi[4] is the hot-line panel (tab 4 maps to panel 4), so minutes are counted only
        // while it is shown.
        if (!picCampi[4]->isHidden())
            panelHotLine->startContaMinuti();
    });
}

// The mark is cleared first and set before the message, so a failed read keeps the saves of the
// modules refused until a later load succeeds.
void frmAttivita::caricaModuliProgetto(qint32 idProgetto) {
    m_moduliNonLetti.azzera();
    const QString moduli = QStringLiteral("i moduli del progetto ") + QString::number(idProgetto);
    // The list is saved back as shown: modules not read are not saved over.
    try {
        riempiModuliProgetto(lstModuliProgetto, lstHeadModuli, idProgetto);
    } catch (const VelmaroError& e) {
        m_moduliNonLetti.segna(moduli);
        mostraLetturaFallita(moduli, e);
    } catch (const std::exception& e) {
        m_moduliNonLetti.segna(moduli);
        mostraErrore(e);
    }
}
