/*
 * Fills combo boxes from 1-based master lists, storing each entry's list position as item data,
 * and maps stored codes back to zero-based combo rows. Finders over a list return position minus
 * one, because list item 1 sits in row 0. Finders over a combo scan item text or item data. Fixed
 * mappers look a code up in a constant list of letters. Several results pass through short16, so a
 * position beyond the 16-bit range reads as the failure -1. Each filler runs under ComboFill, so a
 * failed fill leaves the combo empty.
 */
#include "lists/combos.h"

#include "db/listqueries.h"
#include "db/listtexts.h"
#include "lists/combofill.h"
#include "lists/listview.h"

#include <QComboBox>
#include <QListWidget>
#include <QTreeWidget>

#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace {

// The modules a work order can concern: code, one blank, product.
const char* const kModuli[] = {
    "CG Contabilità generale",
    "MG Magazzino",
    "FE Fatturazione elettronica",
    "CE Controllo di gestione",
    "CS Cespiti",
    "PA Paghe e stipendi",
    "PR Produzione",
    "VE Vendite",
    "AC Acquisti",
    "OC Ordini clienti",
    "DB Distinta base",
    "TE Tesoreria",
    "RA Ritenute d'acconto",
    "IV Liquidazione IVA",
    "BI Bilancio",
    "AG Agenti e provvigioni",
    "CR Gestione contatti",
    "WB Portale web",
    "DM Gestione documentale",
};

// A position as the 16-bit finders return it: one beyond their range is a
// failure, and a failing mapper answers -1.
qint16 short16(qsizetype position) {
    // For example, 32767 is kept and 40000 gives -1; an input of -1 stays -1.
    return position > std::numeric_limits<qint16>::max() ? qint16(-1) : static_cast<qint16>(position);
}

template <typename T, typename Text>
void fillFromList(QComboBox* combo, const KeyedList<T>& list, Text text) {
    // List items run from 1 to count, and each entry's data is its position p, which
    // codiceOperatoreScelto reads back through currentData.
    const int count = list.count();
    for (int p = 1; p <= count; ++p)
        combo->addItem(text(list.item(p)), p);
}

int fixedIndex(const QString& codice, const QStringList& codes) {
    return static_cast<int>(codes.indexOf(codice));
}

} // namespace

// --- Fillers ---

void loadComboOperatori(QComboBox* combo, const KeyedList<COperatore>& operatori) {
    ComboFill fill(combo);
    fillFromList(combo, operatori, [](const COperatore& o) { return o.nome; });
}

void loadComboPartenze(QComboBox* combo, const KeyedList<CDitta>& ditte) {
    ComboFill fill(combo);
    // The two fixed rows come first, with data -1 and -2 that no list position takes, so list item
    // p lands in row p+1, as getIndicePartenza counts.
    combo->addItem(u"NORVADELI"_s, -1);
    combo->addItem(u"CASA"_s, -2);
    fillFromList(combo, ditte, [](const CDitta& d) { return d.codiceDitta + u" "_s + d.nomeDitta; });
}

void loadComboDitte(QComboBox* combo, const KeyedList<CDitta>& ditte) {
    ComboFill fill(combo);
    fillFromList(combo, ditte, [](const CDitta& d) { return d.codiceDitta + u" "_s + d.nomeDitta; });
}

void loadComboDocumentazione(QComboBox* combo, const KeyedList<CDocumentazione>& tipi) {
    ComboFill fill(combo);
    fillFromList(combo, tipi, [](const CDocumentazione& d) { return d.Codice() + u" "_s + d.Descrizione(); });
}

void loadComboTipologieProgetto(QComboBox* combo, const KeyedList<CDitta>& tipologie) {
    ComboFill fill(combo);
    fillFromList(combo, tipologie, [](const CDitta& d) { return d.nomeDitta; });
}

void loadComboAvanzamentoLumo03(QComboBox* combo, const KeyedList<CDitta>& avanzamenti) {
    ComboFill fill(combo);
    const int count = avanzamenti.count();
    for (int p = 1; p <= count; ++p)
        combo->addItem(avanzamenti.item(p).nomeDitta, p);
}

void loadComboModuli(QComboBox* combo) {
    ComboFill fill(combo);
    // These entries carry no item data: they are found by the first two letters of their text
    // (getIndiceModulo).
    for (const char* modulo : kModuli)
        combo->addItem(QString::fromUtf8(modulo));
}

QString codiceOperatoreScelto(const KeyedList<COperatore>& operatori, const QComboBox* combo) {
    if (combo->currentIndex() < 0)
        return QString();
    // A stored-code entry has item data 0, which is no list position, so it must be answered
    // before the list lookup.
    const QString memorizzato = codiceMemorizzatoScelto(combo);
    if (!memorizzato.isEmpty())
        return memorizzato;
    return operatori.item(combo->currentData().toInt()).Codice;
}

// --- Finders over a master list ---

int getIndiceTipologiaProgetto(const KeyedList<CDitta>& tipologie, const QString& codice) {
    // Returns int, not short16, unlike the other list finders.
    for (int p = 1; p <= tipologie.count(); ++p) {
        if (tipologie.item(p).codiceDitta == codice)
            return p - 1;
    }
    return -1;
}

qint16 getIndiceDitta(const KeyedList<CDitta>& ditte, const QString& codice) {
    for (int p = 1; p <= ditte.count(); ++p) {
        if (ditte.item(p).codiceDitta == codice)
            return short16(p - 1);
    }
    return -1;
}

qint16 getIndiceAvanzamentoLumo03(const KeyedList<CDitta>& avanzamenti, const QString& codice) {
    int found = -1;
    // The scan does not stop, so the last match wins: with codes A, B, A the answer for A is 2,
    // where getIndiceDitta would give 0.
    for (int p = 1; p <= avanzamenti.count(); ++p) {
        if (avanzamenti.item(p).codiceDitta == codice)
            found = p - 1;
    }
    return short16(found);
}

int getIndiceOperatoreTest(const KeyedList<COperatore>& operatoriTest, const QString& test) {
    if (test.trimmed().isEmpty())
        return -1;
    for (int p = 1; p <= operatoriTest.count(); ++p) {
        const COperatore& o = operatoriTest.item(p);
        // The exact texts NO and SI select the entries whose codes are FAKE_NO and FAKE_SI.
        if (test == u"NO"_s && o.Codice == u"FAKE_NO"_s)
            return p - 1;
        if (test == u"SI"_s && o.Codice == u"FAKE_SI"_s)
            return p - 1;
        // The name follows a prefix ("SI ", "NO ") of three characters. An
        // empty name would occur everywhere: it names no one.
        if (!o.nome.isEmpty() && test.indexOf(o.nome, 3) >= 0)
            return p - 1;
    }
    return -1;
}

qint16 getIndicePartenza(const KeyedList<CDitta>& ditte, const QString& partenza) {
    const QString trimmed = partenza.trimmed();
    // Rows 0 and 1 are the fixed entries loadComboPartenze adds first; a list code is compared as
    // given, untrimmed.
    if (trimmed == u"NORVADELI"_s)
        return 0;
    if (trimmed == u"CASA"_s)
        return 1;
    for (int p = 1; p <= ditte.count(); ++p) {
        if (ditte.item(p).codiceDitta == partenza)
            return short16(p + 1);
    }
    return -1;
}

// --- Finders over a combo ---

qint16 getIndiceDaItemData(const QComboBox* combo, qint64 valore) {
    for (int i = 0; i < combo->count(); ++i) {
        const QVariant data = combo->itemData(i);
        // Entries without data are skipped. A value of -1 finds the first fixed row of a
        // departures combo.
        if (data.isValid() && data.toLongLong() == valore)
            return short16(i);
    }
    return -1;
}

int getIndiceModulo(const QComboBox* combo, const QString& codice) {
    const QString code = codice.left(2);
    // Comparison is on the first two characters, so "CG" finds "CG Contabilità generale". An empty
    // code would match an entry with empty text, so it answers -1 at once.
    if (code.isEmpty())
        return -1;
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemText(i).left(2) == code)
            return i;
    }
    return -1;
}

qint16 getIndiceExtraFatturazione(const QComboBox* combo, const QString& codice) {
    // Only codes of at most one character are looked up, and the last entry whose first letter
    // matches wins.
    if (codice.size() > 1)
        return -1;
    int found = -1;
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemText(i).left(1) == codice)
            found = i;
    }
    return short16(found);
}

qint16 getIndiceDestinazione(const QComboBox* combo, const QString& codice) {
    int found = -1;
    for (int i = 0; i < combo->count(); ++i) {
        // No length check is needed here: a two-character code never equals a one-character
        // prefix, so it gives -1.
        if (combo->itemText(i).left(1) == codice)
            found = i;
    }
    return short16(found);
}

// --- Fixed mappers ---

qint16 getIndiceFasciaAssegnata(const QString& codice) {
    // Only the first letter counts: "M..." gives 0, "P..." gives 1 and anything else -1.
    return static_cast<qint16>(fixedIndex(codice.left(1), {u"M"_s, u"P"_s}));
}

int getIndiceStatoAttivita(const QString& codice) {
    // The length is checked before trimming, so " A" gives -1, whereas getIndiceSiNo cuts a longer
    // code to its first character.
    if (codice.size() > 1)
        return -1;
    return fixedIndex(codice.trimmed(), {u"A"_s, u"C"_s, u"L"_s});
}

int getIndiceSiNo(const QString& codice) {
    // "Si" reads as "S" and gives 0; " S" cuts to " ", trims to "" and gives -1.
    const QString code = codice.size() > 1 ? codice.left(1) : codice;
    return fixedIndex(code.trimmed(), {u"S"_s, u"N"_s});
}

int getIndiceTipoAttivita(const QString& codice) {
    // The code is upper-cased, so "c" gives 1.
    return fixedIndex(codice.trimmed().toUpper(), {u"A"_s, u"C"_s, u"P"_s, u"S"_s, u"T"_s});
}

qint16 getIndiceReparto(const QString& codice) {
    if (codice.size() > 1)
        return -1;
    return static_cast<qint16>(fixedIndex(codice.trimmed(), {u"P"_s, u"S"_s}));
}

qint16 getIndiceTipoDocumentazione(const QString& codice) {
    if (codice.size() > 1)
        return -1;
    return static_cast<qint16>(fixedIndex(codice.trimmed(), {u"P"_s, u"T"_s, u"N"_s}));
}

// --- Lookups and the other loaders ---

void loadListaTitoliAttivita(QListWidget* lista, bool hotLine) {
    // The list is emptied before the query, so no title of an earlier load survives a query that
    // fails.
    lista->clear();
    try {
        RecordSet rs = openListQuery(sqlTitoliAttivita(hotLine));
        const int cTitolo = fieldColumn(rs, u"TITOLO"_s);
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            // A title row without a title offers nothing to pick.
            const Field titolo = rs.field(cTitolo);
            if (!titolo.isNull())
                lista->addItem(titolo.toString().trimmed());
        }
        rs.close();
    } catch (...) {
        // No title read before the failure is offered.
        lista->clear();
        throw;
    }
}

void selezionaModuliProgetto(QTreeWidget* lista, const KeyedList<CDitta>* moduli) {
    // Every row is first deselected and unchecked, so a null or empty module list leaves all rows
    // unchecked.
    const QList<QTreeWidgetItem*> rows = listRows(lista);
    for (QTreeWidgetItem* row : rows) {
        row->setSelected(false);
        setListRowChecked(row, false);
    }
    if (!moduli || moduli->isEmpty())
        return;
    for (const CDitta& modulo : *moduli) {
        // Rows are keyed "M" plus the module code; a code without a row is skipped.
        if (QTreeWidgetItem* row = findListRow(lista, u"M"_s + modulo.codiceDitta))
            setListRowChecked(row, true);
    }
}
