/*
 * Keeps, for the whole run, the records booked in the back office whose database write is still
 * missing. Each is held under its kind and key, with a name for messages, a remedy, stored values
 * and optional figures. tieni adds or replaces an entry and completata drops it. contiene, nome
 * and rimedio answer the save checks, and cifreContate lets kept figures stand in for database
 * rows in totals. The message helpers build names from a kind and number, and ask before leaving a
 * record kept or quitting while records are kept.
 */
#include "common/registrazionisospese.h"

#include "common/errorlog.h"
#include "common/messagetitles.h"
#include "platform/messagebox.h"

#include <utility>

namespace {
const QString kCrLf = QStringLiteral("\r\n");
} // namespace

const RegistrazioniSospese::Sospesa* RegistrazioniSospese::trova(GenereRegistrazione genere,
                                                                 const QString& chiave) const {
    // Linear search. The pointer points into m_sospese and holds only until the list next changes.
    for (const Sospesa& s : m_sospese)
        if (s.genere == genere && s.chiave == chiave)
            return &s;
    return nullptr;
}

void RegistrazioniSospese::tieni(GenereRegistrazione genere, const QString& chiave, const QString& nome,
                                 const QString& rimedio, std::any valori,
                                 std::optional<CifreRegistrazione> cifre) {
    // Figures stored here are marked sospesa; cifreContate clears the mark on the rows it takes
    // from the database.
    if (cifre)
        cifre->sospesa = true;
    // An entry for the same kind and key is overwritten in place, keeping its position, so each
    // pair has one entry.
    for (Sospesa& s : m_sospese)
        if (s.genere == genere && s.chiave == chiave) {
            s.nome = nome;
            s.rimedio = rimedio;
            s.valori = std::move(valori);
            s.cifre = std::move(cifre);
            return;
        }
    m_sospese.append({genere, chiave, nome, rimedio, std::move(valori), std::move(cifre)});
}

void RegistrazioniSospese::tieni(GenereRegistrazione genere, const QString& chiave, const NomeSospesa& n,
                                 std::any valori, std::optional<CifreRegistrazione> cifre) {
    // A record kept again keeps its first name, so a change first kept as "La modifica del mandato
    // 2999" keeps that name. A new record gets nomeRegistrazione, turned into its change name when
    // n.modifica is set. The remedy then opens with "Per completarla" or "Per completarlo" to
    // match the name, followed by n.percorso.
    QString nome = this->nome(genere, chiave);
    if (nome.isEmpty()) {
        nome = nomeRegistrazione(genere, n.numero);
        if (n.modifica)
            nome = nomeDellaModifica(nome);
    }
    tieni(genere, chiave, nome, perCompletarla(nome) + n.percorso, std::move(valori), std::move(cifre));
}

void RegistrazioniSospese::completata(GenereRegistrazione genere, const QString& chiave) {
    // Removes every entry of the pair; an absent pair leaves the list unchanged.
    m_sospese.removeIf([&](const Sospesa& s) { return s.genere == genere && s.chiave == chiave; });
}

bool RegistrazioniSospese::contiene(GenereRegistrazione genere, const QString& chiave) const {
    return trova(genere, chiave) != nullptr;
}

QString RegistrazioniSospese::nome(GenereRegistrazione genere, const QString& chiave) const {
    const Sospesa* s = trova(genere, chiave);
    return s ? s->nome : QString();
}

QString RegistrazioniSospese::rimedio(GenereRegistrazione genere, const QString& chiave) const {
    const Sospesa* s = trova(genere, chiave);
    return s ? s->rimedio : QString();
}

QList<CifreRegistrazione> RegistrazioniSospese::cifre(GenereRegistrazione genere) const {
    // Entries kept without figures are skipped, so the result can be shorter than chiavi(genere).
    QList<CifreRegistrazione> cifre;
    for (const Sospesa& s : m_sospese)
        if (s.genere == genere && s.cifre)
            cifre << *s.cifre;
    return cifre;
}

QStringList RegistrazioniSospese::chiavi(GenereRegistrazione genere) const {
    QStringList chiavi;
    for (const Sospesa& s : m_sospese)
        if (s.genere == genere)
            chiavi << s.chiave;
    return chiavi;
}

QStringList RegistrazioniSospese::nomi() const {
    QStringList nomi;
    for (const Sospesa& s : m_sospese)
        nomi << s.nome;
    return nomi;
}

RegistrazioniSospese& registrazioniSospese() {
    // One list for the whole program, built on the first call.
    static RegistrazioniSospese sospese;
    return sospese;
}

bool stessoNumero(const QString& a, const QString& b) {
    const QString x = a.trimmed();
    const QString y = b.trimmed();
    bool okX = false;
    bool okY = false;
    // Both texts are trimmed and read as integers, so " 007" and "7" match. A text that is not an
    // integer, including an empty one, never matches, not even itself.
    const qlonglong nx = x.toLongLong(&okX);
    const qlonglong ny = y.toLongLong(&okY);
    return okX && okY && nx == ny;
}

const DescrizioneGenere& descrizioneGenere(GenereRegistrazione genere) {
    using C = CifreRegistrazione;
    // Each table is built once on the first call. It lists Cifra values, then Codice values, then
    // pairs of a CifreRegistrazione member with a column name; the tecnico and attivita tables
    // also set a fourth value to true.
    static const DescrizioneGenere consulente{
        {Cifra::oreContratto, Cifra::oreExtraContratto, Cifra::orePerse},
        {},
        {{&C::operatore, QStringLiteral("operatore")},
         {&C::progetto, QStringLiteral("idProgetto")},
         {&C::attivita, QStringLiteral("idAttivita")},
         {&C::ordine, QStringLiteral("idLumo03")}}};
    static const DescrizioneGenere programmatore{
        {Cifra::oreLavorate},
        {},
        {{&C::operatore, QStringLiteral("operatore")}, {&C::ordine, QStringLiteral("idLumo03")}}};
    static const DescrizioneGenere tecnico{
        {Cifra::ore, Cifra::costoEsterno, Cifra::costoMateriale, Cifra::valoreMateriale},
        {},
        {{&C::richiesta, QStringLiteral("idLumoXL")}},
        true};
    static const DescrizioneGenere attivita{
        {Cifra::orePreviste, Cifra::forfaitPrevisto},
        {Codice::hotLine, Codice::extraFatturazione},
        {{&C::progetto, QStringLiteral("idProgetto")}, {&C::attivita, QStringLiteral("idAttivita")}},
        true};
    static const DescrizioneGenere richiesta{
        {Cifra::orePreviste, Cifra::forfaitPrevisto},
        {Codice::tipoTariffa},
        {{&C::progetto, QStringLiteral("idProgetto")}, {&C::richiesta, QStringLiteral("idLumoXL")}}};
    static const DescrizioneGenere ordine{
        {Cifra::oreProgrammazionePreviste, Cifra::oreDaFatturare, Cifra::importo},
        {Codice::destinazione, Codice::stato},
        {{&C::progetto, QStringLiteral("idProgetto")}, {&C::ordine, QStringLiteral("idLumo03")}}};
    static const DescrizioneGenere progetto;
    switch (genere) {
    case GenereRegistrazione::MandatoConsulente:
        return consulente;
    case GenereRegistrazione::MandatoProgrammatore:
        return programmatore;
    case GenereRegistrazione::MandatoTecnico:
        return tecnico;
    case GenereRegistrazione::Attivita:
        return attivita;
    case GenereRegistrazione::Richiesta:
        return richiesta;
    case GenereRegistrazione::Ordine:
        return ordine;
    case GenereRegistrazione::Progetto:
        break;
    }
    // Progetto, and any value outside the switch, gets the default-built description.
    return progetto;
}

namespace {

// Whether a row and a kept record are the same record of the kind.
bool stessaRegistrazione(GenereRegistrazione genere, const CifreRegistrazione& riga,
                         const CifreRegistrazione& sospesa) {
    // Numbers must match first. Attivita then also needs the same project, MandatoTecnico the same
    // request and MandatoProgrammatore the same operator text; other kinds match on the number
    // alone.
    if (!stessoNumero(riga.numero, sospesa.numero))
        return false;
    switch (genere) {
    case GenereRegistrazione::Attivita:
        return stessoNumero(riga.progetto, sospesa.progetto);
    case GenereRegistrazione::MandatoTecnico:
        return stessoNumero(riga.richiesta, sospesa.richiesta);
    case GenereRegistrazione::MandatoProgrammatore:
        return riga.operatore.trimmed() == sospesa.operatore.trimmed();
    default:
        return true;
    }
}

} // namespace

Decimal cifraColonna(double valore) {
    // The value goes through a two-decimal text, so 7.5 becomes the decimal 7.50. A text that
    // Decimal::parse refuses gives a default Decimal.
    return Decimal::parse(QString::number(valore, 'f', 2)).value_or(Decimal());
}

QList<CifreRegistrazione>
cifreContate(GenereRegistrazione genere, const QList<CifreRegistrazione>& righe, const FiltroCifre& qui,
             const std::function<QList<CifreRegistrazione>(const CifreRegistrazione& sospesa)>& nelDatabase) {
    // A working copy of the kept figures; each kept record is removed from it once a row has used
    // it.
    QList<CifreRegistrazione> sospese = registrazioniSospese().cifre(genere);
    QList<CifreRegistrazione> contate;
    for (const CifreRegistrazione& riga : righe) {
        qsizetype i = 0;
        // The first kept record that matches the row replaces it. For example, with rows for
        // numbers 1 and 2 and kept figures for 2, the result holds row 1 and the kept figures of
        // 2, each only if qui accepts it.
        while (i < sospese.size() && !stessaRegistrazione(genere, riga, sospese.at(i)))
            ++i;
        const CifreRegistrazione& data = i < sospese.size() ? sospese.at(i) : riga;
        if (qui(data))
            contate << data;
        if (i < sospese.size())
            sospese.removeAt(i);
    }
    // Kept records that matched no row come next. When the callback is set, the rows nelDatabase
    // gives for each are added with sospesa false and segno -1, followed by the kept figures
    // themselves; every one passes through qui.
    for (const CifreRegistrazione& sospesa : std::as_const(sospese)) {
        if (nelDatabase)
            for (CifreRegistrazione riga : nelDatabase(sospesa))
                if (qui(riga)) {
                    riga.sospesa = false;
                    riga.segno = -1;
                    contate << riga;
                }
        if (qui(sospesa))
            contate << sospesa;
    }
    return contate;
}

bool lasciaRegistrazioneSospesa(GenereRegistrazione genere, const QString& chiave) {
    const RegistrazioniSospese& sospese = registrazioniSospese();
    // An empty key, or a record that is not kept, allows leaving without a question.
    if (chiave.isEmpty() || !sospese.contiene(genere, chiave))
        return true;
    const QString nome = sospese.nome(genere, chiave);
    QString testo = nome + QStringLiteral(" è nel gestionale ma non nel database.");
    if (const QString rimedio = sospese.rimedio(genere, chiave); !rimedio.isEmpty())
        testo += kCrLf + rimedio;
    testo += kCrLf + QStringLiteral("Lasciare comunque la registrazione in sospeso?");
    // No is the default answer. Refusing returns false, and only an accepted answer is logged.
    if (showMessage(testo, kTitoloAttenzione, MsgIcon::Question, MsgButtons::YesNo, MsgAnswer::No) !=
        MsgAnswer::Yes)
        return false;
    logLine(QStringLiteral("Lasciato in sospeso, nel gestionale e non nel database: ") + nome);
    return true;
}

QString nomeRegistrazione(GenereRegistrazione genere, const QString& numero) {
    switch (genere) {
    case GenereRegistrazione::MandatoConsulente:
    case GenereRegistrazione::MandatoProgrammatore:
        return QStringLiteral("Il mandato ") + numero;
    case GenereRegistrazione::MandatoTecnico:
        // The number reads as request/mandate: "120/3" gives "Il mandato 3 della richiesta 120".
        // Without a "/", the mandate part is empty.
        return QStringLiteral("Il mandato ") + numero.section(QLatin1Char('/'), 1) +
               QStringLiteral(" della richiesta ") + numero.section(QLatin1Char('/'), 0, 0);
    case GenereRegistrazione::Attivita:
        return QStringLiteral("L'attività ") + numero;
    case GenereRegistrazione::Richiesta:
        return QStringLiteral("La richiesta ") + numero;
    case GenereRegistrazione::Ordine:
        return QStringLiteral("L'ordine ") + numero;
    case GenereRegistrazione::Progetto:
        return QStringLiteral("Il progetto ") + numero;
    }
    return numero;
}

QString nomeDellaModifica(const QString& nome) {
    const QString modifica = QStringLiteral("La modifica ");
    // The article picks the preposition: "Il mandato 2999" gives "La modifica del mandato 2999",
    // and "L'ordine 5" gives "La modifica dell'ordine 5".
    if (nome.startsWith(QStringLiteral("Il ")))
        return modifica + QStringLiteral("del ") + nome.mid(3);
    if (nome.startsWith(QStringLiteral("La ")))
        return modifica + QStringLiteral("della ") + nome.mid(3);
    if (nome.startsWith(QStringLiteral("L'")))
        return modifica + QStringLiteral("dell'") + nome.mid(2);
    return modifica + QStringLiteral("di ") + nome;
}

bool nomeFemminile(const QString& nome) {
    // Feminine names start with "La ", "Una " or an activity's "L'attivit", so "L'ordine 5" counts
    // as masculine.
    return nome.startsWith(QStringLiteral("La ")) || nome.startsWith(QStringLiteral("L'attivit")) ||
           nome.startsWith(QStringLiteral("Una "));
}

QString perCompletarla(const QString& nome) {
    return nomeFemminile(nome) ? QStringLiteral("Per completarla") : QStringLiteral("Per completarlo");
}

QString rifiutaNumeroInesistente(const QString& nome) {
    // Logs the refusal, shows it and returns its text, which the save's outcome carries.
    logLine(QStringLiteral("Salvataggio non eseguito, numero inesistente nel database: ") + nome);
    const QString testo = nome + QStringLiteral(" risulta inesistente: nessun dato è stato salvato.");
    showMessage(testo, kTitoloVelmaro, MsgIcon::Exclamation);
    return testo;
}

bool esciConRegistrazioniSospese() {
    // Every kept name is listed, one per line; with none kept, quitting goes ahead without a
    // question.
    const QStringList nomi = registrazioniSospese().nomi();
    if (nomi.isEmpty())
        return true;
    const QString testo =
        QStringLiteral("Sono nel gestionale ma non nel database:") + kCrLf + nomi.join(kCrLf) + kCrLf +
        QStringLiteral("Chiudendo il programma non potranno più essere completati da qui.") + kCrLf +
        QStringLiteral("Uscire comunque?");
    // No is the default. Accepting logs the names joined with commas before allowing the exit.
    if (showMessage(testo, kTitoloAttenzione, MsgIcon::Question, MsgButtons::YesNo, MsgAnswer::No) !=
        MsgAnswer::Yes)
        return false;
    logLine(QStringLiteral("Uscita con registrazioni in sospeso, nel gestionale e non nel database: ") +
            nomi.join(QStringLiteral(", ")));
    return true;
}
