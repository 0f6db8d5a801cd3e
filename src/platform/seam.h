#pragma once

// The install/override plumbing every seam shares. A seam is an interface
// (Service) with one production implementation (Production, which must be
// default-constructible); higher layers may install another production
// implementation (the message boxes of the widget layer), and tests set an
// override for their lifetime.
template <class Service, class Production> class Seam {
  public:
    // The override when set, else the installed implementation, else the
    // built-in production one (made on first use).
    static Service& current() {
        if (s_override)
            return *s_override;
        if (s_installed)
            return *s_installed;
        static Production production;
        return production;
    }
    // Tests: replace the service; nullptr restores it.
    static void setOverride(Service* service) { s_override = service; }
    // Start-up: the production implementation of a higher layer.
    static void install(Service* service) { s_installed = service; }

  private:
    static inline Service* s_override = nullptr;
    static inline Service* s_installed = nullptr;
};
