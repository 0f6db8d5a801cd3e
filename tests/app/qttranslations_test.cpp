/*
 * Checks installQtTranslations: for an Italian locale it returns an installed translator under
 * which Qt's own message-box and button-box texts read in Italian, and removing and deleting that
 * translator brings back the English texts; for a locale with no Qt catalogue it returns nullptr
 * and changes nothing.
 */
#include "app/qttranslations.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>
#include <gtest/gtest.h>

namespace {

// The texts of a question's buttons as the user reads them (no mnemonic mark).
QStringList questionButtons() {
    // A new box is built on every call, so its button texts are looked up under whatever
    // translators are installed at that moment.
    QMessageBox box(QMessageBox::Question, QStringLiteral("VELMARO"), QStringLiteral("Continui?"),
                    QMessageBox::Yes | QMessageBox::No);
    return {box.button(QMessageBox::Yes)->text().remove(QLatin1Char('&')),
            box.button(QMessageBox::No)->text().remove(QLatin1Char('&'))};
}

QString cancelButton() {
    QDialogButtonBox buttons(QDialogButtonBox::Cancel);
    return buttons.button(QDialogButtonBox::Cancel)->text().remove(QLatin1Char('&'));
}

} // namespace

TEST(QtTranslations, AnItalianWorkstationReadsQtsOwnButtonsInItalian) {
    // The English baseline is checked first, so the same check after the removal shows the removal
    // restored it.
    ASSERT_EQ(questionButtons(), (QStringList{QStringLiteral("Yes"), QStringLiteral("No")}));
    QTranslator* translator = installQtTranslations(QLocale(QLocale::Italian, QLocale::Italy));
    ASSERT_NE(translator, nullptr) << "Qt's Italian catalogue is not installed";
    EXPECT_EQ(questionButtons(), (QStringList{QStringLiteral("Sì"), QStringLiteral("No")}));
    EXPECT_EQ(cancelButton(), QStringLiteral("Annulla"));
    QCoreApplication::removeTranslator(translator);
    delete translator;
    EXPECT_EQ(questionButtons(), (QStringList{QStringLiteral("Yes"), QStringLiteral("No")}));
}

TEST(QtTranslations, ALanguageQtHasNoCatalogueForLeavesItsTextsAsTheyAre) {
    EXPECT_EQ(installQtTranslations(QLocale(QLocale::Swahili, QLocale::Kenya)), nullptr);
    EXPECT_EQ(questionButtons(), (QStringList{QStringLiteral("Yes"), QStringLiteral("No")}));
}
