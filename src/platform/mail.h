#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

// One message for the workstation's mail.
struct MailMessage {
    QStringList recipients; // plain addresses, one per element
    QString subject;
    QString body;
};

// How handing a message over ended: number 0 when it went out; otherwise the
// failure's number (a command's exit status) and what it said about it.
struct MailResult {
    long number = 0;
    QString description;
    bool ok() const { return number == 0; }
};

// Numbers and texts of the failures the transport reports itself.
inline constexpr long kMailErrBadAddress = 5;
inline const QString kMailBadAddressText = QStringLiteral("Indirizzo e-mail non valido");
inline constexpr long kMailErrCannotStart = 53;
inline const QString kMailCannotStartText = QStringLiteral("File not found");
inline constexpr long kMailErrNoAnswer = -1;

// Sending mail. There is no mail API on the workstation: a message either
// opens in the user's composer, or goes to a sendmail-compatible command.
class MailService {
  public:
    virtual ~MailService() = default;
    // Hands the message over. With a command (program first, then its
    // arguments; no shell) the message goes to its standard input as UTF-8
    // RFC 5322 text and the command reads the recipients from its To header;
    // with none, the user's composer opens on it.
    virtual MailResult send(const MailMessage& message, const QStringList& command) = 0;
};

MailService& mailService();
// Replace the service (tests); nullptr restores the production one.
void setMailService(MailService* service);

// The production service: xdg-email for the composer, QProcess for both.
class ProcessMailService : public MailService {
  public:
    explicit ProcessMailService(QString composer = QStringLiteral("xdg-email"));
    MailResult send(const MailMessage& message, const QStringList& command) override;

    // How long a program may take before it counts as not answering; the
    // composer that is still running by then is the user's open window.
    int commandTimeoutMs = 60000;
    int composerWaitMs = 15000;

  private:
    QString m_composer;
};

// True for a plain address local@domain: no blank, control character, quote,
// angle bracket, comma or semicolon, not starting with "-", one "@" with text
// on both sides.
bool isPlainMailAddress(const QString& address);

// The subject as a header may carry it: line breaks at its ends dropped,
// every inner line break (CR LF, CR or LF) made a blank.
QString mailHeaderSubject(const QString& subject);

// The message as RFC 5322 text: To, Subject (encoded words when it is not
// plain ASCII or is long), Date, MIME headers, then the body in UTF-8,
// quoted-printable, with CR LF line ends.
QByteArray composeRfc5322Message(const MailMessage& message, const QDateTime& date);
