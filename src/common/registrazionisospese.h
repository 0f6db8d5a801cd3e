#pragma once

#include "common/colonnecifre.h"
#include "common/decimal.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <any>
#include <functional>
#include <optional>

// The records the back office booked and the database did not take, kept
// while the program runs, as the deletions sent are. A window that leaves
// such a record may leave it only after the user's yes; the record's number
// typed back into its window shows it as booked, and its save writes the
// database row under that number without a second booking. The values are
// what the save booked, in the save's own type.

// The kinds of record a save books, each with keys of its own.
enum class GenereRegistrazione {
    MandatoConsulente,    // a consultant's entry (also a hot-line call's)
    MandatoProgrammatore, // a programmer's entry on a work order
    MandatoTecnico,       // a technician's intervention on a request
    Attivita,             // a consulting activity or a hot-line call
    Richiesta,            // a technical-assistance request
    Ordine,               // a work order
    Progetto,             // a project
};

// A record's figures where a total counts them: where it counts and who
// booked it, and its figures as the database holds (or would hold) them, by
// column (a column absent is Null), with its codes that decide where it
// counts (billing mode, state ...; "" for Null). A kept record gives them
// when it is kept; a total gives its database rows, or its sums, in the same
// form (db/cifresospese.h).
struct CifreRegistrazione {
    QString progetto;
    QString attivita;
    QString ordine;
    QString richiesta;
    QString operatore;
    QString numero; // the record's own number (an intervention's, within its request); "" for a sum
    QHash<Cifra, Decimal> valori;
    QHash<Codice, QString> codici;
    // A kept record's booked figures (else a database row).
    bool sospesa = false;
    // -1: a kept record's database row taken out of a sum that holds it.
    int segno = 1;

    // One of its figures as a sum counts it: taken out for a row that gives
    // way (segno -1).
    Decimal contato(const Decimal& valore) const { return segno < 0 ? -valore : valore; }
};

// What the totals know of a kind of record: the columns of its figures and
// of the codes that decide where it counts, the columns of its rows that say
// where it counts and who booked it, and whether its records stay where they
// count (an activity in its project, an intervention in its request: their
// keys hold the place), so that a kept one not counted somewhere has no
// database row there either.
struct DescrizioneGenere {
    QList<Cifra> cifre;
    QList<Codice> codici;
    QList<std::pair<QString CifreRegistrazione::*, QString>> luogo;
    bool fermo = false;
};
const DescrizioneGenere& descrizioneGenere(GenereRegistrazione genere);

// Whether two texts are the same record number: both whole numbers, blanks
// around them allowed, of the same value ("0042" is 42; "" is no number).
bool stessoNumero(const QString& a, const QString& b);

// A record of the kind as the user reads it, by its number: "Il mandato
// 2005", "La richiesta 501", "L'ordine 10001", "Il progetto 2404",
// "L'attività 2402/1" (an activity's number within its project: "2402/1"),
// "Il mandato 1 della richiesta 20001" (an intervention's within its
// request: "20001/1").
QString nomeRegistrazione(GenereRegistrazione genere, const QString& numero);

// How a save names a record it keeps, and the way to the window that
// finishes it.
struct NomeSospesa {
    QString numero; // as nomeRegistrazione takes it
    // The database holds the record with its older values: what is kept is
    // the change ("La modifica del mandato 2005").
    bool modifica = false;
    // The route after its opening: ", digitare 2005 in ... e salvare."
    QString percorso;
};

class RegistrazioniSospese {
  public:
    // Keeps (or replaces) the record. nome names it to the user ("Il mandato
    // 2007"); rimedio says how to finish it ("Digitare di nuovo ..."); cifre
    // are what the totals count it with (cifreContate), none for a record no
    // total counts.
    void tieni(GenereRegistrazione genere, const QString& chiave, const QString& nome, const QString& rimedio,
               std::any valori, std::optional<CifreRegistrazione> cifre);
    // Keeps (or replaces) the record a save booked, named by its kind and
    // number, or as the change; a record kept already keeps the name it was
    // first kept with. Its route opens agreeing with that name ("Per
    // completarla", perCompletarla) and goes on with the given percorso.
    void tieni(GenereRegistrazione genere, const QString& chiave, const NomeSospesa& nome, std::any valori,
               std::optional<CifreRegistrazione> cifre);
    // The database has the record now: nothing to keep.
    void completata(GenereRegistrazione genere, const QString& chiave);
    bool contiene(GenereRegistrazione genere, const QString& chiave) const;
    // The record's name and route; "" when it is not kept.
    QString nome(GenereRegistrazione genere, const QString& chiave) const;
    QString rimedio(GenereRegistrazione genere, const QString& chiave) const;
    // What the save booked, when the record is kept with values of that type.
    template <class Valori>
    std::optional<Valori> valori(GenereRegistrazione genere, const QString& chiave) const {
        const Sospesa* s = trova(genere, chiave);
        if (!s)
            return std::nullopt;
        if (const Valori* v = std::any_cast<Valori>(&s->valori))
            return *v;
        return std::nullopt;
    }
    // The keys of the kind's records kept, in the order they were first kept.
    QStringList chiavi(GenereRegistrazione genere) const;
    // The names of every record kept, in the order they were first kept.
    QStringList nomi() const;
    bool vuoto() const { return m_sospese.isEmpty(); }
    // Forgets everything (a test's fresh start).
    void svuota() { m_sospese.clear(); }

  private:
    // The totals read the figures through cifreContate alone, so none can
    // leave a kept record out or count it twice.
    friend QList<CifreRegistrazione> cifreContate(
        GenereRegistrazione genere, const QList<CifreRegistrazione>& righe,
        const std::function<bool(const CifreRegistrazione&)>& qui,
        const std::function<QList<CifreRegistrazione>(const CifreRegistrazione& sospesa)>& nelDatabase);
    // The figures of the kind's records kept that have them, in the order the
    // records were first kept.
    QList<CifreRegistrazione> cifre(GenereRegistrazione genere) const;

    struct Sospesa {
        GenereRegistrazione genere;
        QString chiave;
        QString nome;
        QString rimedio;
        std::any valori;
        std::optional<CifreRegistrazione> cifre;
    };
    const Sospesa* trova(GenereRegistrazione genere, const QString& chiave) const;
    QList<Sospesa> m_sospese;
};

// The program's one memory of them.
RegistrazioniSospese& registrazioniSospese();

// A figure as a DECIMAL(,2) column holds it, for the figures a save keeps.
Decimal cifraColonna(double valore);

// The figures a total counts, each record of the kind kept as booked counted
// once with its booked figures: righe are the rows the database gave the
// total (a record's row names it; a sum names none). A kept record's row
// gives way to its booked figures, in its place; a kept record none of the
// rows names comes last, after its database rows (read by nelDatabase, for
// a total whose sums hold them) taken out (segno -1). Only the figures qui
// accepts are given, rows and kept alike. With nothing kept, righe as given
// (those qui accepts). A record is named by its number, within its project
// (an activity), its request (an intervention) or its operator (a
// programmer's entry).
using FiltroCifre = std::function<bool(const CifreRegistrazione&)>;
QList<CifreRegistrazione> cifreContate(
    GenereRegistrazione genere, const QList<CifreRegistrazione>& righe, const FiltroCifre& qui,
    const std::function<QList<CifreRegistrazione>(const CifreRegistrazione& sospesa)>& nelDatabase = {});

// Whether the window may leave the record it holds: true when the record is
// not kept as booked in the back office alone, or when the user answers yes
// to leaving it so (logged with its name). No keeps the window as it is.
bool lasciaRegistrazioneSospesa(GenereRegistrazione genere, const QString& chiave);

// The name of a kept change of a record the database holds with its older
// values: "Il mandato 2005" gives "La modifica del mandato 2005", "L'ordine
// 10001" "La modifica dell'ordine 10001".
QString nomeDellaModifica(const QString& nome);

// Whether the name is feminine ("La richiesta 20001", "L'attività 3", "La
// modifica del mandato 2005"), so that the words that refer to it agree:
// "Per completarl" + (nomeFemminile(nome) ? "a" : "o").
bool nomeFemminile(const QString& nome);
// The opening of a kept record's route, agreeing with its name: "Per
// completarla" for "La modifica del mandato 2005", "Per completarlo" for "Il
// mandato 2005".
QString perCompletarla(const QString& nome);

// A save under a typed number that the database does not hold and this
// program does not keep is refused before anything is booked: says so,
// naming the record ("Il mandato 2999"), and logs it. Gives the text shown.
QString rifiutaNumeroInesistente(const QString& nome);

// Whether the program may end: true when nothing is kept, or when the user,
// told every record kept, answers yes (logged).
bool esciConRegistrazioniSospese();
