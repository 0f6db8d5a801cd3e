#pragma once

#include <dlfcn.h>
#include <type_traits>

// A library loaded on first use instead of with the program: opened with lazy
// binding into the global scope, as when the program was linked with it (the
// plug-ins a library loads may look for its symbols), and its functions bound
// by name. The library stays loaded for the rest of the run.
class SharedLibrary {
  public:
    explicit SharedLibrary(const char* file) : m_handle(dlopen(file, RTLD_LAZY | RTLD_GLOBAL)) {}

    bool isOpen() const { return m_handle != nullptr; }

    // Points `function` at the library's symbol `name`; a missing symbol
    // leaves it as it was and the library incomplete.
    template <typename Function> void bind(Function& function, const char* name) {
        void* symbol = m_handle ? dlsym(m_handle, name) : nullptr;
        if (symbol)
            function = reinterpret_cast<std::remove_reference_t<Function>>(symbol);
        else
            m_complete = false;
    }

    // Open, with every symbol asked for bound.
    bool complete() const { return m_handle && m_complete; }

  private:
    void* m_handle;
    bool m_complete = true;
};
