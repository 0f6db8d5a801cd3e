#include "workspace/attivitavalori.h"

#include "backoffice/callframe.h"
#include "backoffice/numerazione.h"
#include "common/fieldtext.h"
#include "common/numbers.h"
#include "common/session.h"
#include "lists/combos.h"
#include "workspace/frmattivita_p.h"

#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <cmath>

namespace workspace {

namespace {

// The value with at least intDigits digits before the point and two after it
// ("00.00" and "000000000.00" masks).
QString mask(double value, int intDigits) {
    QString text = QString::number(std::fabs(value), 'f', 2);
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    if (point < intDigits)
        text.prepend(QString(intDigits - point, QLatin1Char('0')));
    return value < 0 ? QLatin1Char('-') + text : text;
}

QString codiceUtente(const KeyedList<COperatore>& utenti, const QComboBox* combo) {
    if (combo->currentIndex() < 0)
        return QString();
    try {
        return utenti.item(combo->currentData().toInt()).Codice.trimmed();
    } catch (...) {
        return QString();
    }
}

QString codiceTipoAttivita(const QComboBox* combo) {
    if (combo->currentIndex() < 0)
        return QString();
    const QString text = combo->currentText().toUpper();
    if (text == QLatin1String("CONSULENZA"))
        return QStringLiteral("A");
    if (text == QLatin1String("COMMERCIALE"))
        return QStringLiteral("C");
    if (text == QLatin1String("PROVA"))
        return QStringLiteral("P");
    if (text == QLatin1String("SVILUPPO"))
        return QStringLiteral("S");
    if (text == QLatin1String("TECNICA"))
        return QStringLiteral("T");
    return QString();
}

QString flagGestionale(const QString& extra) {
    if (extra == QLatin1String("G") || extra == QLatin1String("P"))
        return QStringLiteral("N");
    if (extra == QLatin1String("F"))
        return QStringLiteral("S");
    if (extra == QLatin1String("R"))
        return QStringLiteral("R");
    return QString();
}

// The text box turns a stored CR LF into a plain line break; a long text
// shown and saved back unchanged keeps the line breaks it was stored with.
const char kStoredText[] = "storedText";

void mostraTestoLungo(QPlainTextEdit* box, const QString& text) {
    box->setPlainText(text);
    box->setProperty(kStoredText, text);
}

QString testoLungo(const QPlainTextEdit* box) {
    const QString text = box->toPlainText();
    const QString stored = box->property(kStoredText).toString();
    if (!stored.isEmpty() && QString(stored).replace(QStringLiteral("\r\n"), QStringLiteral("\n")) == text)
        return stored;
    return text;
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
            mostraTestoLungo(c.note, field("note").toString());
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

ValoriAttivita raccogliValori(const ControlliValori& c) {
    ValoriAttivita v;
    v.note = testoLungo(c.note).trimmed();
    v.titolo = c.titolo->text().trimmed();
    v.tipo = codiceTipoAttivita(c.tipo);
    v.dataConsegna = convertiDataGGMMAA(c.dataConsegna->text());
    v.dataStato = convertiDataGGMMAA(c.dataStato->text());
    v.dataAssegnata = convertiDataGGMMAA(c.dataAssegnata->text());
    v.operatore = codiceUtente(gOperatoriAttivita, c.operatori);
    v.responsabile = codiceUtente(gResponsabiliProgetti, c.responsabili);
    v.stato = codiceSelezionato(c.stato);
    v.extraFatturazione = codiceSelezionato(c.extraFatturazione);
    v.flagFatturazione = flagGestionale(v.extraFatturazione);
    if (v.extraFatturazione == QLatin1String("P")) {
        v.orePreviste = mask(readNumber(orePrevisteDecimali(c.orePreviste->text().trimmed())), 2);
        v.forfaitPrevisto = mask(readNumber(c.forfaitPrevisto->text().trimmed()), 9);
    }
    v.fascia = c.fascia->currentIndex() < 0 ? QString() : c.fascia->currentText().left(1);
    return v;
}

AttivitaTrasferimento trasferimento(const QString& progetto, const QString& attivita, const ValoriAttivita& v,
                                    const QString& tipo) {
    AttivitaTrasferimento t;
    t.progetto = progetto;
    t.attivita = attivita;
    t.descrizione = v.titolo;
    t.operatore = v.operatore;
    t.responsabile = v.responsabile;
    t.tipoAttivita = v.tipo;
    t.dataConsegna = v.dataConsegna;
    t.stato = v.stato;
    t.dataStato = v.dataStato;
    t.extraFatturazione = v.flagFatturazione;
    t.tipo = tipo;
    return t;
}

AttivitaFields campiAttivita(const QString& progetto, const QString& attivita, const ValoriAttivita& v) {
    return AttivitaFields{.idProgetto = progetto,
                          .idAttivita = attivita,
                          .operatore = v.operatore,
                          .responsabile = v.responsabile,
                          .tipoAttivita = v.tipo,
                          .dataConsegna = v.dataConsegna,
                          .stato = v.stato,
                          .dataStato = v.dataStato,
                          .extraFatturazione = v.extraFatturazione,
                          .dataAssegnata = v.dataAssegnata,
                          .fasciaAssegnata = v.fascia,
                          .orePreviste = v.orePreviste,
                          .forfaitPrevisto = v.forfaitPrevisto};
}

std::optional<QString> nuovoNumeroAttivita(const QString& progetto) {
    bool irraggiungibile = false;
    const qint32 numero =
        getUltimoNumeroAttivita(progetto.rightJustified(4, QLatin1Char('0')), &irraggiungibile);
    const QString nonAggiornata = QStringLiteral("ATTIVITA NON AGGIORNATA");
    if (numero == -1) {
        // The bridge is silent about an unreachable server; the user is not left guessing.
        if (irraggiungibile) {
            showBackofficeError(QStringLiteral("Errore Connessione SOCKET"));
            showBackofficeError(nonAggiornata);
        }
        return std::nullopt;
    }
    if (numero < 1) {
        // No usable number: an activity numbered 0 would clash with the next one.
        showBackofficeError(QStringLiteral("ERRORE COBOL"));
        showBackofficeError(nonAggiornata);
        return std::nullopt;
    }
    return QString::number(numero);
}

QString orePrevisteDecimali(const QString& ore) {
    if (ore.contains(QLatin1Char(':')))
        return convertiOraInCentesimi(ore.trimmed());
    return ore;
}

bool previsioneValida(const QString& ore, const QString& forfait) {
    const double h = readNumber(orePrevisteDecimali(ore.trimmed()));
    const double f = readNumber(forfait.trimmed());
    return !((h == 0 && f == 0) || (h > 0 && f > 0));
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
    return date.isValid() ? date.toString(QStringLiteral("ddMMyy")) : QString();
}

} // namespace workspace
