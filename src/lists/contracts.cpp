/*
 * Builds a company's assistance reasons, one section at a time in kSezioni order, and can show
 * them in a list view. Each section reads its valid contracts through getContrattiValidi: C1 uses
 * the C1 query and the others use the section query. The contracts become CCausale records keyed
 * by idCausale, and the list rows are then built from that collection. The two query wrappers
 * return the same SQL texts to callers that check a single section. getDescrizioneCausaleContratto
 * builds the reason text from a request row instead.
 */
#include "lists/contracts.h"

#include "common/error.h"
#include "common/errorlog.h"
#include "common/fieldtext.h"
#include "common/step.h"
#include "db/listqueries.h"
#include "db/listtexts.h"
#include "lists/listview.h"

#include <QTreeWidget>

using namespace Qt::Literals::StringLiterals;

namespace {

// A fixed assistance section; reparto becomes the reason's idReparto.
struct Sezione {
    QString codice;
    QString descrizione;
    QString reparto;
};

// This order sets the order in which reasons are added, and so the order of the list rows before
// any sort.
const Sezione kSezioni[] = {
    {u"A1"_s, u"Assistenza Operativa Server"_s, u"5"_s},
    {u"A2"_s, u"Assistenza Hardware Server"_s, u"4"_s},
    {u"B1"_s, u"Assistenza Rete"_s, u"3"_s},
    {u"B2"_s, u"Assistenza Periferiche"_s, u"1"_s},
    {u"C1"_s, u"Assistenza Office-Mail"_s, u"6"_s},
};

// coperta becomes flagYN "SI" or "NO", the value the list fill later tests to label and colour the
// row.
CCausale causale(const Sezione& s, const QString& id, const QString& descrizione, bool coperta,
                 const QString& tipoContratto) {
    CCausale c;
    c.idCausale = id;
    c.codiceCausale = s.codice;
    c.descrizioneCausale = descrizione;
    c.flagYN = coperta ? u"SI"_s : u"NO"_s;
    c.idReparto = s.reparto;
    c.TipoContratto = tipoContratto;
    return c;
}

void addCausale(KeyedList<CCausale>& causali, const CCausale& c) {
    // The first reason of a key stays (keys compare without regard to case).
    if (!causali.contains(c.idCausale))
        causali.add(c, c.idCausale);
}

} // namespace

QString queryContrattiSezione(const QString& ditta, const QString& sezione) {
    return sqlSezioneContratto(ditta, sezione);
}

QString queryContrattiC1(const QString& ditta) {
    return sqlContrattiC1(ditta);
}

void loadCausaliAssistenza(QTreeWidget* lista, const QString& ditta, bool ordinaPerContratto,
                           KeyedList<CCausale>& causali, const QString& data) {
    if (lista)
        setListColumns(lista, {{u"CAUSALE"_s, {}, 125},
                               {u"DESCRIZIONE"_s, {}, 550},
                               {u"CONTRATTO"_s, {}, 150},
                               {u"ASSISTENZA"_s, {}, 150}});
    // The collection is emptied before anything else, so a blank company leaves it empty and the
    // list keeps only its columns.
    causali = KeyedList<CCausale>();
    if (ditta.trimmed().isEmpty())
        return;

    for (const Sezione& s : kSezioni) {
        // C1 reasons do not depend on brand or type: every C1 contract gives the same key "C1",
        // and addCausale keeps only the first one.
        const bool c1 = s.codice == u"C1"_s;
        std::optional<QVector<CDatiContratto>> contratti;
        try {
            contratti = getContrattiValidi(c1 ? sqlContrattiC1(ditta) : sqlSezioneContratto(ditta, s.codice),
                                           data, c1);
        } catch (const VelmaroError& e) {
            // A row that cannot be used fails its section only; a section
            // that cannot be read would leave the others looking like the
            // whole situation: nothing is shown.
            if (e.number() == kErroreUsoNull) {
                logErrore();
                continue;
            }
            causali = KeyedList<CCausale>();
            throw;
        }
        // No result means the section gets no reason at all, while an empty result gives it one
        // uncovered reason.
        if (!contratti)
            continue;
        if (contratti->isEmpty()) {
            addCausale(causali, causale(s, s.codice, s.descrizione, false, QString()));
            continue;
        }
        for (const CDatiContratto& c : std::as_const(*contratti)) {
            if (c1) {
                addCausale(causali, causale(s, s.codice, s.descrizione, true, QString()));
                continue;
            }
            const QString marca = c.Marca().trimmed();
            const QString tipo = c.Tipo().trimmed();
            // For example, section A1 with brand "HP" and type "SRV" gives the key "A1HPSRV". If
            // both are blank, the key is "A1" and the trimmed description is "Assistenza Operativa
            // Server".
            addCausale(causali, causale(s, s.codice + marca + tipo,
                                        (s.descrizione + u" "_s + marca + u" "_s + tipo).trimmed(), true,
                                        c.TipoContratto().trimmed()));
        }
    }

    if (!lista)
        return;
    {
        // The fill ends with this block, before the rows are sorted.
        ListFill fill(lista);
        for (const CCausale& c : causali) {
            const bool coperta = c.flagYN == u"SI"_s;
            // Hot-line means a covered reason whose contract type is "D".
            const bool hotLine = coperta && c.TipoContratto == u"D"_s;
            QTreeWidgetItem* row =
                makeListRow(c.idCausale, QStringList{c.codiceCausale, c.descrizioneCausale,
                                                     coperta ? u"Con Contratto"_s : u"Senza Contratto"_s,
                                                     hotLine ? kNumeroHotLine : QString()});
            setListRowTag(row, c.idCausale);
            // Covered hot-line rows take kListCoveredColour and uncovered rows take
            // kListUncoveredColour; other covered rows keep the default colours.
            if (hotLine || !coperta) {
                const QColor colour = coperta ? kListCoveredColour : kListUncoveredColour;
                for (int i = 0; i < 4; ++i)
                    setListCellColour(row, i, colour);
            }
            fill.add(row);
        }
    }
    // Covered ("Con ...") before uncovered ("Senza ..."); the sort is stable.
    if (ordinaPerContratto)
        sortListRows(lista, 2, Qt::AscendingOrder);
}

QString getDescrizioneCausaleContratto(const RecordSet& rigaRichiesta) {
    try {
        // Reading a column can throw; the handler below logs the error and returns "".
        const Field causale = rigaRichiesta.field(u"Causale"_s);
        const Field flag = rigaRichiesta.field(u"flagContratto"_s);
        const Field descrizione = rigaRichiesta.field(u"descrizioneSezioneContratto"_s);
        if (causale.isNull() || flag.isNull() || descrizione.isNull())
            return QString();
        // For example, Causale "A1 ", description "Assistenza" and flag "S" give "A1 Assistenza
        // (Con Contratto)". Any other flag, "s" included, gives "(Senza Contratto)".
        return causale.toString().trimmed() + u" "_s + descrizione.toString().trimmed() + u" "_s +
               (flag.toString() == u"S"_s ? u"(Con Contratto)"_s : u"(Senza Contratto)"_s);
    } catch (const VelmaroError&) {
        // An empty reason is refused by the saves that read it.
        logErrore();
        return QString();
    }
}
