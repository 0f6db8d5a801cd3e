#pragma once

#include "common/session.h"
#include "db/masterlists.h"
#include "lists/listview.h"
#include "orders/ordersfixture.h"
#include "support/testdatabase.h"
#include "workorders/frmcercaofferte.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTreeWidget>

// The offers window on the demo data and two more customers: A.B.C. SRL
// (005) with orders 12 and 345 to offer (345 without programmer), 346
// offered, 347 requested, 348 of destination G and 349 requested by someone
// who is not a user; Sette S.r.l. (007) with order 701 to offer, without
// opening date. The demo's own order to offer is 10004 (company 600).
class OfferteTest : public OrdersTestOn<DatabaseTest<true>> {
  protected:
    static void SetUpTestSuite() {
        DatabaseTest<true>::SetUpTestSuite();
        conn().execute(QStringLiteral("INSERT INTO nomiditte (codice_ditta, ditta) VALUES ('005', 'A.B.C. "
                                      "SRL'), ('007', 'Sette S.r.l.')"));
        conn().execute(
            QStringLiteral("INSERT INTO progetti (idProgetto, descrizione, ditta, TipologiaProgetto, "
                           "stato) VALUES (501, 'Gestionale ABC', '005', 'P', 'A'), "
                           "(701, 'Sito Sette', '007', 'P', 'A')"));
        conn().execute(QStringLiteral(
            "INSERT INTO lumo03 (idProgetto, idLumo03, descrizione, dataApertura, richiedente, "
            "clienteRichiedente, destinazione, stato, programmatore, dataConsegna, oreDaFatturare, importo) "
            "VALUES "
            "(501, 12, 'Stampa listino', '2025-02-10', 'MR', 'Sig. Bianchi', 'C', 'B', 'LB', '2025-03-31', "
            "4.50, 250.00), "
            "(501, 345, 'Export clienti', '2024-12-01', 'GD', 'Sig.ra Neri', 'F', 'B', NULL, NULL, 2.00, "
            "110.00), "
            "(501, 346, 'Gia offerto', '2025-01-20', 'MR', NULL, 'F', '3', 'AV', NULL, 1.00, 55.00), "
            "(501, 347, 'Richiesto', '2025-01-21', 'MR', NULL, 'C', '2', NULL, NULL, NULL, NULL), "
            "(501, 348, 'Garanzia', '2025-01-22', 'MR', NULL, 'G', 'B', NULL, NULL, NULL, NULL), "
            "(501, 349, 'Da esterno', '2025-01-23', 'ZZ', NULL, 'C', 'B', 'AV', NULL, 3.00, 165.00), "
            "(701, 701, 'Vetrina', NULL, 'FE', NULL, 'C', 'B', 'SB', NULL, 8.00, 440.00)"));
    }

    void SetUp() override {
        OrdersTestOn<DatabaseTest<true>>::SetUp();
        gDitte = loadDitte();
        gDebug.clear();
    }
    void TearDown() override {
        gDitte.clear();
        gDebug.clear();
        OrdersTestOn<DatabaseTest<true>>::TearDown();
    }

    // The row keys of the list, in list order.
    static QStringList keys(const QTreeWidget* list) {
        QStringList out;
        for (const QTreeWidgetItem* row : listRows(list))
            out << listRowKey(row);
        return out;
    }
    static QStringList sortedKeys(const QTreeWidget* list) {
        QStringList out = keys(list);
        out.sort();
        return out;
    }
    // The ticks of the rows, in list order.
    static QList<bool> ticks(const QTreeWidget* list) {
        QList<bool> out;
        for (const QTreeWidgetItem* row : listRows(list))
            out << isListRowChecked(row);
        return out;
    }

    static void moveFocus(QWidget* from, QWidget* to) {
        from->window()->activateWindow();
        QApplication::processEvents();
        from->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        to->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
    }
};
