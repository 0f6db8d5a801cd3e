/*
 * Moves one activity's values between a stored row, the panel's widgets and the CampiAttivita
 * record that the save takes. It also applies the billing-mode rule to the planned amounts, and
 * turns Null numbers and dates into empty text. mostraRigaAttivita writes each column in its own
 * step call. It relies on the caller having cleared the panel first, because a column without a
 * value leaves its widget untouched. leggiCampi reads everything back, and it records a failed
 * user lookup in the result instead of throwing it.
 */
#include "workspace/attivitavalori.h"

#include "common/errorlog.h"
#include "common/fieldtext.h"
#include "common/numbers.h"
#include "common/session.h"
#include "lists/combofill.h"
#include "lists/combos.h"
#include "workspace/attivitapanel.h"
#include "workspace/frmattivita_p.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace workspace {

namespace {

// Throws VelmaroError when the chosen entry is not in the list.
QString codiceUtente(const KeyedList<COperatore>& utenti, const QComboBox* combo) {
    // The exception from codiceOperatoreScelto goes up to leggiCampi, which catches it there.
    return codiceOperatoreScelto(utenti, combo).trimmed();
}

} // namespace

void mostraRigaAttivita(const RecordSet& rs, const AttivitaPanel& p) {
    // Turns each Latin-1 column name into the QString that RecordSet::field takes.
    const auto field = [&](const char* name) { return rs.field(QString::fromLatin1(name)); };
    step([&] { p.txtIdattivita->setText(field("idAttivita").toString()); });
    step([&] { p.txtDataConsegna->setText(testoData(field("dataConsegna"))); });
    step([&] { p.txtDataStato->setText(testoData(field("dataStato"))); });
    step([&] { p.txtDataAssegnataAttivita->setText(testoData(field("dataAssegnata"))); });
    // A call's title is kept for the next new call, never for a stored one.
    step([&] {
        const Field titolo = field("descrizione");
        p.txtDescrizioneAttivita->setText(titolo.isNull() ? QString() : titolo.toString());
    });
    step([&] {
        // When the note is Null, txtNote keeps whatever the clearing left in it.
        if (!field("note").isNull())
            showLongText(p.txtNote, field("note").toString());
    });
    // Every choice from the row, whatever the panel kept for a new call: a
    // Null is no choice, a user no longer in the list shows the code stored.
    const auto utente = [&](QComboBox* combo, const KeyedList<COperatore>& utenti, const char* name) {
        step([&] {
            const Field f = field(name);
            const QString codice = f.isNull() ? QString() : f.toString();
            // A Null column passes index -1 and an empty code, so no user is chosen.
            scegliCodiceMemorizzato(combo, f.isNull() ? -1 : getIndiceOperatore(utenti, codice), codice);
        });
    };
    // The two combos look up their codes in different lists: operators in gOperatoriAttivita,
    // project managers in gResponsabiliProgetti.
    utente(p.cmbOperatori, gOperatoriAttivita, "operatore");
    utente(p.cmbResponsabili, gResponsabiliProgetti, "responsabile");
    step([&] {
        // Type and state are set only when stored. Otherwise they keep the first entry that the
        // clearing chose.
        if (!field("tipoAttivita").isNull())
            p.cmbTipoAttivita->setCurrentIndex(getIndiceTipoAttivita(field("tipoAttivita").toString()));
    });
    step([&] {
        if (!field("stato").isNull())
            p.cmbStato->setCurrentIndex(getIndiceStatoAttivita(field("stato").toString()));
    });
    step([&] {
        const Field fascia = field("fasciaAssegnata");
        // Unlike type and state, a Null slot sets index -1, so it shows no choice.
        p.cmbFasciaAssegnataAttivita->setCurrentIndex(
            fascia.isNull() ? -1 : getIndiceFasciaAssegnata(fascia.toString()));
    });
}

CampiAttivita leggiCampi(const AttivitaPanel& p, const QString& idProgetto) {
    const auto scelta = [](const QComboBox* combo) {
        // With no entry chosen the result is "", even when an editable combo still shows text.
        return combo->currentIndex() < 0 ? QString() : combo->currentText();
    };
    CampiAttivita c;
    c.genere = p.genere();
    c.idProgetto = idProgetto;
    c.idAttivita = p.txtIdattivita->text();
    c.titolo = p.txtDescrizioneAttivita->text();
    c.note = longText(p.txtNote);
    c.tipo = scelta(p.cmbTipoAttivita);
    c.dataStato = p.txtDataStato->text();
    c.dataAssegnata = p.txtDataAssegnataAttivita->text();
    c.dataConsegna = p.txtDataConsegna->text();
    c.stato = scelta(p.cmbStato);
    c.extraFatturazione = scelta(p.cmbExtraFatturazione);
    c.orePreviste = p.txtOrePreviste->text();
    c.forfaitPrevisto = p.txtForfaitPrevisto->text();
    // The operator is read first. If its lookup throws, the manager is never read and keeps its
    // default value.
    try {
        c.operatore = codiceUtente(gOperatoriAttivita, p.cmbOperatori);
        c.responsabile = codiceUtente(gResponsabiliProgetti, p.cmbResponsabili);
    } catch (const VelmaroError& e) {
        // Saved as nobody, the choice would be lost: the save stops on it.
        c.erroreLettura = e;
    }
    // Read after the try, so the time slot is filled even when a user lookup failed.
    c.fascia = scelta(p.cmbFasciaAssegnataAttivita);
    // pannello lists these three widgets only for the hot-line panel. The checks skip them for a
    // panel without them.
    if (p.txtDataMandatinoHotline)
        c.dataMandatino = p.txtDataMandatinoHotline->text();
    if (p.txtCronoManuale)
        c.durataDigitata = p.txtCronoManuale->text();
    if (p.lblCronoHL)
        c.cronometro = p.lblCronoHL->text();
    c.titoliScelti = p.imgCercaAttivitaProgetto->isHidden();
    return c;
}

void mostraPrevisioni(QComboBox* extraFatturazione, QFrame* picOre, QLineEdit* ore, QFrame* picForfait,
                      QLineEdit* forfait) {
    // P is the only mode with planned hours and a flat amount.
    const bool p = codiceSelezionato(extraFatturazione) == QLatin1String("P");
    picOre->setVisible(p);
    picForfait->setVisible(p);
    // Emptying the boxes means leggiCampi carries no planned amounts for any other mode.
    if (!p) {
        ore->clear();
        forfait->clear();
    }
    // ClickFocus keeps the boxes out of the tab order while the mouse can still reach them.
    ore->setFocusPolicy(p ? Qt::StrongFocus : Qt::ClickFocus);
    forfait->setFocusPolicy(p ? Qt::StrongFocus : Qt::ClickFocus);
}

QString testoNumero(const Field& field) {
    if (field.isNull())
        return QString();
    return numberWrittenBack(field.toString());
}

QString testoData(const Field& field) {
    if (field.isNull())
        return QString();
    // Converts the field to a QDate first, then formats it with ggmmaa.
    const QDate date = field.toDate();
    return ggmmaa(date);
}

} // namespace workspace
