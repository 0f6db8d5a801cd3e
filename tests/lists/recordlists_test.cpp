/*
 * Checks the lists and combos read from the database: projects, offers, confirmations, and a
 * project's work orders, requests and activities. RecordListsDb runs on the demo company with its
 * master lists loaded. It adds rows that reach edge cases: six-digit and small numbers, NULL
 * descriptions, dates and states, padded text, and a project type and a company that have no
 * lookup row. Most checks use row keys (K plus the zero-padded number) and cells found by column
 * key, so they do not depend on column positions. Failures are provoked by closing the connection
 * and reconnecting straight after.
 */
#include "common/error.h"
#include "db/dtvelmaroenv.h"
#include "lists/listview.h"
#include "lists/recordlists.h"
#include "lists/riempimento.h"
#include "listsfixture.h"

#include <QComboBox>
#include <QHeaderView>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Row keys, in list order.
QStringList keysOf(const QTreeWidget& list) {
    QStringList keys;
    for (QTreeWidgetItem* row : listRows(&list))
        keys << listRowKey(row);
    return keys;
}

// Header titles, in column order.
QStringList headings(const QTreeWidget& list) {
    QStringList out;
    for (int i = 0; i < list.columnCount(); ++i)
        out << list.headerItem()->text(i);
    return out;
}

class RecordListsDb : public ListsDb {
  protected:
    static void SetUpTestSuite() {
        ListsDb::SetUpTestSuite();
        // Company 012: small and six-digit numbers, a type without a row in
        // tipologiaprogetto; company 999 has no row in nomiditte.
        conn().execute(
            "INSERT INTO progetti (idProgetto, descrizione, ditta, TipologiaProgetto, stato) VALUES "
            "(7, ' Sette ', '012', 'T', 'A'), (123456, 'Grande', '012', 'T', 'A'), "
            "(8, NULL, '012', 'P', 'C'), (9, 'Tipo ignoto', '012', 'Z', 'A'), "
            "(10, 'Ditta ignota', '999', 'T', 'A')");
        // An order to offer without opening date; small numbers; unknown and missing states.
        conn().execute("INSERT INTO lumo03 (idProgetto, idLumo03, descrizione, dataApertura, richiedente, "
                       "destinazione, stato) VALUES (2404, 10007, 'Senza data', NULL, 'MR', 'C', 'B'), "
                       "(2405, 42, ' Quarantadue ', '2024-07-01', 'MR', 'G', 'Q')");
        // Request 43 has no description, date or state; request 44 has state X, which has no name.
        conn().execute("INSERT INTO lumoxl (idProgetto, idLumoXL, descrizione, dataApertura, stato) VALUES "
                       "(2405, 42, 'In lavoro', '2024-07-02', 'L'), (2405, 43, NULL, NULL, NULL), "
                       "(2405, 44, 'Altro stato', NULL, 'X')");
        // Activity 42 has no state, opening date or note, and an operator padded with blanks;
        // activity 43 has state Z and a one-letter note.
        conn().execute("INSERT INTO attivita (idProgetto, idAttivita, hotLine, descrizione, note, operatore, "
                       "stato, dataStato, dataApertura) VALUES (2405, 42, NULL, 'Senza stato', NULL, ' GD ', "
                       "NULL, '2024-07-03', NULL), (2405, 43, NULL, 'Stato strano', 'n', 'GD', 'Z', "
                       "'2024-07-04', '2024-07-01')");
    }

    // Reconnects the shared connection after a test has closed it.
    void reconnect() { TestDatabase::connect(databaseName()); }
};

// --- Project list ---

TEST_F(RecordListsDb, ProjectListOrdersByCompanyTypeAndNewestFirst) {
    // An empty company, state and type mean no filter.
    loadLVProgetti(&list, "", "", "");
    EXPECT_EQ(headings(list), (QStringList{"COD", "DITTA", "N°", "PROGETTO", "TITOLO"}));
    // The fixture makes the list 1000 pixels wide, so each width equals its share in thousandths.
    const int widths[] = {75, 250, 75, 150, 425};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(list.columnWidth(i), widths[i]) << i;
    // Project 9 (type without a row) is left out; project 10 (company
    // without a row) is listed without a company name.
    EXPECT_EQ(keysOf(list), (QStringList{"K00008", "K123456", "K00007", "K02401", "K02403", "K02402",
                                         "K02404", "K02405", "K00010"}));
    // The description is trimmed, and the type is shown by its name from tipologiaprogetto.
    EXPECT_EQ(rowTexts(findListRow(&list, "K00007"), 5),
              (QStringList{"012", "Rossi & Figli S.r.l.", "7", "Tecnici", "Sette"}));
    // A NULL description shows as an empty cell.
    EXPECT_EQ(rowTexts(findListRow(&list, "K00008"), 5),
              (QStringList{"012", "Rossi & Figli S.r.l.", "8", "Commerciali", ""}));
    EXPECT_EQ(rowTexts(findListRow(&list, "K00010"), 5),
              (QStringList{"999", "", "10", "Tecnici", "Ditta ignota"}));
    // The number column shows the number unpadded, while the row key pads it.
    EXPECT_EQ(findListRow(&list, "K123456")->text(2), QStringLiteral("123456"));
    EXPECT_EQ(selectedListRow(&list), nullptr);
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST_F(RecordListsDb, ProjectListFilters) {
    // Each case gives company, state and type, followed by the keys expected in list order.
    const struct {
        const char* ditta;
        const char* stato;
        const char* tipo;
        QStringList keys;
    } cases[] = {
        {"000", "", "", {}},
        {"012", "", "", {"K00008", "K123456", "K00007"}},
        {"", "C", "", {"K00008", "K02405"}},
        {"", "", "T", {"K123456", "K00007", "K02403", "K00010"}},
        {"012", "A", "T", {"K123456", "K00007"}},
        {"012'", "", "", {}},
    };
    for (const auto& c : cases) {
        // Each call replaces the rows but keeps the five columns. Company 000 lists nothing, and a
        // quote in the company lists nothing without breaking the statement.
        loadLVProgetti(&list, c.ditta, c.stato, c.tipo);
        EXPECT_EQ(keysOf(list), c.keys) << c.ditta << "/" << c.stato << "/" << c.tipo;
        EXPECT_EQ(list.columnCount(), 5);
    }
    // One log line per call, before the statement runs.
    const QStringList lines = logLines();
    // Six calls give six log lines. The second, for the company-only case, shows a statement with
    // only the filters that were given plus the join with tipologiaprogetto.
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines.at(1),
              QStringLiteral("PC07 - loadLVProgetti - SELECT progetti.idProgetto, progetti.ditta, "
                             "progetti.descrizione, tipologiaprogetto.descrizionetipologiaprogetto "
                             "FROM progetti, tipologiaprogetto tipologiaprogetto WHERE "
                             "progetti.ditta='012' AND "
                             "progetti.TIPOLOGIAPROGETTO=tipologiaprogetto.TIPOLOGIAPROGETTO ORDER BY "
                             "progetti.DITTA,progetti.TIPOLOGIAPROGETTO ASC,progetti.IDPROGETTO DESC"));
}

TEST_F(RecordListsDb, ProjectListDiagnosticsShowStatementOutcomeAndEachProject) {
    // With diagnostics on, the fill shows the statement, its outcome and one box per project
    // found.
    gDebug = "1";
    loadLVProgetti(&list, "012", "", "T");
    // Two projects are found, so there are four boxes: statement, outcome, and one for each
    // project.
    ASSERT_EQ(boxes.shown.size(), 4); // n + 2
    EXPECT_TRUE(boxes.shown.at(0).text.startsWith("eseguo query = SELECT progetti.idProgetto"));
    EXPECT_TRUE(boxes.shown.at(0).text.endsWith("progetti.IDPROGETTO DESC"));
    EXPECT_EQ(boxes.texts().mid(1),
              (QStringList{"Query andata bene ", "Trovato progetto 123456", "Trovato progetto 7"}));
    for (const auto& b : boxes.shown) {
        EXPECT_EQ(b.icon, MsgIcon::None);
        EXPECT_EQ(b.buttons, MsgButtons::Ok);
        EXPECT_EQ(b.title, kDefaultMsgTitle);
    }
    EXPECT_EQ(list.topLevelItemCount(), 2);

    // A failing statement: columns and no rows, the failure boxes, the
    // statement's log line, and the failure thrown for the window to tell
    // (and log: the fill logs no line of its own).
    boxes.shown.clear();
    DtVelmaroEnv::instance().LumoConn.close();
    // The statement is logged before it runs, so its line is in the log even though the fill
    // fails.
    EXPECT_THROW(loadLVProgetti(&list, "", "", ""), VelmaroError);
    reconnect();
    EXPECT_EQ(list.columnCount(), 5);
    EXPECT_EQ(list.topLevelItemCount(), 0);
    // With diagnostics on, the boxes are the statement, the failed outcome and the error text, in
    // that order.
    ASSERT_EQ(boxes.shown.size(), 3);
    EXPECT_EQ(boxes.shown.at(1).text, QStringLiteral("Query andata Non bene "));
    EXPECT_EQ(boxes.shown.at(2).text, QStringLiteral("Errore: The connection is closed."));
    // This test's first call logged one line and the failed call logged the second.
    ASSERT_EQ(logLines().size(), 2);
    EXPECT_TRUE(logLines().at(1).startsWith(QStringLiteral("PC07 - loadLVProgetti - SELECT ")))
        << logLines().at(1).toStdString();

    // Without diagnostics the list shows nothing: its window tells the failure.
    gDebug.clear();
    boxes.shown.clear();
    DtVelmaroEnv::instance().LumoConn.close();
    EXPECT_THROW(loadLVProgetti(&list, "", "", ""), VelmaroError);
    reconnect();
    EXPECT_TRUE(boxes.shown.isEmpty());
    // Even with diagnostics off, the failed call still logs its statement, making three lines.
    EXPECT_EQ(logLines().size(), 3);

    // Told by the window, the failure is logged once, in the window's words.
    DtVelmaroEnv::instance().LumoConn.close();
    // riempiOMostra catches the failure, shows one box naming the list and returns false.
    EXPECT_FALSE(
        riempiOMostra(QStringLiteral("l'elenco dei progetti"), [&] { loadLVProgetti(&list, "", "", ""); }));
    reconnect();
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_TRUE(
        boxes.shown.at(0).text.startsWith(QStringLiteral("Impossibile leggere l'elenco dei progetti: ")));
    // Two more lines are added: the statement and a single failure line using the window's words.
    ASSERT_EQ(logLines().size(), 5);
    EXPECT_TRUE(
        logLines().at(4).startsWith(QStringLiteral("PC07 - LETTURA NON RIUSCITA - l'elenco dei progetti - ")))
        << logLines().at(4).toStdString();
}

// --- Project combo ---

TEST_F(RecordListsDb, ProjectComboOffersEveryProjectOfAKnownCompany) {
    QComboBox combo;
    QList<int> choices;
    // Records every emitted index, so fills can be told apart from selections.
    QObject::connect(&combo, &QComboBox::currentIndexChanged, [&](int i) { choices << i; });

    // The argument is the project to select.
    loadComboProgetti(&combo, "7");
    QList<int> numbers;
    for (int i = 0; i < combo.count(); ++i)
        numbers << combo.itemData(i).toInt();
    // By company name, then number; project 10's company has no row.
    EXPECT_EQ(numbers, (QList<int>{2401, 2403, 7, 8, 9, 123456, 2405, 2402, 2404}));
    // The text is the company name, three spaces, the number in brackets padded to three digits,
    // three spaces, then the trimmed description: 7 becomes (007), while 2401 stays (2401).
    EXPECT_EQ(combo.itemText(2), QStringLiteral("Rossi & Figli S.r.l.   (007)   Sette"));
    // A NULL description leaves the trailing spaces with nothing after them.
    EXPECT_EQ(combo.itemText(3), QStringLiteral("Rossi & Figli S.r.l.   (008)   "));
    EXPECT_EQ(combo.itemText(0),
              QStringLiteral("Alfa Sistemi S.p.A.   (2401)   Nuovo gestionale di magazzino"));
    // The selection is a choice: the window hears it once, with project 7.
    EXPECT_EQ(combo.currentIndex(), 2);
    EXPECT_EQ(choices, (QList<int>{2}));
    EXPECT_EQ(combo.currentData().toInt(), 7);

    choices.clear();
    // 007 selects nothing, so the match is on the number as written. 10 is not listed, and an
    // empty or non-numeric value selects nothing; none of these loads emit.
    for (const char* none : {"007", "####", "", "10"}) {
        loadComboProgetti(&combo, none);
        EXPECT_EQ(combo.currentIndex(), -1) << none;
    }
    EXPECT_TRUE(choices.isEmpty());

    // A database error reaches the caller.
    DtVelmaroEnv::instance().LumoConn.close();
    // A failed load leaves the combo empty with nothing selected.
    EXPECT_THROW(loadComboProgetti(&combo, "7"), VelmaroError);
    reconnect();
    EXPECT_EQ(combo.count(), 0);
    EXPECT_EQ(combo.currentIndex(), -1);
}

// --- Offers ---

TEST_F(RecordListsDb, OffersListsBilledOrdersByStateCompanyOrNumber) {
    // Each case gives company, state filter and order number, then the expected keys sorted and
    // whether every row is checked.
    const struct {
        const char* ditta;
        const char* stato;
        const char* ordine;
        QStringList keys;
        bool checked;
    } cases[] = {
        {"", "DAOFFRIRE", "", {"K10004", "K10007"}, false},
        {"000", "DAOFFRIRE", "", {"K10004", "K10007"}, false},
        {"", "OFFERTI", "", {"K10003"}, false},
        {"600", "TUTTI", "", {"K10003", "K10004", "K10007"}, true},
        {"123", "TUTTI", "", {}, true},
        {"", "DAOFFRIRE", "10001", {"K10001"}, true},
        {"", "", "10006", {}, true},    // destination G
        {"", "", "00042", {}, true},    // destination G
        {"123", "", "10003", {}, true}, // another company's order
        {"", "ALTRO", "", {"K10001", "K10003", "K10004", "K10005", "K10007"}, false},
        {"", "", "1 OR 1=1", {}, true},
    };
    // Company 000 is no filter here, unlike in the project list. An order number overrides the
    // state filter but not the company or the G destination, and the injection text lists nothing.
    // Rows are checked for TUTTI and for any search by order number.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.ditta) + "/" + c.stato + "/" + c.ordine);
        leggiLVOfferte(&list, c.ditta, c.stato, c.ordine);
        QStringList keys = keysOf(list);
        // Sorted, because this test does not check order.
        keys.sort();
        EXPECT_EQ(keys, c.keys);
        for (QTreeWidgetItem* row : listRows(&list)) {
            EXPECT_EQ(isListRowChecked(row), c.checked);
            // The row's checked flag and its check box must agree.
            EXPECT_EQ(row->checkState(0), c.checked ? Qt::Checked : Qt::Unchecked);
        }
    }
}

TEST_F(RecordListsDb, OffersCellsAndColumnsThatSurviveAReload) {
    list.resize(1000, 300);
    // Lists company 600's orders that are still to be offered.
    leggiLVOfferte(&list, "600", "DAOFFRIRE", "");
    EXPECT_EQ(headings(list),
              (QStringList{"ODL", "DEL", "", "DITTA", "DESCRIZIONE", "AVANZAMENTO", "RICHIEDENTE"}));
    // The third column is the date's hidden sort key, 0 wide; 200 is 200 thousandths of 1000
    // pixels.
    EXPECT_EQ(list.columnWidth(2), 0);
    EXPECT_EQ(list.columnWidth(6), 200);
    EXPECT_EQ(listColumnTag(&list, 0), QStringLiteral("ORDER"));
    QTreeWidgetItem* row = findListRow(&list, "K10004");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->text(0), QStringLiteral("10004"));
    // The date is shown as dd/mm/yyyy and kept as yyyymmdd in the hidden column, so sorting by
    // text is sorting by date.
    EXPECT_EQ(listCellText(row, "DATAAPERTURA"), QStringLiteral("02/05/2024"));
    EXPECT_EQ(listCellText(row, "DATAAPERTURA_SORT"), QStringLiteral("20240502"));
    EXPECT_EQ(listCellText(row, "DITTA"), QStringLiteral("600"));
    // The company cell shows the code and carries the company name as its tooltip.
    EXPECT_EQ(row->toolTip(listCellIndex(row, "DITTA")),
              QStringLiteral("Velmaro Servizi Informatici S.r.l."));
    EXPECT_EQ(listCellText(row, "DESCRIZIONE"), QStringLiteral("Modulo di fatturazione elettronica"));
    EXPECT_EQ(listCellText(row, "STATO"), QStringLiteral("Da offrire"));
    // The state column, titled AVANZAMENTO, shows the state's name and keeps its code as the cell
    // tag.
    EXPECT_EQ(listCellTag(row, "STATO"), QStringLiteral("B"));
    EXPECT_EQ(listCellText(row, "RICHIEDENTE"), QStringLiteral("Sara Bruno"));
    // No opening date: both date cells empty, first when sorted by the hidden column.
    QTreeWidgetItem* undated = findListRow(&list, "K10007");
    EXPECT_EQ(listCellText(undated, "DATAAPERTURA"), QString());
    EXPECT_EQ(listCellText(undated, "DATAAPERTURA_SORT"), QString());
    // Empty sort text comes before any date, so the undated order is listed first.
    sortListRows(&list, listColumnIndex(&list, "DEL_SORT"), Qt::AscendingOrder);
    EXPECT_EQ(listRowKey(listRows(&list).first()), QStringLiteral("K10007"));

    // The window moves the sort mark and widens a column; a reload keeps both.
    setListColumnTag(&list, 0, QString());
    setListColumnTag(&list, 4, "ORDER");
    list.setColumnWidth(4, 333);
    list.resize(500, 300);
    // Unlike setListColumns, this reload keeps the moved tag and the 333 width even after the list
    // is resized.
    leggiLVOfferte(&list, "", "OFFERTI", "");
    EXPECT_EQ(list.columnCount(), 7);
    EXPECT_EQ(listColumnTag(&list, 4), QStringLiteral("ORDER"));
    EXPECT_EQ(listColumnTag(&list, 0), QString());
    EXPECT_EQ(list.columnWidth(4), 333);
    EXPECT_EQ(keysOf(list), (QStringList{"K10003"}));
}

// --- Confirmations ---

CConferma line(const QString& numero, const QString& riga, const QString& saldo) {
    // Builds one line of order A/24/numero with detail 1 and a fixed date, article, description,
    // quantity and price; its tag joins serie, anno, numero, dettaglio and riga with dashes.
    CConferma c;
    c.serie = "A";
    c.anno = "24";
    c.Numero = numero;
    c.dettaglio = "1";
    c.riga = riga;
    c.Data = "15/01/2024";
    c.articolo = "ART" + riga;
    c.Descrizione = "Riga " + riga;
    c.quantita = "2";
    c.prezzo = "150,5";
    c.saldo = saldo;
    return c;
}

TEST(ConfermeList, OpenLinesOnlyWithTheCurrentOneSelected) {
    KeyedList<CConferma> lines;
    for (const CConferma& c :
         {line("123", "1", "1"), line("123", "2", "0"), line("123", "3", "0"), line("123", "4", "")})
        lines.add(c, c.getTag());
    const CConferma current = line("123", "3", "0");
    // Both modes list the same two lines here: riga 1 with saldo 1 and riga 4 with an empty saldo
    // are left out either way.
    for (bool ignoreSaldo : {false, true}) {
        QTreeWidget list;
        list.resize(1000, 200);
        loadLVConferme(&list, lines, &current, ignoreSaldo);
        EXPECT_EQ(headings(list), (QStringList{"Serie", "Anno", "Numero", "Dettaglio", "Riga", "Data",
                                               "Articolo", "Descrizione", "Quantità", "Prezzo"}));
        // Anno and Dettaglio are hidden; the description gets 310 thousandths of 1000 pixels.
        EXPECT_EQ(list.columnWidth(1), 0);
        EXPECT_EQ(list.columnWidth(3), 0);
        EXPECT_EQ(list.columnWidth(7), 310);
        ASSERT_EQ(list.topLevelItemCount(), 2);
        QTreeWidgetItem* first = list.topLevelItem(0);
        EXPECT_EQ(rowTexts(first, 10),
                  (QStringList{"A", "24", "123", "1", "2", "15/01/2024", "ART2", "Riga 2", "2", "150,5"}));
        EXPECT_EQ(listRowTag(first), QStringLiteral("A-24-123-1-2"));
        // Confirmation rows carry a tag but no key.
        EXPECT_EQ(listRowKey(first), QString());
        EXPECT_EQ(listRowTag(list.topLevelItem(1)), QStringLiteral("A-24-123-1-3"));
        EXPECT_EQ(selectedListRow(&list), list.topLevelItem(1));
    }

    // No current line among the listed ones: nothing selected.
    QTreeWidget list;
    // An empty riga gives a tag that matches no listed line.
    const CConferma noRow = line("123", "", "0");
    loadLVConferme(&list, lines, &noRow, false);
    EXPECT_EQ(selectedListRow(&list), nullptr);
    QTreeWidget other;
    loadLVConferme(&other, lines, nullptr, false);
    EXPECT_EQ(selectedListRow(&other), nullptr);
    QTreeWidget empty;
    // An empty collection still sets the ten columns.
    loadLVConferme(&empty, KeyedList<CConferma>(), nullptr, false);
    EXPECT_EQ(empty.columnCount(), 10);
    EXPECT_EQ(empty.topLevelItemCount(), 0);
}

// --- Per-project selection lists ---

TEST_F(RecordListsDb, WorkOrdersOfAProject) {
    // Project 2404's work orders, highest number first.
    loadLVLumo03Progetto(&list, "2404");
    EXPECT_EQ(headings(list), (QStringList{"ODL", "DEL", "DESCRIZIONE", "AVANZAMENTO"}));
    EXPECT_EQ(keysOf(list), (QStringList{"K10007", "K10006", "K10004", "K10003"}));
    EXPECT_EQ(rowTexts(findListRow(&list, "K10004"), 4),
              (QStringList{"10004", "02/05/2024", "Conservazione sostitutiva: verifica dei requisiti",
                           "Da offrire"}));
    // A NULL opening date leaves an empty DEL cell.
    EXPECT_EQ(rowTexts(findListRow(&list, "K10007"), 4),
              (QStringList{"10007", "", "Senza data", "Da offrire"}));
    loadLVLumo03Progetto(&list, "2405");
    // The small number is padded to five digits in the text as well, the description is trimmed,
    // and the unknown state Q shows empty.
    EXPECT_EQ(rowTexts(findListRow(&list, "K00042"), 4),
              (QStringList{"00042", "01/07/2024", "Quarantadue", ""}));
    // An unknown project, SQL text or an empty id lists nothing but keeps the four columns.
    for (const char* none : {"9999", "2404 OR 1=1", ""}) {
        loadLVLumo03Progetto(&list, none);
        EXPECT_EQ(list.columnCount(), 4);
        EXPECT_EQ(list.topLevelItemCount(), 0) << none;
    }
}

// A project's orders, requests and activities that cannot be read: the
// failure reaches the window, which tells it; the list keeps its columns and
// shows no rows as if there were none.
TEST_F(RecordListsDb, AProjectListThatCannotBeReadThrows) {
    const struct {
        const char* nome;
        // Each loader is given a project that has rows, so an empty list afterwards is caused by
        // the failure alone.
        std::function<void(QTreeWidget*)> carica;
        int colonne;
    } casi[] = {
        {"orders", [](QTreeWidget* l) { loadLVLumo03Progetto(l, "2404"); }, 4},
        {"requests", [](QTreeWidget* l) { loadLVLumoXLProgetto(l, "2405"); }, 4},
        {"activities", [](QTreeWidget* l) { loadLVAttivitaProgetto(l, "2401", "N"); }, 6},
        {"projects", [](QTreeWidget* l) { loadLVProgetti(l, "", "", ""); }, 5},
    };
    for (const auto& c : casi) {
        QTreeWidget list;
        // The first load must show rows.
        c.carica(&list);
        ASSERT_GT(list.topLevelItemCount(), 0) << c.nome;
        DtVelmaroEnv::instance().LumoConn.close();
        EXPECT_THROW(c.carica(&list), VelmaroError) << c.nome;
        reconnect();
        // The columns survive the failure.
        EXPECT_EQ(list.columnCount(), c.colonne) << c.nome;
        EXPECT_EQ(list.topLevelItemCount(), 0) << c.nome;
    }
}

TEST_F(RecordListsDb, RequestsOfAProject) {
    loadLVLumoXLProgetto(&list, "2403");
    EXPECT_EQ(listColumnIndex(&list, "AVANZAMENTO"), 3);
    // Highest number first.
    EXPECT_EQ(keysOf(list), (QStringList{"K00502", "K00501"}));
    QTreeWidgetItem* closed = findListRow(&list, "K00502");
    EXPECT_EQ(closed->text(0), QStringLiteral("00502"));
    EXPECT_EQ(listCellText(closed, "DEL"), QStringLiteral("08/04/2024"));
    EXPECT_EQ(listCellText(closed, "DESCRIZIONE"), QStringLiteral("La stampante di rete non risponde"));
    EXPECT_EQ(listCellText(closed, "AVANZAMENTO"), QStringLiteral("Chiuso"));
    EXPECT_EQ(listCellAt(&list, "K00501", "AVANZAMENTO"), QStringLiteral("Aperto"));
    loadLVLumoXLProgetto(&list, "2405");
    // State L shows as Lavoro, NULL shows empty, and the unknown X shows as dashes.
    EXPECT_EQ(listCellAt(&list, "K00042", "AVANZAMENTO"), QStringLiteral("Lavoro"));
    EXPECT_EQ(listCellAt(&list, "K00043", "AVANZAMENTO"), QString());
    EXPECT_EQ(listCellAt(&list, "K00043", "DEL"), QString());
    EXPECT_EQ(listCellAt(&list, "K00044", "AVANZAMENTO"), QStringLiteral("------"));
}

TEST_F(RecordListsDb, ActivitiesOfAProject) {
    // N lists two activities, open before closed, and adds a closing-date cell to each row.
    loadLVAttivitaProgetto(&list, "2401", "N");
    EXPECT_EQ(headings(list), (QStringList{"N°", "TITOLO", "DESCRIZIONE", "DATA", "OP", "STATO"}));
    EXPECT_EQ(listColumnKey(&list, 0), QStringLiteral("NUMERO"));
    EXPECT_EQ(keysOf(list), (QStringList{"K00001", "K00002"})); // open before closed
    QTreeWidgetItem* closed = findListRow(&list, "K00002");
    EXPECT_EQ(rowTexts(closed, 6),
              (QStringList{"2", "Formazione utenti", "Due mezze giornate per sei persone.", "01/03/2024",
                           "NC", "Chiuso"}));
    EXPECT_EQ(listCellText(closed, "DATACHIUSURA"), QStringLiteral("26/04/2024"));
    // The closing date sits in a seventh cell past the six columns, found by its key though no
    // column shows it.
    EXPECT_EQ(listCellIndex(closed, "DATACHIUSURA"), 6);
    EXPECT_EQ(list.columnCount(), 6);
    EXPECT_EQ(listCellIndex(findListRow(&list, "K00001"), "DATACHIUSURA"), 6);
    EXPECT_EQ(listCellText(findListRow(&list, "K00001"), "DATACHIUSURA"), QString());

    // Y lists only activity 3, with no closing-date cell. ALL lists all three without it, and the
    // unknown filter ? lists all three too.
    loadLVAttivitaProgetto(&list, "2401", "Y");
    EXPECT_EQ(keysOf(list), (QStringList{"K00003"}));
    EXPECT_EQ(listCellIndex(findListRow(&list, "K00003"), "DATACHIUSURA"), -1);
    loadLVAttivitaProgetto(&list, "2401", "ALL");
    EXPECT_EQ(keysOf(list), (QStringList{"K00001", "K00003", "K00002"}));
    for (QTreeWidgetItem* row : listRows(&list))
        EXPECT_EQ(listCellIndex(row, "DATACHIUSURA"), -1);
    loadLVAttivitaProgetto(&list, "2401", "?");
    EXPECT_EQ(list.topLevelItemCount(), 3);

    // No state first ("NULL"), then a state other than A and C.
    loadLVAttivitaProgetto(&list, "2405", "N");
    EXPECT_EQ(keysOf(list), (QStringList{"K00042", "K00043"}));
    QTreeWidgetItem* noState = findListRow(&list, "K00042");
    // A NULL state shows as the text NULL and sorts first. The padded operator is trimmed, and the
    // NULL note and date show empty.
    EXPECT_EQ(rowTexts(noState, 6), (QStringList{"42", "Senza stato", "", "", "GD", "NULL"}));
    EXPECT_EQ(listCellText(noState, "DATACHIUSURA"), QString());
    // State Z shows as dashes, and the note n fills DESCRIZIONE.
    EXPECT_EQ(listCellAt(&list, "K00043", "STATO"), QStringLiteral("------"));
    EXPECT_EQ(listCellAt(&list, "K00043", "DESCRIZIONE"), QStringLiteral("n"));
}

} // namespace
