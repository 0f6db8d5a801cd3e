#pragma once

#include <memory>

// The scanning device as start-up probes it: start it, count the scanning
// sources it offers, stop it. Production goes through SANE.
class ScannerDevice {
  public:
    virtual ~ScannerDevice() = default;
    // False when the device did not start.
    virtual bool start() = 0;
    // The number of scanning sources available; only after a successful start.
    virtual int sourceCount() = 0;
    virtual void stop() = 0;
};

class ScannerService {
  public:
    virtual ~ScannerService() = default;
    // A new scanning control; throws VelmaroError when it cannot be created.
    virtual std::unique_ptr<ScannerDevice> createDevice() = 0;
};

ScannerService& scannerService();
// Replace the service (tests); nullptr restores the production one.
void setScannerService(ScannerService* service);
