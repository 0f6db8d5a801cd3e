#include "timesheets/mezzooperatore.h"

#include "common/fieldtext.h"
#include "db/masterlists.h"

#include <QComboBox>
#include <QLineEdit>

using namespace Qt::Literals::StringLiterals;

namespace timesheets {

void MezzoOperatore::collega(QLineEdit* box, QComboBox* operatori, const QString& chi) {
    m_box = box;
    m_operatori = operatori;
    m_chi = chi;
    QObject::connect(box, &QLineEdit::textEdited, box, [this] { m_digitato = true; });
}

std::optional<VelmaroError> MezzoOperatore::leggi(const QString& operatore) {
    if (!m_operatore.isEmpty() && operatore.trimmed() == m_operatore) {
        // Told already: not read again, and missing again if a vehicle of
        // the program's own stood for it meanwhile.
        m_box->clear();
        m_digitato = false;
        m_nonLetto.segna(u"il mezzo di "_s + m_operatore);
        return std::nullopt;
    }
    return rileggi(operatore);
}

std::optional<VelmaroError> MezzoOperatore::rileggi(const QString& operatore) {
    m_digitato = false;
    try {
        const QString mezzo = getDescrizioneMacchina(operatore);
        m_nonLetto.azzera();
        m_operatore.clear();
        m_errore.reset();
        m_box->setText(mezzo);
        return std::nullopt;
    } catch (const VelmaroError& e) {
        // Blank, not "PROPRIO": a car not read is no car.
        m_box->clear();
        m_operatore = operatore.trimmed();
        m_nonLetto.segna(u"il mezzo di "_s + operatore.trimmed());
        m_errore = e;
        return e;
    }
}

void MezzoOperatore::mostra(const QString& testo) {
    // The failure told stays known: the same operator's car is not read
    // again by this load.
    m_nonLetto.azzera();
    m_digitato = false;
    m_box->setText(testo);
}

bool MezzoOperatore::proprioSenzaOperatore(bool operatoreScelto) {
    if (!operatoreScelto)
        mostra(QStringLiteral("PROPRIO"));
    return !operatoreScelto;
}

bool MezzoOperatore::digitato() const {
    return m_digitato && !m_box->text().trimmed().isEmpty();
}

void MezzoOperatore::verificaUscita() {
    if (nonLetto() && !digitato())
        return;
    m_box->setText(validaMezzo(m_box->text()));
}

QString MezzoOperatore::rimedio() const {
    if (!m_operatori->isEnabled())
        return u"Digitare il mezzo e ripetere il salvataggio."_s;
    return u"Scegliere di nuovo "_s + m_chi +
           u" nell'elenco, che rilegge il mezzo, oppure digitare il mezzo, e ripetere il salvataggio."_s;
}

bool MezzoOperatore::impedisceSalvataggio() const {
    if (digitato())
        return false;
    return m_nonLetto.impedisceSalvataggio();
}

} // namespace timesheets
