#pragma once

#include "common/keyedlist.h"
#include "common/masterrecords.h"

class QTreeWidget;

// The modules tab's pair of list views: the module list (code, description)
// and a thin header list above it carrying the bold column titles.
//
// Each item of the module list keeps its key ("M" + module code) under
// kListItemKeyRole of its first column.
inline constexpr int kListItemKeyRole = Qt::UserRole;

// Fills the lists from the project's rows of moduli. A project id not above 0
// leaves the module list empty. A failure is thrown to the caller, the module
// list left empty: the list is written back by the modules' save, so the
// window marks it as not read.
void fillListaModuliProgetto(QTreeWidget* lista, QTreeWidget* listaTitoli, int idProgetto);
// Empties the list and fills it with every module of the back office's
// catalogue (leggiCatalogoModuli), in reply order. A read that fails is
// thrown to the caller with the list left empty: a picker must not offer a
// part of the catalogue.
void caricaListaModuli(QTreeWidget* lista);
// Fills the lists from a keyed list of modules (codiceDitta = code,
// nomeDitta = description), values taken as they are.
void fillListaModuliDaCollection(QTreeWidget* lista, QTreeWidget* listaTitoli,
                                 const KeyedList<CDitta>* moduli);
