#include "platform/busycursor.h"
#include "platform/seam.h"

#include <QCursor>
#include <QGuiApplication>

namespace {

// The hourglass is on or off, not counted: setting it twice and clearing it
// once leaves the normal pointer.
class QtBusyCursor final : public BusyCursorService {
  public:
    void setBusy(bool busy) override {
        // Only a GUI program has a pointer (the core libraries also run
        // under a plain QCoreApplication).
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            return;
        if (busy && !m_busy) {
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
            m_busy = true;
        } else if (!busy && m_busy) {
            QGuiApplication::restoreOverrideCursor();
            m_busy = false;
        }
    }

  private:
    bool m_busy = false;
};

} // namespace

BusyCursorService& busyCursorService() {
    return Seam<BusyCursorService, QtBusyCursor>::current();
}

void setBusyCursorService(BusyCursorService* service) {
    Seam<BusyCursorService, QtBusyCursor>::setOverride(service);
}
