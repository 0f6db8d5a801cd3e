// Every window of the program, opened through the launcher on the demo
// company with the program's fonts, shows its texts whole: no caption,
// label, button, option, check box, combo item or list heading is wider than
// its control.

#include "app/frmmain.h"
#include "app/windows.h"
#include "common/scansettings.h"
#include "common/session.h"
#include "forms/windowentries.h"
#include "forms/windowlauncher.h"
#include "support/demowindowtest.h"
#include "support/sanetest.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// A text that does not fit: where, what, and by how much.
QString clipped(const QWidget* w, const QString& what, const QString& text, int need, int have) {
    QString path = w->objectName();
    for (const QWidget* p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
        if (!p->objectName().isEmpty())
            path = p->objectName() + QLatin1Char('/') + path;
    return QStringLiteral("%1 %2 \"%3\": %4 px needed, %5 px given")
        .arg(path, what, text)
        .arg(need)
        .arg(have);
}

// Shown when its window is: nothing on the way up is hidden (a page of a
// stacked widget counts as shown, as the user can turn to it).
bool shownInWindow(const QWidget* w, const QWidget* window) {
    for (const QWidget* p = w; p && p != window; p = p->parentWidget()) {
        if (p->isHidden() && !qobject_cast<const QStackedWidget*>(p->parentWidget()))
            return false;
    }
    return true;
}

QString withoutMnemonic(QString text) {
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

void checkLabel(const QLabel* label, QStringList& out) {
    const QString text = label->text();
    if (text.trimmed().isEmpty() || !label->pixmap().isNull() || Qt::mightBeRichText(text))
        return;
    const QFontMetrics fm(label->font());
    const QRect room =
        label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
    if (label->wordWrap()) {
        const int need = label->heightForWidth(label->width());
        if (need > label->height())
            out << clipped(label, QStringLiteral("label (height)"), text, need, label->height());
        return;
    }
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        const int need = fm.horizontalAdvance(line) + label->indent() * (label->indent() > 0 ? 1 : 0);
        if (need > room.width())
            out << clipped(label, QStringLiteral("label"), line, need, room.width());
    }
    const int needHeight = fm.height() * static_cast<int>(lines.size());
    if (needHeight > room.height() + 1)
        out << clipped(label, QStringLiteral("label (height)"), text, needHeight, room.height());
}

void checkButton(const QAbstractButton* button, QStringList& out) {
    const QString text = withoutMnemonic(button->text());
    if (text.trimmed().isEmpty())
        return;
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    QString kind = QStringLiteral("button");
    if (qobject_cast<const QRadioButton*>(button)) {
        contents = QStyle::SE_RadioButtonContents;
        kind = QStringLiteral("radio");
    } else if (qobject_cast<const QCheckBox*>(button)) {
        contents = QStyle::SE_CheckBoxContents;
        kind = QStringLiteral("check box");
    } else if (!qobject_cast<const QPushButton*>(button)) {
        return;
    }
    const QRect room = button->style()->subElementRect(contents, &option, button);
    int need = QFontMetrics(button->font()).horizontalAdvance(text);
    if (!button->icon().isNull())
        need += button->iconSize().width() + 4;
    if (need > room.width())
        out << clipped(button, kind, text, need, room.width());
}

void checkCombo(const QComboBox* combo, QStringList& out) {
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    option.frame = combo->hasFrame();
    const QRect room =
        combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
    const QFontMetrics fm(combo->font());
    for (int i = 0; i < combo->count(); ++i) {
        const QString text = combo->itemText(i);
        const int need = fm.horizontalAdvance(text);
        if (need > room.width())
            out << clipped(combo, QStringLiteral("combo item"), text, need, room.width());
    }
}

void checkHeader(const QHeaderView* header, QStringList& out) {
    const QAbstractItemModel* model = header->model();
    if (!model)
        return;
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    const QFontMetrics fm(header->font());
    for (int i = 0; i < header->count(); ++i) {
        const int size = header->sectionSize(i);
        if (header->isSectionHidden(i) || size == 0)
            continue;
        const QString text = model->headerData(i, header->orientation(), Qt::DisplayRole).toString();
        if (text.trimmed().isEmpty())
            continue;
        const int need = fm.horizontalAdvance(text) + 2 * margin;
        if (need > size)
            out << clipped(header, QStringLiteral("heading"), text, need, size);
    }
}

// Lists whose rows are the headings of the list below them (their own
// headers hidden): each heading cell fits its column.
void checkHeadingRows(const QTreeWidget* list, QStringList& out) {
    if (!list->objectName().contains(QLatin1String("Head")))
        return;
    const int margin = 2 * (list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1);
    for (int r = 0; r < list->topLevelItemCount(); ++r) {
        const QTreeWidgetItem* row = list->topLevelItem(r);
        for (int c = 0; c < list->columnCount(); ++c) {
            const QString text = row->text(c);
            const int width = list->columnWidth(c);
            // A column of no width is one the layout keeps out of sight.
            if (text.trimmed().isEmpty() || list->isColumnHidden(c) || width == 0)
                continue;
            const int need = QFontMetrics(row->font(c)).horizontalAdvance(text) + margin;
            if (need > width)
                out << clipped(list, QStringLiteral("heading row"), text, need, width);
        }
    }
}

void checkGroupBox(const QGroupBox* box, QStringList& out) {
    const QString text = withoutMnemonic(box->title());
    if (text.isEmpty())
        return;
    const int need = QFontMetrics(box->font()).horizontalAdvance(text) + 12;
    if (need > box->width())
        out << clipped(box, QStringLiteral("frame caption"), text, need, box->width());
}

// The texts of the window that do not fit, as it shows itself now.
QStringList clippedTexts(const QWidget* window) {
    QStringList out;
    for (const QWidget* w : window->findChildren<QWidget*>()) {
        if (!shownInWindow(w, window) || w->window() != window)
            continue;
        if (const auto* label = qobject_cast<const QLabel*>(w))
            checkLabel(label, out);
        else if (const auto* button = qobject_cast<const QAbstractButton*>(w))
            checkButton(button, out);
        else if (const auto* combo = qobject_cast<const QComboBox*>(w))
            checkCombo(combo, out);
        else if (const auto* header = qobject_cast<const QHeaderView*>(w))
            checkHeader(header, out);
        else if (const auto* list = qobject_cast<const QTreeWidget*>(w))
            checkHeadingRows(list, out);
        else if (const auto* box = qobject_cast<const QGroupBox*>(w))
            checkGroupBox(box, out);
    }
    out.removeDuplicates();
    return out;
}

// Every page of a window that turns pages with command labels "lblTab...".
QStringList clippedTextsOfEveryPage(QWidget* window) {
    QStringList out = clippedTexts(window);
    const QList<QLabel*> tabs = window->findChildren<QLabel*>(QRegularExpression(QStringLiteral("^lblTab")));
    for (QLabel* tab : tabs) {
        if (!QMetaObject::invokeMethod(tab, "click"))
            continue;
        QApplication::processEvents();
        for (const QString& line : clippedTexts(window))
            if (!out.contains(line))
                out << tab->text() + QStringLiteral(": ") + line;
    }
    return out;
}

// Closes the window as its user would: its exit command when it has one.
void closeWindow(QWidget* window) {
    if (auto* esci = window->findChild<QWidget*>(QStringLiteral("imgEsci")); esci && esci->isEnabled())
        QMetaObject::invokeMethod(esci, "click");
    // Some dialogs ignore a plain close: done() ends them whatever they do.
    if (auto* dialog = qobject_cast<QDialog*>(window); dialog && dialog->isVisible())
        dialog->done(QDialog::Rejected);
    if (window->isVisible())
        window->close();
}

// Texts still clipped where the window's layout fixes the size of the
// control and its font, so that the text cannot fit as long as the layout
// holds; each awaits a decision on that layout. The list may only shrink: a
// clip not in it fails, and so does one of it that no longer occurs.
const QStringList kKnownClips{
    // The caption's width (2250 twips) is the window's own.
    u"frmMain: picLinks/lblMandatoAttivita label \"Rapporto consulente\": 153 px needed, 150 px given"_s,
    // The column is 150 per mille of the list.
    u"frmSelectLumoXXProgetto.getLumo03Selezionato: picSearchProjects/lstLumoXX/ heading \"AVANZAMENTO\": 104 px needed, 98 px given"_s,
    u"frmSelectLumoXXProgetto.getLumoXLSelezionato: picSearchProjects/lstLumoXX/ heading \"AVANZAMENTO\": 104 px needed, 98 px given"_s,
};

// Compares what the main window, or the other windows, show with the known
// clips of the same windows.
void expectOnlyTheKnownClips(const QStringList& found, bool mainWindow) {
    // A clip is known by where and what, whatever the pixels of the fonts at hand.
    const auto what = [](const QStringList& lines) {
        QStringList out;
        for (const QString& line : lines)
            out << line.left(line.lastIndexOf(QStringLiteral(": ")));
        return out;
    };
    const QStringList known = what(kKnownClips);
    const QStringList seen = what(found);
    QStringList unexpected;
    for (int i = 0; i < found.size(); ++i)
        if (!known.contains(seen.at(i)))
            unexpected << found.at(i);
    QStringList gone;
    for (int i = 0; i < known.size(); ++i)
        if (!seen.contains(known.at(i)) && known.at(i).startsWith(QStringLiteral("frmMain: ")) == mainWindow)
            gone << kKnownClips.at(i);
    EXPECT_TRUE(unexpected.isEmpty()) << "clipped:\n" << unexpected.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(gone.isEmpty()) << "no longer clipped (take them off the list):\n"
                                << gone.join(QLatin1Char('\n')).toStdString();
}

class ClippingTest : public DemoWindowTest {
  protected:
    void SetUp() override {
        DemoWindowTest::SetUp();
        ASSERT_TRUE(tree.isValid());
        for (const char* folder : {"doc/2024/10001", "tmp", "reports"})
            ASSERT_TRUE(QDir(tree.path()).mkpath(QString::fromLatin1(folder)));
        gPathDocumentazione = tree.filePath(QStringLiteral("doc"));
        gPathTemp = tree.filePath(QStringLiteral("tmp"));
        gPathReports = tree.filePath(QStringLiteral("reports"));
        gIdPc = QStringLiteral("PC07");
        gDitte = loadDitte();
        gTipologieProgetto = loadTipologieProgetto();
        gCommercialiProgetti = loadOperatori(QStringLiteral("ALL"), QStringLiteral("CP"));
        gOperatoriStorno = loadOperatori(QStringLiteral("ALL"), QStringLiteral("ST"));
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

    // Opens the entry's window, collects what is clipped in it and in every
    // window it opens first (a choice of source...), closing each.
    QStringList clippedIn(const QString& entry, const QVariantList& arguments) {
        QStringList found;
        int shown = 0;
        QTimer poll;
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget* window = QApplication::activeModalWidget();
            if (!window || !window->isVisible() || window->property("clippingChecked").toBool())
                return;
            window->setProperty("clippingChecked", true);
            ++shown;
            QApplication::processEvents();
            found << clippedTextsOfEveryPage(window);
            closeWindow(window);
        });
        poll.start();
        openWindow(entry, arguments);
        poll.stop();
        EXPECT_GT(shown, 0) << entry.toStdString() << " showed no window";
        return found;
    }

    QTemporaryDir tree;
};

TEST_F(ClippingTest, NoWindowClipsItsTexts) {
    ASSERT_TRUE(useSaneTestBackend());
    const auto scanSettings = std::make_shared<ScanSettings>();
    const QString annotations = tree.filePath(QStringLiteral("doc/2024/10001/10001.annotazioni.txt"));
    const QList<std::pair<QString, QVariantList>> windows{
        {kEntryData, {}},
        {kEntryText, {QStringLiteral("Testo di prova")}},
        {kEntryProgetti, {QStringLiteral("2401")}},
        {kEntryCercaProgetti, {}},
        {kEntryAttivita, {QStringLiteral("2401"), QString(), QString()}},
        {kEntryListaModuli, {QVariant()}},
        {kEntrySezioniContrattoVisualizza, {QStringLiteral("245"), QStringLiteral("-1")}},
        {kEntryDescrAssTecnica, {2403, 501}},
        {kEntryAnnotazioneCondivisa, {annotations}},
        {kEntryPrerequisiti, {QStringLiteral("Versione 5.2"), QStringLiteral("MAG010")}},
        {kEntryIstruzioniSpedizione, {QStringLiteral("LIBERA"), QString(), QString(), QString()}},
        {kEntryScansione, {QVariant::fromValue(scanSettings)}},
        {kEntryCercaOfferte, {}},
        {kEntryPriorita, {}},
        {kEntryMandatoAttivita, {QStringLiteral("GD"), QString()}},
        {kEntryMandatoOperatore, {QStringLiteral("GD"), QStringLiteral("2401"), QStringLiteral("1")}},
        {kEntryMandatoProgrammatore, {QStringLiteral("LB"), QStringLiteral("10001")}},
        {kEntrySelezionaLumo03, {QStringLiteral("2401"), QString(), QString()}},
        {kEntrySelezionaLumoXL, {QStringLiteral("2403"), QString(), QString()}},
        {kEntrySelezionaAttivita, {QStringLiteral("2401"), QString(), QStringLiteral("ALL")}},
        {kEntryChiusuraAttivita,
         {QStringLiteral("A Aperta"), QStringLiteral("141226"), QStringLiteral("1"), QStringLiteral("2401"),
          QStringLiteral("ATTIVITA")}},
        {kEntryMandatoLumo03, {}},
        {kEntryMandatoLumoXL, {}},
    };
    QStringList found;
    for (const auto& [entry, arguments] : windows) {
        SCOPED_TRACE(entry.toStdString());
        for (const QString& line : clippedIn(entry, arguments))
            found << entry + QStringLiteral(": ") + line;
    }
    boxes.shown.clear();
    expectOnlyTheKnownClips(found, false);
}

TEST_F(ClippingTest, TheMainWindowShowsBothPanelsWhole) {
    frmMain w;
    w.show();
    QApplication::processEvents();
    QStringList found;
    for (const QString& line : clippedTexts(&w))
        found << QStringLiteral("frmMain: ") + line;
    expectOnlyTheKnownClips(found, true);
}

} // namespace
