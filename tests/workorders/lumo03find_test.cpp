// The panel gets its order: found by number, proposed by the back office,
// picked from the project's orders, and shown from lumo03.

#include "workorders/lumo03paneltest.h"

namespace {

// A back-office record of 25 fields; fields by position from 1.
QString record(QMap<int, QString> fields) {
    // Builds the record one position at a time, 1 to 25, so any position missing from the map
    // becomes an empty field. For example {1:"10007", 2:"011226"} gives "10007|011226" followed by
    // 23 empty fields, with 24 separators in all.
    QStringList out;
    for (int i = 1; i <= 25; ++i)
        out << fields.value(i);
    return out.join('|');
}

// Adds a back-office proposal, a seeding helper and a check on what was asked, on top of the
// shared panel fixture's simulator, launcher and message boxes.
class FindTest : public Lumo03PanelTest {
  protected:
    // Order 10007, known to the back office alone, on project 2401.
    QMap<int, QString> proposta() {
        // Positions left out stay empty. The tests read field 21 as the project, 24 as the
        // company, 18 as the state, 19 as slash-separated contacts and 9 and 10 as the two halves
        // of the description. The trailing space in 9 lets the joined text read "Stampa dei colli
        // per corriere".
        return {{1, "10007"},
                {2, "011226"},
                {4, "12.5"},
                {5, "13.5"},
                {6, "0"},
                {7, "C"},
                {8, "MG"},
                {9, "Stampa dei colli "},
                {10, "per corriere"},
                {15, "NC"},
                {16, "AV"},
                {17, "S"},
                {18, "3"},
                {19, "Sig. Galli/Anna Verdi/x"},
                {20, "T"},
                {21, "2401"},
                {24, "123"}};
    }
    // Rewrites the whole lumo03 map in the simulator state. Inserting under the same number
    // replaces the earlier record, so the cases below that reseed 10007 never pile up.
    void seed(const QString& numero, const QString& rec) {
        sim.updateState([&](QJsonObject& s) {
            QJsonObject orders = s.value("lumo03").toObject();
            orders.insert(numero, QJsonObject{{"ditta", "123"}, {"record", rec}});
            s.insert("lumo03", orders);
        });
    }
    // Matches on a prefix, so asked("KORVEN") also counts "TRBPGM.int KORVEN,010007", whatever
    // number was passed.
    bool asked(const QString& function) const {
        for (const QString& run : runs())
            if (run.startsWith("TRBPGM.int " + function))
                return true;
        return false;
    }
};

// A stored order typed with a leading zero while another project is shown pulls the panel over to
// its own project and shows every stored field.
TEST_F(FindTest, AnOrderOfAnotherProjectBringsItsProject) {
    // The hours worked come from the simulator, not the table. The same 9.75 shows with a dot in
    // the box and with a comma in the time-sheet list.
    sim.updateState([](QJsonObject& s) { s.insert("oreLavorateOdl", QJsonObject{{"10001", "9.75"}}); });
    scegliProgetto(2404);
    // The leading zero is dropped for a stored order: the key is "L10001" and the box shows
    // "10001". The back-office case below keeps the number as typed.
    trova("010001");

    EXPECT_EQ(cmbProgetti->currentData().toInt(), 2401);
    EXPECT_EQ(txtIdprogetto->text(), "2401");
    EXPECT_EQ(p->chiaveOrdine(), "L10001");
    EXPECT_EQ(p->txtIDManualeLumo03->text(), "10001");
    EXPECT_EQ(p->txtDataAperturaLumo03->text(), "040324");
    EXPECT_EQ(p->txtDataAssegnataLumo03->text(), "050324");
    EXPECT_EQ(p->txtDataConsegnaLumo03->text(), "280624");
    EXPECT_EQ(p->txtDataFineProgrammazioneLumo03->text(), "140624");
    EXPECT_TRUE(p->txtDataChiusuraLumo03->text().isEmpty()); // state 6 shows no closing
    EXPECT_EQ(p->txtClienteRichiedenteLumo03->text(), "Dott. Carlo Neri");
    // The programmer's rule keeps the operator label for the hot line's requester only.
    EXPECT_EQ(p->lblBarraOperatore->text(), "");
    EXPECT_EQ(p->txtDescrizioneLumo03->toPlainText(), "Stampa delle giacenze per ubicazione");
    EXPECT_EQ(p->txtNoteLumo03->toPlainText(), "Ordinare per scaffale e ripiano.");
    EXPECT_EQ(p->txtOreProgrammazionePrevisteLumo03->text(), "12");
    EXPECT_EQ(p->txtOreDaFatturareLumo03->text(), "10");
    EXPECT_EQ(p->txtImportoDaFatturareLumo03->text(), "600");
    EXPECT_EQ(p->cmbDestinazioniLumo03->currentText(), "F =Fatturazione");
    EXPECT_EQ(p->cmbRepartoLumo03->currentText(), "P Programmazione Normale");
    EXPECT_EQ(p->cmbFasciaAssegnataLumo03->currentText(), "Mattino");
    EXPECT_TRUE(p->cmbDocumentazioneLumo03->currentText().startsWith("T "));
    EXPECT_EQ(p->cmbRichiedenteLumo03->currentText(), "Niccolò Conti");
    EXPECT_EQ(p->cmbProgrammatoreLumo03->currentText(), "Luca Bianchi");
    EXPECT_EQ(p->cmbTesterLumo03->currentText(), "Anna Verdi");
    EXPECT_TRUE(p->cmbModuloLumo03->currentText().startsWith("MG "));
    EXPECT_EQ(stato(), "6");
    EXPECT_EQ(p->txtOreLavorate->text(), "9.75");
    ASSERT_EQ(p->lstConsuntivoLumo03->topLevelItemCount(), 1);
    EXPECT_EQ(p->lstConsuntivoLumo03->topLevelItem(0)->text(0), "Luca Bianchi");
    EXPECT_EQ(p->lstConsuntivoLumo03->topLevelItem(0)->text(1), "9,75");
    EXPECT_EQ(p->PrerequisitiLumo03.Prerequisiti, "Versione 5.2 del gestionale");
    EXPECT_EQ(p->PrerequisitiLumo03.ProgrammiInteressati, "MAG010, MAG020");
    EXPECT_EQ(p->IstruzioniSpedizioniLumo03.Tipologia, "LIBERA");
    EXPECT_FALSE(p->picChangeProgetto->isHidden());
    EXPECT_FALSE(p->imgDocumentazione->isHidden());
    EXPECT_TRUE(p->cmbAvanzamentoLumo03->isEnabled());
    EXPECT_EQ(p->oldCodiceDocumentazione, "T");
    EXPECT_EQ(p->oldStatoAvanzamento, "6");
    // The order was found in lumo03, so the back office is never asked for it.
    EXPECT_FALSE(asked("KORVEN"));
    EXPECT_TRUE(boxes.shown.isEmpty());
}

// Each typed value is preceded by finding 10005, so every case has a shown order that the bad
// number must clear.
TEST_F(FindTest, ANumberThatIsNoOrderGivesANewOrderAndAsksNobody) {
    scegliProgetto(2401);
    for (const QString& typed : {QString(), QStringLiteral("0"), QStringLiteral("99999999999"),
                                 QStringLiteral("12abc"), QStringLiteral("-5")}) {
        SCOPED_TRACE(typed.toStdString());
        trova("10005");
        trova(typed);
        EXPECT_TRUE(p->txtIDManualeLumo03->text().isEmpty());
        EXPECT_EQ(p->chiaveOrdine(), "");
        EXPECT_TRUE(p->txtDescrizioneLumo03->toPlainText().isEmpty());
        EXPECT_TRUE(p->cmbAvanzamentoLumo03->isEnabled());
        EXPECT_EQ(p->oldCodiceDocumentazione, "");
        // A new order starts in state "1", whatever the order shown before held.
        EXPECT_EQ(p->oldStatoAvanzamento, "1");
        EXPECT_TRUE(p->testoDocumentazioneODL.isEmpty());
    }
    EXPECT_EQ(cmbProgetti->currentData().toInt(), 2401);
    EXPECT_FALSE(asked("KORVEN"));
    EXPECT_TRUE(boxes.shown.isEmpty());
}

// The state, documentation code and documentation text are kept exactly as read, CRLF breaks
// included, so the save can compare against them.
TEST_F(FindTest, TheOrderAsFoundIsKeptForTheSave) {
    scegliProgetto(2401);
    trova("10005");
    EXPECT_EQ(p->oldStatoAvanzamento, "C");
    EXPECT_EQ(p->oldCodiceDocumentazione, "P");
    EXPECT_EQ(p->testoDocumentazioneODL, "Stampa etichette colli\r\nMenu: Magazzino > Spedizioni > "
                                         "Etichette.\r\nL'etichetta riporta il numero "
                                         "d'ordine e il peso.");
}

// Order 10007 exists only in the seeded back-office record, so the find falls through to the back
// office.
TEST_F(FindTest, TheBackOfficeProposesAnOrderOnlyItKnows) {
    seed("10007", record(proposta()));
    sim.updateState([](QJsonObject& s) { s.insert("oreLavorateOdl", QJsonObject{{"10007", "12.50"}}); });
    scegliProgetto(2404);
    trova("010007");

    // The back office is asked for the order and for its hours, both with the number as typed.
    EXPECT_TRUE(runs().contains("TRBPGM.int KORVEN,010007"));
    EXPECT_TRUE(runs().contains("TRBPGM.int ORELAV,010007"));
    EXPECT_EQ(cmbProgetti->currentData().toInt(), 2401);
    // The "R" prefix marks an order proposed by the back office, against "L" for one read from
    // lumo03.
    EXPECT_EQ(p->chiaveOrdine(), "R10007");
    EXPECT_EQ(p->txtIDManualeLumo03->text(), "010007"); // as typed
    EXPECT_EQ(p->txtDataAperturaLumo03->text(), "011226");
    // Halves go to the even neighbour; 0 leaves the box empty.
    EXPECT_EQ(p->txtOreProgrammazionePrevisteLumo03->text(), "12");
    EXPECT_EQ(p->txtOreDaFatturareLumo03->text(), "14");
    EXPECT_EQ(p->txtImportoDaFatturareLumo03->text(), "");
    EXPECT_EQ(p->cmbDestinazioniLumo03->currentText(), "C =Contratto");
    EXPECT_TRUE(p->cmbModuloLumo03->currentText().startsWith("MG "));
    EXPECT_EQ(p->txtDescrizioneLumo03->toPlainText(), "Stampa dei colli per corriere");
    EXPECT_EQ(p->cmbRichiedenteLumo03->currentText(), "Niccolò Conti");
    // The record's programmer, not the one the requester would preset.
    EXPECT_EQ(p->cmbProgrammatoreLumo03->currentText(), "Anna Verdi");
    EXPECT_EQ(p->cmbRepartoLumo03->currentText(), "S Programmazione Speciale");
    // The record's state replaces the evaluation the billing mode moved to.
    EXPECT_EQ(stato(), "3");
    // The project change emptied the number box: the offer date stays empty.
    EXPECT_FALSE(p->picDataOffertaLumo03->isHidden());
    EXPECT_TRUE(p->txtDataOffertaLumo03->text().isEmpty());
    EXPECT_EQ(p->txtClienteRichiedenteLumo03->text(), "Sig. Galli");
    EXPECT_EQ(p->lblBarraOperatore->text(), "");
    EXPECT_TRUE(p->cmbDocumentazioneLumo03->currentText().startsWith("T "));
    EXPECT_EQ(p->txtOreLavorate->text(), "12,5");
    EXPECT_EQ(takeMessages(), QStringList{"Dati proposti da LUMO03."});
    EXPECT_EQ(p->oldStatoAvanzamento, "3");

    // On its own project the number stays in its box: the offer date is today.
    trova("10007");
    EXPECT_EQ(p->txtDataOffertaLumo03->text(), "141226");
    EXPECT_EQ(p->chiaveOrdine(), "R10007");
}

// Each case changes only the project and company fields of the proposal and checks the boxes
// shown, the project left selected and the key.
TEST_F(FindTest, AProposalMustFitTheProject) {
    struct Case {
        const char* name;
        QMap<int, QString> changes;
        int progetto; // the project shown before, 0 for none
        QStringList messages;
        int progettoDopo; // 0: no project
        QString chiave;
    };
    const std::vector<Case> cases = {
        {"a project that does not exist",
         {{21, "9999"}},
         2401,
         {"Il progetto 9999 associato al LUMO03 10007 risulta inesistente."},
         0,
         ""},
        {"no project, the same company",
         {{21, "0"}, {24, "0123"}},
         2401,
         {"Dati proposti da LUMO03."},
         2401,
         "R10007"},
        {"no project, another company",
         {{21, " "}, {24, "245"}},
         2401,
         {"Seleziona un progetto relativo alla ditta 245"},
         0,
         ""},
        {"no project and none shown",
         {{21, ""}},
         0,
         {"Seleziona un progetto relativo alla ditta 123"},
         0,
         ""},
    };
    // Each case starts again from the full proposal and overrides only its own fields.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QMap<int, QString> fields = proposta();
        for (auto it = c.changes.begin(); it != c.changes.end(); ++it)
            fields[it.key()] = it.value();
        seed("10007", record(fields));
        // Setting index -1 leaves no project selected, for the "none shown" case.
        if (c.progetto)
            scegliProgetto(c.progetto);
        else
            cmbProgetti->setCurrentIndex(-1);
        // Only the boxes from this case's find are compared.
        boxes.shown.clear();
        trova("10007");
        EXPECT_EQ(boxes.texts(), c.messages);
        for (const auto& shown : boxes.shown) {
            EXPECT_EQ(shown.title, "VELMARO");
            EXPECT_EQ(shown.icon, MsgIcon::Information);
        }
        // When a project is expected its id is compared. Otherwise the combo must have no
        // selection, so for the first case currentIndex must be -1.
        EXPECT_EQ(c.progettoDopo ? cmbProgetti->currentData().toInt() : cmbProgetti->currentIndex(),
                  c.progettoDopo ? c.progettoDopo : -1);
        EXPECT_EQ(p->chiaveOrdine(), c.chiave);
        EXPECT_EQ(p->txtIDManualeLumo03->text(), c.chiave.isEmpty() ? "" : "10007");
        if (c.chiave.isEmpty()) {
            EXPECT_TRUE(p->txtDescrizioneLumo03->toPlainText().isEmpty());
            EXPECT_TRUE(txtIdprogetto->text().isEmpty());
        }
    }
}

// Dropping the last of the 25 fields leaves 24, which the panel must not read as a proposal.
TEST_F(FindTest, AnUnreadableRecordIsTheBackOfficesErrorAndKeepsTheProject) {
    QStringList short24 = record(proposta()).split('|');
    short24.removeLast();
    seed("10007", short24.join('|'));
    scegliProgetto(2401);
    trova("10007");
    ASSERT_EQ(boxes.shown.size(), 1);
    // The message carries the whole malformed record after the "ERRORE COBOL " prefix.
    EXPECT_EQ(boxes.last().text, "ERRORE COBOL " + short24.join('|'));
    EXPECT_EQ(boxes.last().title, "ERRORE");
    EXPECT_EQ(boxes.last().icon, MsgIcon::Critical);
    EXPECT_EQ(cmbProgetti->currentData().toInt(), 2401);
    EXPECT_EQ(p->chiaveOrdine(), "");
    EXPECT_TRUE(p->txtIDManualeLumo03->text().isEmpty());
    EXPECT_TRUE(p->txtDescrizioneLumo03->toPlainText().isEmpty());

    // An order the back office does not know either: its own message.
    boxes.shown.clear();
    // 10099 is neither stored nor seeded, so the back office answers with its own not-present
    // text.
    trova("10099");
    EXPECT_EQ(boxes.texts(), QStringList{"ERRORE COBOL ODL 10099 NON PRESENTE"});
    EXPECT_TRUE(p->txtIDManualeLumo03->text().isEmpty());
}

// The picker's answer is set once, so every click that opens it would choose 10002.
TEST_F(FindTest, PickingAnOrderOfTheProject) {
    launcher.results["frmSelectLumoXXProgetto.getLumo03Selezionato"] = {true, "10002"};
    // Enabled by hand, so the first click shows that the lack of a project, not a disabled button,
    // keeps the picker closed.
    p->imgCercaLumo03->setEnabled(true);
    p->imgCercaLumo03->click(); // no project: nothing opens
    EXPECT_TRUE(launcher.opened.isEmpty());

    scegliProgetto(2401);
    p->imgCercaLumo03->click();
    ASSERT_EQ(launcher.opened.size(), 1);
    // The picker gets the project id as text and an empty second argument.
    EXPECT_EQ(launcher.opened[0].arguments, (QVariantList{"2401", ""}));
    EXPECT_EQ(p->chiaveOrdine(), "L10002");

    // Leaving the picker without a choice changes nothing.
    launcher.results.clear();
    p->imgCercaLumo03->click();
    EXPECT_EQ(p->chiaveOrdine(), "L10002");
    EXPECT_EQ(p->txtIDManualeLumo03->text(), "10002");
}

// --- The display ---

TEST_F(FindTest, TheDisplayAsksForAStoredRowOfThatProject) {
    scegliProgetto(2401);
    // A marker that only a display that really runs would overwrite.
    p->txtClienteRichiedenteLumo03->setText("segno");
    // A -1 for either the project or the order leaves every field untouched.
    p->displayLumo03(-1, 10001);
    p->displayLumo03(2401, -1);
    EXPECT_EQ(p->txtClienteRichiedenteLumo03->text(), "segno");

    // Order 10003 belongs to 2404: an empty new order, the key as it was.
    selectState(p->cmbAvanzamentoLumo03, "6");
    p->displayLumo03(2401, 10003);
    EXPECT_TRUE(p->txtClienteRichiedenteLumo03->text().isEmpty());
    EXPECT_EQ(p->txtDataAperturaLumo03->text(), "141226");
    EXPECT_EQ(stato(), "1");
    EXPECT_TRUE(p->cmbAvanzamentoLumo03->isEnabled());
    EXPECT_EQ(p->chiaveOrdine(), "");
}

// The updates give 10002 and 10006 the edge values the display must handle: a three-part
// requester, an unknown documentation code, no programmer, half hours, a blank shipping type and
// NULL columns.
TEST_F(FindTest, StoredValuesAsShown) {
    // Without a programmer the operator label keeps what the referent gave it.
    conn().execute(
        "UPDATE lumo03 SET clienteRichiedente='Uno/Due/Tre', documentazione='*', programmatore=NULL, "
        "oreProgrammazionePreviste=7.50, TipoSpedizione=' ', DataSpedizione='2024-06-03' "
        "WHERE idLumo03=10002");
    conn().execute("UPDATE lumo03 SET documentazione=NULL, clienteRichiedente=NULL WHERE idLumo03=10006");
    scegliProgetto(2401);
    trova("10002");
    // Of "Uno/Due/Tre" the first part fills the box and the second, with its slash, goes to the
    // label, while "Tre" is not shown.
    EXPECT_EQ(p->txtClienteRichiedenteLumo03->text(), "Uno");
    EXPECT_EQ(p->lblBarraOperatore->text(), "/Due");
    // 7.50 is shown without its trailing zero.
    EXPECT_EQ(p->txtOreProgrammazionePrevisteLumo03->text(), "7.5");
    // Hours to invoice and amount of 0 show empty.
    EXPECT_TRUE(p->txtImportoDaFatturareLumo03->text().isEmpty());
    EXPECT_EQ(p->cmbDestinazioniLumo03->currentText(), "P =A Carico Progetto");
    // "*" matches no documentation entry: the combo has no selection and the documentation image
    // is hidden.
    EXPECT_EQ(p->cmbDocumentazioneLumo03->currentIndex(), -1);
    EXPECT_TRUE(p->imgDocumentazione->isHidden());
    EXPECT_EQ(p->cmbTesterLumo03->currentText(), "NO");
    // A blank shipping type shows as LIBERA, and the stored date 2024-06-03 shows as ddMMyy,
    // "030624".
    EXPECT_EQ(p->IstruzioniSpedizioniLumo03.Tipologia, "LIBERA");
    EXPECT_EQ(p->IstruzioniSpedizioniLumo03.DataSpedizione, "030624");

    trova("10006");
    EXPECT_EQ(cmbProgetti->currentData().toInt(), 2404);
    // A NULL code also leaves no selection, but unlike "*" it keeps the documentation image
    // visible.
    EXPECT_EQ(p->cmbDocumentazioneLumo03->currentIndex(), -1);
    EXPECT_FALSE(p->imgDocumentazione->isHidden());
    EXPECT_TRUE(p->txtClienteRichiedenteLumo03->text().isEmpty());
    EXPECT_TRUE(p->lblBarraOperatore->text().isEmpty());
    EXPECT_EQ(p->cmbTesterLumo03->currentIndex(), -1);
}

// Orders 10005 (closed) and 10002 (annulled by the update) are found in turn, and the enabled
// state of the panel's widgets is checked for each.
TEST_F(FindTest, TheStoredStateLocksTheOrder) {
    conn().execute("UPDATE lumo03 SET stato='X', dataStato='2024-06-01' WHERE idLumo03=10002");
    scegliProgetto(2401);

    trova("10005"); // closed
    EXPECT_EQ(p->txtDataChiusuraLumo03->text(), "050424");
    EXPECT_EQ(p->lblFieldLumo03[15]->text(), "Data Chiusura");
    EXPECT_FALSE(p->picChangeProgetto->isHidden());
    // A closed order can still change state, closing date, number and some commands.
    for (QWidget* w : std::initializer_list<QWidget*>{p->cmbAvanzamentoLumo03, p->txtDataChiusuraLumo03,
                                                      p->imgCmdLumo03[1], p->imgCmdLumo03[5],
                                                      p->txtIDManualeLumo03, p->imgCmdLumo03[0]})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    // Its description, programmer, delivery date and new time-sheet command stay locked.
    for (QWidget* w : std::initializer_list<QWidget*>{p->txtDescrizioneLumo03, p->cmbProgrammatoreLumo03,
                                                      p->imgCmdLumo03[4], p->txtDataConsegnaLumo03})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();

    trova("10002"); // annulled
    EXPECT_EQ(p->txtDataChiusuraLumo03->text(), "010624");
    // The same date box is labelled by the kind of ending, and the project can no longer be
    // changed.
    EXPECT_EQ(p->lblFieldLumo03[15]->text(), "Data Annullamento");
    EXPECT_TRUE(p->picChangeProgetto->isHidden());
    EXPECT_FALSE(p->cmbAvanzamentoLumo03->isEnabled());
    EXPECT_FALSE(p->imgCmdLumo03[1]->isEnabled());
    EXPECT_TRUE(p->imgCmdLumo03[2]->isEnabled());

    // A closed order without its date shows today.
    conn().execute("UPDATE lumo03 SET dataStato=NULL WHERE idLumo03=10005");
    trova("10005");
    EXPECT_EQ(p->txtDataChiusuraLumo03->text(), "141226");
    // Finding an open order after a locked one unlocks the widgets again.
    trova("10001"); // open: nothing locked
    EXPECT_TRUE(p->txtDescrizioneLumo03->isEnabled());
}

TEST_F(FindTest, TheNoteIsTheNewestSharedAnnotation) {
    QStringList read;
    // Replaces the folder lookup so that the path read can be checked without touching disk.
    p->neighbours.cartellaOrdine = [](const QString& anno, const QString& numero) {
        return "/documenti/" + anno + "/" + numero;
    };
    // Records every path read and whether only the body was asked for. It gives a note only for
    // 10001.
    p->neighbours.annotazioniDelFile = [&](const QString& path, bool bodyOnly) {
        read << path + (bodyOnly ? " body" : " all");
        return path.contains("10001") ? QStringLiteral("Nota condivisa") : QString();
    };
    scegliProgetto(2401);
    trova("10001");
    EXPECT_EQ(p->txtNoteLumo03->toPlainText(), "Nota condivisa");
    trova("10005");
    // An empty shared annotation falls back to the note stored with the order.
    EXPECT_EQ(p->txtNoteLumo03->toPlainText(), "Formato 100x50, stampante Zebra.");
    // Each find reads once, only the body, from the order's folder as year/number and the file
    // named number.annotazioni.txt.
    EXPECT_EQ(read, (QStringList{"/documenti/2024/10001/10001.annotazioni.txt body",
                                 "/documenti/2024/10005/10005.annotazioni.txt body"}));
}

} // namespace
