/*
 * Loads Qt's catalogue for one locale from Qt's own translations folder.
 */
#include "app/qttranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

QTranslator* installQtTranslations(const QLocale& locale) {
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // "qt" gathers the catalogues of every Qt module.
    auto* translator = new QTranslator(QCoreApplication::instance());
    // load() tries names built from the prefix, the separator and the locale, such as qt_it_IT,
    // then qt_it.
    if (!translator->load(locale, QStringLiteral("qt"), QStringLiteral("_"), folder)) {
        // Deleted at once instead of waiting for the application parent.
        delete translator;
        return nullptr;
    }
    QCoreApplication::installTranslator(translator);
    return translator;
}
