// The production mail transport: address checks, header-safe subjects, the
// RFC 5322 text and the programs it starts.
#include "maildecode.h"
#include "platform/mail.h"
#include "support/fakes.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Writes a shell script that only its owner can run and returns its path. The test passes that
// path as the program to start.
QString script(const QTemporaryDir& dir, const QString& name, const QByteArray& body) {
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\n" + body);
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// A plain address has exactly one "@" with text on both sides. Non-ASCII letters, "+" and "_" are
// allowed. Blanks, tabs, quotes, apostrophes, angle brackets, semicolons, line breaks and a
// leading hyphen are not.
TEST(MailAddress, OnlyPlainAddressesPass) {
    const struct {
        const char* address;
        bool plain;
    } cases[] = {{"mario.rossi@example.com", true},
                 {"a+b_c@sub.example.it", true},
                 {"niccolò@example.com", true},
                 {"", false},
                 {"senza-chiocciola", false},
                 {"@example.com", false},
                 {"mario@", false},
                 {"a@b@c", false},
                 {"-oQ/tmp/x@example.com", false},
                 {"mario rossi@example.com", false},
                 {"mario@example.com\r\nBcc: x@y", false},
                 {"\"mario\"@example.com", false},
                 {"o'neil@example.com", false},
                 {"Mario <mario@example.com>", false},
                 {"a@example.com;b@example.com", false},
                 {"tab\t@example.com", false}};
    for (const auto& c : cases)
        EXPECT_EQ(isPlainMailAddress(QString::fromUtf8(c.address)), c.plain) << c.address;
}

// Each CR LF, lone LF or lone CR becomes one blank, and blanks at either end are removed.
// "A\r\n\r\nB" keeps two blanks, so breaks in a row are not merged.
TEST(MailSubject, LineBreaksNeverReachTheHeader) {
    EXPECT_EQ(mailHeaderSubject("ACME - Chiusura ODL N° 7 - Prima riga\r\n"),
              "ACME - Chiusura ODL N° 7 - Prima riga");
    EXPECT_EQ(mailHeaderSubject("\r\nA\r\nB\nC\rD\n"), "A B C D");
    EXPECT_EQ(mailHeaderSubject("A\r\n\r\nB"), "A  B");
    EXPECT_EQ(mailHeaderSubject("Semplice"), "Semplice");
}

// The long subject and the 200-character line force folding and soft breaks. Each line, its CR
// included, stays within 77 bytes and uses only ASCII.
TEST(MailMessageText, HeadersAndBodyReadBackAsComposed) {
    MailMessage m;
    m.recipients = {"a@example.com", "b@example.com"};
    m.subject = "ALFA SISTEMI S.P.A. - Nuova Attività di mercoledì 5 marzo 2025 - Un titolo piuttosto lungo "
                "che supera la riga\r\n";
    m.body = "Riga con È\r\n\r\nSolo LF\n" + QString(200, 'x') + " \nFine =?";
    const QByteArray raw = composeRfc5322Message(m, QDateTime(QDate(2025, 3, 5), QTime(9, 30), Qt::UTC));
    for (const QByteArray& line : raw.split('\n')) {
        EXPECT_LE(line.size(), 77) << line.constData();
        for (const char c : line)
            EXPECT_TRUE(static_cast<unsigned char>(c) < 128) << line.constData();
    }
    const ParsedMail mail = parseMail(raw);
    EXPECT_EQ(mail.headers.value("To"), "a@example.com, b@example.com");
    EXPECT_EQ(mail.headers.value("Subject"), mailHeaderSubject(m.subject));
    // The date is written from the given UTC time, with no weekday.
    EXPECT_EQ(mail.headers.value("Date"), "05 Mar 2025 09:30:00 +0000");
    EXPECT_EQ(mail.headers.value("Content-Type"), "text/plain; charset=UTF-8");
    QString expected = m.body;
    // Bare LFs are turned into CR LF, and the body ends with one extra CR LF. The "=?" at the end
    // must come back unchanged.
    expected.replace("\r\n", "\n").replace("\n", "\r\n");
    EXPECT_EQ(mail.body, expected + "\r\n");

    m.subject = "Plain subject";
    EXPECT_TRUE(
        composeRfc5322Message(m, QDateTime::currentDateTime()).contains("\r\nSubject: Plain subject\r\n"));
}

class ProcessMailTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    MailMessage message() const {
        MailMessage m;
        m.recipients = {"a@example.com", "b@example.com"};
        m.subject = "Oggetto\r\n";
        m.body = "Corpo\r\nseconda riga";
        return m;
    }
    QTemporaryDir dir;
    FakeHostInfo host;
};

TEST_F(ProcessMailTest, CommandReadsTheMessageOnItsInput) {
    const QString saver = script(dir, "salva", "cat > \"$1\"\n");
    ProcessMailService service;
    // The arguments after the program go to the command as they stand, and the message arrives on
    // its standard input.
    const MailResult r = service.send(message(), {saver, dir.filePath("msg.eml")});
    EXPECT_TRUE(r.ok()) << r.description.toStdString();
    const ParsedMail mail = parseMail(readFile(dir.filePath("msg.eml")));
    EXPECT_EQ(mail.headers.value("Subject"), "Oggetto");
    EXPECT_EQ(mail.body, "Corpo\r\nseconda riga\r\n");
}

TEST_F(ProcessMailTest, FailuresCarryTheExitStatusAndFirstErrorLine) {
    // The script prints a blank line to stderr first, so the description must be the first line on
    // stderr that is not blank, and the number is the exit status.
    const QString refuser =
        script(dir, "rifiuta",
               "cat >/dev/null\necho '' >&2\necho 'sendmail: destinatario rifiutato' >&2\n"
               "echo 'dettagli' >&2\nexit 7\n");
    ProcessMailService service;
    MailResult r = service.send(message(), {refuser});
    EXPECT_EQ(r.number, 7);
    EXPECT_EQ(r.description, "sendmail: destinatario rifiutato");

    r = service.send(message(), {dir.filePath("non-esiste")});
    // A program that does not exist gives 53 and "File not found".
    EXPECT_EQ(r.number, 53);
    EXPECT_EQ(r.description, "File not found");

    // A command that exits without reading its input: its status counts, the
    // broken pipe does not take the program down.
    MailMessage big = message();
    // 300000 characters take more than one pipe write, so the command exits while the message is
    // still being written.
    big.body = QString(300000, 'x');
    EXPECT_TRUE(service.send(big, {script(dir, "sordo", "exit 0\n")}).ok());
}

TEST_F(ProcessMailTest, ComposerGetsTheMessageAsArguments) {
    const QString args = dir.filePath("args");
    const QString composer =
        script(dir, "composer",
               "for a in \"$@\"; do printf '%s\\n--\\n' \"$a\"; done > \"" + args.toUtf8() + "\"\n");
    // With a composer and no command, the composer receives "--subject", the subject without its
    // CR LF, "--body", the body as it stands, and then each recipient.
    ProcessMailService service(composer);
    EXPECT_TRUE(service.send(message(), {}).ok());
    EXPECT_EQ(readFile(args), "--subject\n--\nOggetto\n--\n--body\n--\nCorpo\r\nseconda riga\n--\n"
                              "a@example.com\n--\nb@example.com\n--\n");

    // Nothing starts for an address that is not plain.
    QFile::remove(args);
    MailMessage bad = message();
    // One address that is not plain gives error 5 before any program starts, so the args file is
    // never written.
    bad.recipients = {"a@example.com", "-x@example.com"};
    const MailResult r = service.send(bad, {});
    EXPECT_EQ(r.number, 5);
    EXPECT_EQ(r.description, "Indirizzo e-mail non valido");
    EXPECT_FALSE(QFile::exists(args));

    ProcessMailService missing(dir.filePath("nessun-client"));
    EXPECT_EQ(missing.send(message(), {}).number, 53);
}

} // namespace
