#pragma once

#include "common/registrazionisospese.h"
#include "db/recordset.h"

#include <QList>
#include <QString>
#include <functional>
#include <utility>

// The database's side of the totals' rule for the records kept as booked in
// the back office alone (common/registrazionisospese.h): how a record's row
// becomes the figures the totals count, and a total's sums corrected. A
// total reads its sums from the database and hands them over as a row, by
// column; they come back with each kept record counted once, with the
// figures it was booked with.

// A figure as the database gives it, exactly; 0 for Null. A value that is no
// number throws VelmaroError (kErrTypeMismatch).
Decimal cifraDelDatabase(const Field& campo);

// The current row of a sum statement as a total's sums: each figure read
// from its field (campi: the column and the statement's name for its sum), a
// Null one absent.
CifreRegistrazione sommeDellaRiga(const RecordSet& rs, const QList<std::pair<Cifra, QString>>& campi);

// The database's rows of a record of the kind, read by its key (its number,
// within its project, request or operator as the kind names its records), as
// the totals count them: where each counts, its figures (a Null one absent)
// and its codes ("" for Null). None, without a statement, when a number of
// the key is not a positive whole number. entro, the project of a total of
// one project: an order's row is looked for there alone; an activity of
// another project has none there.
QList<CifreRegistrazione> righeNelDatabase(GenereRegistrazione genere, const CifreRegistrazione& chiave,
                                           const QString& entro = {});

// What the kept records change in a sum.
struct Correzione {
    bool sospese = false; // a kept record's booked figures count in it
    int tolte = 0;        // database rows of kept records taken out of it
    bool cambiata() const { return sospese || tolte > 0; }
};

// A total's sums by column, corrected (a column the database summed to Null
// and nothing corrected stays absent).
struct SommeCorrette : Correzione {
    CifreRegistrazione somme;
    Decimal valore(Cifra colonna) const { return somme.valori.value(colonna); }
};

// One sum of a total, corrected.
struct SommaCorretta : Correzione {
    Decimal somma;
};

// The records of the kind kept as booked, as a total counts them against
// the sums the database gave it (cifreContate): each once, its booked
// figures put in where they count, the database's rows of it (which the
// sums hold) taken out where they counted. Read once, a statement per kept
// record whose rows can count here (righeNelDatabase), and applied to each
// of the total's sums.
class CorrezioniSospese {
  public:
    // qui: where the total counts, by a record's place and number: the same
    // for a kept record and its rows when its kind keeps them in place
    // (DescrizioneGenere::fermo). entro: the project of a total of one
    // project, where the rows are looked for.
    CorrezioniSospese(GenereRegistrazione genere, const FiltroCifre& qui, const QString& entro = {});

    // No kept record counts here: any sum comes back as given.
    bool vuote() const { return m_contate.isEmpty(); }

    // The sums, by column, with the kept records that anche accepts too
    // (every one without it).
    SommeCorrette corrette(const CifreRegistrazione& somme, const FiltroCifre& anche = {}) const;

    // A sum of a figure that the statement reckons from each record's
    // columns as cifra does, with the kept records that anche accepts too.
    SommaCorretta corretta(const Decimal& somma,
                           const std::function<Decimal(const CifreRegistrazione&)>& cifra,
                           const FiltroCifre& anche = {}) const;

    // Sums by group, a row each (named by gruppo), each with its group's
    // kept records; a group that only kept records reach gets a row of its
    // own (where it counts, no figure of the database), after the others in
    // the order they reach it.
    QList<SommeCorrette> perGruppo(const QList<CifreRegistrazione>& somme,
                                   const std::function<QString(const CifreRegistrazione&)>& gruppo) const;

  private:
    static void aggiungi(SommeCorrette& somme, const CifreRegistrazione& contata);

    QList<CifreRegistrazione> m_contate;
};

// The sums of a total corrected on their own (a CorrezioniSospese read for
// them).
SommeCorrette sommeCorrette(GenereRegistrazione genere, const CifreRegistrazione& somme,
                            const FiltroCifre& qui, const QString& entro = {});
