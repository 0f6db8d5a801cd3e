#include "lists/modulelistviews.h"

#include "backoffice/progettimoduli.h"

#include "db/recordqueries.h"
#include "platform/busycursor.h"

#include <QFont>
#include <QTreeWidget>
#include <memory>

namespace {

void setColumnWidths(QTreeWidget* list) {
    if (list->columnCount() < 2)
        list->setColumnCount(2);
    const int width = list->width();
    list->setColumnWidth(0, width / 8);
    list->setColumnWidth(1, width * 7 / 8);
}

void fillTitles(QTreeWidget* titles) {
    titles->clear();
    setColumnWidths(titles);
    auto* item =
        new QTreeWidgetItem(titles, QStringList{QStringLiteral("MODULO"), QStringLiteral("DESCRIZIONE")});
    QFont bold = item->font(0);
    bold.setBold(true);
    item->setFont(0, bold);
    item->setFont(1, bold);
}

bool hasKey(const QTreeWidget* list, const QString& key) {
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        if (list->topLevelItem(i)->data(0, kListItemKeyRole).toString() == key)
            return true;
    }
    return false;
}

// Adds one module; a key already in the list leaves it out, as the list
// view's unique keys would.
void addModule(QTreeWidget* list, const QString& code, const QString& description) {
    const QString key = QStringLiteral("M") + code;
    if (hasKey(list, key))
        return;
    auto* item = new QTreeWidgetItem(list, QStringList{code, description});
    item->setData(0, kListItemKeyRole, key);
    item->setSelected(false);
}

void clearModules(QTreeWidget* list) {
    list->clear();
    setColumnWidths(list);
}

// The hourglass for the fill; the pointer goes back to the default at the end
// in every case.
class FillPointer {
  public:
    void busy() {
        if (!m_cursor)
            m_cursor = std::make_unique<BusyCursor>();
    }
    ~FillPointer() {
        if (!m_cursor)
            busyCursorService().setBusy(false);
    }

  private:
    std::unique_ptr<BusyCursor> m_cursor;
};

} // namespace

void fillListaModuliProgetto(QTreeWidget* lista, QTreeWidget* listaTitoli, int idProgetto) {
    FillPointer pointer;
    if (listaTitoli)
        fillTitles(listaTitoli);
    if (!lista)
        return;
    clearModules(lista);
    if (idProgetto <= 0)
        return;
    pointer.busy();
    try {
        RecordSet rs = selectModuliProgetto(idProgetto);
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            const QString code = rs.field(QStringLiteral("modulo")).toString().trimmed();
            const QString description = rs.field(QStringLiteral("descrizione")).toString().trimmed();
            addModule(lista, code, description);
        }
        rs.close();
    } catch (...) {
        // The modules' save writes the list back: one left out would be
        // deleted, so the failure goes on to the window, which tells it and
        // marks the list not read; no module read before it stays listed.
        clearModules(lista);
        throw;
    }
    lista->clearSelection();
    lista->setCurrentItem(nullptr);
}

void fillListaModuliDaCollection(QTreeWidget* lista, QTreeWidget* listaTitoli,
                                 const KeyedList<CDitta>* moduli) {
    FillPointer pointer;
    if (lista)
        clearModules(lista);
    if (listaTitoli)
        fillTitles(listaTitoli);
    pointer.busy();
    if (!lista || !moduli)
        return;
    for (int i = 1; i <= moduli->count(); ++i)
        addModule(lista, moduli->item(i).codiceDitta, moduli->item(i).nomeDitta);
    lista->clearSelection();
    lista->setCurrentItem(nullptr);
}

void caricaListaModuli(QTreeWidget* lista) {
    clearModules(lista);
    const KeyedList<CDitta> catalogo = leggiCatalogoModuli();
    fillListaModuliDaCollection(lista, nullptr, &catalogo);
}
