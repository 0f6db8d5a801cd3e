// Finding, starting and deleting requests, and the pickers of the request panel.
#include "lumoxltest.h"

#include "forms/windowentries.h"

#include <QVariantMap>

namespace {

// Checks how a request is reached and dropped from the panel: finding it by number in any project,
// the rules for what counts as a number, the project list, a new blank request and deletion. It
// also covers the reason, confirmation, notes and time-sheet pickers. Pickers are not opened for
// real: launcher.opened records each entry name with its arguments, and launcher.results scripts
// the value an entry returns, while a missing result stands for leaving the picker. The back
// office simulator sim records runs and can be told to refuse, and righe counts a request's
// database rows to confirm what deletion did.
class LumoXLFind : public LumoXLTest {
  protected:
    // value returns the count as text, so toInt turns a missing row into 0 and a present one into
    // 1.
    int righe(int id) {
        return value(QStringLiteral("SELECT COUNT(*) FROM lumoxl WHERE idLumoXL=%1").arg(id)).toInt();
    }
};

TEST_F(LumoXLFind, TheFinderLooksInEveryProject) {
    // The panel starts in project 2401, so finding 502 must switch it to 2403, both in scelti and
    // in progetto, the current project code as text.
    scegliProgetto(2401);
    mostra(QStringLiteral("502"));
    EXPECT_EQ(scelti.last(), 2403);
    EXPECT_EQ(progetto, QStringLiteral("2403"));
    EXPECT_EQ(panel->txtClienteRichiedente->text(), QStringLiteral("Sig.ra Paola Riva"));
    EXPECT_EQ(controlTag(panel->txtIdManualeLumoXL), QStringLiteral("L502"));

    // A number that no request has (also none at all): the message, the box
    // and the key emptied, the panel cleared and open for a new request.
    for (const QString& numero : {QStringLiteral("9999"), QString(), QStringLiteral("0")}) {
        boxes.shown.clear();
        const QList<qint32> prima = scelti;
        mostra(numero);
        expectMessages(boxes, {QStringLiteral("Richiesta assistenza tecnica inesistente.")},
                       QStringLiteral("VELMARO"), MsgIcon::Critical);
        EXPECT_EQ(scelti, prima);
        EXPECT_TRUE(panel->txtIdManualeLumoXL->text().isEmpty());
        EXPECT_TRUE(controlTag(panel->txtIdManualeLumoXL).isEmpty());
        EXPECT_TRUE(panel->txtClienteRichiedente->text().isEmpty());
        EXPECT_TRUE(panel->cmbRichiedenti->isEnabled());
    }
}

// Only a whole number is a request's number: any other text finds nothing,
// however it starts.
TEST_F(LumoXLFind, TheFinderTakesAWholeNumberOrNothing) {
    struct Caso {
        QString digitato;
        bool trovata;
    };
    // Spaces around the number and leading zeros still find 503. Signs, decimals, inner spaces,
    // trailing text and numbers past 32 bits find nothing; 4294967799 is 2^32 + 503, so cutting it
    // to 32 bits would land on 503.
    const Caso casi[] = {
        {QStringLiteral("503"), true},
        {QStringLiteral(" 503 "), true},
        {QStringLiteral("000503"), true},
        {QStringLiteral("503 OR 1=1"), false},
        {QStringLiteral("503abc"), false},
        {QStringLiteral("5 03"), false},
        {QStringLiteral("503.0"), false},
        {QStringLiteral("+503"), false},
        {QStringLiteral("-503"), false},
        {QStringLiteral("4294967799"), false}, // 503 beyond 32 bits
        {QStringLiteral("99999999999999999999"), false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.digitato.toStdString());
        // Each case starts again in 2403 with no boxes and no recorded projects, so a found
        // request must add exactly one switch to 2401.
        scegliProgetto(2403);
        boxes.shown.clear();
        scelti.clear();
        mostra(c.digitato);
        if (c.trovata) {
            EXPECT_TRUE(boxes.shown.isEmpty());
            EXPECT_EQ(scelti, QList<qint32>{2401});
            EXPECT_EQ(controlTag(panel->txtIdManualeLumoXL), QStringLiteral("L503"));
            EXPECT_EQ(panel->txtClienteRichiedente->text(), QStringLiteral("Dott. Carlo Neri"));
        } else {
            expectMessages(boxes, {QStringLiteral("Richiesta assistenza tecnica inesistente.")},
                           QStringLiteral("VELMARO"), MsgIcon::Critical);
            EXPECT_TRUE(scelti.isEmpty());
            // A number that finds nothing leaves the current project as it was.
            EXPECT_EQ(progetto, QStringLiteral("2403"));
            EXPECT_TRUE(panel->txtIdManualeLumoXL->text().isEmpty());
            EXPECT_TRUE(controlTag(panel->txtIdManualeLumoXL).isEmpty());
            EXPECT_TRUE(panel->txtClienteRichiedente->text().isEmpty());
        }
    }
}

TEST_F(LumoXLFind, EnterAndLeavingTheNumberBoxFindTheRequest) {
    // The frame is shown and made active so that setFocus takes effect and leaving the box moves
    // the focus for real.
    frame.show();
    QApplication::setActiveWindow(&frame);
    panel->txtIdManualeLumoXL->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), panel->txtIdManualeLumoXL);
    // The number box drops anything that is not a digit while typing, so "5x03" becomes "503".
    typeText(panel->txtIdManualeLumoXL, QStringLiteral("5x03"));
    EXPECT_EQ(panel->txtIdManualeLumoXL->text(), QStringLiteral("503"));
    // Return moves the focus out of the box, and leaving the box finds the typed request and
    // switches to its project 2401.
    pressKey(panel->txtIdManualeLumoXL, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_NE(QApplication::focusWidget(), panel->txtIdManualeLumoXL);
    EXPECT_EQ(controlTag(panel->txtIdManualeLumoXL), QStringLiteral("L503"));
    EXPECT_EQ(scelti, (QList<qint32>{2401}));
}

TEST_F(LumoXLFind, TheProjectsListAndANewRequest) {
    // Without a project the list is not offered.
    panel->imgCercaLumoXL->click();
    EXPECT_TRUE(launcher.opened.isEmpty());

    scegliProgetto(2403);
    panel->imgCercaLumoXL->click();
    ASSERT_EQ(launcher.opened.size(), 1);
    EXPECT_EQ(launcher.opened[0].entry, QStringLiteral("frmSelectLumoXXProgetto.getLumoXLSelezionato"));
    // The project list receives the project code as text and an empty second argument, and opening
    // it leaves the number box empty.
    EXPECT_EQ(launcher.opened[0].arguments, (QVariantList{QStringLiteral("2403"), QString()}));
    EXPECT_TRUE(panel->txtIdManualeLumoXL->text().isEmpty());

    // The scripted list returns the padded number "00501"; the panel loads request 501 from it and
    // sets the key L501.
    launcher.results[kEntrySelezionaLumoXL] = {true, QStringLiteral("00501")};
    panel->imgCercaLumoXL->click();
    EXPECT_EQ(controlTag(panel->txtIdManualeLumoXL), QStringLiteral("L501"));
    EXPECT_EQ(panel->txtClienteRichiedente->text(), QStringLiteral("Sig. Bruno Galli"));

    // A new request: number and key emptied, the panel cleared and open.
    mostra(QStringLiteral("502"));
    // A new request clears the number, the key and the fields and opens the panel, then fills the
    // opening date with 141226, the day the reason picker below sends as 14/12/2026.
    panel->executeNuovoLumoXL();
    EXPECT_TRUE(panel->txtIdManualeLumoXL->text().isEmpty());
    EXPECT_TRUE(controlTag(panel->txtIdManualeLumoXL).isEmpty());
    EXPECT_TRUE(panel->txtClienteRichiedente->text().isEmpty());
    EXPECT_TRUE(panel->cmbTecnici->isEnabled());
    EXPECT_EQ(panel->txtDataApertura->text(), QStringLiteral("141226"));
}

TEST_F(LumoXLFind, DeletingGoesToTheBackOfficeFirstAndKeepsTheInterventions) {
    const QString domanda = QStringLiteral("Confermi cancellazione lumoxl selezionato?");
    // Nothing is loaded: nothing happens.
    panel->imgCancellaLumoXL->click();
    EXPECT_TRUE(boxes.shown.isEmpty());

    // One intervention: deleted after the question; the intervention stays.
    mostra(QStringLiteral("501"));
    // Clearing the journal first makes runs() list only what this deletion sends.
    sim.clearJournal();
    panel->imgCancellaLumoXL->click();
    EXPECT_EQ(takeMessages(), QStringList{domanda});
    // The back office receives DEL with the padded number, the database row goes, and the row in
    // mandato_lumoxl is kept.
    EXPECT_EQ(runs(), QStringList{QStringLiteral("TRB301.int DEL,00501")});
    EXPECT_EQ(righe(501), 0);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM mandato_lumoxl WHERE idLumoXL=501")),
              QStringLiteral("1"));
    EXPECT_TRUE(panel->txtIdManualeLumoXL->text().isEmpty());
    EXPECT_TRUE(controlTag(panel->txtIdManualeLumoXL).isEmpty());
    EXPECT_TRUE(panel->txtClienteRichiedente->text().isEmpty());

    // No intervention; the answer No first.
    mostra(QStringLiteral("503"));
    sim.clearJournal();
    // The message boxes answer from their queue, so this question gets No and nothing is sent. The
    // next click falls back to the default answer, which deletes row 503.
    boxes.answers.enqueue(MsgAnswer::No);
    panel->imgCancellaLumoXL->click();
    EXPECT_EQ(takeMessages(), QStringList{domanda});
    EXPECT_TRUE(runs().isEmpty());
    EXPECT_EQ(righe(503), 1);
    panel->imgCancellaLumoXL->click();
    EXPECT_EQ(righe(503), 0);

    // Two interventions: refused.
    conn().execute(
        QStringLiteral("INSERT INTO mandato_lumoxl (Serie, idLumoXL, progressivo, data, operatore) "
                       "VALUES ('X', 502, 2, '2024-04-10', 'NC')"));
    mostra(QStringLiteral("502"));
    panel->enableLumoXL(); // locked by the back office; the refusal comes from the interventions
    boxes.shown.clear();
    sim.clearJournal();
    panel->imgCancellaLumoXL->click();
    // With two interventions no question is asked; a single YesNo box titled ATTENZIONE explains
    // the refusal, nothing is sent and the key stays.
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.last().text,
              QStringLiteral("LUMOXL con Mandati. La cancellazione non verrà effettuata."));
    EXPECT_EQ(boxes.last().buttons, MsgButtons::YesNo);
    EXPECT_EQ(boxes.last().title, QStringLiteral("ATTENZIONE"));
    EXPECT_TRUE(runs().isEmpty());
    EXPECT_EQ(righe(502), 1);
    EXPECT_EQ(controlTag(panel->txtIdManualeLumoXL), QStringLiteral("L502"));
}

TEST_F(LumoXLFind, ARefusedDeletionLeavesTheRow) {
    mostra(QStringLiteral("501"));
    // The back office answers "LUMOXL FATTURATO"; the panel shows it after "Errore Cobol" and then
    // "LUMOXL NON CANCELLATO", and keeps the row and the key.
    sim.scriptReply(QStringList{QStringLiteral("LUMOXL FATTURATO")});
    panel->imgCancellaLumoXL->click();
    EXPECT_EQ(takeMessages(), (QStringList{QStringLiteral("Confermi cancellazione lumoxl selezionato?"),
                                           QStringLiteral("Errore Cobol LUMOXL FATTURATO"),
                                           QStringLiteral("LUMOXL NON CANCELLATO")}));
    EXPECT_EQ(righe(501), 1);
    EXPECT_EQ(controlTag(panel->txtIdManualeLumoXL), QStringLiteral("L501"));
}

TEST_F(LumoXLFind, TheReasonPicker) {
    // Without a project there is nothing to pick from.
    panel->imgSelectCausale->click();
    EXPECT_TRUE(launcher.opened.isEmpty());

    scegliProgetto(2403);
    // The scripted selection returns a map whose code, description and flagYN fill the reason
    // line; flagYN SI gives "(Con Contratto)".
    launcher.results[kEntrySezioniContrattoSeleziona] = {
        true, QVariantMap{{"codiceCausale", "A1"},
                          {"descrizioneCausale", "Assistenza Operativa Server Dell PowerEdge T150"},
                          {"flagYN", "SI"}}};
    panel->imgSelectCausale->click();
    ASSERT_EQ(launcher.opened.size(), 1);
    EXPECT_EQ(launcher.opened[0].entry, QStringLiteral("frmListaSezioniContratto.seleziona"));
    // The picker gets 245, the same code the confirmation picker sends for project 2403, and the
    // opening date rewritten from 141226 to 14/12/2026.
    EXPECT_EQ(launcher.opened[0].arguments,
              (QVariantList{QStringLiteral("245"), QStringLiteral("14/12/2026")}));
    EXPECT_EQ(panel->txtCausaleSezioneContratto->text(),
              QStringLiteral("A1 Assistenza Operativa Server Dell PowerEdge T150 (Con Contratto)"));

    // An opening date that is no date asks for the sections without a day;
    // leaving the picker keeps the reason.
    panel->txtDataApertura->setText(QStringLiteral("3112"));
    launcher.results.remove(kEntrySezioniContrattoSeleziona);
    panel->imgSelectCausale->click();
    EXPECT_EQ(launcher.opened[1].arguments.value(1), QVariant(QStringLiteral("-1")));
    EXPECT_EQ(panel->txtCausaleSezioneContratto->text(),
              QStringLiteral("A1 Assistenza Operativa Server Dell PowerEdge T150 (Con Contratto)"));

    // flagYN NO gives "(Senza Contratto)" after the code and description.
    launcher.results[kEntrySezioniContrattoSeleziona] = {
        true,
        QVariantMap{{"codiceCausale", "B1"}, {"descrizioneCausale", "Assistenza Rete"}, {"flagYN", "NO"}}};
    panel->imgSelectCausale->click();
    EXPECT_EQ(panel->txtCausaleSezioneContratto->text(),
              QStringLiteral("B1 Assistenza Rete (Senza Contratto)"));
}

TEST_F(LumoXLFind, TheConfirmationPicker) {
    // The back office simulator gets one confirmation line for code 245; the picker's list is read
    // from it through a CNF run.
    sim.updateState([](QJsonObject& s) {
        s.insert("conferme", QJsonObject{{"245", QJsonArray{QJsonObject{{"serie", "A"},
                                                                        {"anno", "24"},
                                                                        {"numero", "00123"},
                                                                        {"dettaglio", "1"},
                                                                        {"riga", "2"},
                                                                        {"data", "01/03/2024"},
                                                                        {"articolo", "ATC"},
                                                                        {"descrizione", "Assistenza"},
                                                                        {"quantita", "10"},
                                                                        {"prezzo", "55"}}}}});
    });
    // Not without a chosen project.
    panel->imgCercaConferme->click();
    EXPECT_TRUE(launcher.opened.isEmpty());

    scegliProgetto(2403);
    // Tariff H and an agreed amount of 40 are set first so the test can see the chosen
    // confirmation clear both.
    scegli(panel->cmbTipoTariffa, QStringLiteral("H"));
    panel->txtImportoAlternativo->setText(QStringLiteral("40"));
    CConferma scelta;
    scelta.setTag(QStringLiteral("A-24-123-1-2"));
    // The picker returns a CConferma carrying only its tag; the panel rebuilds the visible text
    // from the tag's parts.
    launcher.results[kEntryListaConferme] = {true, QVariant::fromValue(scelta)};
    panel->imgCercaConferme->click();
    ASSERT_EQ(launcher.opened.size(), 1);
    EXPECT_EQ(launcher.opened[0].entry, QStringLiteral("frmListaConferme.execute"));
    // The first argument is the list read from the back office; item(1) reads its only entry,
    // whose tag keeps the number without the leading zeros.
    const auto righe = launcher.opened[0].arguments.value(0).value<KeyedList<CConferma>>();
    ASSERT_EQ(righe.count(), 1);
    EXPECT_EQ(righe.item(1).getTag(), QStringLiteral("A-24-123-1-2"));
    // With no current confirmation the second argument is an invalid QVariant; the third is false.
    EXPECT_FALSE(launcher.opened[0].arguments.value(1).isValid());
    EXPECT_EQ(launcher.opened[0].arguments.value(2), QVariant(false));
    // Reading the confirmations takes one CNF run with the code 245 and an empty last field.
    EXPECT_EQ(runs(), QStringList{QStringLiteral("TRB301.int CNF,245,")});
    // The confirmation replaces the tariff.
    EXPECT_EQ(panel->txtConferma->text(), QStringLiteral("A..123/2 24"));
    EXPECT_EQ(controlTag(panel->txtConferma), QStringLiteral("A-24-123-1-2"));
    EXPECT_EQ(panel->cmbTipoTariffa->currentIndex(), -1);
    EXPECT_TRUE(panel->picImportoAlternativo->isHidden());
    EXPECT_TRUE(panel->txtImportoAlternativo->text().isEmpty());

    // The current confirmation is handed over; leaving with Esci empties it.
    launcher.results.remove(kEntryListaConferme);
    panel->imgCercaConferme->click();
    EXPECT_EQ(launcher.opened[1].arguments.value(1).value<CConferma>().getTag(),
              QStringLiteral("A-24-123-1-2"));
    EXPECT_TRUE(panel->txtConferma->text().isEmpty());
    EXPECT_TRUE(controlTag(panel->txtConferma).isEmpty());

    // A project without a company asks nothing.
    conn().execute(QStringLiteral("UPDATE progetti SET ditta=NULL WHERE idProgetto=2403"));
    panel->imgCercaConferme->click();
    EXPECT_EQ(launcher.opened.size(), 2);
}

TEST_F(LumoXLFind, NotesEditorAndTechnicianTimeSheet) {
    scegliProgetto(2403);
    panel->txtNoteLumoXL->setPlainText(QStringLiteral("prima"));
    // The notes editor gets the current notes; with no result scripted the notes stay "prima".
    panel->imgEspandiNoteLumoXL->click();
    EXPECT_EQ(launcher.opened.value(0).entry, QStringLiteral("frmText.getText"));
    EXPECT_EQ(launcher.opened.value(0).arguments, QVariantList{QStringLiteral("prima")});
    EXPECT_EQ(panel->txtNoteLumoXL->toPlainText(), QStringLiteral("prima"));
    // A scripted result replaces the notes with the text the editor returns.
    launcher.results[kEntryText] = {true, QStringLiteral("dopo")};
    panel->imgEspandiNoteLumoXL->click();
    EXPECT_EQ(panel->txtNoteLumoXL->toPlainText(), QStringLiteral("dopo"));

    // The technician time sheet: only with a request number and a technician.
    launcher.opened.clear();
    // With no request shown, the time sheet does not open.
    panel->imgNuovoMandatoLumoXL->click();
    EXPECT_TRUE(launcher.opened.isEmpty());
    // Request 501 read (502 may no longer be changed: its command is locked).
    mostra(QStringLiteral("501"));
    // With the technician cleared, an information box asks for one and nothing is opened.
    panel->cmbTecnici->setCurrentIndex(-1);
    panel->imgNuovoMandatoLumoXL->click();
    expectMessages(boxes, {QStringLiteral("Specificare l'operatore del mandato")}, QStringLiteral("VELMARO"),
                   MsgIcon::Information);
    EXPECT_TRUE(launcher.opened.isEmpty());
    // The time sheet gets the technician's code, GD for Giulia, and the unpadded request number as
    // text.
    scegli(panel->cmbTecnici, QStringLiteral("Giulia"));
    panel->imgNuovoMandatoLumoXL->click();
    ASSERT_EQ(launcher.opened.size(), 1);
    EXPECT_EQ(launcher.opened[0].entry, QStringLiteral("frmMandatoLumoXL.executeInserimentoMandatoExt"));
    EXPECT_EQ(launcher.opened[0].arguments, (QVariantList{QStringLiteral("GD"), QStringLiteral("501")}));
}

} // namespace
