/*
 * Fills three report lists for a project's economic summary: a caption list, a heading list, and a
 * main list with one row per category, a blank row, a Totali row and, when a confirmation header
 * is given, the confirmation's total value. build finds the project's company from the already
 * read record or a fresh query. It sums the confirmation lines' price times quantity by typology
 * and passes the result to getValoriConfermaProgetto, whose values and hours feed the category
 * rows. Each cell carries its column's key, so aggiornaTotaliConsuntivo sums by key and
 * isCellaModificabile tells which cells may be edited. Numbers pass through the workstation's
 * regional format both ways, so every sum reads the text the user sees.
 */
#include "projects/consuntivo.h"

#include "backoffice/callframe.h"
#include "backoffice/conferme.h"
#include "backoffice/valoreconferma.h"
#include "common/decimal.h"
#include "common/error.h"
#include "common/errorbox.h"
#include "common/errorlog.h"
#include "common/letture.h"
#include "common/numbers.h"
#include "common/valuerecords.h"
#include "db/recordqueries.h"
#include "db/totaliprogetto.h"
#include "lists/listview.h"
#include "platform/hostinfo.h"
#include "platform/messagebox.h"

#include <QTreeWidget>
#include <QVector>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

// These keys name both list columns and cell keys; the totals, the editability check and the
// heading layout all compare against them.
const QString kPrezzoVendita = u"PREZZOVENDITA"_s;
const QString kOre = u"ORE"_s;
const QString kOreEffettive = u"OREEFFETTIVE"_s;
const QString kForfait = u"FORFAIT"_s;
const QString kTotale = u"TOTALE"_s;
const QString kConsuntivo = u"CONSUNTIVO"_s;
const QString kScostamento = u"SCOSTAMENTO"_s;
const QString kExtraContratto = u"EXTRACONTRATTO"_s;
const QString kTotali = u"TOTALI"_s;

// The eight number columns, in their order.
const QStringList& colonneNumeri() {
    // Position i here is column i + 1 of the main list, since column 0 holds the description.
    static const QStringList colonne{kPrezzoVendita, kOre,        kOreEffettive, kForfait,
                                     kTotale,        kConsuntivo, kScostamento,  kExtraContratto};
    return colonne;
}

// --- Numbers in cells: the workstation's decimal separator, no grouping ---

QString scriviNumero(const Decimal& value) {
    // Goes through double, so a cell shows the precision of a double.
    return writeRegional(value.toDouble());
}

// Through the shared regional reader, as the total check and the save read
// the same cells; a text that is not a number gives none.
std::optional<Decimal> leggiNumero(const QString& text) {
    const std::optional<double> value = readRegional(text);
    // Decimal::fromDouble's own optional passes through, so a double it refuses also gives none.
    return value ? Decimal::fromDouble(*value) : std::nullopt;
}

// --- The list views ---

// A column without heading, keyed, its width per mille of the list's.
ListColumn colonna(const QString& key, int perMille, Qt::Alignment alignment) {
    // Vertical centring is added to every column's alignment.
    return ListColumn(QString(), key, perMille, QString(), alignment | Qt::AlignVCenter);
}

// A row at the end of the list: its first cell bold in the titles' colour.
QTreeWidgetItem* addRow(QTreeWidget* list, const QString& key, const QString& text) {
    auto* row = new QTreeWidgetItem;
    setListCell(row, 0, text, key);
    setListRowBold(row, true);
    setListRowColour(row, kListHeadingColour);
    list->addTopLevelItem(row);
    // Deselected after insertion so that a new row never starts selected.
    row->setSelected(false);
    return row;
}

// A cell aligned as its column.
void setCell(QTreeWidgetItem* row, int column, const QString& text, const QString& key = QString()) {
    // The alignment comes from the list's header item; a row not yet in a list keeps its default.
    setListCell(row, column, text, key);
    if (const QTreeWidget* list = row->treeWidget())
        row->setTextAlignment(column, Qt::Alignment(list->headerItem()->textAlignment(column)));
}

// A deviation of 0 or more in the titles' colour, a negative one in red.
void colourBySign(QTreeWidgetItem* row, int column, const Decimal& value) {
    // Zero counts as not negative, so it takes the titles' colour.
    setListCellColour(row, column, value.isNegative() ? kListNegativeColour : kListHeadingColour);
}

// One of the three computed categories. Hours count at tariffa (planned
// and borne by the project) and tariffaExtra (extra hours).
void addCategoria(QTreeWidget* list, const QString& key, const QString& text, const Decimal& prezzo,
                  const Decimal& ore, const Decimal& oreEffettive, const TotaliProgetto& totali, int tariffa,
                  int tariffaExtra) {
    // Example with tariffa 30: planned hours 10 and flat amount 500 give Totale 500 + 300 = 800,
    // and the deviation is 500 - 800 = -300, in red. 12 hours borne give 360, and 2 extra hours at
    // 60 give 120.
    QTreeWidgetItem* row = addRow(list, key, text);
    setCell(row, 1, scriviNumero(prezzo), kPrezzoVendita);
    setCell(row, 2, scriviNumero(ore), kOre);
    setCell(row, 3, scriviNumero(oreEffettive), kOreEffettive);
    setCell(row, 4, scriviNumero(totali.forfaitPrevisto), kForfait);
    setCell(row, 5, scriviNumero(totali.forfaitPrevisto + totali.orePreviste * tariffa), kTotale);
    setCell(row, 6, scriviNumero(totali.oreCarico * tariffa), kConsuntivo);
    // Flat amount less planned total, from the two texts just written.
    const Decimal scostamento =
        leggiNumero(row->text(4)).value_or(Decimal()) - leggiNumero(row->text(5)).value_or(Decimal());
    setCell(row, 7, scriviNumero(scostamento), kScostamento);
    colourBySign(row, 7, scostamento);
    setCell(row, 8, scriviNumero(totali.oreExtra * tariffaExtra), kExtraContratto);
}

void addPrezzoSolo(QTreeWidget* list, const QString& key, const QString& text, const Decimal& prezzo) {
    QTreeWidgetItem* row = addRow(list, key, text);
    setCell(row, 1, scriviNumero(prezzo), kPrezzoVendita);
    // Starts at 1 because the price is already written; the other seven number columns get "0".
    for (int i = 1; i < colonneNumeri().size(); ++i)
        setCell(row, i + 1, u"0"_s, colonneNumeri().at(i));
}

struct Prezzi {
    Decimal programmazione, consulenze, assistenza, moduli, altri;
};

// An empty header id or company gives all zeros without any read. Lines are read for the whole
// company and only those of this header count. A typology other than the four listed goes to
// altri.
Prezzi prezziDaConferma(const QString& idTestataConferma, const QString& ditta) {
    Prezzi prezzi;
    if (idTestataConferma.isEmpty() || ditta.isEmpty())
        return prezzi;
    const KeyedList<CConferma> righe = leggiConfermeDittaConSaldo(ditta);
    for (const CConferma& riga : righe) {
        if (riga.getIdTestata() != idTestataConferma)
            continue;
        // A line without a numeric quantity or price adds nothing.
        const std::optional<Decimal> prezzo = leggiNumero(riga.prezzo);
        const std::optional<Decimal> quantita = leggiNumero(riga.quantita);
        if (!prezzo || !quantita)
            continue;
        // Example: price 12.5 and quantity 4 add 50 to their category.
        const Decimal importo = *prezzo * *quantita;
        if (riga.Tipologia == u"P4"_s)
            prezzi.programmazione += importo;
        else if (riga.Tipologia == u"CO"_s)
            prezzi.consulenze += importo;
        else if (riga.Tipologia == u"Z4"_s)
            prezzi.assistenza += importo;
        else if (riga.Tipologia == u"P2"_s)
            prezzi.moduli += importo;
        else
            prezzi.altri += importo;
    }
    return prezzi;
}

// False when it stopped short after telling why.
bool build(QTreeWidget* lstConsuntivoGenerale, QTreeWidget* lstViewHead,
           QTreeWidget* lstHeadConsuntivoGenerale, const QString& idProgetto,
           const QString& idTestataConferma, QString ditta, const ValoreConfermaFn& getValoreConferma,
           const std::optional<ProgettoLetto>& letto) {
    QTreeWidget* lista = lstConsuntivoGenerale;
    // Report views without a tree indent; the columns keep the widths given
    // (0 for the hidden ones), the last one too.
    for (QTreeWidget* list : {lstConsuntivoGenerale, lstHeadConsuntivoGenerale, lstViewHead}) {
        list->clear();
        hideListHeader(list);
        list->setRootIsDecorated(false);
    }
    // Nine columns: the description and the eight number columns; the last five are 0 wide and so
    // hidden.
    setListColumns(lista,
                   {colonna(u"DESCRIZIONE"_s, 210, Qt::AlignLeft),
                    colonna(kPrezzoVendita, 140, Qt::AlignRight), colonna(kOre, 110, Qt::AlignRight),
                    colonna(kOreEffettive, 110, Qt::AlignRight), colonna(kForfait, 0, Qt::AlignRight),
                    colonna(kTotale, 0, Qt::AlignRight), colonna(kConsuntivo, 0, Qt::AlignRight),
                    colonna(kScostamento, 0, Qt::AlignRight), colonna(kExtraContratto, 0, Qt::AlignRight)});
    // No OreEffettive here: the Ore heading, 220 wide, spans the two 110-wide hour columns of the
    // main list.
    setListColumns(lstHeadConsuntivoGenerale,
                   {colonna(u"DESCRIZIONE"_s, 210, Qt::AlignLeft),
                    colonna(kPrezzoVendita, 140, Qt::AlignRight), colonna(kOre, 220, Qt::AlignRight),
                    colonna(kForfait, 0, Qt::AlignRight), colonna(kTotale, 0, Qt::AlignRight),
                    colonna(kConsuntivo, 0, Qt::AlignRight), colonna(kScostamento, 0, Qt::AlignRight),
                    colonna(kExtraContratto, 0, Qt::AlignRight)});
    // The caption list keeps its own three columns.
    setListColumnWidths(lstViewHead, {350, 220, 430});
    lstViewHead->headerItem()->setTextAlignment(1, Qt::AlignHCenter | Qt::AlignVCenter);

    // The caption puts "Preventivo" over column 1 and leaves column 2 empty.
    QTreeWidgetItem* caption = addRow(lstViewHead, QString(), QString());
    for (int i : {1, 2}) {
        setCell(caption, i, i == 1 ? u"Preventivo"_s : QString());
        setListCellBold(caption, i, true);
        setListCellColour(caption, i, kListHeadingColour);
    }

    QTreeWidgetItem* heading = addRow(lstHeadConsuntivoGenerale, QString(), u"      "_s);
    const QStringList titoli{
        u"Prezzo Vendita"_s, u"Ore a carico progetto"_s, u"Forfait"_s,        u"Totale"_s,
        u"Consuntivo"_s,     u"Scostamento"_s,           u"Extra Contratto"_s};
    for (int i = 0; i < titoli.size(); ++i) {
        setCell(heading, i + 1, titoli.at(i));
        setListCellBold(heading, i + 1, true);
    }

    // Subheadings under the main list's hour columns: "Previste" for Ore, "Effettive" for
    // OreEffettive, blank elsewhere.
    QTreeWidgetItem* sottotitoli = addRow(lista, QString(), u"      "_s);
    for (int i = 0; i < colonneNumeri().size(); ++i) {
        const QString& key = colonneNumeri().at(i);
        setCell(sottotitoli, i + 1,
                key == kOre            ? u"Previste"_s
                : key == kOreEffettive ? u"Effettive"_s
                                       : QString(),
                key);
        setListCellBold(sottotitoli, i + 1, true);
    }

    // A stored project's own company counts, not the one the editor shows.
    const qint32 numero = wholeNumber(idProgetto, Whole::Cut);
    bool memorizzato = false;
    // The record already read is used only when it is the same project; otherwise one query
    // decides. The project counts as stored only when exactly one record is found, and its company
    // replaces the given one only when that field is set.
    if (letto && letto->id == numero) {
        memorizzato = letto->trovato;
        if (letto->trovato && letto->ditta)
            ditta = letto->ditta->trimmed();
    } else {
        RecordSet progetto = selectProgetto(numero);
        memorizzato = progetto.recordCount() == 1;
        if (progetto.recordCount() == 1) {
            progetto.moveFirst();
            const Field dittaProgetto = progetto.field(u"ditta"_s);
            if (!dittaProgetto.isNull())
                ditta = dittaProgetto.toString().trimmed();
        }
        progetto.close();
    }

    Prezzi prezzi;
    // Only read failures are handled here; any other error goes on to loadConsuntivoGenerale.
    try {
        prezzi = prezziDaConferma(idTestataConferma, ditta);
    } catch (const VelmaroError& e) {
        if (!letturaGestionaleFallita(e))
            throw;
        // A stored project shows its stored prices, which replace these; a new
        // one gets no summary rather than prices of 0 that were never read.
        if (memorizzato) {
            logLine(u"LETTURA NON RIUSCITA - le righe della conferma della ditta "_s + ditta + u" - "_s +
                    e.description());
        } else {
            mostraLetturaFallita(u"le righe della conferma della ditta "_s + ditta, e);
            return false;
        }
    }
    // The confirmation sums go in as the five values before getValoriConfermaProgetto gets the
    // structure.
    ValoriEOreProgetto valori;
    valori.valoreODL = prezzi.programmazione;
    valori.valoreCONS = prezzi.consulenze;
    valori.valoreATC = prezzi.assistenza;
    valori.valoreMODL = prezzi.moduli;
    valori.valoreALTR = prezzi.altri;
    getValoriConfermaProgetto(idProgetto, valori);

    // Each category takes its totals from its own calculation. Programmazione counts 30 per
    // planned or borne hour and 60 per extra hour; the other two count 50 for both.
    addCategoria(lista, u"PROGRAMMAZIONE"_s, u"Programmazione"_s, valori.valoreODL, valori.oreConfermaODL,
                 valori.oreEffettiveODL, calcolaTotaliLumo03Progetto(idProgetto), 30, 60);
    addCategoria(lista, u"CONSULENZE"_s, u"Consulenze"_s, valori.valoreCONS, valori.oreConfermaCONS,
                 valori.oreEffettiveCONS, calcolaTotaliAttivitaProgetto(idProgetto), 50, 50);
    addCategoria(lista, u"ASSISTENZATECNICA"_s, u"Assistenza Tecnica"_s, valori.valoreATC,
                 valori.oreConfermaATC, valori.oreEffettiveATC, calcolaTotaliLumoXLProgetto(idProgetto), 50,
                 50);
    addPrezzoSolo(lista, u"MODULI"_s, u"Moduli"_s, valori.valoreMODL);
    addPrezzoSolo(lista, u"ALTRI"_s, u"Altri"_s, valori.valoreALTR);
    // Its trimmed text is empty, so the totals never count it.
    addRow(lista, QString(), u" "_s);
    aggiornaTotaliConsuntivo(lista, true);

    if (!idTestataConferma.trimmed().isEmpty()) {
        CConferma conferma;
        conferma.setTag(idTestataConferma);
        const ValoreConfermaFn valoreDi = getValoreConferma ? getValoreConferma : leggiValoreConferma;
        // The row is added before the read, so it is there even when the read fails, with an empty
        // price cell.
        QTreeWidgetItem* row = addRow(lista, u"TOTALECONFERMA"_s, u"Totale Valore Conf."_s);
        try {
            const double valore =
                valoreDi(conferma.serie, conferma.anno, conferma.Numero, conferma.dettaglio);
            // A value that fromDouble refuses shows as 0.
            setCell(row, 1, scriviNumero(Decimal::fromDouble(valore).value_or(Decimal())), kPrezzoVendita);
        } catch (const VelmaroError& e) {
            if (!letturaGestionaleFallita(e))
                throw;
            // No figure rather than a 0 that was never read.
            setCell(row, 1, QString(), kPrezzoVendita);
            mostraLetturaFallita(u"il valore della conferma "_s + conferma.getDisplayTestata(), e);
        }
    }
    return true;
}

} // namespace

// A missing list makes this return true without touching anything. False comes from a build that
// stopped or an error caught here. After either catch the selections are still cleared.
bool loadConsuntivoGenerale(QTreeWidget* lstConsuntivoGenerale, QTreeWidget* lstViewHead,
                            QTreeWidget* lstHeadConsuntivoGenerale, const QString& idProgetto,
                            const QString& idTestataConferma, const QString& ditta,
                            const ValoreConfermaFn& getValoreConferma,
                            const std::optional<ProgettoLetto>& letto) {
    if (!lstConsuntivoGenerale || !lstViewHead || !lstHeadConsuntivoGenerale)
        return true;
    bool intero = false;
    try {
        intero = build(lstConsuntivoGenerale, lstViewHead, lstHeadConsuntivoGenerale, idProgetto,
                       idTestataConferma, ditta, getValoreConferma, letto);
    } catch (const VelmaroError& e) {
        // A lock wait is told as the read it is, never as a save.
        if (!mostraAttesaComeLettura(cosaConsuntivo(idProgetto), e))
            mostraErrore(e);
    } catch (const std::exception& e) {
        logErrore();
        mostraErrore(e);
    }
    for (QTreeWidget* list : {lstConsuntivoGenerale, lstViewHead, lstHeadConsuntivoGenerale})
        list->clearSelection();
    return intero;
}

// Example: "12 " gives "l'analisi economica del progetto 12"; a blank id leaves off the number.
QString cosaConsuntivo(const QString& idProgetto) {
    const QString numero = idProgetto.trimmed();
    return u"l'analisi economica del progetto"_s + (numero.isEmpty() ? QString() : u" "_s + numero);
}

// Sums by cell key, not by position, over rows whose trimmed, lower-cased description is one of
// the five categories; the blank, Totali and confirmation rows are skipped. Example:
// Programmazione price 1000 and Moduli price 200 give a Totali price of 1200.
void aggiornaTotaliConsuntivo(QTreeWidget* lstConsuntivoGenerale, bool aggiungi) {
    if (!lstConsuntivoGenerale)
        return;
    static const QStringList categorie{u"altri"_s, u"moduli"_s, u"programmazione"_s, u"consulenze"_s,
                                       u"assistenza tecnica"_s};
    const QStringList& colonne = colonneNumeri();
    QVector<Decimal> somme(colonne.size());
    for (int r = 0; r < lstConsuntivoGenerale->topLevelItemCount(); ++r) {
        const QTreeWidgetItem* row = lstConsuntivoGenerale->topLevelItem(r);
        if (!categorie.contains(row->text(0).trimmed().toLower()))
            continue;
        // A cell that is not a number counts 0.
        for (int c = 0; c < colonne.size(); ++c)
            somme[c] += leggiNumero(listCellText(row, colonne.at(c))).value_or(Decimal());
    }

    QTreeWidgetItem* totali = nullptr;
    if (aggiungi) {
        totali = addRow(lstConsuntivoGenerale, kTotali, u"Totali"_s);
        for (int c = 0; c < colonne.size(); ++c)
            setCell(totali, c + 1, scriviNumero(somme.at(c)), colonne.at(c));
    } else {
        // Without aggiungi, an existing Totali row is rewritten in place; with none there, nothing
        // happens. Only cells found by key at an index above 0 change, and they keep their
        // alignment.
        totali = findListRow(lstConsuntivoGenerale, kTotali);
        if (!totali)
            return;
        for (int c = 0; c < colonne.size(); ++c) {
            const int i = listCellIndex(totali, colonne.at(c));
            if (i > 0)
                totali->setText(i, scriviNumero(somme.at(c)));
        }
    }
    // The deviation total is coloured by its sign, as each category's deviation is.
    const int scostamento = listCellIndex(totali, kScostamento);
    if (scostamento > 0)
        colourBySign(totali, scostamento, somme.at(colonne.indexOf(kScostamento)));
}

// The three computed categories allow editing of price and planned hours, Moduli and Altri of the
// price only. Every other row and column 0 allow nothing. The description is compared lower-cased
// but not trimmed.
bool isCellaModificabile(const QTreeWidgetItem* row, int column) {
    if (!row || column < 1 || column >= row->columnCount())
        return false;
    const QString riga = row->text(0).toLower();
    const QString cella = listCellKey(row, column).toUpper();
    if (riga == u"programmazione"_s || riga == u"consulenze"_s || riga == u"assistenza tecnica"_s)
        return cella == kPrezzoVendita || cella == kOre;
    if (riga == u"moduli"_s || riga == u"altri"_s)
        return cella == kPrezzoVendita;
    return false;
}
