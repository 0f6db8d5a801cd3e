#include "platform/scanner.h"
#include "platform/seam.h"

#include <sane/sane.h>

namespace {

class SaneDevice final : public ScannerDevice {
  public:
    ~SaneDevice() override { stop(); }
    bool start() override {
        SANE_Int version = 0;
        m_started = sane_init(&version, nullptr) == SANE_STATUS_GOOD;
        return m_started;
    }
    int sourceCount() override {
        if (!m_started)
            return 0;
        const SANE_Device** list = nullptr;
        // Local devices only: a network scanner that does not answer would
        // hold start-up for its time-out.
        if (sane_get_devices(&list, SANE_TRUE) != SANE_STATUS_GOOD || list == nullptr)
            return 0;
        int n = 0;
        while (list[n] != nullptr)
            ++n;
        return n;
    }
    void stop() override {
        if (m_started)
            sane_exit();
        m_started = false;
    }

  private:
    bool m_started = false;
};

class SaneScanner final : public ScannerService {
  public:
    std::unique_ptr<ScannerDevice> createDevice() override { return std::make_unique<SaneDevice>(); }
};

} // namespace

ScannerService& scannerService() {
    return Seam<ScannerService, SaneScanner>::current();
}

void setScannerService(ScannerService* service) {
    Seam<ScannerService, SaneScanner>::setOverride(service);
}
