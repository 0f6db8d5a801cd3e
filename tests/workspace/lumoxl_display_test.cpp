// The request panel shows stored requests, locks them as the back office says
// and follows the tariff rule.
#include "lumoxltest.h"

namespace {

// Checks how the request panel looks after a request is shown: which fields a stored row fills,
// how the back office's answer and the recovered mark lock the panel, how the tariff choice shows
// or empties the planned and agreed amounts, and what each input box accepts. Every test drives
// the panel built by LumoXLTest, through mostra for a request number or scegliProgetto for a bare
// project. It then reads back widget text, the key tag on the number box, the message boxes raised
// and the back office runs. bloccati and liberi split the controls into those the lock disables
// and those it never touches, and expectBloccata checks both groups at once.
class LumoXLDisplay : public LumoXLTest {
  protected:
    // The controls the lock takes away from a request the back office no
    // longer lets change.
    QList<QWidget*> bloccati() const {
        // Binding the panel once keeps the list readable; the order carries no meaning, since
        // expectBloccata checks each widget on its own and names it by objectName when it fails.
        const LumoXLPanel& p = *panel;
        return {p.txtDataApertura,
                p.txtDataAssegnataLumoXL,
                p.txtDataChiusuraLumoXL,
                p.txtConferma,
                p.txtClienteRichiedente,
                p.txtCostoEsterno,
                p.txtCostoMateriale,
                p.txtDescrizioneLumoXL,
                p.txtDescrizioneProdotto,
                p.txtImportoFattura,
                p.txtImportoAlternativo,
                p.txtNoteLumoXL,
                p.txtOre,
                p.txtRifChiamataCliente,
                p.txtValoreMateriale,
                p.cmbFasciaAssegnataLumoXL,
                p.cmbRichiedenti,
                p.cmbTecnici,
                p.cmbTipoTariffa,
                p.imgEspandiNoteLumoXL,
                p.imgCercaConferme,
                p.imgCancellaLumoXL,
                p.imgNuovoMandatoLumoXL};
    }
    // Controls the lock never touches.
    QList<QWidget*> liberi() const {
        // A locked request still lets the user pick a reason, save, print, start a new request,
        // find by number and see the planned amounts, so none of these may be disabled by the
        // lock.
        const LumoXLPanel& p = *panel;
        return {p.imgSelectCausale,     p.imgAggiornaLumoXL,       p.imgStampaLumoXL,
                p.imgNuovoLumoXL,       p.txtIdManualeLumoXL,      p.imgCercaLumoXL,
                p.txtOrePrevisteLumoXL, p.txtForfaitPrevistoLumoXL};
    }
    // Each locked control must be enabled exactly when bloccata is false and each free one must
    // always be enabled; the state combo must be disabled in both cases.
    void expectBloccata(bool bloccata) {
        for (QWidget* w : bloccati())
            EXPECT_EQ(w->isEnabled(), !bloccata) << w->objectName().toStdString();
        for (QWidget* w : liberi())
            EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
        EXPECT_FALSE(panel->cmbStatoLumoXl->isEnabled());
    }
};

// Request 502 belongs to project 2403, so showing it while no project is chosen switches the panel
// to that project exactly once.
TEST_F(LumoXLDisplay, AStoredRequestFillsEveryFieldAndItsHiddenValues) {
    mostra(QStringLiteral("502"));
    const LumoXLPanel& p = *panel;
    // scelti records each project the panel chooses while showing, so a single 2403 means the
    // switch happened once and nothing else was chosen.
    EXPECT_EQ(scelti, (QList<qint32>{2403}));
    // The key tag is "L" before the unpadded number, while the back office command at the end uses
    // the same number padded to five digits, 00502.
    EXPECT_EQ(controlTag(p.txtIdManualeLumoXL), QStringLiteral("L502"));
    EXPECT_EQ(p.txtIdManualeLumoXL->text(), QStringLiteral("502"));
    // Dates show as six digits, day, month and two-digit year, the form the reason picker in the
    // find tests expands to dd/mm/yyyy.
    EXPECT_EQ(p.txtDataApertura->text(), QStringLiteral("080424"));
    EXPECT_EQ(p.txtDataAssegnataLumoXL->text(), QStringLiteral("090424"));
    EXPECT_EQ(p.txtDataChiusuraLumoXL->text(), QStringLiteral("090424"));
    EXPECT_EQ(p.txtClienteRichiedente->text(), QStringLiteral("Sig.ra Paola Riva"));
    EXPECT_TRUE(p.txtRifChiamataCliente->text().isEmpty());
    EXPECT_EQ(p.txtDescrizioneLumoXL->toPlainText(), QStringLiteral("La stampante di rete non risponde"));
    EXPECT_EQ(p.txtDescrizioneProdotto->text(), QStringLiteral("Stampante multifunzione"));
    EXPECT_TRUE(p.txtNoteLumoXL->toPlainText().isEmpty());
    // The reason line joins the code, the description and a contract suffix, the same way the
    // reason picker builds it from codiceCausale, descrizioneCausale and flagYN.
    EXPECT_EQ(p.txtCausaleSezioneContratto->text(),
              QStringLiteral("B2 Assistenza Periferiche (Con Contratto)"));
    EXPECT_EQ(p.cmbRichiedenti->currentText(), QStringLiteral("Niccolò Conti"));
    EXPECT_EQ(p.cmbTecnici->currentText(), QStringLiteral("Niccolò Conti"));
    EXPECT_EQ(p.cmbFasciaAssegnataLumoXL->currentText(), QStringLiteral("Pomeriggio"));
    // The state combo shows the code letter followed by its name, so the stored code C appears as
    // "C Chiuso".
    EXPECT_EQ(p.cmbStatoLumoXl->currentText(), QStringLiteral("C Chiuso"));
    // Tariff H: the agreed hourly cost, and plain numbers as stored.
    EXPECT_EQ(p.cmbTipoTariffa->currentText().left(1), QStringLiteral("H"));
    EXPECT_FALSE(p.picImportoAlternativo->isHidden());
    EXPECT_EQ(p.lblImportoAlternativo->text(), QStringLiteral("Costo orario conc."));
    EXPECT_EQ(p.txtImportoAlternativo->text(), QStringLiteral("45"));
    EXPECT_TRUE(p.picOrePrevisteLumoXL->isHidden());
    EXPECT_TRUE(p.picForfaitPrevistoLumoXL->isHidden());
    // Amounts show as stored, with no padding to fixed decimals: 112.5 and 2.5 keep one decimal
    // and 10 shows none.
    EXPECT_EQ(p.txtImportoFattura->text(), QStringLiteral("112.5"));
    EXPECT_EQ(p.txtOre->text(), QStringLiteral("2.5"));
    EXPECT_EQ(p.txtCostoEsterno->text(), QStringLiteral("10"));
    EXPECT_EQ(p.txtCostoMateriale->text(), QStringLiteral("15"));
    EXPECT_EQ(p.txtValoreMateriale->text(), QStringLiteral("25"));
    // These five hold values the panel keeps but never displays; they are filled while hidden, so
    // the hidden values go with the request that was shown.
    for (QLineEdit* nascosto :
         {p.txtOre, p.txtImportoFattura, p.txtCostoEsterno, p.txtCostoMateriale, p.txtValoreMateriale})
        EXPECT_TRUE(nascosto->isHidden());
    // A request the back office still lets change is shown without any message box.
    EXPECT_TRUE(boxes.shown.isEmpty());
    // Showing runs the back office exactly once, with the FAT command and the padded number; that
    // answer is what locks or frees the panel in the lock test.
    EXPECT_EQ(runs(), (QStringList{QStringLiteral("TRB301.int FAT,00502")}));
}

// Request 503 uses tariff P. Request 501 is then rewritten in the database between displays to see
// where unknown codes, nulls and a confirmation land.
TEST_F(LumoXLDisplay, PlannedRequestsConfirmationsAndWhatANullLeaves) {
    // Tariff P: the planned hours and flat amount, no agreed amount.
    mostra(QStringLiteral("503"));
    const LumoXLPanel& p = *panel;
    EXPECT_EQ(scelti.last(), 2401);
    EXPECT_EQ(p.cmbTipoTariffa->currentText().left(1), QStringLiteral("P"));
    EXPECT_TRUE(p.picImportoAlternativo->isHidden());
    EXPECT_FALSE(p.picOrePrevisteLumoXL->isHidden());
    EXPECT_EQ(p.txtOrePrevisteLumoXL->text(), QStringLiteral("4"));
    EXPECT_EQ(p.txtForfaitPrevistoLumoXL->text(), QStringLiteral("300"));
    EXPECT_EQ(p.cmbStatoLumoXl->currentText(), QStringLiteral("L Lavoro"));
    // No time band is selected for this request, so the combo is left with no current item (index
    // -1).
    EXPECT_EQ(p.cmbFasciaAssegnataLumoXL->currentIndex(), -1);
    EXPECT_TRUE(p.txtDataChiusuraLumoXL->text().isEmpty());
    EXPECT_EQ(p.txtDataApertura->text(), QStringLiteral("130524"));

    // Confirmation values and no tariff (a code the project does not offer):
    // the confirmation shows; a tariff with them would empty it.
    conn().execute(
        QStringLiteral("UPDATE lumoxl SET tipoTariffa='Z', stato='X', fasciaAssegnata='Mx', "
                       "ConfermaSerie=' A ', ConfermaAnno='24', ConfermaNumero=123, ConfermaDettaglio=1, "
                       "ConfermaRiga=2, causale=NULL, tecnico='ZZ' WHERE idLumoXL=501"));
    mostra(QStringLiteral("501"));
    // The visible confirmation trims the series, then adds two dots, the number, a slash with the
    // row, and a space with the year: ' A ', 123, 2 and '24' give "A..123/2 24". The detail value
    // 1 appears only in the tag.
    EXPECT_EQ(p.txtConferma->text(), QStringLiteral("A..123/2 24"));
    EXPECT_EQ(controlTag(p.txtConferma), QStringLiteral("A-24-123-1-2"));
    // Codes that the combos do not list, tariff Z and state X, select nothing instead of showing
    // the raw stored letter.
    EXPECT_EQ(p.cmbTipoTariffa->currentIndex(), -1);
    EXPECT_EQ(p.cmbStatoLumoXl->currentIndex(), -1);
    // A stored band of "Mx", which the combo does not list as such, still selects Mattino.
    EXPECT_EQ(p.cmbFasciaAssegnataLumoXL->currentText(), QStringLiteral("Mattino"));
    EXPECT_EQ(p.cmbTecnici->currentText(), QStringLiteral("ZZ")); // not in the list: as stored
    EXPECT_TRUE(p.txtCausaleSezioneContratto->text().isEmpty());
    // Storing tariff S next to the same confirmation values makes the tariff rule empty the
    // confirmation box and its tag when the request is shown.
    conn().execute(QStringLiteral("UPDATE lumoxl SET tipoTariffa='S' WHERE idLumoXL=501"));
    mostra(QStringLiteral("501"));
    EXPECT_TRUE(p.txtConferma->text().isEmpty());
    EXPECT_TRUE(controlTag(p.txtConferma).isEmpty());

    // A null state leaves the cleared panel's "A Aperto".
    conn().execute(QStringLiteral("UPDATE lumoxl SET stato=NULL WHERE idLumoXL=501"));
    // A null state is not written to the combo, so it keeps "A Aperto", the value the cleared
    // panel starts with.
    mostra(QStringLiteral("501"));
    EXPECT_EQ(p.cmbStatoLumoXl->currentText(), QStringLiteral("A Aperto"));

    // Negative numbers change nothing at all.
    const QString prima = p.txtClienteRichiedente->text();
    // A negative project or request number returns before anything is cleared or loaded, so the
    // client text and the L501 key from the last display survive both calls.
    panel->displayRichiestaLumoXL(-1, 501);
    panel->displayRichiestaLumoXL(2403, -5);
    EXPECT_EQ(p.txtClienteRichiedente->text(), prima);
    EXPECT_EQ(controlTag(p.txtIdManualeLumoXL), QStringLiteral("L501"));
}

TEST_F(LumoXLDisplay, TheLockFollowsTheBackOfficeAndTheRecoveredMark) {
    mostra(QStringLiteral("501"));
    expectBloccata(false);
    mostra(QStringLiteral("502"));
    expectBloccata(true);
    // A recovered request stays read-only whatever the back office says.
    conn().execute(QStringLiteral("UPDATE lumoxl SET recuperato='X' WHERE idLumoXL=501"));
    mostra(QStringLiteral("501"));
    expectBloccata(true);
    conn().execute(QStringLiteral("UPDATE lumoxl SET recuperato='Y' WHERE idLumoXL=501"));
    mostra(QStringLiteral("501"));
    expectBloccata(false);
    EXPECT_TRUE(boxes.shown.isEmpty());

    // No back office: read-only, and the display says why.
    takeServerDown();
    mostra(QStringLiteral("501"));
    expectBloccata(true);
    EXPECT_EQ(controlTag(panel->txtIdManualeLumoXL), QStringLiteral("L501"));
    EXPECT_EQ(takeMessages(), QStringList{QStringLiteral("Impossibile leggere se la richiesta 501 è ancora "
                                                         "modificabile (i suoi campi restano bloccati): il "
                                                         "gestionale non è raggiungibile.")});

    // Enabling gives back the reason picker and the save, which disabling keeps as they are.
    panel->imgSelectCausale->setEnabled(false);
    panel->imgAggiornaLumoXL->setEnabled(false);
    panel->disableLumoXL();
    EXPECT_FALSE(panel->imgSelectCausale->isEnabled());
    EXPECT_FALSE(panel->imgAggiornaLumoXL->isEnabled());
    panel->enableLumoXL();
    expectBloccata(false);
}

TEST_F(LumoXLDisplay, TheTariffRule) {
    scegliProgetto(2401);
    LumoXLPanel& p = *panel;
    // A confirmation is set first, text and tag, so the test can see that choosing a tariff
    // empties it.
    p.txtConferma->setText(QStringLiteral("A..123/2 24"));
    setControlTag(p.txtConferma, QStringLiteral("A-24-123-1-2"));

    // Choosing P shows the planned amounts and keeps what they hold.
    p.txtOrePrevisteLumoXL->setText(QStringLiteral("3"));
    p.txtForfaitPrevistoLumoXL->setText(QStringLiteral("150"));
    p.txtImportoAlternativo->setText(QStringLiteral("20"));
    // Choosing P empties the confirmation and the agreed amount, which was 20 even though its box
    // was hidden, and shows the planned boxes with the 3 and 150 already typed.
    scegli(p.cmbTipoTariffa, QStringLiteral("P"));
    EXPECT_TRUE(p.txtConferma->text().isEmpty());
    EXPECT_TRUE(controlTag(p.txtConferma).isEmpty());
    EXPECT_FALSE(p.picOrePrevisteLumoXL->isHidden());
    EXPECT_FALSE(p.picForfaitPrevistoLumoXL->isHidden());
    EXPECT_TRUE(p.picImportoAlternativo->isHidden());
    EXPECT_EQ(p.txtOrePrevisteLumoXL->text(), QStringLiteral("3"));
    EXPECT_EQ(p.txtForfaitPrevistoLumoXL->text(), QStringLiteral("150"));
    EXPECT_TRUE(p.txtImportoAlternativo->text().isEmpty());

    // H afterwards empties both and shows the agreed amount.
    scegli(p.cmbTipoTariffa, QStringLiteral("H"));
    EXPECT_TRUE(p.txtOrePrevisteLumoXL->text().isEmpty());
    EXPECT_TRUE(p.txtForfaitPrevistoLumoXL->text().isEmpty());
    EXPECT_FALSE(p.picImportoAlternativo->isHidden());
    EXPECT_EQ(p.lblImportoAlternativo->text(), QStringLiteral("Costo orario conc."));
    // Tariff F shows the same agreed amount box and changes only its label; the 500 typed next is
    // what S must then empty.
    scegli(p.cmbTipoTariffa, QStringLiteral("F"));
    EXPECT_EQ(p.lblImportoAlternativo->text(), QStringLiteral("Forfait concordato"));
    p.txtImportoAlternativo->setText(QStringLiteral("500"));

    // Any other tariff empties and hides the three.
    scegli(p.cmbTipoTariffa, QStringLiteral("S"));
    EXPECT_TRUE(p.txtImportoAlternativo->text().isEmpty());
    EXPECT_TRUE(p.picImportoAlternativo->isHidden());

    // Taking the tariff away (Delete, or by the program) runs the rule for no
    // tariff, and leaves a confirmation alone.
    scegli(p.cmbTipoTariffa, QStringLiteral("P"));
    p.txtOrePrevisteLumoXL->setText(QStringLiteral("3"));
    setControlTag(p.txtConferma, QStringLiteral("A-24-123-1-2"));
    // Delete on the tariff combo leaves no tariff selected and hides and empties the planned
    // boxes, but the confirmation tag set just before stays.
    pressKey(p.cmbTipoTariffa, Qt::Key_Delete);
    EXPECT_EQ(p.cmbTipoTariffa->currentIndex(), -1);
    EXPECT_TRUE(p.picOrePrevisteLumoXL->isHidden());
    EXPECT_TRUE(p.txtOrePrevisteLumoXL->text().isEmpty());
    EXPECT_EQ(controlTag(p.txtConferma), QStringLiteral("A-24-123-1-2"));
}

TEST_F(LumoXLDisplay, WhatTheBoxesTake) {
    LumoXLPanel& p = *panel;
    scegliProgetto(2403);
    p.txtDataApertura->clear();
    // The opening date keeps only digits and stops at six: from "1a4122699" the 'a' is dropped and
    // "141226" is kept, so the final "99" finds no room.
    typeText(p.txtDataApertura, QStringLiteral("1a4122699"));
    EXPECT_EQ(p.txtDataApertura->text(), QStringLiteral("141226"));
    // Backspace still edits inside the filtered box, taking the last digit off to leave "14122".
    pressKey(p.txtDataApertura, Qt::Key_Backspace, QStringLiteral("\b"));
    EXPECT_EQ(p.txtDataApertura->text(), QStringLiteral("14122"));

    // Planned hours take digits and a colon but no dot: "7:3.0" becomes "7:30".
    typeText(p.txtOrePrevisteLumoXL, QStringLiteral("7:3.0"));
    EXPECT_EQ(p.txtOrePrevisteLumoXL->text(), QStringLiteral("7:30"));
    // The planned flat amount and the agreed amount take digits only, so "1.5" becomes "15" and
    // "4,5.0" becomes "450".
    typeText(p.txtForfaitPrevistoLumoXL, QStringLiteral("1.5"));
    EXPECT_EQ(p.txtForfaitPrevistoLumoXL->text(), QStringLiteral("15"));
    typeText(p.txtImportoAlternativo, QStringLiteral("4,5.0"));
    EXPECT_EQ(p.txtImportoAlternativo->text(), QStringLiteral("450"));

    // The pipe character is dropped from the description, the notes and the product description.
    typeText(p.txtDescrizioneLumoXL, QStringLiteral("a|b"));
    EXPECT_EQ(p.txtDescrizioneLumoXL->toPlainText(), QStringLiteral("ab"));
    typeText(p.txtNoteLumoXL, QStringLiteral("c|d"));
    EXPECT_EQ(p.txtNoteLumoXL->toPlainText(), QStringLiteral("cd"));
    typeText(p.txtDescrizioneProdotto, QStringLiteral("e|f"));
    EXPECT_EQ(p.txtDescrizioneProdotto->text(), QStringLiteral("ef"));
    // Contacts and references take any character.
    typeText(p.txtClienteRichiedente, QStringLiteral("D'A|\\"));
    EXPECT_EQ(p.txtClienteRichiedente->text(), QStringLiteral("D'A|\\"));

    // The description takes 255 typed characters; a stored longer text stays whole.
    p.txtDescrizioneLumoXL->clear();
    // Typing stops at 255 characters, but setPlainText is not limited, so a stored text of 300 is
    // shown whole.
    typeText(p.txtDescrizioneLumoXL, QString(256, QLatin1Char('x')));
    EXPECT_EQ(p.txtDescrizioneLumoXL->toPlainText().size(), 255);
    p.txtDescrizioneLumoXL->setPlainText(QString(300, QLatin1Char('y')));
    EXPECT_EQ(p.txtDescrizioneLumoXL->toPlainText().size(), 300);

    // The confirmation takes nothing typed; Delete takes it away.
    p.txtConferma->setText(QStringLiteral("A..123/2 24"));
    setControlTag(p.txtConferma, QStringLiteral("A-24-123-1-2"));
    // The confirmation box ignores typed text and changes only through its picker; Delete clears
    // both the text and the tag.
    typeText(p.txtConferma, QStringLiteral("x"));
    EXPECT_EQ(p.txtConferma->text(), QStringLiteral("A..123/2 24"));
    pressKey(p.txtConferma, Qt::Key_Delete);
    EXPECT_TRUE(p.txtConferma->text().isEmpty());
    EXPECT_TRUE(controlTag(p.txtConferma).isEmpty());

    // Responsible and technician by their first letters.
    typeText(p.cmbTecnici, QStringLiteral("gi"));
    EXPECT_EQ(p.cmbTecnici->currentText(), QStringLiteral("Giulia D'Angelo"));
}

} // namespace
