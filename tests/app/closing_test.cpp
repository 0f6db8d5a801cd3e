// The windows left through their "Esci" ask for no close button. Where the
// window manager draws one anyway, its click and Alt+F4 (a close event), and
// Escape, leave the window as "Esci" does: same answer to the caller, same
// messages, closed alike.

#include "app/windows.h"
#include "common/keyedlist.h"
#include "common/session.h"
#include "common/valuerecords.h"
#include "forms/windowentries.h"
#include "forms/windowlauncher.h"
#include "support/demowindowtest.h"
#include "support/keyinput.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

// How the user leaves the window.
enum class Way { Esci, Close, Escape };

const char* name(Way way) {
    switch (way) {
    case Way::Esci:
        return "Esci";
    case Way::Close:
        return "close button";
    case Way::Escape:
        return "Escape";
    }
    return "";
}

// What leaving the window gave: whether that closed it, the caller's answer
// and the messages shown meanwhile.
struct Leaving {
    bool closed = false;
    bool chosen = false;
    QString value;
    QStringList messages;

    bool operator==(const Leaving&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Leaving& l) {
    return out << (l.closed ? "closed" : "stayed open") << ", chosen " << l.chosen << ", value \""
               << l.value.toStdString() << "\", messages [" << l.messages.join(u" / "_s).toStdString() << "]";
}

class ClosingTest : public DemoWindowTest {
  protected:
    void SetUp() override {
        DemoWindowTest::SetUp();
        ASSERT_TRUE(tree.isValid());
        for (const char* folder : {"doc", "tmp", "reports"})
            ASSERT_TRUE(QDir(tree.path()).mkpath(QString::fromLatin1(folder)));
        gPathDocumentazione = tree.filePath(u"doc"_s);
        gPathTemp = tree.filePath(u"tmp"_s);
        gPathReports = tree.filePath(u"reports"_s);
        gIdPc = u"PC07"_s;
        gDitte = loadDitte();
        gTipologieProgetto = loadTipologieProgetto();
        gCommercialiProgetti = loadOperatori(u"ALL"_s, u"CP"_s);
        gOperatoriStorno = loadOperatori(u"ALL"_s, u"ST"_s);
        setWindowLauncher(nullptr);
        registerWindows();
    }
    void TearDown() override {
        gPathDocumentazione.clear();
        gPathTemp.clear();
        gPathReports.clear();
        gIdPc.clear();
        DemoWindowTest::TearDown();
    }

    // Opens the entry's window and leaves it the given way; a window that
    // stays open is then ended, so that the test goes on.
    Leaving leave(const QString& entry, const QVariantList& arguments, Way way) {
        Leaving out;
        boxes.shown.clear();
        QPointer<QWidget> window;
        bool acted = false;
        bool stayedOpen = false;
        QTimer poll;
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!acted) {
                if (!modal || !modal->isVisible())
                    return;
                window = modal;
                acted = true;
                QApplication::processEvents();
                act(modal, way);
                return;
            }
            // The action has had its turn: what still shows stayed open.
            if (window && window->isVisible()) {
                stayedOpen = true;
                if (auto* dialog = qobject_cast<QDialog*>(window.data()))
                    dialog->done(QDialog::Rejected);
                else
                    window->close();
            }
        });
        poll.start();
        const WindowResult result = openWindow(entry, arguments);
        poll.stop();
        EXPECT_TRUE(acted) << entry.toStdString() << " showed no window";
        out.closed = acted && !stayedOpen;
        out.chosen = result.chosen;
        out.value = result.value.toString() + u" "_s + QString::fromLatin1(result.value.typeName());
        out.messages = boxes.texts();
        return out;
    }

    static void act(QWidget* window, Way way) {
        switch (way) {
        case Way::Esci: {
            QWidget* esci = window->findChild<QWidget*>(u"imgEsci"_s);
            ASSERT_TRUE(esci);
            QMetaObject::invokeMethod(esci, "click");
            break;
        }
        case Way::Close:
            window->close();
            break;
        case Way::Escape: {
            // The key reaches the field that has the focus first, as typed.
            QWidget* target = QApplication::focusWidget();
            pressKey(target && target->window() == window ? target : window, Qt::Key_Escape);
            break;
        }
        }
    }

    QTemporaryDir tree;
};

TEST_F(ClosingTest, TheCloseButtonAndEscapeLeaveEveryWindowAsEsciDoes) {
    const QList<std::pair<QString, QVariantList>> windows{
        // The project editor, the project search, the contract sections and
        // the pickers.
        {kEntryProgetti, {u"2401"_s}},
        {kEntryCercaProgetti, {}},
        {kEntryListaConferme, {QVariant::fromValue(KeyedList<CConferma>()), QVariant(), false}},
        {kEntrySezioniContrattoVisualizza, {u"245"_s, u"-1"_s}},
        {kEntrySezioniContrattoSeleziona, {u"245"_s, u"-1"_s}},
        {kEntryListaModuli, {QVariant()}},
        {kEntrySelezionaLumo03, {u"2401"_s, QString()}},
        {kEntrySelezionaLumoXL, {u"2403"_s, QString()}},
        {kEntrySelezionaAttivita, {u"2401"_s, QString(), u"ALL"_s}},
        {kEntryMandatoOperatore, {u"GD"_s, u"2401"_s, u"1"_s}},
        {kEntryMandatoProgrammatore, {u"LB"_s, u"10001"_s}},
        {kEntryChiusuraAttivita, {u"A Aperta"_s, u"141226"_s, u"1"_s, u"2401"_s, u"ATTIVITA"_s}},
        {kEntryDescrAssTecnica, {2403, 501}},
        {kEntryData, {}},
        // The windows whose close button already acted as Esci.
        {kEntryAttivita, {u"2401"_s, QString(), QString()}},
        {kEntryCercaOfferte, {}},
        {kEntryMandatoAttivita, {u"GD"_s, QString()}},
        {kEntryMandatoLumo03, {}},
        {kEntryMandatoLumoXL, {}},
    };
    for (const auto& [entry, arguments] : windows) {
        SCOPED_TRACE(entry.toStdString());
        const Leaving esci = leave(entry, arguments, Way::Esci);
        EXPECT_TRUE(esci.closed);
        for (Way way : {Way::Close, Way::Escape}) {
            SCOPED_TRACE(name(way));
            EXPECT_EQ(leave(entry, arguments, way), esci);
        }
    }
}

} // namespace
