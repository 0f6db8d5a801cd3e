#pragma once

#include <QLocale>

class QTranslator;

// Loads Qt's own catalogue (the texts of message-box buttons, file dialogs and
// the print preview) for the locale into the application, so that they read
// in the user's language like the program's own texts. Returns the installed
// translator (owned by the application), or nullptr when Qt ships no
// catalogue for the locale: those texts then stay in English.
QTranslator* installQtTranslations(const QLocale& locale = QLocale::system());
