#pragma once

#include <QHash>
#include <QString>
#include <functional>

// How a back-office command ended, as far as the program can tell.
enum class EsitoComando {
    Confermato,      // the confirmation line
    Assente,         // the record is no longer there, after a deletion sent before
    Rifiutato,       // one other line, or a command that was never sent: nothing done
    Irraggiungibile, // no connection: nothing sent
    Interrotto,      // sent, but the answer was cut off, missing or unreadable: it may be done
};

// True when the back office has done its part.
inline bool gestionaleFatto(EsitoComando esito) {
    return esito == EsitoComando::Confermato || esito == EsitoComando::Assente;
}

// The deletions of one kind of record sent to the back office and not yet
// finished in the database. The back office may have deleted such a record
// even when its answer never came back, and then answers that the record does
// not exist: a retry takes that answer as done. Once the back office has
// confirmed, a retry does the database part alone. Keys are the record's
// numbers as its window names them.
class CancellazioniInviate {
  public:
    // The back office's part of deleting the record. The record is marked
    // before invia runs, so that a lost answer is remembered; invia is told
    // whether a deletion was sent before (its "does not exist" then counts as
    // done) and returns how the command ended. A try that certainly reached
    // nothing (refused, unreachable) leaves no mark behind unless an earlier
    // one had. A record the back office has already deleted is not sent again:
    // the answer is then Assente.
    EsitoComando invia(const QString& chiave, const std::function<EsitoComando(bool giaInviata)>& invia);
    // The database part is done too: nothing to remember.
    void completata(const QString& chiave) { m_inviate.remove(chiave); }
    // A deletion of the record was sent and is not finished: the back office
    // may no longer know the record.
    bool inviata(const QString& chiave) const { return m_inviate.contains(chiave); }

  private:
    // Whether the back office has confirmed, by key.
    QHash<QString, bool> m_inviate;
};
