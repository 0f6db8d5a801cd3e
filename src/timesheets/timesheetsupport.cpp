#include "timesheets/timesheetsupport.h"

#include "platform/hostinfo.h"
#include "platform/messagebox.h"

#include <QApplication>
#include <QDate>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

#include <cmath>
#include <limits>

namespace timesheets {

void mostraAttenzione(const QString& text) {
    showMessage(text, kTitoloAttenzione, MsgIcon::Information);
}

bool colonneAmmesse(const QList<ValoreColonna>& valori) {
    if (const std::optional<QString> messaggio = verificaColonne(valori)) {
        mostraAttenzione(*messaggio);
        return false;
    }
    return true;
}

QString maschera(double value, int intDigits, int decimals) {
    const bool negative = value < 0;
    QString text = QString::number(std::fabs(value), 'f', decimals);
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    QString whole = point < 0 ? text : text.left(point);
    const QString fraction = point < 0 ? QString() : text.mid(point + 1);
    whole = whole.rightJustified(intDigits, QLatin1Char('0'));
    text = whole;
    if (decimals > 0)
        text += hostInfo().decimalSeparator() + fraction;
    return negative && std::fabs(value) >= 0.5 * std::pow(10.0, -decimals) ? QLatin1Char('-') + text : text;
}

qint32 interoLungo(double value) {
    const double rounded = std::nearbyint(value);
    if (!std::isfinite(rounded) || rounded > std::numeric_limits<qint32>::max() ||
        rounded < std::numeric_limits<qint32>::min())
        throw VelmaroError(6, QStringLiteral("Overflow"));
    return static_cast<qint32>(rounded);
}

QString ddmmyyDaData(const QString& data) {
    const QString day = data.trimmed().section(QLatin1Char(' '), 0, 0);
    if (day.isEmpty())
        return QString();
    QDate d = QDate::fromString(day, hostInfo().shortDatePattern());
    if (!d.isValid())
        d = QDate::fromString(day, QStringLiteral("d/M/yyyy"));
    return d.isValid() ? d.toString(QStringLiteral("ddMMyy")) : QString();
}

namespace {

bool inside(const QWidget* control, const QWidget* w) {
    return w && (w == control || control->isAncestorOf(w));
}

class EnterFilter final : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
            (key->modifiers() & Qt::ControlModifier))
            return false;
        if (auto* w = qobject_cast<QWidget*>(watched)) {
            if (QWidget* next = w->nextInFocusChain()) {
                // The next control that can take the focus, as Tab finds it.
                QWidget* candidate = next;
                while (candidate != w && !(candidate->isVisible() && candidate->isEnabled() &&
                                           (candidate->focusPolicy() & Qt::TabFocus)))
                    candidate = candidate->nextInFocusChain();
                if (candidate != w)
                    candidate->setFocus(Qt::TabFocusReason);
            }
        }
        return true;
    }
};

} // namespace

void onLeave(QWidget* control, std::function<void()> check) {
    QPointer<QWidget> guarded(control);
    QObject::connect(qApp, &QApplication::focusChanged, control,
                     [guarded, check = std::move(check)](QWidget* old, QWidget* now) {
                         if (!guarded || !inside(guarded, old) || inside(guarded, now) || !now ||
                             now->window() != guarded->window())
                             return;
                         try {
                             check();
                         } catch (...) {
                         }
                     });
}

void enterMovesFocus(QWidget* box) {
    box->installEventFilter(new EnterFilter(box));
}

} // namespace timesheets
