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

// Shows the hourglass for its lifetime. Nested ones (a statement run inside a
// longer operation) leave it to the outermost: an inner one ending does not
// take the hourglass away from the operation still running.
class BusyCursor {
  public:
    BusyCursor() {
        if (s_depth++ == 0)
            busyCursorService().setBusy(true);
    }
    ~BusyCursor() {
        if (--s_depth == 0)
            busyCursorService().setBusy(false);
    }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

  private:
    inline static thread_local int s_depth = 0;
};
