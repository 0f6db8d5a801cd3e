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
    for (const Sospesa& s : m_sospese)
        if (s.genere == genere && s.chiave == chiave)
            return &s;
    return nullptr;
}

void RegistrazioniSospese::tieni(GenereRegistrazione genere, const QString& chiave, const QString& nome,
                                 const QString& rimedio, std::any valori) {
    for (Sospesa& s : m_sospese)
        if (s.genere == genere && s.chiave == chiave) {
            s.nome = nome;
            s.rimedio = rimedio;
            s.valori = std::move(valori);
            // Figures of the values replaced would count them: the save
            // gives the new ones.
            s.cifre.reset();
            return;
        }
    m_sospese.append({genere, chiave, nome, rimedio, std::move(valori), std::nullopt});
}

void RegistrazioniSospese::completata(GenereRegistrazione genere, const QString& chiave) {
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

void RegistrazioniSospese::tieniCifre(GenereRegistrazione genere, const QString& chiave, CifreSospese cifre) {
    for (Sospesa& s : m_sospese)
        if (s.genere == genere && s.chiave == chiave) {
            s.cifre = std::move(cifre);
            return;
        }
}

QList<CifreSospese> RegistrazioniSospese::cifre(GenereRegistrazione genere) const {
    QList<CifreSospese> cifre;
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
    static RegistrazioniSospese sospese;
    return sospese;
}

bool lasciaRegistrazioneSospesa(GenereRegistrazione genere, const QString& chiave) {
    const RegistrazioniSospese& sospese = registrazioniSospese();
    if (chiave.isEmpty() || !sospese.contiene(genere, chiave))
        return true;
    const QString nome = sospese.nome(genere, chiave);
    QString testo = nome + QStringLiteral(" è nel gestionale ma non nel database.");
    if (const QString rimedio = sospese.rimedio(genere, chiave); !rimedio.isEmpty())
        testo += kCrLf + rimedio;
    testo += kCrLf + QStringLiteral("Lasciare comunque la registrazione in sospeso?");
    if (showMessage(testo, kTitoloAttenzione, MsgIcon::Question, MsgButtons::YesNo, MsgAnswer::No) !=
        MsgAnswer::Yes)
        return false;
    logLine(QStringLiteral("Lasciato in sospeso, nel gestionale e non nel database: ") + nome);
    return true;
}

QString nomeDellaModifica(const QString& nome) {
    const QString modifica = QStringLiteral("La modifica ");
    if (nome.startsWith(QStringLiteral("Il ")))
        return modifica + QStringLiteral("del ") + nome.mid(3);
    if (nome.startsWith(QStringLiteral("La ")))
        return modifica + QStringLiteral("della ") + nome.mid(3);
    if (nome.startsWith(QStringLiteral("L'")))
        return modifica + QStringLiteral("dell'") + nome.mid(2);
    return modifica + QStringLiteral("di ") + nome;
}

bool nomeFemminile(const QString& nome) {
    return nome.startsWith(QStringLiteral("La ")) || nome.startsWith(QStringLiteral("L'attivit")) ||
           nome.startsWith(QStringLiteral("Una "));
}

QString rifiutaNumeroInesistente(const QString& nome) {
    logLine(QStringLiteral("Salvataggio non eseguito, numero inesistente nel database: ") + nome);
    const QString testo = nome + QStringLiteral(" risulta inesistente: nessun dato è stato salvato.");
    showMessage(testo, kTitoloVelmaro, MsgIcon::Exclamation);
    return testo;
}

bool esciConRegistrazioniSospese() {
    const QStringList nomi = registrazioniSospese().nomi();
    if (nomi.isEmpty())
        return true;
    const QString testo =
        QStringLiteral("Sono nel gestionale ma non nel database:") + kCrLf + nomi.join(kCrLf) + kCrLf +
        QStringLiteral("Chiudendo il programma non potranno più essere completati da qui.") + kCrLf +
        QStringLiteral("Uscire comunque?");
    if (showMessage(testo, kTitoloAttenzione, MsgIcon::Question, MsgButtons::YesNo, MsgAnswer::No) !=
        MsgAnswer::Yes)
        return false;
    logLine(QStringLiteral("Uscita con registrazioni in sospeso, nel gestionale e non nel database: ") +
            nomi.join(QStringLiteral(", ")));
    return true;
}
