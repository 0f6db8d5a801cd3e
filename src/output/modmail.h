#pragma once

#include <QString>

// The mail bridge: one message at a time through the mail seam (the user's
// composer, or the sendmail-compatible command of the properties file,
// section MAIL, key COMMAND). The workstation's default mail client is still
// read and classified, and a session is opened and closed around every
// message, but here they only keep the session state: delivery is the seam's.

enum class TipoClientMail { Outlook, Eudora, Mapi };

// The default value of HKEY_LOCAL_MACHINE\Software\Clients\Mail; "" when none.
QString getClientMailPredefinito();
// Outlook for a name holding "OUTLOOK" but not "EXPRESS", Eudora for one
// holding "EUDORA", MAPI for anything else (no client included); upper case.
TipoClientMail classificaClientMail(const QString& nomeClient);

// The bridge's session state, kept for the whole run.
struct StatoSessioneMail {
    bool sessioneMailAperta = false;
    TipoClientMail tipo = TipoClientMail::Mapi; // of the last opening
};
const StatoSessioneMail& statoSessioneMail();

void apriSessioneMail();
void chiudiSessioneMail();

// Sends one message to the addresses (separated by ","). A failure shows
// "Errore nella procedura di invio dell'E-mail", CR LF, its number, ": " and
// its description (critical icon, title "ERRORE") and is logged; an address
// that is not a plain address fails with 5 and nothing is sent. The fifth
// text is not read; the composer always shows the message first.
void inviaMail(const QString& destinatario, const QString& oggetto, const QString& corpo,
               const QString& testoNonUsato = QString(), bool mostraDialogo = true);

// The properties file's [MAIL] COMMAND as program and arguments; empty when not set.
QStringList comandoMail();
