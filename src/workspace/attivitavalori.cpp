#include "workspace/attivitavalori.h"

#include "common/errorlog.h"
#include "common/fieldtext.h"
#include "common/numbers.h"
#include "common/session.h"
#include "lists/combos.h"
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
    if (combo->currentIndex() < 0)
        return QString();
    return utenti.item(combo->currentData().toInt()).Codice.trimmed();
}

} // namespace

void mostraRigaAttivita(const RecordSet& rs, const ControlliRiga& c) {
    const auto field = [&](const char* name) { return rs.field(QString::fromLatin1(name)); };
    step([&] { c.numero->setText(field("idAttivita").toString()); });
    step([&] { c.dataConsegna->setText(testoData(field("dataConsegna"))); });
    step([&] { c.dataStato->setText(testoData(field("dataStato"))); });
    step([&] { c.dataAssegnata->setText(testoData(field("dataAssegnata"))); });
    step([&] {
        if (!field("descrizione").isNull())
            c.titolo->setText(field("descrizione").toString());
    });
    step([&] {
        if (!field("note").isNull())
            showLongText(c.note, field("note").toString());
    });
    step([&] {
        if (!field("operatore").isNull())
            c.operatori->setCurrentIndex(
                getIndiceOperatore(gOperatoriAttivita, field("operatore").toString()));
    });
    step([&] {
        if (!field("responsabile").isNull())
            c.responsabili->setCurrentIndex(
                getIndiceOperatore(gResponsabiliProgetti, field("responsabile").toString()));
    });
    step([&] {
        if (!field("tipoAttivita").isNull())
            c.tipo->setCurrentIndex(getIndiceTipoAttivita(field("tipoAttivita").toString()));
    });
    step([&] {
        if (!field("stato").isNull())
            c.stato->setCurrentIndex(getIndiceStatoAttivita(field("stato").toString()));
    });
    step([&] {
        const Field fascia = field("fasciaAssegnata");
        c.fascia->setCurrentIndex(fascia.isNull() ? -1 : getIndiceFasciaAssegnata(fascia.toString()));
    });
}

CampiAttivita leggiCampi(const PannelloAttivita& p, const QString& idProgetto) {
    const auto scelta = [](const QComboBox* combo) {
        return combo->currentIndex() < 0 ? QString() : combo->currentText();
    };
    CampiAttivita c;
    c.genere = p.genere;
    c.idProgetto = idProgetto;
    c.idAttivita = p.numero->text();
    c.titolo = p.titolo->text();
    c.note = longText(p.note);
    c.tipo = scelta(p.tipo);
    c.dataStato = p.dataStato->text();
    c.dataAssegnata = p.dataAssegnata->text();
    c.dataConsegna = p.dataConsegna->text();
    c.stato = scelta(p.stato);
    c.extraFatturazione = scelta(p.extraFatturazione);
    c.orePreviste = p.orePreviste->text();
    c.forfaitPrevisto = p.forfaitPrevisto->text();
    try {
        c.operatore = codiceUtente(gOperatoriAttivita, p.operatori);
        c.responsabile = codiceUtente(gResponsabiliProgetti, p.responsabili);
    } catch (const VelmaroError& e) {
        // Saved as nobody, the choice would be lost: the save stops on it.
        c.erroreLettura = e;
    }
    c.fascia = scelta(p.fascia);
    if (p.dataMandatino)
        c.dataMandatino = p.dataMandatino->text();
    if (p.durataDigitata)
        c.durataDigitata = p.durataDigitata->text();
    if (p.cronometro)
        c.cronometro = p.cronometro->text();
    return c;
}

void mostraPrevisioni(QComboBox* extraFatturazione, QFrame* picOre, QLineEdit* ore, QFrame* picForfait,
                      QLineEdit* forfait) {
    const bool p = codiceSelezionato(extraFatturazione) == QLatin1String("P");
    picOre->setVisible(p);
    picForfait->setVisible(p);
    if (!p) {
        ore->clear();
        forfait->clear();
    }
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
    const QDate date = field.toDate();
    return ggmmaa(date);
}

} // namespace workspace
