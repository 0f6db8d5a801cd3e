// The panel itself: clearing, enabling and disabling, the rules of its
// lists and what its fields take from the keyboard.

#include "workorders/lumo03paneltest.h"

namespace {

using PanelTest = Lumo03PanelTest;

// Finds the stored 10001 before clearing, so every assertion below proves the clear reset a value
// a stored order had filled in, and the last two show that the number box and the key belong to
// the find, not to the clear.
TEST_F(PanelTest, ClearingLeavesANewOrdersDefaultsAndKeepsTheKey) {
    scegliProgetto(2401);
    trova("10001");
    ASSERT_EQ(p->chiaveOrdine(), "L10001");
    // Set by hand on the prerequisites record, so its later emptiness shows the clear resets that
    // record as well as the widgets.
    p->PrerequisitiLumo03.Prerequisiti = "x";
    p->clearDisplayLumo03();

    // 141226 is the date the state test below receives as "today", so a cleared order opens on the
    // current day rather than on 10001's opening date.
    EXPECT_EQ(p->txtDataAperturaLumo03->text(), "141226");
    for (QLineEdit* box :
         {p->txtDataAssegnataLumo03, p->txtDataChiusuraLumo03, p->txtDataConsegnaLumo03,
          p->txtDataFineProgrammazioneLumo03, p->txtClienteRichiedenteLumo03,
          p->txtOreProgrammazionePrevisteLumo03, p->txtOreDaFatturareLumo03, p->txtImportoDaFatturareLumo03,
          p->txtOreLavorate, p->txtDataOffertaLumo03, p->txtDataAccettazioneLumo03})
        EXPECT_TRUE(box->text().isEmpty()) << box->objectName().toStdString();
    EXPECT_TRUE(p->lblBarraOperatore->text().isEmpty());
    EXPECT_TRUE(p->txtDescrizioneLumo03->toPlainText().isEmpty());
    EXPECT_TRUE(p->txtNoteLumo03->toPlainText().isEmpty());
    for (QComboBox* c :
         {p->cmbDestinazioniLumo03, p->cmbRepartoLumo03, p->cmbDocumentazioneLumo03, p->cmbRichiedenteLumo03,
          p->cmbProgrammatoreLumo03, p->cmbModuloLumo03, p->cmbFasciaAssegnataLumo03, p->cmbTesterLumo03})
        EXPECT_EQ(c->currentIndex(), -1) << c->objectName().toStdString();
    // State "1" is where a new order starts; ABillableNewOrderIsUpForEvaluation asserts the same
    // right after a project is chosen.
    EXPECT_EQ(stato(), "1");
    for (QWidget* w :
         {static_cast<QWidget*>(p->picDataChiusuraLumo03), static_cast<QWidget*>(p->picDataOffertaLumo03),
          static_cast<QWidget*>(p->picDataAccettazioneLumo03), static_cast<QWidget*>(p->picChangeProgetto),
          static_cast<QWidget*>(p->imgDocumentazione), static_cast<QWidget*>(p->picOreDaFatturare),
          static_cast<QWidget*>(p->picImportoDaFatturare),
          static_cast<QWidget*>(p->picOreProgrammazionePreviste)})
        EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
    EXPECT_TRUE(p->PrerequisitiLumo03.Prerequisiti.isEmpty());
    EXPECT_TRUE(p->IstruzioniSpedizioniLumo03.Tipologia.isEmpty());
    EXPECT_TRUE(p->testoDocumentazioneODL.isEmpty());
    EXPECT_EQ(p->lstConsuntivoLumo03->topLevelItemCount(), 0);
    // The header list keeps its row while the hours list loses all of its own.
    EXPECT_EQ(p->lstViewHeadConsuntivoLumo03->topLevelItem(0)->text(0), "OPERATORE");
    // The number and its key are not the clear's.
    EXPECT_EQ(p->txtIDManualeLumo03->text(), "10001");
    EXPECT_EQ(p->chiaveOrdine(), "L10001");
}

// Disabling leaves enabled the controls that let the user reach another order: the number box, the
// search, command buttons 0 and 2, the attachment browser, the hours list and the project change.
TEST_F(PanelTest, DisablingLocksTheFieldsButNotTheFindingAndBrowsing) {
    scegliProgetto(2401);
    p->disableLumo03();
    for (QWidget* w : std::initializer_list<QWidget*>{
             p->txtDataAperturaLumo03, p->txtDescrizioneLumo03, p->txtImportoDaFatturareLumo03,
             p->cmbAvanzamentoLumo03, p->cmbTesterLumo03, p->cmbFasciaAssegnataLumo03, p->imgCmdLumo03[1],
             p->imgCmdLumo03[3], p->imgCmdLumo03[4], p->imgCmdLumo03[5], p->lblBottoniLumo03[5],
             p->imgEspandiNoteLumo03, p->imgPrerequisitiLumo03, p->imgScannerLumo03, p->txtNoteLumo03})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    for (QWidget* w : std::initializer_list<QWidget*>{
             p->txtIDManualeLumo03, p->imgCercaLumo03, p->imgCmdLumo03[0], p->imgCmdLumo03[2],
             p->imgSfogliaAllegatiLumo03, p->lstConsuntivoLumo03, p->imgChangeProjectLumo03})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    // Enabling does not turn every control back on: the notes box and the scanner stay off for the
    // reasons given beside them.
    p->enableLumo03();
    EXPECT_TRUE(p->cmbAvanzamentoLumo03->isEnabled());
    EXPECT_FALSE(p->txtNoteLumo03->isEnabled());    // notes only through the shared annotations
    EXPECT_FALSE(p->imgScannerLumo03->isEnabled()); // no scanner on this workstation
}

TEST_F(PanelTest, TheStateBringsTheDateItAsksFor) {
    scegliProgetto(2404);
    // A new order: the offer date is the user's to type.
    selectState(p->cmbAvanzamentoLumo03, "3");
    EXPECT_FALSE(p->picDataOffertaLumo03->isHidden());
    EXPECT_TRUE(p->txtDataOffertaLumo03->text().isEmpty());
    selectState(p->cmbAvanzamentoLumo03, "1");
    EXPECT_TRUE(p->picDataOffertaLumo03->isHidden());

    // A number stored in that state gives its stored date, any other today.
    p->txtIDManualeLumo03->setText("10003");
    selectState(p->cmbAvanzamentoLumo03, "3");
    EXPECT_EQ(p->txtDataOffertaLumo03->text(), "220424");
    selectState(p->cmbAvanzamentoLumo03, "4");
    EXPECT_TRUE(p->picDataOffertaLumo03->isHidden());
    EXPECT_TRUE(p->txtDataOffertaLumo03->text().isEmpty());
    EXPECT_EQ(p->txtDataAccettazioneLumo03->text(), "141226");
    EXPECT_FALSE(p->picDataAccettazioneLumo03->isHidden());

    p->txtIDManualeLumo03->setText("10005");
    // 10005 is stored as "C" with closure date 050424. Switching to "X" renames field 15 and keeps
    // the date already in the box. Moving to "6" hides all three date frames and empties the
    // closure box.
    selectState(p->cmbAvanzamentoLumo03, "C");
    EXPECT_EQ(p->txtDataChiusuraLumo03->text(), "050424");
    EXPECT_EQ(p->lblFieldLumo03[15]->text(), "Data Chiusura");
    EXPECT_FALSE(p->picDataAccettazioneLumo03->isHidden()); // left as it was
    selectState(p->cmbAvanzamentoLumo03, "X");
    EXPECT_EQ(p->lblFieldLumo03[15]->text(), "Data Annullamento");
    EXPECT_EQ(p->txtDataChiusuraLumo03->text(), "050424"); // a date already there stays
    selectState(p->cmbAvanzamentoLumo03, "6");
    for (QFrame* f : {p->picDataChiusuraLumo03, p->picDataOffertaLumo03, p->picDataAccettazioneLumo03})
        EXPECT_TRUE(f->isHidden());
    EXPECT_TRUE(p->txtDataChiusuraLumo03->text().isEmpty());
}

TEST_F(PanelTest, TheBillingModeShowsTheHoursAndTheAmountItNeeds) {
    // Only the first character of the notice is treated as the billing flag. The message quotes
    // the text from the second character on, which starts with a space, hence the two spaces in
    // the expected message.
    contratti["2401"] = "F ATC2024/15";
    scegliProgetto(2401);
    struct Case {
        const char* code;
        const char* caption;
        bool planned, toInvoice, amount;
    };
    const Case cases[] = {
        {"P", "Forfait Previsto", true, false, true},      {"S", "Forfait Previsto", true, false, true},
        {"G", "Importo da Fatturare", true, false, false}, {"I", "Importo da Fatturare", true, false, false},
        {"C", "Importo da Fatturare", true, true, true},   {"F", "Importo da Fatturare", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // From "no billing mode", so each label starts from the default.
        p->cmbDestinazioniLumo03->setCurrentIndex(-1);
        // Both boxes are filled before each mode, so a mode that hides a box must also empty it,
        // as the last two checks require.
        p->txtOreDaFatturareLumo03->setText("3");
        p->txtImportoDaFatturareLumo03->setText("100");
        selectByCode(p->cmbDestinazioniLumo03, c.code);
        EXPECT_EQ(p->lblFieldLumo03[10]->text(), c.caption);
        EXPECT_EQ(!p->picOreProgrammazionePreviste->isHidden(), c.planned);
        EXPECT_EQ(!p->picOreDaFatturare->isHidden(), c.toInvoice);
        EXPECT_EQ(!p->picImportoDaFatturare->isHidden(), c.amount);
        // The 3 and 100 survive only in a box the mode shows; a hidden box is empty.
        EXPECT_EQ(p->txtOreDaFatturareLumo03->text().isEmpty(), !c.toInvoice);
        EXPECT_EQ(p->txtImportoDaFatturareLumo03->text().isEmpty(), !c.amount);
    }
    // "F" named the customer's contract, from the notice's second character.
    EXPECT_EQ(takeMessages(), QStringList{"Il cliente ha il contratto  ATC2024/15 attivo"});

    // Delete empties the list and hides all three.
    pressKey(p->cmbDestinazioniLumo03, Qt::Key_Delete);
    EXPECT_EQ(p->cmbDestinazioniLumo03->currentIndex(), -1);
    EXPECT_TRUE(p->picOreProgrammazionePreviste->isHidden());
    EXPECT_TRUE(p->picOreDaFatturare->isHidden());
    EXPECT_TRUE(p->picImportoDaFatturare->isHidden());
    EXPECT_EQ(p->lblFieldLumo03[10]->text(), "Importo da Fatturare");
}

TEST_F(PanelTest, ABillableNewOrderIsUpForEvaluation) {
    contratti["2401"] = "F";
    scegliProgetto(2401);
    ASSERT_EQ(stato(), "1");
    // A billable mode moves a new order from "1" to "2". The next two cases show the move happens
    // only from "1" and only on an order not found from the database: a stored 10002 set back to
    // "1" stays there.
    selectByCode(p->cmbDestinazioniLumo03, "C");
    EXPECT_EQ(stato(), "2");
    // Not from another state, and not on a stored order.
    selectState(p->cmbAvanzamentoLumo03, "B");
    selectByCode(p->cmbDestinazioniLumo03, "F");
    EXPECT_EQ(stato(), "B");
    trova("10002"); // stored in state "A"
    selectState(p->cmbAvanzamentoLumo03, "1");
    selectByCode(p->cmbDestinazioniLumo03, "C");
    EXPECT_EQ(stato(), "1");
    // A notice of one character names no contract.
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST_F(PanelTest, TheRequesterPresetsTheProgrammerAndTheHotLineNamesIt) {
    gRichiedentiOdl.add(COperatore{"HL", "Hot Line", "C", ""}, "HL");
    loadComboOperatori(p->cmbRichiedenteLumo03, gRichiedentiOdl);
    scegliProgetto(2401);
    // A requester who is also a programmer presets the programmer of a new order.
    selectByText(p->cmbRichiedenteLumo03, "Sara Bruno");
    EXPECT_EQ(p->cmbProgrammatoreLumo03->currentText(), "Sara Bruno");
    selectByText(p->cmbRichiedenteLumo03, "Mario Rossi");
    EXPECT_EQ(p->cmbProgrammatoreLumo03->currentIndex(), -1);

    // The referent is typed in lower case and with extra spaces, yet the programmer Luca Bianchi
    // still counts as that same person and the bar stays empty. A different programmer appears
    // after a slash, and with a requester other than Hot Line the bar is empty whoever programs.
    p->txtClienteRichiedenteLumo03->setText("  luca bianchi ");
    selectByText(p->cmbRichiedenteLumo03, "Hot Line");
    selectByText(p->cmbProgrammatoreLumo03, "Luca Bianchi");
    EXPECT_EQ(p->lblBarraOperatore->text(), ""); // named like the referent
    selectByText(p->cmbProgrammatoreLumo03, "Anna Verdi");
    EXPECT_EQ(p->lblBarraOperatore->text(), "/Anna Verdi");
    selectByText(p->cmbRichiedenteLumo03, "Niccolò Conti");
    selectByText(p->cmbProgrammatoreLumo03, "Luca Bianchi");
    EXPECT_EQ(p->lblBarraOperatore->text(), "");

    // On a stored order the requester leaves the programmer alone.
    trova("10001");
    selectByText(p->cmbRichiedenteLumo03, "Sara Bruno");
    EXPECT_EQ(p->cmbProgrammatoreLumo03->currentText(), "Luca Bianchi");
}

TEST_F(PanelTest, TheFieldsTakeWhatTheirRulesLetThroughWhenTypedOnly) {
    scegliProgetto(2401);
    selectByCode(p->cmbDestinazioniLumo03, "F");
    // Typed keys are filtered one at a time: the letter and the point are refused, so "1a.5"
    // leaves "15". "1234" stops at three characters.
    typeText(p->txtOreDaFatturareLumo03, "1a.5");
    EXPECT_EQ(p->txtOreDaFatturareLumo03->text(), "15");
    typeText(p->txtOreProgrammazionePrevisteLumo03, "1234");
    EXPECT_EQ(p->txtOreProgrammazionePrevisteLumo03->text(), "123");
    // A stored value keeps its point: the whole-number rule and the length
    // hold for what is typed, not for what the program shows.
    p->txtImportoDaFatturareLumo03->setText("7.5");
    p->txtImportoDaFatturareLumo03->end(false);
    typeText(p->txtImportoDaFatturareLumo03, "0.");
    EXPECT_EQ(p->txtImportoDaFatturareLumo03->text(), "7.50");
    p->txtOreDaFatturareLumo03->setText("12.5");
    EXPECT_EQ(p->txtOreDaFatturareLumo03->text(), "12.5");
    p->txtOreDaFatturareLumo03->end(false);
    // Appending "1" to the program's "12.5" is refused, while the point it already held stays.
    typeText(p->txtOreDaFatturareLumo03, "1");
    EXPECT_EQ(p->txtOreDaFatturareLumo03->text(), "12.5");
    // Thirteen digits set by the program are kept whole.
    p->txtImportoDaFatturareLumo03->setText("1234567890123");
    EXPECT_EQ(p->txtImportoDaFatturareLumo03->text(), "1234567890123");

    // The date box keeps digits only, so "31/12/26 99" becomes "311226"; the trailing "99" goes
    // too.
    typeText(p->txtDataConsegnaLumo03, "31/12/26 99");
    EXPECT_EQ(p->txtDataConsegnaLumo03->text(), "311226");
    // The bar is refused in the description and in the number box. It is accepted in the referent
    // field.
    typeText(p->txtDescrizioneLumo03, "a|b");
    EXPECT_EQ(p->txtDescrizioneLumo03->toPlainText(), "ab");
    typeText(p->txtIDManualeLumo03, "10x001");
    EXPECT_EQ(p->txtIDManualeLumo03->text(), "10001");
    // The referent and the offer date take any key.
    typeText(p->txtClienteRichiedenteLumo03, "A|b");
    EXPECT_EQ(p->txtClienteRichiedenteLumo03->text(), "A|b");

    // Lists chosen by their first letters.
    typeText(p->cmbProgrammatoreLumo03, "an");
    EXPECT_EQ(p->cmbProgrammatoreLumo03->currentText(), "Anna Verdi");
    typeText(p->cmbModuloLumo03, "fe");
    EXPECT_TRUE(p->cmbModuloLumo03->currentText().startsWith("FE "));
    pressKey(p->cmbModuloLumo03, Qt::Key_Delete);
    EXPECT_EQ(p->cmbModuloLumo03->currentIndex(), -1);
}

TEST_F(PanelTest, EnterInTheNumberBoxMovesOnAndFindsTheOrder) {
    scegliProgetto(2401);
    // The window is shown and made active so that focus changes really happen. Without that,
    // hasFocus would not reflect the Return key moving on.
    window.show();
    QApplication::setActiveWindow(&window);
    p->txtIDManualeLumo03->setFocus();
    ASSERT_TRUE(p->txtIDManualeLumo03->hasFocus());
    typeText(p->txtIDManualeLumo03, "10002");
    // The key event carries the "\r" text as well as the key code.
    pressKey(p->txtIDManualeLumo03, Qt::Key_Return, "\r");
    EXPECT_FALSE(p->txtIDManualeLumo03->hasFocus());
    EXPECT_EQ(p->chiaveOrdine(), "L10002");
    // The hours list takes the focus without a find.
    p->txtIDManualeLumo03->setFocus();
    p->txtIDManualeLumo03->setText("10005");
    p->lstConsuntivoLumo03->setFocus();
    EXPECT_EQ(p->chiaveOrdine(), "L10002");
}

} // namespace
