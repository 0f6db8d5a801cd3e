/*
 * Keeps one mail session state for the whole run and sends one message at a time through
 * mailService(), showing and logging any failure. inviaMail opens the session if it is closed and
 * classifies the registry's default client into g_stato.tipo. It then checks every comma-separated
 * address with isPlainMailAddress, and only then hands the message and the properties file's MAIL
 * COMMAND to the mail service. It closes the session whatever the outcome.
 */
#include "output/modmail.h"

#include "common/ini.h"
#include "common/session.h"
#include "platform/hostinfo.h"
#include "platform/mail.h"
#include "platform/messagebox.h"
#include "platform/registry.h"

#include <QDir>
#include <QProcess>

namespace {

// Shared by every function here; statoSessioneMail hands out a read-only reference to it, so
// callers see each later change.
StatoSessioneMail g_stato;

// The log line joins heading and error with a space, while the box puts them on two lines, e.g.
// number 5 gives "5: " followed by the description.
void mostraErrore(long number, const QString& description) {
    const QString heading = QStringLiteral("Errore nella procedura di invio dell'E-mail");
    const QString error = QString::number(number) + QStringLiteral(": ") + description;
    gLog.AddToLog(heading + QLatin1Char(' ') + error, {gIdPc, QStringLiteral("MAIL")});
    showMessage(heading + QStringLiteral("\r\n") + error, QStringLiteral("ERRORE"), MsgIcon::Critical);
}

} // namespace

QString getClientMailPredefinito() {
    return valoreRegistro(RegRoot::LocalMachine, QStringLiteral("Software\\Clients\\Mail"), QString());
}

TipoClientMail classificaClientMail(const QString& nomeClient) {
    const QString name = nomeClient.toUpper();
    if (name.contains(QLatin1String("OUTLOOK")))
        return name.contains(QLatin1String("EXPRESS")) ? TipoClientMail::Mapi : TipoClientMail::Outlook;
    if (name.contains(QLatin1String("EUDORA")))
        return TipoClientMail::Eudora;
    return TipoClientMail::Mapi;
}

const StatoSessioneMail& statoSessioneMail() {
    return g_stato;
}

void apriSessioneMail() {
    g_stato.tipo = classificaClientMail(getClientMailPredefinito());
    g_stato.sessioneMailAperta = true;
}

void chiudiSessioneMail() {
    g_stato.sessioneMailAperta = false;
}

QStringList comandoMail() {
    const QString properties =
        QDir(hostInfo().programFolder()).filePath(QStringLiteral("velmaro.properties.ini"));
    return QProcess::splitCommand(valoreIni(properties, QStringLiteral("MAIL"), QStringLiteral("COMMAND")));
}

void inviaMail(const QString& destinatario, const QString& oggetto, const QString& corpo, const QString&,
               bool) {
    if (!g_stato.sessioneMailAperta)
        apriSessioneMail();
    // Classified again even when the session was already open, so tipo follows the registry at
    // each send.
    g_stato.tipo = classificaClientMail(getClientMailPredefinito());

    MailMessage message;
    message.recipients = destinatario.split(QLatin1Char(','));
    message.subject = oggetto;
    message.body = corpo;
    // One address that is not plain blocks the whole send: the message goes to none of the others
    // either.
    bool valid = true;
    for (const QString& address : message.recipients)
        valid = valid && isPlainMailAddress(address);
    const MailResult result = valid ? mailService().send(message, comandoMail())
                                    : MailResult{kMailErrBadAddress, kMailBadAddressText};
    if (!result.ok())
        mostraErrore(result.number, result.description);
    // Closed on success and on failure alike, so the next send opens it again.
    chiudiSessioneMail();
}
