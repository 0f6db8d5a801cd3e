/*
 * Tests the fillers that load combo boxes and list widgets from master lists, and the finders that
 * turn a code into a position among them. Tests using the CombosDb fixture run against the
 * database that ListsDb sets up and share one combo whose current-index changes are recorded.
 * Other tests build small lists or combos by hand and check matching rules: case, spaces,
 * duplicate codes and entries that come first or last. Finders return -1 for no match, and the
 * database loaders throw when the connection is closed.
 */
#include "db/dtvelmaroenv.h"
#include "lists/combos.h"
#include "lists/listview.h"
#include "lists/modulelistviews.h"
#include "listsfixture.h"

#include <QComboBox>
#include <QListWidget>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Collects the texts in combo order, so a filler's whole result can be checked in one comparison.
QStringList entries(const QComboBox& combo) {
    QStringList out;
    for (int i = 0; i < combo.count(); ++i)
        out << combo.itemText(i);
    return out;
}

// Reads each entry's data as an int; an entry without data reads 0.
QList<int> itemData(const QComboBox& combo) {
    QList<int> out;
    for (int i = 0; i < combo.count(); ++i)
        out << combo.itemData(i).toInt();
    return out;
}

class CombosDb : public ListsDb {
  protected:
    void SetUp() override {
        ListsDb::SetUp();
        // Every index the combo reports is kept, so a test can see whether a filler moved the
        // selection through the signal.
        QObject::connect(&combo, &QComboBox::currentIndexChanged, [this](int i) { choices << i; });
    }
    QComboBox combo;
    QList<int> choices;
};

TEST_F(CombosDb, FillersShowTheMasterListsWithTheirPositions) {
    combo.addItem("old");
    combo.setCurrentIndex(0);
    // Clearing here makes the final isEmpty check cover every filler below: none may report an
    // index change, not even when the selected "old" entry goes away.
    choices.clear();

    loadComboOperatori(&combo, gOperatoriTest);
    EXPECT_EQ(entries(combo), (QStringList{"SI", "NO", "Anna Verdi", "Sara Bruno"}));
    // Operator entries carry their 1-based position as data, with SI and NO at 1 and 2.
    EXPECT_EQ(itemData(combo), (QList<int>{1, 2, 3, 4}));
    EXPECT_EQ(combo.currentIndex(), -1);

    loadComboPartenze(&combo, gDitte);
    EXPECT_EQ(combo.count(), gDitte.count() + 2);
    EXPECT_EQ(entries(combo).mid(0, 3), (QStringList{"NORVADELI", "CASA", "012 Rossi & Figli S.r.l."}));
    // Two fixed entries come before the companies, with data -1 and -2, so the count is companies
    // plus two and the first company still carries 1.
    EXPECT_EQ(itemData(combo).mid(0, 4), (QList<int>{-1, -2, 1, 2}));

    loadComboDitte(&combo, gDitte);
    EXPECT_EQ(combo.itemText(3), QStringLiteral("600 Velmaro Servizi Informatici S.r.l."));
    // Combo index 3 carries data 4: in this combo the data is one more than the index, and the
    // text is code then name.
    EXPECT_EQ(combo.itemData(3).toInt(), 4);
    // The record of an entry is the list's record at the entry's item data.
    EXPECT_EQ(gDitte.item(combo.itemData(3).toInt()).codiceDitta, QStringLiteral("600"));

    loadComboDocumentazione(&combo, gTipiDocumentazione);
    EXPECT_EQ(entries(combo), (QStringList{"P Manuale per il cliente", "T Documentazione tecnica",
                                           "N Nessuna documentazione", "* Da definire"}));
    loadComboTipologieProgetto(&combo, gTipologieProgetto);
    EXPECT_EQ(entries(combo), (QStringList{"Tecnici", "Commerciali", "Sviluppo", "Attività Varie"}));
    loadComboAvanzamentoLumo03(&combo, gAvanzamentiLumo03);
    EXPECT_EQ(combo.count(), 9);
    EXPECT_EQ(combo.itemText(2), QStringLiteral("Da offrire"));
    // Same offset for progress states: index 2 carries 3.
    EXPECT_EQ(combo.itemData(2).toInt(), 3);

    // An empty list empties the combo and leaves nothing selected.
    loadComboOperatori(&combo, KeyedList<COperatore>());
    EXPECT_EQ(combo.count(), 0);
    EXPECT_EQ(combo.currentIndex(), -1);
    EXPECT_TRUE(choices.isEmpty());
}

TEST(ModuleCombo, NineteenFixedModules) {
    QComboBox combo;
    // Needs no list, because the modules are fixed in the filler; each text is a two-character
    // code, a space and a name, with no data and no selection.
    loadComboModuli(&combo);
    ASSERT_EQ(combo.count(), 19);
    EXPECT_EQ(combo.itemText(0).left(2), QStringLiteral("CG"));
    EXPECT_EQ(combo.itemText(1).left(2), QStringLiteral("MG"));
    EXPECT_EQ(combo.itemText(2).left(2), QStringLiteral("FE"));
    const QRegularExpression shape(QStringLiteral("^[A-Z][A-Z0-9] \\S.*$"));
    QStringList codes;
    for (int i = 0; i < combo.count(); ++i) {
        EXPECT_TRUE(shape.match(combo.itemText(i)).hasMatch()) << combo.itemText(i).toStdString();
        EXPECT_FALSE(combo.itemData(i).isValid());
        codes << combo.itemText(i).left(2);
    }
    codes.removeDuplicates();
    EXPECT_EQ(codes.size(), 19);
    EXPECT_EQ(combo.currentIndex(), -1);

    EXPECT_EQ(getIndiceModulo(&combo, "MG"), 1);
    // Only the first two characters of the code are compared, so "FEXYZ" finds FE; a shorter code,
    // an unknown one or lowercase finds nothing.
    EXPECT_EQ(getIndiceModulo(&combo, "FEXYZ"), 2);
    for (const char* none : {"", "M", "ZZ", "mg"})
        EXPECT_EQ(getIndiceModulo(&combo, none), -1) << none;
}

TEST(FixedMappers, OneLetterCodesToPositions) {
    // Mappers returning another type are wrapped in captureless lambdas so that all of them fit
    // one function pointer. The cases show: fascia and sino go by a leading letter ("Pomeriggio"
    // gives 1); stato is exact; tipo trims and ignores case but takes one letter only; a leading
    // space fails everywhere but tipo.
    const struct {
        const char* mapper;
        int (*map)(const QString&);
        const char* code;
        int index;
    } cases[] = {
        {"fascia", [](const QString& c) { return int(getIndiceFasciaAssegnata(c)); }, "M", 0},
        {"fascia", [](const QString& c) { return int(getIndiceFasciaAssegnata(c)); }, "Pomeriggio", 1},
        {"fascia", [](const QString& c) { return int(getIndiceFasciaAssegnata(c)); }, "", -1},
        {"fascia", [](const QString& c) { return int(getIndiceFasciaAssegnata(c)); }, " M", -1},
        {"stato", getIndiceStatoAttivita, "A", 0},
        {"stato", getIndiceStatoAttivita, "C", 1},
        {"stato", getIndiceStatoAttivita, "L", 2},
        {"stato", getIndiceStatoAttivita, " A", -1},
        {"stato", getIndiceStatoAttivita, "a", -1},
        {"stato", getIndiceStatoAttivita, " ", -1},
        {"sino", getIndiceSiNo, "S", 0},
        {"sino", getIndiceSiNo, "N", 1},
        {"sino", getIndiceSiNo, "Si", 0},
        {"sino", getIndiceSiNo, "si", -1},
        {"sino", getIndiceSiNo, " S", -1},
        {"tipo", getIndiceTipoAttivita, "A", 0},
        {"tipo", getIndiceTipoAttivita, "c", 1},
        {"tipo", getIndiceTipoAttivita, "P", 2},
        {"tipo", getIndiceTipoAttivita, "S", 3},
        {"tipo", getIndiceTipoAttivita, " t ", 4},
        {"tipo", getIndiceTipoAttivita, "TT", -1},
        {"reparto", [](const QString& c) { return int(getIndiceReparto(c)); }, "P", 0},
        {"reparto", [](const QString& c) { return int(getIndiceReparto(c)); }, "S", 1},
        {"reparto", [](const QString& c) { return int(getIndiceReparto(c)); }, "PS", -1},
        {"reparto", [](const QString& c) { return int(getIndiceReparto(c)); }, "X", -1},
        {"documentazione", [](const QString& c) { return int(getIndiceTipoDocumentazione(c)); }, "P", 0},
        {"documentazione", [](const QString& c) { return int(getIndiceTipoDocumentazione(c)); }, "T", 1},
        {"documentazione", [](const QString& c) { return int(getIndiceTipoDocumentazione(c)); }, "N", 2},
        {"documentazione", [](const QString& c) { return int(getIndiceTipoDocumentazione(c)); }, "*", -1},
        {"documentazione", [](const QString& c) { return int(getIndiceTipoDocumentazione(c)); }, "PT", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.map(QString::fromLatin1(c.code)), c.index) << c.mapper << " '" << c.code << "'";
}

TEST(ListFinders, PositionsOfCodesInAMasterList) {
    KeyedList<CDitta> pairs;
    pairs.add({"A", "first A"}, "k1");
    pairs.add({"B", "B"}, "k2");
    pairs.add({"A", "second A"}, "k3");
    // With A twice, these two finders return the first A.
    EXPECT_EQ(getIndiceDitta(pairs, "A"), 0);
    EXPECT_EQ(getIndiceTipologiaProgetto(pairs, "A"), 0);
    // This finder returns the last A instead, position 2.
    EXPECT_EQ(getIndiceAvanzamentoLumo03(pairs, "A"), 2);
    EXPECT_EQ(getIndiceDitta(pairs, "B"), 1);
    EXPECT_EQ(getIndiceDitta(pairs, "a"), -1);
    // Codes are matched case-sensitively, and an empty list finds nothing.
    EXPECT_EQ(getIndiceDitta(KeyedList<CDitta>(), "A"), -1);

    KeyedList<COperatore> users;
    users.add({"MR", "Mario", "C", "PC07"}, "MR");
    users.add({"GD", "Giulia", "C", "PC03"}, "GD");
    EXPECT_EQ(getIndiceOperatore(users, "GD"), 1);
    EXPECT_EQ(getIndiceOperatore(users, "gd"), -1);
    EXPECT_EQ(getIndiceOperatore(KeyedList<COperatore>(), "GD"), -1);

    KeyedList<CDitta> ditte;
    ditte.add({"012", "Rossi"}, "012");
    ditte.add({"600", "Velmaro"}, "600");
    // Positions follow the Partenze combo: NORVADELI 0, CASA 1 (found even with spaces around),
    // then each company shifted by two. Company codes are not trimmed, so " 012" fails.
    EXPECT_EQ(getIndicePartenza(ditte, "NORVADELI"), 0);
    EXPECT_EQ(getIndicePartenza(ditte, "  CASA "), 1);
    EXPECT_EQ(getIndicePartenza(ditte, "012"), 2);
    EXPECT_EQ(getIndicePartenza(ditte, "600"), 3);
    EXPECT_EQ(getIndicePartenza(ditte, " 012"), -1);
    EXPECT_EQ(getIndicePartenza(ditte, "999"), -1);
    EXPECT_EQ(getIndicePartenza(KeyedList<CDitta>(), "012"), -1);
}

// The cases show the first three characters are skipped and the rest is compared with the names:
// "abcSara Bruno" finds Sara Bruno at 3. "xxSara Bruno" leaves "ara Bruno" and fails. SI or NO
// alone finds those rows, and names are case-sensitive.
TEST(ListFinders, TesterOfAWorkOrder) {
    KeyedList<COperatore> testers;
    testers.add({"FAKE_SI", "SI", "", ""}, "FAKE_SI");
    testers.add({"FAKE_NO", "NO", "", ""}, "FAKE_NO");
    testers.add({"AV", "Anna Verdi", "P", ""}, "AV");
    testers.add({"SB", "Sara Bruno", "C", ""}, "SB");
    const struct {
        const char* text;
        int index;
    } cases[] = {
        {"NO", 1},
        {"SI", 0},
        {"   ", -1},
        {"", -1},
        {"SI Sara Bruno", 3},
        {"NO Anna Verdi", 2},
        {"Sara Bruno", -1},
        {"xxSara Bruno", -1},
        {"abcSara Bruno", 3},
        {"SI sara bruno", -1},
        {"si", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(getIndiceOperatoreTest(testers, c.text), c.index) << "'" << c.text << "'";
}

TEST(ComboFinders, PositionsAmongTheEntries) {
    QComboBox combo;
    combo.addItem("G =Garanzia", 10);
    combo.addItem("F =Fattura", 2401);
    combo.addItem("P =Progetto");
    combo.addItem("G =Altra", 2401);
    // The first entry with the data wins, so 2401 gives 1, not 3; the entry with no data does not
    // match 0.
    EXPECT_EQ(getIndiceDaItemData(&combo, 2401), 1);
    EXPECT_EQ(getIndiceDaItemData(&combo, 10), 0);
    EXPECT_EQ(getIndiceDaItemData(&combo, 0), -1);
    // Matched on the text's start, with the last match winning: "G" gives 3, not 0; a longer code
    // fails.
    EXPECT_EQ(getIndiceExtraFatturazione(&combo, "G"), 3);
    EXPECT_EQ(getIndiceExtraFatturazione(&combo, "P"), 2);
    EXPECT_EQ(getIndiceExtraFatturazione(&combo, "GF"), -1);
    EXPECT_EQ(getIndiceExtraFatturazione(&combo, "Z"), -1);
    EXPECT_EQ(getIndiceDestinazione(&combo, "G"), 3);
    EXPECT_EQ(getIndiceDestinazione(&combo, "GF"), -1);
    QComboBox empty;
    EXPECT_EQ(getIndiceDestinazione(&empty, "G"), -1);
    EXPECT_EQ(getIndiceDaItemData(&empty, 1), -1);
}

// The name of a progress state or of a company, as the lists show it, is the
// master list's: a code without a row names nothing, a quote or a wildcard in
// a code matches no other row, and a list that cannot be read throws instead
// of naming nothing.
TEST_F(CombosDb, StateAndCompanyNamesAreTheMasterListsOnes) {
    const KeyedList<CDitta> stati = loadAvanzamentiLumo03();
    loadComboAvanzamentoLumo03(&combo, stati);
    // Combo index and list position are the same here, so the finder's result indexes the combo
    // directly.
    const auto stato = [&](const QString& codice) {
        const int i = getIndiceAvanzamentoLumo03(stati, codice);
        return i < 0 ? QStringLiteral("-") : combo.itemText(i);
    };
    EXPECT_EQ(stato("3"), QStringLiteral("Offerto"));
    EXPECT_EQ(stato("X"), QStringLiteral("Annullato"));
    EXPECT_EQ(stato("ZZ"), QStringLiteral("-"));
    // The code is compared as a whole value, so quotes inside it match no row.
    EXPECT_EQ(stato("3' OR '1'='1"), QStringLiteral("-"));

    const KeyedList<CDitta> ditte = loadDitte();
    loadComboDitte(&combo, ditte);
    const auto ditta = [&](const QString& codice) {
        const int i = getIndiceDitta(ditte, codice);
        // The finder's 0-based position is one less than the list's 1-based item number, hence i +
        // 1.
        return i < 0 ? QStringLiteral("-") : ditte.item(i + 1).nomeDitta;
    };
    EXPECT_EQ(ditta("600"), QStringLiteral("Velmaro Servizi Informatici S.r.l."));
    EXPECT_EQ(combo.itemText(getIndiceDitta(ditte, "600")),
              QStringLiteral("600 Velmaro Servizi Informatici S.r.l."));
    EXPECT_EQ(ditta("999"), QStringLiteral("-"));
    // A percent sign is taken literally and matches no other code.
    EXPECT_EQ(ditta("6%"), QStringLiteral("-"));

    // With the connection closed, both loaders throw instead of returning an empty list;
    // reconnecting afterwards restores the fixture's database.
    DtVelmaroEnv::instance().LumoConn.close();
    EXPECT_THROW(loadAvanzamentiLumo03(), VelmaroError);
    EXPECT_THROW(loadDitte(), VelmaroError);
    TestDatabase::connect(databaseName());
}

TEST_F(CombosDb, ActivityTitles) {
    // Adds a padded title, a null one and one with HOTLINE set.
    conn().execute(
        "INSERT INTO titoliattivita (TITOLO, HOTLINE) VALUES ('  Con spazi  ', NULL), (NULL, NULL), "
        "('Altro segno', 'Y')");
    QListWidget titles;
    titles.addItem("old");
    // With false: the old entry is cleared, the padded title is trimmed, and neither the null
    // title nor "Altro segno" appears.
    loadListaTitoliAttivita(&titles, false);
    QStringList got;
    for (int i = 0; i < titles.count(); ++i)
        got << titles.item(i)->text();
    // Sorted because the filler's order is not what is checked.
    got.sort();
    EXPECT_EQ(got, (QStringList{"Analisi dei requisiti", "Con spazi", "Formazione utenti",
                                "Installazione e configurazione", "Riunione di avanzamento",
                                "Verifica dell'archivio"}));
    // With true only three titles remain, and "Altro segno" is still absent.
    loadListaTitoliAttivita(&titles, true);
    EXPECT_EQ(titles.count(), 3);
    EXPECT_TRUE(titles.findItems("Altro segno", Qt::MatchExactly).isEmpty());
}

TEST(ModuleChecks, TicksTheProjectsModules) {
    KeyedList<CDitta> all;
    for (const char* code : {"CG", "MG", "FE", "PA"})
        all.add({code, QStringLiteral("Modulo %1").arg(code)}, code);
    QTreeWidget list;
    // Row keys are "M" plus the module code, as the expected MMG and MPA show.
    fillListaModuliDaCollection(&list, nullptr, &all);
    for (QTreeWidgetItem* row : listRows(&list)) {
        row->setSelected(true);
        setListRowChecked(row, true);
    }
    KeyedList<CDitta> project;
    project.add({"MG", "Magazzino"}, "MG");
    project.add({"ZZ", "Sconosciuto"}, "ZZ");
    project.add({"PA", "Paghe"}, "PA");
    // Ticks the rows whose code is in the project and unticks and deselects the rest; ZZ, having
    // no row, is ignored.
    selezionaModuliProgetto(&list, &project);
    QStringList ticked;
    for (QTreeWidgetItem* row : listRows(&list)) {
        EXPECT_FALSE(row->isSelected());
        if (isListRowChecked(row))
            ticked << listRowKey(row);
    }
    EXPECT_EQ(ticked, (QStringList{"MMG", "MPA"}));

    KeyedList<CDitta> empty;
    // No project and an empty project both untick every row.
    const KeyedList<CDitta>* nothing[] = {nullptr, &empty};
    for (const KeyedList<CDitta>* none : nothing) {
        for (QTreeWidgetItem* row : listRows(&list))
            setListRowChecked(row, true);
        selezionaModuliProgetto(&list, none);
        for (QTreeWidgetItem* row : listRows(&list))
            EXPECT_EQ(row->checkState(0), Qt::Unchecked);
    }
}

} // namespace
