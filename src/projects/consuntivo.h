#pragma once

#include <QString>
#include <functional>
#include <optional>

class QTreeWidget;
class QTreeWidgetItem;

// The economic summary of the project editor: three stacked list views, the
// caption list lstViewHead, the heading list lstHeadConsuntivoGenerale and
// the summary lstConsuntivoGenerale, whose rows are keyed by category
// (PROGRAMMAZIONE, CONSULENZE, ASSISTENZATECNICA, MODULI, ALTRI, TOTALI,
// TOTALECONFERMA) and whose cells are keyed by their column (PREZZOVENDITA,
// ORE, OREEFFETTIVE, FORFAIT, TOTALE, CONSUNTIVO, SCOSTAMENTO,
// EXTRACONTRATTO). Numbers in the cells are plain decimal text in the
// workstation's number format.

// The value of an order confirmation from the back office; a value that
// cannot be read is thrown as the read's failure (common/letture.h), never
// given as 0 (by default the back-office request itself, leggiValoreConferma).
using ValoreConfermaFn = std::function<double(const QString& serie, const QString& anno,
                                              const QString& numero, const QString& dettaglio)>;

// The stored project's row as the editor read it for its own boxes: the
// summary takes the company from it rather than reading the row again.
struct ProgettoLetto {
    qint32 id = 0;
    // Whether the row is there, and its company (none when Null).
    bool trovato = false;
    std::optional<QString> ditta;
};

// Builds the summary afresh in the three lists: idProgetto as the editor
// holds it ("" for a project not yet saved), idTestataConferma the linked
// confirmation's header key ("" for none), ditta the company chosen in the
// editor (a stored project's own company takes its place: from letto when
// it is the row of this project, else read here). A database error stops
// the build with "<number> - <description>" (title "VELMARO", error icon; a
// lock wait told as a read of cosaConsuntivo(idProgetto),
// mostraLetturaFallita) and leaves the rows built so far; it never reaches
// the caller. A confirmation value that cannot be read is told
// (mostraLetturaFallita) and its row shows no figure. True when every figure
// the project's save writes back was read; false when the build stopped
// short (told already).
bool loadConsuntivoGenerale(QTreeWidget* lstConsuntivoGenerale, QTreeWidget* lstViewHead,
                            QTreeWidget* lstHeadConsuntivoGenerale, const QString& idProgetto,
                            const QString& idTestataConferma, const QString& ditta,
                            const ValoreConfermaFn& getValoreConferma = {},
                            const std::optional<ProgettoLetto>& letto = std::nullopt);

// What the summary of a project is called in a message: "l'analisi
// economica del progetto 2401" ("... del progetto" for one not yet saved).
QString cosaConsuntivo(const QString& idProgetto);

// Sums the eight number columns over the five category rows (a cell that is
// not a number counts 0) into the row TOTALI: appended when aggiungi, else
// updated in place (nothing when the list has no such row).
void aggiornaTotaliConsuntivo(QTreeWidget* lstConsuntivoGenerale, bool aggiungi);

// True for the cells the user may change: price and hours of programming,
// consulting and technical assistance, the price of modules and other items.
bool isCellaModificabile(const QTreeWidgetItem* row, int column);
