#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <cstddef>
#include <functional>
#include <limits>
#include <optional>
#include <type_traits>
#include <utility>

// Windows open one another through this seam: "open window W with these
// arguments and give me its result". Each window can so be tested alone with
// a recording launcher, and no test has to wait for a modal window.
//
// An entry is named after the window and its public method, as
// "frmProgetti.execute" or "frmCercaProgetti.getProgettoSelezionato"; the
// arguments are the method's, in order. Windows use the typed entries of
// forms/windowentries.h (WindowEntry below); the name and the argument list
// underneath are what a launcher sees.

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

// --- Typed entries ---

// How a value of type T travels in the argument list or the result: as
// QVariant::fromValue, read back with QVariant's own conversion (a missing
// argument reads as an empty value). carries() says whether a variant holds
// a T at all, for the optional arguments.
template <typename T> struct WindowValue {
    static QVariant toVariant(const T& value) { return QVariant::fromValue(value); }
    static T fromVariant(const QVariant& v) { return v.value<T>(); }
    static bool carries(const QVariant& v) { return v.canConvert<T>(); }
};

// A whole number is carried only when the variant reads as one that fits.
template <> struct WindowValue<qint32> {
    static QVariant toVariant(qint32 value) { return value; }
    static qint32 fromVariant(const QVariant& v) { return v.toInt(); }
    static bool carries(const QVariant& v) {
        bool ok = false;
        const qlonglong n = v.toLongLong(&ok);
        return ok && n >= std::numeric_limits<qint32>::min() && n <= std::numeric_limits<qint32>::max();
    }
};

// An optional value travels as an invalid variant when absent.
template <typename T> struct WindowValue<std::optional<T>> {
    static QVariant toVariant(const std::optional<T>& value) {
        return value ? WindowValue<T>::toVariant(*value) : QVariant();
    }
    static std::optional<T> fromVariant(const QVariant& v) {
        if (!WindowValue<T>::carries(v))
            return std::nullopt;
        return WindowValue<T>::fromVariant(v);
    }
};

// A window's typed answer: whether the user chose something, and what.
template <typename T> struct Chosen {
    bool chosen = false;
    T value{};
};
template <> struct Chosen<void> { bool chosen = false; };

// An opener fit for an entry: it takes the entry's arguments and gives its
// answer, or nothing at all when the entry has no answer.
template <typename Opener, typename Answer, typename... Args>
concept OpenerOf = std::is_invocable_v<const Opener&, Args...> &&
    (std::is_same_v<std::invoke_result_t<const Opener&, Args...>, Chosen<Answer>> ||
     (std::is_void_v<Answer> && std::is_void_v<std::invoke_result_t<const Opener&, Args...>>));

template <typename Signature> class WindowEntry;

// A launcher entry with its arguments and answer declared once, as a function
// type: WindowEntry<QString(QString testo)> takes a text and answers a text,
// WindowEntry<void(QString progetto)> answers only whether something was
// done. open() and registerOpener() both take their types from it, so an
// entry whose arguments or answer change no longer builds at a caller or an
// opener left as it was.
template <typename Answer, typename... Args> class WindowEntry<Answer(Args...)> {
    static_assert((std::is_same_v<Args, std::remove_cvref_t<Args>> && ...),
                  "an entry's arguments are declared as plain values");

  public:
    explicit WindowEntry(QString name) : m_name(std::move(name)) {}

    const QString& name() const { return m_name; }

    // Opens the window through the current launcher.
    Chosen<Answer> open(const Args&... arguments) const {
        const WindowResult r = openWindow(m_name, QVariantList{WindowValue<Args>::toVariant(arguments)...});
        if constexpr (std::is_void_v<Answer>)
            return {r.chosen};
        else
            return {r.chosen, WindowValue<Answer>::fromVariant(r.value)};
    }

    // How the production launcher opens the entry: opener is called with the
    // typed arguments and gives a Chosen<Answer>; for an entry without an
    // answer it may give nothing (then nothing is chosen).
    template <typename Opener>
    requires OpenerOf<Opener, Answer, Args...>
    void registerOpener(Opener opener) const {
        registerWindow(m_name, [opener = std::move(opener)](const QVariantList& arguments) {
            return answer(opener, arguments, std::index_sequence_for<Args...>());
        });
    }

  private:
    template <typename Opener, std::size_t... I>
    static WindowResult answer(const Opener& opener, const QVariantList& arguments,
                               std::index_sequence<I...>) {
        using Given = std::invoke_result_t<const Opener&, Args...>;
        if constexpr (std::is_void_v<Given>) {
            opener(WindowValue<Args>::fromVariant(arguments.value(qsizetype(I)))...);
            return {};
        } else {
            const Chosen<Answer> given =
                opener(WindowValue<Args>::fromVariant(arguments.value(qsizetype(I)))...);
            if constexpr (std::is_void_v<Answer>)
                return {given.chosen, {}};
            else
                return {given.chosen, WindowValue<Answer>::toVariant(given.value)};
        }
    }

    QString m_name;
};
