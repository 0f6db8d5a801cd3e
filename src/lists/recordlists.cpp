/*
 * Fills the tree-widget and combo-box record lists from database queries. Each loader sets its
 * columns, opens a ListFill or ComboFill on the widget, runs a statement built by the listqueries
 * helpers, looks up column positions by name once with fieldColumn, then walks the RecordSet and
 * turns each row into an item keyed by its record number. The loaders of a project's orders,
 * requests and activities go through listQuery, which returns nothing when no statement was built,
 * so their list keeps its columns and gets no rows. Failures from opening or reading a record set
 * are not caught here, except in loadLVProgetti, which only adds debug messages before rethrowing.
 */
#include "lists/recordlists.h"

#include "common/error.h"
#include "common/session.h"
#include "db/listqueries.h"
#include "db/listtexts.h"
#include "lists/combofill.h"
#include "lists/listview.h"
#include "platform/messagebox.h"

#include <QComboBox>
#include <QTreeWidget>

using namespace Qt::Literals::StringLiterals;

namespace {

// Runs the statement; nothing when there is none. A failure goes on to the
// caller: the window tells it.
std::optional<RecordSet> listQuery(const std::optional<QString>& sql) {
    // An empty optional means the statement builder gave no statement; every caller then returns
    // at once and its list keeps only its columns.
    if (!sql)
        return std::nullopt;
    return openListQuery(*sql);
}

// The columns of a project's orders or requests: number, opening date,
// description, state.
struct ColonneOrdineRichiesta {
    // Each column position is looked up once by name, so the row loop reads fields by index; only
    // the number column's name differs, idLumo03 for orders and idLumoXL for requests.
    ColonneOrdineRichiesta(const RecordSet& rs, const QString& colonnaNumero)
        : id(fieldColumn(rs, colonnaNumero)), data(fieldColumn(rs, u"dataApertura"_s)),
          descrizione(fieldColumn(rs, u"descrizione"_s)), stato(fieldColumn(rs, u"stato"_s)) {}
    int id;
    int data;
    int descrizione;
    int stato;
};

// Text of a request or activity state.
QString statoText(const Field& stato, const QString& nullText, bool withLavoro) {
    // A null state gives the caller's nullText: an empty text for requests and "NULL" for
    // activities.
    if (stato.isNull())
        return nullText;
    const QString code = stato.toString();
    if (code == u"A"_s)
        return u"Aperto"_s;
    if (code == u"C"_s)
        return u"Chiuso"_s;
    // "L" counts only when withLavoro is set; for activities it gets "------", like any code not
    // listed here.
    if (withLavoro && code == u"L"_s)
        return u"Lavoro"_s;
    return u"------"_s;
}

} // namespace

// Unlike the offers list, the columns are replaced on every call, and the open is wrapped only to
// show the debug messages before the failure goes on.
void loadLVProgetti(QTreeWidget* lista, const QString& ditta, const QString& stato,
                    const QString& tipologia) {
    static const QVector<ListColumn> columns{{u"COD"_s, {}, 75},
                                             {u"DITTA"_s, {}, 250},
                                             {u"N°"_s, {}, 75},
                                             {u"PROGETTO"_s, {}, 150},
                                             {u"TITOLO"_s, {}, 425}};
    setListColumns(lista, columns);
    ListFill fill(lista);

    const QString sql = sqlListaProgetti(ditta, stato, tipologia);
    // The statement is logged before it runs, so a query that fails still leaves its text in the
    // log.
    gLog.AddToLog(sql, {gIdPc, u"loadLVProgetti"_s});
    const bool debug = gDebug == u"1"_s;
    if (debug)
        showMessage(u"eseguo query = "_s + sql);

    std::optional<RecordSet> rs;
    try {
        // rs is an optional only so it can be declared outside the try; since the catch always
        // rethrows, past this point it holds an open record set.
        rs = openListQuery(sql);
    } catch (const VelmaroError& e) {
        if (debug) {
            showMessage(u"Query andata Non bene "_s);
            if (!e.description().isEmpty())
                showMessage(u"Errore: "_s + e.description());
        }
        throw;
    }
    if (debug)
        showMessage(u"Query andata bene "_s);
    const int cId = fieldColumn(*rs, u"idProgetto"_s);
    const int cDitta = fieldColumn(*rs, u"ditta"_s);
    const int cDescrizione = fieldColumn(*rs, u"descrizione"_s);
    const int cTipologia = fieldColumn(*rs, u"descrizionetipologiaprogetto"_s);
    // Rows come by company: the name is looked up once per company.
    QString lastDitta;
    QString lastNome;
    // first forces the name lookup on the first row even when that row's company code equals the
    // empty lastDitta.
    bool first = true;
    for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
        const Field id = rs->field(cId);
        if (debug)
            showMessage(u"Trovato progetto "_s + id.toString());
        // A row without a project id is skipped after its debug message: it adds no row and does
        // not move the company lookup on.
        if (id.isNull())
            continue;
        const qint64 numero = id.toLongLong();
        const QString codiceDitta = rs->field(cDitta).toString();
        if (first || codiceDitta != lastDitta) {
            // A company code missing from gDitte gives an empty name rather than a failure.
            lastNome =
                gDitte.contains(codiceDitta) ? gDitte.item(codiceDitta).nomeDitta.trimmed() : QString();
            lastDitta = codiceDitta;
            first = false;
        }
        fill.add(makeRecordRow(numero, QStringList{codiceDitta, lastNome, zeroPadded(numero),
                                                   listTrimmedText(rs->field(cTipologia)),
                                                   listTrimmedText(rs->field(cDescrizione))}));
    }
    rs->close();
}

void loadComboProgetti(QComboBox* combo, const QString& idProgetto) {
    // The matching entry is remembered as an index during the fill and selected only after the
    // ComboFill has gone out of scope, so selectComboEntry works on the finished combo.
    int selected = -1;
    {
        ComboFill fill(combo);
        RecordSet rs = openListQuery(sqlComboProgetti());
        const int cId = fieldColumn(rs, u"idProgetto"_s);
        const int cDescrizione = fieldColumn(rs, u"descrizione"_s);
        const int cNome = fieldColumn(rs, u"ragionesociale"_s);
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            const qint64 numero = rs.field(cId).toLongLong();
            // The item data is the project number narrowed to int.
            combo->addItem(listTrimmedText(rs.field(cNome)) + u"   ("_s + zeroPadded(numero, 3) + u")   "_s +
                               listTrimmedText(rs.field(cDescrizione)),
                           static_cast<int>(numero));
            // idProgetto is compared with zeroPadded(numero) at its default width; when several
            // entries match, the last one is selected.
            if (idProgetto == zeroPadded(numero))
                selected = combo->count() - 1;
        }
        rs.close();
    }
    // -1 remains when nothing matched, and the combo is left as the fill left it.
    if (selected >= 0)
        selectComboEntry(combo, selected);
}

namespace {

void colonneOfferte(QTreeWidget* lista) {
    // Columns are made only while the list has none, so a later call keeps the columns and
    // whatever the window has set on them; the zero-width DEL_SORT column holds the yyyyMMdd text,
    // which sorts as text in date order.
    if (!listHasColumns(lista)) {
        setListColumns(lista, {{u"ODL"_s, u"ODL"_s, 100, u"ORDER"_s},
                               {u"DEL"_s, u"DEL"_s, 120},
                               {QString(), u"DEL_SORT"_s, 0},
                               {u"DITTA"_s, u"DITTA"_s, 75},
                               {u"DESCRIZIONE"_s, u"DESCRIZIONE"_s, 400},
                               {u"AVANZAMENTO"_s, u"AVANZAMENTO"_s, 150},
                               {u"RICHIEDENTE"_s, u"RICHIEDENTE"_s, 200}});
    }
}

// The rows of the offers' statement; a failure while reading goes to the
// caller, and the fill leaves the list empty.
void righeOfferte(RecordSet& rs, ListFill& fill, bool checked) {
    // One ListDates serves every row of the fill.
    const ListDates dates;
    const int cId = fieldColumn(rs, u"idLUMO03"_s);
    const int cData = fieldColumn(rs, u"dataApertura"_s);
    const int cDitta = fieldColumn(rs, u"DITTA"_s);
    const int cNomeDitta = fieldColumn(rs, u"NOMEDITTA"_s);
    // The first of the two "descrizione" columns: the project's.
    const int cDescrizione = fieldColumn(rs, u"descrizione"_s);
    const int cStato = fieldColumn(rs, u"STATO"_s);
    const int cCodiceStato = fieldColumn(rs, u"CODICESTATO"_s);
    const int cRichiedente = fieldColumn(rs, u"RICHIEDENTE"_s);
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const Field id = rs.field(cId);
        if (id.isNull())
            continue;
        // The id is read as text and trimmed before conversion: " 123 " gives 123, and text that
        // is not a number gives 0.
        const qint64 numero = id.toString().trimmed().toLongLong();
        // Seven cells, one for each of the columns made by colonneOfferte.
        QTreeWidgetItem* row = makeRecordRow(numero, zeroPadded(numero, 5), 7);
        fill.add(row);
        const Field data = rs.field(cData);
        setListCell(row, 1, dates.text(data), u"DATAAPERTURA"_s);
        // A null date gets an empty sort key, which as text comes before any yyyyMMdd value.
        setListCell(row, 2, data.isNull() ? QString() : data.toDate().toString(u"yyyyMMdd"_s),
                    u"DATAAPERTURA_SORT"_s);
        setListCell(row, 3, rs.field(cDitta).toString(), u"DITTA"_s);
        setListCellToolTip(row, 3, rs.field(cNomeDitta).toString());
        const QString descrizione = rs.field(cDescrizione).toString();
        setListCell(row, 4, descrizione, u"DESCRIZIONE"_s);
        // The tooltip carries at most the first 100 characters of the description.
        setListCellToolTip(row, 4, descrizione.left(100));
        setListCell(row, 5, rs.field(cStato).toString(), u"STATO"_s);
        // The cell shows the state's text, while its tag keeps the state code for the window.
        setListCellTag(row, 5, rs.field(cCodiceStato).toString());
        setListCell(row, 6, rs.field(cRichiedente).toString(), u"RICHIEDENTE"_s);
        setListRowChecked(row, checked);
    }
}

bool offerteSpuntate(const QString& ditta, const QString& idLumo03) {
    // True when the list is limited to one company or one order: ditta "000" with idLumo03 ""
    // gives false, ditta "015" gives true, and any non-empty idLumo03 gives true.
    return (!ditta.isEmpty() && ditta != u"000"_s) || !idLumo03.isEmpty();
}

} // namespace

void leggiLVOfferte(QTreeWidget* lista, const QString& ditta, const QString& statoOfferta,
                    const QString& idLumo03) {
    colonneOfferte(lista);
    ListFill fill(lista);
    const std::optional<QString> sql = sqlListaOfferte(ditta, statoOfferta, idLumo03);
    // Without a statement the list keeps its columns and gets no rows.
    if (!sql)
        return;
    // Open and row failures go straight to the caller; close is reached only after every row has
    // been read.
    RecordSet rs = openListQuery(*sql);
    righeOfferte(rs, fill, offerteSpuntate(ditta, idLumo03));
    rs.close();
}

void loadLVConferme(QTreeWidget* lista, const KeyedList<CConferma>& conferme, const CConferma* corrente,
                    bool ignoreSaldo) {
    // Anno and Dettaglio get width 0: their values stay in each row but take no visible space.
    Q_UNUSED(ignoreSaldo) // accepted for the picker's sake; open lines are listed either way
    appendListColumns(lista, {{u"Serie"_s, {}, 60},
                              {u"Anno"_s, {}, 0},
                              {u"Numero"_s, {}, 80},
                              {u"Dettaglio"_s, {}, 0},
                              {u"Riga"_s, {}, 80},
                              {u"Data"_s, {}, 100},
                              {u"Articolo"_s, {}, 210},
                              {u"Descrizione"_s, {}, 310},
                              {u"Quantità"_s, {}, 80},
                              {u"Prezzo"_s, {}, 80}});
    // The first line whose tag equals the current confirmation's tag is selected; later lines with
    // the same tag are not.
    const QString currentTag = corrente ? corrente->getTag() : QString();
    QTreeWidgetItem* current = nullptr;
    {
        ListFill fill(lista);
        for (const CConferma& c : conferme) {
            // Only lines whose saldo is exactly "0" are listed.
            if (c.saldo != u"0"_s)
                continue;
            QTreeWidgetItem* row =
                makeListRow(QString(), QStringList{c.serie, c.anno, c.Numero, c.dettaglio, c.riga, c.Data,
                                                   c.articolo, c.Descrizione, c.quantita, c.prezzo});
            const QString tag = c.getTag();
            setListRowTag(row, tag);
            fill.add(row);
            if (!current && tag == currentTag)
                current = row;
        }
    }
    // Selecting after the fill's scope has closed means the selection is made on the completed
    // list.
    if (current) {
        lista->setCurrentItem(current);
        current->setSelected(true);
    }
}

void loadLVLumo03Progetto(QTreeWidget* lista, const QString& idProgetto) {
    setListColumns(
        lista,
        {{u"ODL"_s, {}, 75}, {u"DEL"_s, {}, 150}, {u"DESCRIZIONE"_s, {}, 600}, {u"AVANZAMENTO"_s, {}, 150}});
    ListFill fill(lista);
    const ListDates dates;
    std::optional<RecordSet> rs = listQuery(sqlLumo03Progetto(idProgetto));
    if (!rs)
        return;
    const ColonneOrdineRichiesta c(*rs, u"idLumo03"_s);
    for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
        // The progress text comes from gAvanzamentiLumo03, whose entries keep the description in
        // nomeDitta.
        const qint64 numero = rs->field(c.id).toLongLong();
        const Field stato = rs->field(c.stato);
        // The trimmed state code is the lookup key.
        const QString codice = listTrimmedText(stato);
        // A null state, or a code not in gAvanzamentiLumo03, gives an empty progress cell.
        const QString avanzamento = !stato.isNull() && gAvanzamentiLumo03.contains(codice)
                                        ? gAvanzamentiLumo03.item(codice).nomeDitta
                                        : QString();
        // Here the row is built whole from a string list; the requests and activities lists
        // instead set each cell under a key the window can look up.
        fill.add(makeRecordRow(numero, QStringList{zeroPadded(numero, 5), dates.text(rs->field(c.data)),
                                                   listTrimmedText(rs->field(c.descrizione)), avanzamento}));
    }
    rs->close();
}

void loadLVLumoXLProgetto(QTreeWidget* lista, const QString& idProgetto) {
    setListColumns(lista, {{u"AT"_s, u"AT"_s, 75},
                           {u"DEL"_s, u"DEL"_s, 150},
                           {u"DESCRIZIONE"_s, u"DESCRIZIONE"_s, 600},
                           {u"AVANZAMENTO"_s, u"AVANZAMENTO"_s, 150}});
    ListFill fill(lista);
    const ListDates dates;
    std::optional<RecordSet> rs = listQuery(sqlLumoXLProgetto(idProgetto));
    if (!rs)
        return;
    const ColonneOrdineRichiesta c(*rs, u"idLumoXL"_s);
    for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
        const qint64 numero = rs->field(c.id).toLongLong();
        // Four cells, matching the four columns set above.
        QTreeWidgetItem* row = makeRecordRow(numero, zeroPadded(numero, 5), 4);
        setListCell(row, 1, dates.text(rs->field(c.data)), u"DEL"_s);
        setListCell(row, 2, listTrimmedText(rs->field(c.descrizione)), u"DESCRIZIONE"_s);
        // Requests use an empty text for a null state and recognise "L" as "Lavoro".
        setListCell(row, 3, statoText(rs->field(c.stato), QString(), true), u"AVANZAMENTO"_s);
        fill.add(row);
    }
    rs->close();
}

void loadLVAttivitaProgetto(QTreeWidget* lista, const QString& idProgetto, const QString& hotLine) {
    setListColumns(lista, {{u"N°"_s, u"NUMERO"_s, 50},
                           {u"TITOLO"_s, u"TITOLO"_s, 300},
                           {u"DESCRIZIONE"_s, u"DESCRIZIONE"_s, 400},
                           {u"DATA"_s, u"DATA"_s, 100},
                           {u"OP"_s, u"OP"_s, 50},
                           {u"STATO"_s, u"STATO"_s, 75}});
    ListFill fill(lista);
    const ListDates dates;
    std::optional<RecordSet> rs = listQuery(sqlAttivitaProgetto(idProgetto, hotLine));
    if (!rs)
        return;
    // Only the exact text "N" adds the closing-date cell.
    const bool consulenza = hotLine == u"N"_s;
    const int cId = fieldColumn(*rs, u"idAttivita"_s);
    // The title comes from the descrizione column and the shown description from note.
    const int cTitolo = fieldColumn(*rs, u"descrizione"_s);
    const int cNote = fieldColumn(*rs, u"note"_s);
    const int cData = fieldColumn(*rs, u"dataApertura"_s);
    const int cOperatore = fieldColumn(*rs, u"operatore"_s);
    const int cStato = fieldColumn(*rs, u"stato"_s);
    const int cDataStato = fieldColumn(*rs, u"dataStato"_s);
    for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
        const qint64 numero = rs->field(cId).toLongLong();
        QTreeWidgetItem* row = makeRecordRow(numero, zeroPadded(numero), 6);
        setListCell(row, 1, rs->field(cTitolo).toString(), u"TITOLO"_s);
        setListCell(row, 2, rs->field(cNote).toString(), u"DESCRIZIONE"_s);
        setListCell(row, 3, dates.text(rs->field(cData)).trimmed(), u"DATA"_s);
        setListCell(row, 4, listTrimmedText(rs->field(cOperatore)), u"OP"_s);
        // Activities show "NULL" for a null state and do not recognise "L", which therefore gives
        // "------".
        const QString stato = statoText(rs->field(cStato), u"NULL"_s, false);
        setListCell(row, 5, stato, u"STATO"_s);
        if (consulenza) {
            // The closing cell sits at index 6, past the six columns, and holds the state date
            // only when the state text is "Chiuso"; otherwise it is empty.
            const QString chiusura =
                stato == u"Chiuso"_s ? dates.text(rs->field(cDataStato)).trimmed() : QString();
            setListCell(row, 6, chiusura, u"DATACHIUSURA"_s);
        }
        fill.add(row);
    }
    rs->close();
}
