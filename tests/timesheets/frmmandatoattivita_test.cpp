// The consultant time sheet, driven offscreen through its controls against
// the demo database and the simulator.
#include "lists/combos.h"
#include "support/keyinput.h"
#include "support/recordinglauncher.h"
#include "timesheets/frmmandatoattivita.h"
#include "timesheets/timesheetentries.h"
#include "timesheetsfixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollBar>

using namespace Qt::Literals::StringLiterals;

namespace {

// Moves the focus from one field to another, as a user would: the first
// field's leave check runs.
void leave(QWidget* from, QWidget* to) {
    from->window()->activateWindow();
    from->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    to->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
}

int indexOfProject(QComboBox* combo, qint64 id) {
    return getIndiceDaItemData(combo, id);
}

} // namespace

class FrmMandatoAttivitaTest : public TimesheetsTest {};

TEST_F(FrmMandatoAttivitaTest, AnEntryIsCreatedReloadedChangedAndDeletedFromTheMainWindow) {
    RecordingLauncher windows;
    windows.results[kEntrySelezionaAttivita] = {true, u"00001"_s};
    frmMandatoAttivita w;
    bool ran = false;
    whenModal([&](QWidget*) {
        ran = true;
        // As opened: nothing chosen, no date, the billing date shown.
        EXPECT_EQ(w.cmbOperatori->currentIndex(), -1);
        EXPECT_EQ(w.cmbProgetti->currentIndex(), -1);
        EXPECT_EQ(w.cmbCausale->currentIndex(), -1);
        EXPECT_EQ(w.txtDataMandato->text(), QString());
        EXPECT_EQ(w.lblDataFatturazione->text(), u"31/05/2024"_s);
        EXPECT_EQ(w.modo(), QString());

        w.cmbOperatori->setCurrentIndex(getIndiceOperatore(gOperatoriAttivita, u"GD"_s));
        typeText(w.txtMandato, u"301"_s);
        leave(w.txtMandato, w.txtDataMandato);
        // A free number: the defaults, ready for the new entry.
        EXPECT_EQ(w.txtDataMandato->text(), u"140624"_s);
        EXPECT_TRUE(w.txtDataMandato->isEnabled());
        EXPECT_EQ(w.txtMezzo->text(), u"Lancia Ypsilon - CD456EF"_s);

        w.cmbProgetti->setCurrentIndex(indexOfProject(w.cmbProgetti, 2401));
        w.imgCercaAttivitaProgetto->click();
        EXPECT_EQ(w.txtIdattivita->text(), u"00001"_s);
        EXPECT_EQ(w.txtDescrizione->toPlainText(), u"Incontri con l'ufficio acquisti e il magazzino."_s);
        EXPECT_TRUE(w.txtOreContratto->isVisibleTo(&w));
        typeText(w.txtOreContratto, u"2.5"_s);
        leave(w.txtOreContratto, w.txtOreExtraContratto);
        // Entries 101 and 102 hold 4 and 3.5 contract hours.
        EXPECT_EQ(w.txtTotaleOreSuContratto->text(), u"10"_s);
        w.imgAggiornaMandato->click();
        EXPECT_EQ(boxes.texts(), QStringList{u"CREATO MANDATO 301"_s});
        EXPECT_EQ(w.txtMandato->text(), QString());
        EXPECT_EQ(w.cmbOperatori->currentText(), u"Giulia D'Angelo"_s);

        // Reloaded by its number, changed and saved again.
        typeText(w.txtMandato, u"301"_s);
        leave(w.txtMandato, w.txtDataMandato);
        EXPECT_EQ(w.txtOreContratto->text(), u"02.50"_s);
        EXPECT_EQ(w.txtIdattivita->text(), u"1"_s);
        w.txtOreContratto->setText(u"3"_s);
        w.imgAggiornaMandato->click();
        EXPECT_EQ(value(u"SELECT oreContratto FROM mandato_attivita WHERE mandato=301"_s), u"3.00"_s);

        // Deleted: back office first, then the row; the activity reopens.
        typeText(w.txtMandato, u"301"_s);
        leave(w.txtMandato, w.txtDataMandato);
        boxes.shown.clear();
        boxes.answers.enqueue(MsgAnswer::Yes);
        w.imgCancellaMandato->click();
        EXPECT_EQ(boxes.texts(), QStringList{u"Confermi cancellazione del Mandato selezionato?"_s});
        EXPECT_EQ(w.cmbOperatori->currentIndex(), -1);
        EXPECT_TRUE(w.isVisible());
        w.imgEsci->click();
    });
    w.execute(QString(), QString());
    ASSERT_TRUE(ran);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM mandato_attivita WHERE mandato=301"_s), 0);
    EXPECT_TRUE(bookedRecord(u"GES"_s, u"000301"_s).isEmpty());
    EXPECT_EQ(value(u"SELECT stato FROM attivita WHERE idProgetto=2401 AND idAttivita=1"_s), u"A"_s);
    EXPECT_EQ(value(u"SELECT operatore FROM attivita WHERE idProgetto=2401 AND idAttivita=1"_s), u"GD"_s);
    EXPECT_TRUE(runs().contains(u"cobrun /usr/menu/TRBKNS.int DEL,000301"_s))
        << runs().join(u"\n"_s).toStdString();
}
