#pragma once

// The hourglass pointer shown during long operations.
class BusyCursorService {
  public:
    virtual ~BusyCursorService() = default;
    virtual void setBusy(bool busy) = 0;
};

BusyCursorService& busyCursorService();
// Replace the service (tests); nullptr restores the production one.
void setBusyCursorService(BusyCursorService* service);

// Shows the hourglass for its lifetime.
class BusyCursor {
  public:
    BusyCursor() { busyCursorService().setBusy(true); }
    ~BusyCursor() { busyCursorService().setBusy(false); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};
