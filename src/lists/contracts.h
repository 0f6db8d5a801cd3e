#pragma once

#include "common/keyedlist.h"
#include "common/valuerecords.h"
#include "db/contratti.h"
#include "db/recordset.h"

#include <QString>
#include <QVector>
#include <optional>

class QTreeWidget;

// Assistance contracts of a customer and the assistance reasons of a
// technical-assistance request (sections A1, A2, B1, B2 and C1).

// The fixed text the reasons list shows for a hot-line contract.
inline const QString kNumeroHotLine = QStringLiteral("HOT LINE 0000 000000");

// The reasons of the company on the day, into a new collection keyed by
// idCausale: per section either the covered reasons (one per brand and type;
// "SI") or one uncovered reason ("NO"). With a list view, fills it: columns
// "CAUSALE", "DESCRIZIONE", "CONTRATTO", "ASSISTENZA", rows keyed and tagged
// by idCausale, covered hot-line rows green, uncovered rows red; with
// ordinaPerContratto the covered rows come first. A section with a row that
// cannot be used (a Null where a value is needed) gets no reason; a section
// whose query fails throws its VelmaroError, with the collection and the list
// left empty (the list's rows go when its columns are set).
void loadCausaliAssistenza(QTreeWidget* lista, const QString& ditta, bool ordinaPerContratto,
                           KeyedList<CCausale>& causali, const QString& data);

// "<Causale> <descrizioneSezioneContratto> (Con Contratto)" (or "(Senza
// Contratto)" unless flagContratto is "S") from the current row of a request;
// "" when one of the three columns is Null or cannot be read.
QString getDescrizioneCausaleContratto(const RecordSet& rigaRichiesta);

// The section query and the C1 query of a company, for callers that check
// one section with getContrattiValidi.
QString queryContrattiSezione(const QString& ditta, const QString& sezione);
QString queryContrattiC1(const QString& ditta);
