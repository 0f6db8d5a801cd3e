/*
 * Fills combo boxes with tariffs, time-sheet reasons and intervention numbers, each inside a
 * ComboFill scope, and finds entries again by the code at the start of their text. Query results
 * are read through column positions looked up once with fieldColumn. Where an entry is chosen,
 * selectComboEntry runs after the ComboFill scope has closed.
 */
#include "lists/lookups.h"

#include "common/session.h"
#include "db/listqueries.h"
#include "db/listtexts.h"
#include "db/recordqueries.h"
#include "lists/combofill.h"

#include <QComboBox>

using namespace Qt::Literals::StringLiterals;

void loadComboTipiTariffa(QComboBox* combo, const QString& tipologia) {
    ComboFill fill(combo);
    RecordSet rs = openListQuery(sqlTipiTariffa(tipologia));
    const int cCodice = fieldColumn(rs, u"codice"_s);
    const int cDescrizione = fieldColumn(rs, u"descrizione"_s);
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        combo->addItem(rs.field(cCodice).toString() + u" ="_s + rs.field(cDescrizione).toString());
    rs.close();
}

int getIndiceTipoTariffa(const QComboBox* combo, const QString& codice) {
    // Only one-character codes are looked up. The loop does not stop at a match, so when several
    // entries begin with the code the last one wins.
    if (codice.isEmpty() || codice.size() > 1)
        return -1;
    int found = -1;
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemText(i).left(1) == codice)
            found = i;
    }
    return found;
}

void loadComboCausaliMandato(QComboBox* combo, const QString& codice) {
    {
        ComboFill fill(combo);
        combo->addItem(u"F Formazione"_s);
        combo->addItem(u"I Installazione"_s);
        if (isOperatoreStorno(gIdPc))
            combo->addItem(u"S Storno"_s);
    }
    int index = -1;
    // The indexes follow the fixed order of addition; S is index 2 only when the third entry was
    // added.
    if (codice == u"F"_s)
        index = 0;
    else if (codice == u"I"_s)
        index = 1;
    else if (codice == u"S"_s && combo->count() > 2)
        index = 2;
    selectComboEntry(combo, index);
}

bool isOperatoreStorno(const QString& idPc) {
    for (const COperatore& op : gOperatoriStorno) {
        if (op.idPc == idPc)
            return true;
    }
    return false;
}

void loadComboProgressivi(QComboBox* combo, const QString& idLumoXL, const QString& progressivo) {
    int selected = -1;
    {
        ComboFill fill(combo);
        const auto id = sqlBareId(idLumoXL);
        bool ok = false;
        const qint32 numero = id ? id->toInt(&ok) : 0;
        // A missing or non-whole id leaves ok false and returns before any query, with nothing
        // added and nothing selected.
        if (!ok)
            return;
        RecordSet rs = selectProgressiviMandatoLumoXL(numero);
        const QString wanted = progressivo.trimmed();
        const int cProgressivo = fieldColumn(rs, u"progressivo"_s);
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            const QString text = rs.field(cProgressivo).toString();
            combo->addItem(text);
            // With an empty progressivo nothing is matched; when several entries match, the last
            // one is kept.
            if (!progressivo.isEmpty() && wanted == text.trimmed())
                selected = combo->count() - 1;
        }
        rs.close();
    }
    if (selected >= 0)
        selectComboEntry(combo, selected);
}
