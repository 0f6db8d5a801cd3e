/*
 * Tests the modules tab of the activity workspace, where the module tree shows one project's rows
 * of the moduli table. A pick from the catalogue only replaces the tree. "Aggiorna Moduli" writes
 * the shown codes to a local file, runs the back-office MODMOD step on it and then rewrites the
 * project's table rows, while "Cancella moduli" asks before removing the ticked codes. The
 * fixture's helpers read the tree (rows), read the table (stored) and tick a code, so each test
 * can compare screen, file, run and table. A lock or an interrupted statement during the load
 * leaves the project not read whole, and saves and deletes are then refused until the project is
 * chosen again.
 */
#include "workspace/workspacetest.h"

#include "common/letture.h"
#include "support/dbfaults.h"
#include "workspace/modulicollection.h"

#include <QAbstractItemView>
#include <memory>

namespace {

// How the workspace shows the project, and its modules, again.
const QString kProgettoDiNuovo =
    QStringLiteral("Scegliere di nuovo il progetto nell'elenco dei progetti e ripetere il salvataggio.");

class ModulesTest : public WorkspaceTest {
  protected:
    // The base setup runs first. The capture added after it is what the tests read back through
    // localFile(): the file named in the MODMOD run.
    void SetUp() override {
        WorkspaceTest::SetUp();
        catchLocalFile(QStringLiteral("TRB371.int"), QStringLiteral("MODMOD"));
    }
    // Rows come in the order the tree shows them, each as column 0, '=', column 1, so a comparison
    // checks order as well as content.
    QStringList rows() {
        QStringList out;
        for (int i = 0; i < w.lstModuliProgetto->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* r = w.lstModuliProgetto->topLevelItem(i);
            out << r->text(0) + QLatin1Char('=') + r->text(1);
        }
        return out;
    }
    // The table-side counterpart of rows(): one project's rows, 2401 unless given, as
    // "code=description". The query sorts them by code, so the order of saving does not matter; a
    // project with no rows gives an empty list.
    QStringList stored(int progetto = 2401) {
        RecordSet rs = conn().query(
            QStringLiteral("SELECT modulo, descrizione FROM moduli WHERE idProgetto=%1 ORDER BY modulo")
                .arg(progetto));
        QStringList out;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            out << rs.field(0).toString() + QLatin1Char('=') + rs.field(1).toString();
        return out;
    }
    // Checks column 0 of every top-level row with that code. An unknown code ticks nothing, and a
    // repeated code ticks each copy.
    void tick(const QString& code) {
        for (int i = 0; i < w.lstModuliProgetto->topLevelItemCount(); ++i)
            if (w.lstModuliProgetto->topLevelItem(i)->text(0) == code)
                w.lstModuliProgetto->topLevelItem(i)->setCheckState(0, Qt::Checked);
    }
    // Entry of the module picker. A result stored under this key in launcher.results is what the
    // next click on the catalogue button gets back.
    const QString kPicker = QStringLiteral("frmListaModuli.execute");
};

TEST_F(ModulesTest, PickingChangesTheListOnlyAndSavingReplacesTheRows) {
    withWorkspace([&] {
        scegliProgetto(2401);
        tab(3);
        // "Esci": nothing changes.
        w.imgVisualizzaTuttiModuli->click();
        // No picker result is queued yet, so the click leaves the tree as loaded. The picker's
        // first argument is the list shown, two entries.
        const QVariantList current = launcher.opened.last().arguments.at(0).toList();
        ASSERT_EQ(current.size(), 2);
        EXPECT_EQ(rows().size(), 2);

        // A quote, double quotes and a backslash in codes and descriptions check that they reach
        // tree, file and table unchanged.
        const QVector<CDitta> chosen = {{"CG", "Contabilità generale"},
                                        {"VE'N", "Vendite \"e\" fatturazione \\ bis"},
                                        {"MAG", "Magazzino"}};
        launcher.results[kPicker] = {true, workspace::moduliComeVariant(chosen)};
        w.imgVisualizzaTuttiModuli->click();
        EXPECT_EQ(rows(), (QStringList{"CG=Contabilità generale", "VE'N=Vendite \"e\" fatturazione \\ bis",
                                       "MAG=Magazzino"}));
        // Picking alone writes nothing: the table still holds the two seeded rows.
        EXPECT_EQ(stored(), (QStringList{"CG=Contabilità generale", "MG=Magazzino"}));

        w.imgAggiornaModuli->click();
        EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join(" / ").toStdString();
    });
    // The file holds the project number padded to nine digits, then each shown code after a '|' in
    // tree order, ended by CRLF.
    EXPECT_EQ(localFile(), QByteArray("000002401|CG|VE'N|MAG\r\n"));
    // Exactly one MODMOD run is made, given the file whose name carries the same nine-digit
    // number.
    EXPECT_EQ(runs().filter("MODMOD"), QStringList{"TRB371.int MODMOD,/usr/tmp/moduli000002401.txt"});
    // After the run the table holds exactly the picked rows, descriptions included. Because
    // stored() sorts them, MAG comes before VE'N.
    EXPECT_EQ(stored(), (QStringList{"CG=Contabilità generale", "MAG=Magazzino",
                                     "VE'N=Vendite \"e\" fatturazione \\ bis"}));
    // Another project's rows are left as they were.
    EXPECT_EQ(stored(2404), QStringList{"FE=Fatturazione elettronica"});
}

// Modules that could not be read are no empty list: told once, and neither
// "Aggiorna Moduli" nor "Cancella moduli" writes a list over them until the
// project is shown again whole.
TEST_F(ModulesTest, ModulesNotReadAreNeitherSavedNorDeletedUntilShownAgain) {
    const QString nonLetti = QStringLiteral("i moduli del progetto 2401");
    withWorkspace([&] {
        // The table is held while the project is chosen, so reading its modules fails with the
        // busy message. reset releases it before the rest of the test.
        auto tenuta = std::make_unique<TableHeld>(conn(), databaseName(), QStringLiteral("moduli"), 1);
        scegliProgetto(2401);
        tenuta.reset();
        EXPECT_EQ(boxes.texts(),
                  QStringList{QStringLiteral("Impossibile leggere ") + nonLetti +
                              QStringLiteral(": il database è occupato da un'altra operazione. "
                                             "Riprovare tra qualche istante.")});
        // The failed read leaves the tree empty rather than half filled.
        EXPECT_TRUE(rows().isEmpty());

        // A list picked from the catalogue is not the stored one read whole.
        launcher.results[kPicker] = {true,
                                     workspace::moduliComeVariant(QVector<CDitta>{{"CG", "Contabilità"}})};
        w.imgVisualizzaTuttiModuli->click();
        ASSERT_EQ(rows(), QStringList{"CG=Contabilità"});
        // Earlier boxes are dropped so that only what save and delete show is compared below.
        boxes.shown.clear();
        w.imgAggiornaModuli->click();
        tick(QStringLiteral("CG"));
        w.imgCancellaModuli->click();
        // Exactly two boxes appear. The save is refused with the incomplete-load text, and the
        // delete with its own text naming the same modules, and no confirmation is asked.
        EXPECT_EQ(boxes.texts(),
                  (QStringList{testoCaricamentoIncompleto(nonLetti, kProgettoDiNuovo),
                               QStringLiteral("Non è stato possibile leggere per intero ") + nonLetti +
                                   QStringLiteral(": nessun dato è stato cancellato. Scegliere di nuovo il "
                                                  "progetto nell'elenco dei progetti e ripetere la "
                                                  "cancellazione.")}));
        // Neither refusal reaches the back office, and the table keeps the seeded rows.
        EXPECT_TRUE(runs().filter("MODMOD").isEmpty());
        EXPECT_EQ(stored(), (QStringList{"CG=Contabilità generale", "MG=Magazzino"}));

        // Shown again whole: saved.
        boxes.shown.clear();
        // Moving to another project and back reads 2401 again with the table free, which lifts the
        // refusal.
        scegliProgetto(2404);
        scegliProgetto(2401);
        EXPECT_EQ(rows(), (QStringList{"CG=Contabilità generale", "MG=Magazzino"}));
        w.imgAggiornaModuli->click();
        EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join(" / ").toStdString();
    });
    // Only the save made after the whole read ran, so the file holds the stored codes.
    EXPECT_EQ(runs().filter("MODMOD"), QStringList{"TRB371.int MODMOD,/usr/tmp/moduli000002401.txt"});
    EXPECT_EQ(localFile(), QByteArray("000002401|CG|MG\r\n"));
}

// "Cancella moduli" on a project whose type could not be read: refused as
// the deletion it is, before anything is asked or sent.
TEST_F(ModulesTest, DeletingModulesOfAProjectNotReadWholeIsRefusedAsADeletion) {
    withWorkspace([&] {
        {
            // The read of the project type is interrupted while 2401 is chosen. The modules still
            // load (two rows below), but the project as a whole is not read.
            StatementInterrupted interrotta(conn(), QStringLiteral("SELECT TipologiaProgetto FROM progetti"));
            scegliProgetto(2401);
        }
        tab(3);
        ASSERT_EQ(rows(), (QStringList{"CG=Contabilità generale", "MG=Magazzino"}));
        tick(QStringLiteral("MG"));
        boxes.shown.clear();
        // The delete is refused with the project-level text as the only box. No confirmation is
        // asked and nothing is sent.
        w.imgCancellaModuli->click();
        EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral(
                                     "Non è stato possibile leggere per intero il progetto 2401: nessun "
                                     "dato è stato cancellato. Scegliere di nuovo il progetto "
                                     "nell'elenco dei progetti e ripetere la cancellazione.")});
        EXPECT_EQ(boxes.last().title, QStringLiteral("ATTENZIONE"));
    });
    EXPECT_TRUE(runs().filter("MODMOD").isEmpty());
    EXPECT_EQ(stored(), (QStringList{"CG=Contabilità generale", "MG=Magazzino"}));
}

// Choosing in the project list the project shown, as the user does (the list
// drops down, the entry is picked), shows it again: the modules not read are
// read again and, read whole, saved. A choice of another project loads it
// once.
TEST_F(ModulesTest, ChoosingTheProjectShownAgainShowsItAgain) {
    const QString nonLetti = QStringLiteral("i moduli del progetto 2401");
    // Picks the entry of the list that many rows below the one shown.
    const auto scegliDallaLista = [&](int righe) {
        // The popup is shown and events are processed so its view takes the keys. Each Down moves
        // one entry and Return picks it, as a user would.
        w.cmbProgetti->showPopup();
        QApplication::processEvents();
        for (int i = 0; i < righe; ++i)
            pressKey(w.cmbProgetti->view(), Qt::Key_Down);
        pressKey(w.cmbProgetti->view(), Qt::Key_Return);
        QApplication::processEvents();
    };
    withWorkspace([&] {
        {
            // Holding the table only for the load makes the modules unreadable, which gives one
            // message and an empty tree.
            TableHeld tenuta(conn(), databaseName(), QStringLiteral("moduli"), 1);
            scegliProgetto(2401);
        }
        EXPECT_EQ(takeMessages().size(), 1);
        EXPECT_TRUE(rows().isEmpty());
        // A save before the project is shown again is refused with the incomplete-load text.
        w.imgAggiornaModuli->click();
        EXPECT_EQ(takeMessages(), QStringList{testoCaricamentoIncompleto(nonLetti, kProgettoDiNuovo)});

        const int indice = w.cmbProgetti->currentIndex();
        // Zero Downs picks the entry already shown. The index stays the same, yet the modules are
        // read again, now whole, so the save goes through.
        scegliDallaLista(0);
        EXPECT_EQ(w.cmbProgetti->currentIndex(), indice);
        EXPECT_EQ(rows(), (QStringList{"CG=Contabilità generale", "MG=Magazzino"}));
        w.imgAggiornaModuli->click();
        EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join(" / ").toStdString();

        // The next entry must exist for the second pick.
        ASSERT_LT(indice + 1, w.cmbProgetti->count());
        const QString progetto = w.cmbProgetti->itemData(indice + 1).toString();
        // Statements are recorded from here on, so only the load caused by the next pick is
        // counted.
        StatementRecorder letti(conn());
        scegliDallaLista(1);
        EXPECT_EQ(w.cmbProgetti->currentIndex(), indice + 1);
        int letture = 0;
        // Counts the reads of the new project's row; a count of exactly one shows that the pick
        // triggers a single load.
        for (const auto& istruzione : letti.statements())
            if (istruzione.sql == QStringLiteral("SELECT * FROM progetti WHERE idProgetto=") + progetto)
                ++letture;
        EXPECT_EQ(letture, 1);
    });
    EXPECT_EQ(runs().filter("MODMOD"), QStringList{"TRB371.int MODMOD,/usr/tmp/moduli000002401.txt"});
}

TEST_F(ModulesTest, AnEmptyListIsSavedToo) {
    withWorkspace([&] {
        scegliProgetto(2401);
        // The pick is accepted with an empty list, rather than cancelled.
        launcher.results[kPicker] = {true, QVariantList()};
        w.imgVisualizzaTuttiModuli->click();
        EXPECT_TRUE(rows().isEmpty());
        w.imgAggiornaModuli->click();
    });
    // An empty list still writes the file, holding only the padded project number and CRLF, and it
    // empties the project's table rows.
    EXPECT_EQ(localFile(), QByteArray("000002401\r\n"));
    EXPECT_TRUE(stored().isEmpty());
}

TEST_F(ModulesTest, DeletingTheTickedModules) {
    // Three more rows join the two seeded ones, so 2401 shows five.
    conn().execute(
        QStringLiteral("INSERT INTO moduli VALUES (2401, 'VE', 'Vendite'), (2401, 'AC', 'Acquisti'), "
                       "(2401, 'PR', 'Produzione')"));
    withWorkspace([&] {
        scegliProgetto(2401);
        ASSERT_EQ(rows().size(), 5);
        tick(QStringLiteral("MG"));
        tick(QStringLiteral("PR"));
        // "No" changes nothing, in the back office either.
        boxes.answers.enqueue(MsgAnswer::No);
        w.imgCancellaModuli->click();
        EXPECT_TRUE(runs().filter("MODMOD").isEmpty());
        EXPECT_EQ(stored().size(), 5);

        boxes.answers.enqueue(MsgAnswer::Yes);
        w.imgCancellaModuli->click();
        // After Yes, the three unticked rows remain and none keeps a tick.
        EXPECT_EQ(rows().size(), 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(w.lstModuliProgetto->topLevelItem(i)->checkState(0), Qt::Unchecked);
    });
    // Both clicks asked the same question, one for each answer.
    EXPECT_EQ(boxes.texts(), (QStringList{"Confermi cancellazione moduli selezionati?",
                                          "Confermi cancellazione moduli selezionati?"}));
    EXPECT_EQ(boxes.last().title, QStringLiteral("VELMARO"));
    // Only the confirmed click ran, and the file lists the remaining codes after the project
    // number.
    EXPECT_EQ(runs().filter("MODMOD").size(), 1);
    QStringList sent = QString::fromLatin1(localFile()).trimmed().split(QLatin1Char('|'));
    EXPECT_EQ(sent.takeFirst(), QStringLiteral("000002401"));
    // The order of codes in the file is not what is checked, so the codes are sorted before
    // comparing.
    sent.sort();
    EXPECT_EQ(sent, (QStringList{"AC", "CG", "VE"}));
    EXPECT_EQ(stored(), (QStringList{"AC=Acquisti", "CG=Contabilità generale", "VE=Vendite"}));
}

TEST_F(ModulesTest, DeletingWithNothingTickedReloadsFromTheTable) {
    withWorkspace([&] {
        scegliProgetto(2401);
        launcher.results[kPicker] = {true,
                                     workspace::moduliComeVariant(QVector<CDitta>{{"CG", "Contabilità"}})};
        w.imgVisualizzaTuttiModuli->click();
        ASSERT_EQ(rows().size(), 1);
        // With no tick there is no question; the tree is read again from the table and shows two
        // rows.
        w.imgCancellaModuli->click();
        EXPECT_EQ(rows().size(), 2); // the unsaved pick is gone
    });
    EXPECT_TRUE(boxes.shown.isEmpty());
    // The one shown code reaches the file, while the table still holds its two rows and no box is
    // shown.
    EXPECT_EQ(localFile(), QByteArray("000002401|CG\r\n"));
    EXPECT_EQ(stored().size(), 2);
}

TEST_F(ModulesTest, AnUnreachableOrRefusingBackOfficeLeavesTheTable) {
    withWorkspace([&] {
        scegliProgetto(2401);
        launcher.results[kPicker] = {true, workspace::moduliComeVariant(QVector<CDitta>{{"XX", "Altro"}})};
        w.imgVisualizzaTuttiModuli->click();
        // The next back-office run answers with this error text.
        sim.scriptReply({QStringLiteral("ERRORE TRACCIATO MODULI")});
        w.imgAggiornaModuli->click();
        // The reply is shown after "Errore Cobol", and then the save is reported as not done.
        EXPECT_EQ(takeMessages(),
                  (QStringList{"Errore Cobol ERRORE TRACCIATO MODULI", "MODULI NON AGGIORNATI"}));
        // With the server down, the socket error is reported the same way.
        takeServerDown();
        w.imgAggiornaModuli->click();
        EXPECT_EQ(takeMessages(), (QStringList{"Errore Connessione SOCKET", "MODULI NON AGGIORNATI"}));
        // Both failures leave the picked list on screen and the table's two rows in place.
        EXPECT_EQ(rows(), QStringList{"XX=Altro"});
    });
    EXPECT_EQ(stored().size(), 2);
}

TEST_F(ModulesTest, WithoutAProjectTheButtonsDoNothingAndAClickLeavesNoSelection) {
    withWorkspace([&] {
        // Without a project, none of the three buttons opens the picker or runs anything.
        w.imgVisualizzaTuttiModuli->click();
        w.imgAggiornaModuli->click();
        w.imgCancellaModuli->click();
        EXPECT_TRUE(launcher.entries().filter(kPicker).isEmpty());
        scegliProgetto(2401);
        QTreeWidgetItem* row = w.lstModuliProgetto->topLevelItem(0);
        row->setSelected(true);
        // The signal is emitted directly. A click on column 1 clears the selection and leaves the
        // check box unticked.
        emit w.lstModuliProgetto->itemClicked(row, 1);
        EXPECT_FALSE(row->isSelected());
        EXPECT_EQ(row->checkState(0), Qt::Unchecked);
    });
    EXPECT_TRUE(runs().filter("MODMOD").isEmpty());
}

} // namespace
