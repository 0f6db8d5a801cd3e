#pragma once

#include "common/error.h"

#include <QString>
#include <functional>

// A read that fails is never "nothing found": the window tells it once, in
// these words, and does not act on the value it could not read.

// A back-office read whose server could not be reached (nothing was sent).
inline constexpr long kErroreGestionaleIrraggiungibile = -2;
// A read whose failure the back-office call frame has already shown (a run
// that failed, a reply of the wrong shape): the window tells nothing more.
inline constexpr long kErroreGiaSegnalato = -8;
// A back-office reply that does not hold the value asked for (no line, or a
// line of another shape).
inline constexpr long kErroreRispostaIlleggibile = -9;

// True for the back-office read failures above, which the caller tells with
// mostraLetturaFallita and never takes as a value.
bool letturaGestionaleFallita(const VelmaroError& e);

// Why the read failed, as the user reads it: the database busy, the back
// office out of reach, or "<number> - <description>".
QString motivoLettura(const VelmaroError& e);
// "Impossibile leggere <cosa>: <motivo>" (cosa names what, with its article:
// "la richiesta 501").
QString testoLetturaFallita(const QString& cosa, const VelmaroError& e);
// Shows testoLetturaFallita (title "VELMARO", exclamation icon) and logs
// it with registraLetturaFallita, unless the failure was already shown
// (kErroreGiaSegnalato: logged only). Gives the text shown, empty when
// nothing was.
QString mostraLetturaFallita(const QString& cosa, const VelmaroError& e);
// A failure of a read that runs under a command: a lock wait that ran out is
// told as the read it is (mostraLetturaFallita) and gives true; any other
// failure is left to the caller, which tells it as the command's.
bool mostraAttesaComeLettura(const QString& cosa, const VelmaroError& e);
// Logs "LETTURA NON RIUSCITA - <cosa> - <number> - <description>" only, for
// a caller that tells the failure otherwise (a silent booking stops on it).
void registraLetturaFallita(const QString& cosa, const VelmaroError& e);

// The command a window refuses on a record it could not read whole, named in
// the refusal: the save, the deletion, or another command (one that stores
// nothing: its refusal says it did not run).
enum class ComandoRifiutato { Salvataggio, Cancellazione, Comando };

// A save asked of a window whose stored record could not be read whole: it
// is refused, and the user reads how that window shows the record again
// (rimedio, a whole sentence: "Scegliere di nuovo ... e ripetere il
// salvataggio."). A deletion is refused in the same words for the deletion:
// "nessun dato è stato cancellato", and the route's closing words repeat the
// deletion ("... e ripetere la cancellazione.").
// Any other command, named (nomeComando: "Allega documento"), is refused as
// not run: "... per intero <cosa>: il comando "<nome>" non è stato eseguito.
// ..." and the route's closing words repeat the command.
QString testoCaricamentoIncompleto(const QString& cosa, const QString& rimedio,
                                   ComandoRifiutato comando = ComandoRifiutato::Salvataggio,
                                   const QString& nomeComando = {});
// Shows it ("ATTENZIONE" box) and gives false, so a save can end with
// "return rifiutaCaricamentoIncompleto(...)": every rifiuta… (rifiuta of
// common/errorbox too) answers false when it refuses.
bool rifiutaCaricamentoIncompleto(const QString& cosa, const QString& rimedio,
                                  ComandoRifiutato comando = ComandoRifiutato::Salvataggio,
                                  const QString& nomeComando = {});

// A window's stored record that could not be read whole: what was not read is
// marked, and every save of the record is refused until it is shown again
// whole (the mark cleared). A window holds one for each part it reads apart
// (the project, its modules) when a part can be shown again alone. Each names
// the route its window offers to show the part again, told with the refusal;
// a route that depends on what the window lets the user do (a list locked
// when another window opened it) is asked when the save is refused.
class CaricamentoIncompleto {
  public:
    explicit CaricamentoIncompleto(QString rimedio);
    explicit CaricamentoIncompleto(std::function<QString()> rimedio);
    // Marks what could not be read, with its article ("la richiesta 501"); a
    // later mark replaces an earlier one. A route given here replaces the
    // window's one for this mark (a part shown from another list).
    void segna(const QString& cosa, const QString& rimedio = {}) {
        m_cosa = cosa;
        m_rimedioSegnato = rimedio;
    }
    // The record shown again whole.
    void azzera() {
        m_cosa.clear();
        m_rimedioSegnato.clear();
    }
    bool segnato() const { return !m_cosa.isEmpty(); }
    const QString& cosa() const { return m_cosa; }
    // How the window shows it again, as the refusal says it.
    QString rimedio() const;
    // Whether the mark stops the save: while marked, tells
    // rifiutaCaricamentoIncompleto and gives true ("if
    // (stato.impedisceSalvataggio()) return;"). Unmarked, gives false and
    // tells nothing.
    bool impedisceSalvataggio() const { return impedisce(ComandoRifiutato::Salvataggio); }
    // The same for a deletion of the record, told as the deletion refused.
    bool impedisceCancellazione() const { return impedisce(ComandoRifiutato::Cancellazione); }
    // The same for any other command (one that stores nothing), named as the
    // user knows it ("Allega documento"): told as the command not run.
    bool impedisceComando(const QString& nomeComando) const {
        return impedisce(ComandoRifiutato::Comando, nomeComando);
    }
    bool impedisce(ComandoRifiutato comando, const QString& nomeComando = {}) const;

  private:
    QString m_cosa;
    std::function<QString()> m_rimedio;
    QString m_rimedioSegnato;
};
