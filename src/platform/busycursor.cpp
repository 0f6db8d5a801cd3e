#include "platform/busycursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace {

// Like the hourglass of the original screen pointer, setting it twice and
// clearing it once leaves the normal pointer.
class QtBusyCursor final : public BusyCursorService {
public:
    void setBusy(bool busy) override {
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

BusyCursorService* g_override = nullptr;

} // namespace

BusyCursorService& busyCursorService() {
    static QtBusyCursor production;
    return g_override ? *g_override : production;
}

void setBusyCursorService(BusyCursorService* service) { g_override = service; }
