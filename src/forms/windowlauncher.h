#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>

// Windows open one another through this seam: "open window W with these
// arguments and give me its result". Each window can so be tested alone with
// a recording launcher, and no test has to wait for a modal window.
//
// An entry is named after the window and its public method, as
// "frmProgetti.execute" or "frmCercaProgetti.getProgettoSelezionato"; the
// arguments are the method's, in order.

// What a window gives back: whether the user chose something, and what.
struct WindowResult {
    bool chosen = false;
    QVariant value;
};

class WindowLauncher {
  public:
    virtual ~WindowLauncher() = default;
    // Opens the window, lets it run (modal windows return when closed) and
    // gives its result. An entry nobody has registered answers "nothing chosen".
    virtual WindowResult open(const QString& entry, const QVariantList& arguments) = 0;
};

WindowLauncher& windowLauncher();
// Replace the launcher (tests); nullptr restores the production one.
void setWindowLauncher(WindowLauncher* launcher);

// How the production launcher opens one entry. The window areas register
// their entries at start-up.
using WindowOpener = std::function<WindowResult(const QVariantList& arguments)>;
void registerWindow(const QString& entry, WindowOpener opener);

inline WindowResult openWindow(const QString& entry, const QVariantList& arguments = {}) {
    return windowLauncher().open(entry, arguments);
}
