/*
 * Manages a company list that floats over its window. It is hidden by moving it above its parent
 * and shown by filling it from a name search and placing it under a given widget.
 * codiceDittaDaVoce reads the company code back from an entry's text.
 */
#include "lists/elencoditte.h"

#include "db/progettiqueries.h"
#include "forms/fieldwidgets.h"
#include "forms/frmcommon.h"
#include "lists/riempimento.h"

#include <QListWidget>

QListWidget* creaElencoDitte(QWidget* window, const QRect& geometry) {
    QListWidget* lista = makeListBox(QStringLiteral("lstDitte"), window, geometry);
    QPalette p = lista->palette();
    p.setColor(QPalette::Text, kLabelColour);
    lista->setPalette(p);
    onDeleteKeyUp(lista, [lista] {
        lista->clear();
        nascondiElencoDitte(lista);
    });
    return lista;
}

void nascondiElencoDitte(QListWidget* lista) {
    // The top is moved up by the parent's full height.
    lista->move(lista->x(), -lista->parentWidget()->height());
}

bool mostraElencoDitte(QListWidget* lista, const QString& nome, const QWidget* sotto) {
    lista->clear();
    // A search that cannot run finds nothing, and says why.
    riempiOMostra(QStringLiteral("l'elenco delle ditte"), [&] {
        for (const DittaTrovata& d : cercaDitteDaNome(nome))
            lista->addItem(d.nome.trimmed() + QStringLiteral(" - (") + d.codice + QLatin1Char(')'));
    });
    if (lista->count() == 0) {
        nascondiElencoDitte(lista);
        return false;
    }
    // The point 10 twips below the box's bottom, in parent coordinates; the list takes the box's
    // width and keeps its own height.
    const QPoint punto = sotto->mapTo(lista->parentWidget(), QPoint(0, sotto->height() + twips(10)));
    lista->setGeometry(punto.x(), punto.y(), sotto->width(), lista->height());
    lista->raise();
    return true;
}

QString codiceDittaDaVoce(const QString& voce) {
    // For example, "ROSSI - (123)" gives right(5) "(123)" and then mid(1,3) "123".
    return voce.right(5).mid(1, 3);
}
