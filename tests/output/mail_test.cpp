// The mail bridge and the three notification mails.
#include "common/session.h"
#include "db/dtvelmaroenv.h"
#include "maildecode.h"
#include "output/mailnotifiche.h"
#include "output/modmail.h"
#include "support/fakes.h"
#include "support/testdatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Gives an empty array when the file cannot be opened, so a missing file compares as empty.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Uses ASSERT, which only returns from this helper, so the calling test goes on after a failed
// open.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// The long-form date is passed in already written out, and the composer copies it into the subject
// as it stands.
const QString kToday = QStringLiteral("mercoledì 5 marzo 2025");

// ---- compositions ----

TEST(NewActivityMail, ComposedFromTheRow) {
    // The company keeps its trailing blanks in the body but is upper-cased and trimmed in the
    // subject. Note lines with CR LF pass through unchanged, and the state date prints as
    // dd/MM/yyyy.
    NewActivityMailRow row;
    row.ditta = "Alfa Sistemi S.p.A.  ";
    row.idProgetto = "2401";
    row.descrizioneProgetto = "Nuovo gestionale";
    row.descrizioneAttivita = "Analisi";
    row.note = "Riga 1\r\nRiga 2";
    row.descrizioneTipoAttivita = "Consulenza";
    row.descrizioneResponsabile = "Mario Rossi";
    row.indirizzoEmail = "giulia@example.com";
    row.dataStato = QDate(2024, 2, 5);
    const auto mail = composeNewActivityMail(row, QDate(2025, 3, 5), kToday);
    ASSERT_TRUE(mail);
    EXPECT_EQ(mail->recipient, "giulia@example.com");
    EXPECT_EQ(mail->subject, "ALFA SISTEMI S.P.A. - Nuova Attività di mercoledì 5 marzo 2025 - Analisi");
    EXPECT_EQ(mail->body, "È stata aperta una nuova attività sulla ditta Alfa Sistemi S.p.A.  \r\n\r\n"
                          "Progetto N° 2401 - Nuovo gestionale\r\n\r\n"
                          "Attività: Analisi\r\n\r\n"
                          "Riga 1\r\nRiga 2\r\n\r\n"
                          "Tipo: Consulenza\r\n\r\n"
                          "Responsabile: Mario Rossi\r\n\r\n"
                          "Del: 05/02/2024\r\n\r\n");
}

// Each null field becomes a run of hyphens whose length depends on the field: 22 for company and
// note, 21 for activity, 16 for project number, type and manager, 26 for project description. With
// no state date, the date argument 05/03/2025 is printed.
TEST(NewActivityMail, NullValuesBecomeHyphenRunsAndTodayStandsInForTheDate) {
    NewActivityMailRow row;
    row.indirizzoEmail = "giulia@example.com";
    const auto mail = composeNewActivityMail(row, QDate(2025, 3, 5), kToday);
    ASSERT_TRUE(mail);
    const QString h22(22, '-'), h21(21, '-'), h16(16, '-'), h26(26, '-');
    EXPECT_EQ(mail->subject, h22 + " - Nuova Attività di mercoledì 5 marzo 2025 - " + h21);
    EXPECT_EQ(mail->body, "È stata aperta una nuova attività sulla ditta " + h22 + "\r\n\r\nProgetto N° " +
                              h16 + " - " + h26 + "\r\n\r\nAttività: " + h21 + "\r\n\r\n" + h22 +
                              "\r\n\r\nTipo: " + h16 + "\r\n\r\nResponsabile: " + h16 +
                              "\r\n\r\nDel: 05/03/2025\r\n\r\n");

    // Without a recipient no mail is composed at all.
    row.indirizzoEmail.reset();
    EXPECT_FALSE(composeNewActivityMail(row, QDate(2025, 3, 5), kToday));
}

// Base row for the closure tests: state C, destination code in lower case, and a two-line
// description joined by CR LF.
OrderClosedMailRow closedOrder() {
    OrderClosedMailRow row;
    row.ditta = "Alfa ";
    row.idLumo03 = "10001";
    row.descrizioneProgetto = "Magazzino";
    row.descrizioneModulo = "Magazzino MG";
    row.destinazione = "g";
    row.descrizioneOdl = "Prima riga\r\nSeconda riga";
    row.stato = "C";
    row.indirizzoEmail = "nc@example.com";
    return row;
}

TEST(OrderClosedMail, ComposedFromTheRow) {
    const auto mail = composeOrderClosedMail(closedOrder());
    ASSERT_TRUE(mail);
    EXPECT_EQ(mail->recipient, "nc@example.com");
    // The first line keeps its CR LF; the transport takes care of the header.
    EXPECT_EQ(mail->subject, "ALFA - Chiusura ODL N° 10001 - Prima riga\r\n");
    EXPECT_EQ(mail->body,
              "Ditta: Alfa \r\n\r\nProgetto: Magazzino\r\n\r\nODL: 10001\n\nDescrizione:\n"
              "Prima riga\r\nSeconda riga\r\n\r\nDestinazione: Garanzia\r\n\r\nModulo: Magazzino MG\r\n\r\n");
}

// Any state other than an upper-case C, lower-case "c" and null included, gives an annulment. A
// description with no line break, or none at all, leaves nothing after the last " - ".
TEST(OrderClosedMail, StateDescriptionAndMissingValues) {
    const struct {
        NullableText stato;
        NullableText descrizione;
        const char* subject;
    } cases[] = {
        {"X", "Una\nDue", "ALFA - Annullamento ODL N° 10001 - Una\n"},
        {std::nullopt, "Una riga sola", "ALFA - Annullamento ODL N° 10001 - "},
        {"c", std::nullopt, "ALFA - Annullamento ODL N° 10001 - "},
    };
    for (const auto& c : cases) {
        OrderClosedMailRow row = closedOrder();
        row.stato = c.stato;
        row.descrizioneOdl = c.descrizione;
        EXPECT_EQ(composeOrderClosedMail(row)->subject, QString::fromUtf8(c.subject));
    }

    OrderClosedMailRow empty;
    empty.indirizzoEmail = "nc@example.com";
    // In an empty row, company, project, ODL, description and module become hyphen runs of 22, 26,
    // 22, 15 and 19, and the destination becomes six hyphens.
    EXPECT_EQ(composeOrderClosedMail(empty)->subject,
              QString(22, '-') + " - Annullamento ODL N° " + QString(22, '-') + " - ");
    EXPECT_EQ(composeOrderClosedMail(empty)->body,
              "Ditta: " + QString(22, '-') + "\r\n\r\nProgetto: " + QString(26, '-') +
                  "\r\n\r\nODL: " + QString(22, '-') + "\n\nDescrizione:\n" + QString(15, '-') +
                  "\r\n\r\nDestinazione: ------\r\n\r\nModulo: " + QString(19, '-') + "\r\n\r\n");
    empty.indirizzoEmail.reset();
    EXPECT_FALSE(composeOrderClosedMail(empty));
}

// Destination codes match in either case, so "s" gives Sviluppo. An unknown code or a null gives
// six hyphens.
TEST(OrderClosedMail, Destinations) {
    const struct {
        NullableText code;
        const char* text;
    } cases[] = {{"G", "Garanzia"}, {"F", "Fatturazione"},   {"C", "Contratto"},
                 {"s", "Sviluppo"}, {"I", "Investimenti"},   {"P", "A Carico Progetto"},
                 {"Z", "------"},   {std::nullopt, "------"}};
    for (const auto& c : cases) {
        OrderClosedMailRow row = closedOrder();
        row.destinazione = c.code;
        EXPECT_TRUE(composeOrderClosedMail(row)->body.contains(QStringLiteral("\r\n\r\nDestinazione: ") +
                                                               c.text + "\r\n\r\n"))
            << c.text;
    }
}

TEST(EndDateMail, TakenInChargeOrChanged) {
    EndDateMailRow row;
    row.idLumo03 = "10001";
    row.descrizione = "Prima\nSeconda";
    row.ditta = "Alfa ";
    row.nomeProgrammatore = "Luca Bianchi";
    row.emailRilevatore = "nc@example.com";

    // The requester's address comes first, and the other addresses follow without a repeat of it.
    // A blank old date selects the taken-in-charge wording. "140624" expands to 14/06/2024.
    auto mail = composeEndDateMail(row, "  ", "140624", {"a@example.com", "nc@example.com", "b@example.com"});
    ASSERT_TRUE(mail);
    EXPECT_EQ(mail->recipient, "nc@example.com,a@example.com,b@example.com");
    EXPECT_EQ(mail->subject, "ALFA - ODL 10001 - Prima\n - Variazione Data Fine Programmazione");
    EXPECT_EQ(mail->body,
              "Ditta : Alfa \r\n\r\nL'ODL 10001\r\n\r\nPrima\nSeconda\r\n\r\n"
              "e' stato preso in carico da Luca Bianchi con data fine programmazione : 14/06/2024");

    // A non-blank old date selects the wording with both dates. "280695" expands to 28/06/1995, so
    // two-digit years are not all put in the 2000s.
    mail = composeEndDateMail(row, "140624", "280695", {});
    EXPECT_EQ(mail->recipient, "nc@example.com");
    EXPECT_EQ(mail->body,
              "Ditta : Alfa \r\n\r\nE' stata variata la Data Fine Programmazione dell'ODL 10001\r\n\r\n"
              "Prima\nSeconda\r\n\r\n da 14/06/2024 a 28/06/1995");

    row.descrizione = "Senza a capo";
    row.nomeProgrammatore.reset();
    // With no line break in the description the subject part is empty. A date too short to read,
    // such as "1406", prints as nothing, and a null programmer becomes 15 hyphens.
    mail = composeEndDateMail(row, "", "1406", {});
    EXPECT_EQ(mail->subject, "ALFA - ODL 10001 -  - Variazione Data Fine Programmazione");
    EXPECT_TRUE(
        mail->body.endsWith("preso in carico da " + QString(15, '-') + " con data fine programmazione : "));

    // Without the requester's address nothing is composed, even if other addresses are given.
    row.emailRilevatore.reset();
    EXPECT_FALSE(composeEndDateMail(row, "", "140624", {"a@example.com"}));
}

// The table fixes the order of the checks: "Outlook Express" anywhere gives MAPI, otherwise
// "outlook" in any case gives Outlook, otherwise Eudora gives Eudora, and anything else, the empty
// name included, gives MAPI.
TEST(MailClient, Classification) {
    const struct {
        const char* name;
        TipoClientMail kind;
    } cases[] = {
        {"Microsoft Outlook", TipoClientMail::Outlook},   {"outlook", TipoClientMail::Outlook},
        {"Outlook Express", TipoClientMail::Mapi},        {"Eudora", TipoClientMail::Eudora},
        {"Eudora Outlook Express", TipoClientMail::Mapi}, {"Outlook Eudora", TipoClientMail::Outlook},
        {"Mozilla Thunderbird", TipoClientMail::Mapi},    {"", TipoClientMail::Mapi}};
    for (const auto& c : cases)
        EXPECT_EQ(classificaClientMail(c.name), c.kind) << c.name;
}

// ---- the bridge ----

class MailBridgeTest : public ::testing::Test {
  protected:
    // Both ini files are read from the host folder, so pointing it at the temporary directory lets
    // each test write its own registry and properties.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        host.folder = dir.path();
        gLog.fileName = dir.filePath("Velmaro.log");
        gIdPc = "PC07";
    }
    void TearDown() override { gLog.fileName.clear(); }

    // The default mail client is given as the unnamed value of the Mail clients key, in the ini
    // form the bridge reads.
    void setDefaultClient(const QByteArray& name) {
        writeFile(dir.filePath("registry.ini"),
                  "[HKEY_LOCAL_MACHINE\\Software\\Clients\\Mail]\r\n@=\"" + name + "\"\r\n");
    }
    void setMailCommand(const QString& command) {
        writeFile(dir.filePath("velmaro.properties.ini"), "[MAIL]\r\nCOMMAND=" + command.toUtf8() + "\r\n");
    }

    QTemporaryDir dir;
    FakeHostInfo host;
    RecordingMessageBox boxes;
    RecordingMail mail;
};

TEST_F(MailBridgeTest, HandsTheMessageToTheSeamInsideASession) {
    setDefaultClient("Microsoft Outlook");
    setMailCommand("/usr/sbin/sendmail -t -i");
    // Recipients are split at commas and the subject keeps its CR LF. The command is split at
    // blanks into program and arguments. The session is closed again after the send.
    inviaMail("a@example.com,b@example.com", "Oggetto\r\n", "Corpo", "", true);

    ASSERT_EQ(mail.sent.size(), 1);
    EXPECT_EQ(mail.sent[0].message.recipients, QStringList({"a@example.com", "b@example.com"}));
    EXPECT_EQ(mail.sent[0].message.subject, "Oggetto\r\n");
    EXPECT_EQ(mail.sent[0].message.body, "Corpo");
    EXPECT_EQ(mail.sent[0].command, QStringList({"/usr/sbin/sendmail", "-t", "-i"}));
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_EQ(getClientMailPredefinito(), "Microsoft Outlook");
    EXPECT_EQ(statoSessioneMail().tipo, TipoClientMail::Outlook);
    EXPECT_FALSE(statoSessioneMail().sessioneMailAperta);

    // No default client and no command: a MAPI session and the composer.
    QFile::remove(dir.filePath("registry.ini"));
    QFile::remove(dir.filePath("velmaro.properties.ini"));
    inviaMail("a@example.com", "S", "B");
    ASSERT_EQ(mail.sent.size(), 2);
    EXPECT_TRUE(mail.sent[1].command.isEmpty());
    EXPECT_EQ(statoSessioneMail().tipo, TipoClientMail::Mapi);
    EXPECT_FALSE(statoSessioneMail().sessioneMailAperta);
}

TEST_F(MailBridgeTest, FailedSendShowsTheErrorBoxAndLogsIt) {
    // The fake send returns failure 3 with this text. The box shows number and text on a second
    // line, and the log joins them on one line.
    mail.result = {3, "xdg-email: no method available for opening 'mailto:'"};
    inviaMail("a@example.com", "S", "B");
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.last().text, "Errore nella procedura di invio dell'E-mail\r\n"
                                 "3: xdg-email: no method available for opening 'mailto:'");
    EXPECT_EQ(boxes.last().title, "ERRORE");
    EXPECT_EQ(boxes.last().icon, MsgIcon::Critical);
    EXPECT_TRUE(QString::fromLatin1(readFile(gLog.fileName))
                    .contains("PC07 - MAIL - Errore nella procedura di invio dell'E-mail 3: xdg-email"));
    EXPECT_FALSE(statoSessioneMail().sessioneMailAperta);
}

TEST_F(MailBridgeTest, AnAddressThatIsNotPlainSendsNothing) {
    // Each form is rejected with error 5 before anything is handed over: empty, trailing comma,
    // blank after a comma, leading hyphen, an extra header line, and a quoted local part.
    for (const char* to : {"", "a@example.com,", "a@example.com, b@example.com", "-f@example.com",
                           "a@example.com\r\nBcc: x@example.com", "\"a\"@example.com"}) {
        boxes.shown.clear();
        inviaMail(to, "S", "B");
        ASSERT_EQ(boxes.shown.size(), 1) << to;
        EXPECT_EQ(boxes.last().text,
                  "Errore nella procedura di invio dell'E-mail\r\n5: Indirizzo e-mail non valido");
    }
    EXPECT_TRUE(mail.sent.isEmpty());
}

// ---- the procedures, on the demo company ----

class NotificationMailTest : public DatabaseTest<true> {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        host.folder = dir.path();
        gIdPc = "PC07";
    }

    QTemporaryDir dir;
    FakeHostInfo host;
    RecordingMessageBox boxes;
    RecordingMail mail;
};

TEST_F(NotificationMailTest, NewActivityGoesToItsOperator) {
    // Blanks around the project number are trimmed before the lookup, and the company name from
    // the database has no trailing blanks.
    inviaMailNuovaAttivita(" 2401 ", "1");
    ASSERT_EQ(mail.sent.size(), 1);
    const MailMessage& m = mail.sent[0].message;
    EXPECT_EQ(m.recipients, QStringList({"giulia.dangelo@example.com"}));
    EXPECT_EQ(m.subject,
              "ALFA SISTEMI S.P.A. - Nuova Attività di lunedì 14 dicembre 2026 - Analisi dei requisiti");
    EXPECT_TRUE(m.body.startsWith("È stata aperta una nuova attività sulla ditta Alfa Sistemi S.p.A.\r\n\r\n"
                                  "Progetto N° 2401 - Nuovo gestionale di magazzino\r\n\r\n"));
    EXPECT_TRUE(
        m.body.endsWith("Tipo: Consulenza\r\n\r\nResponsabile: Mario Rossi\r\n\r\nDel: 05/02/2024\r\n\r\n"));
}

TEST_F(NotificationMailTest, NothingIsSentWithoutANumberARowOrAnAddress) {
    // Empty or blank keys, a non-numeric or fractional key, and rows that do not exist each end
    // silently, with no mail and no box.
    inviaMailNuovaAttivita("", "1");
    inviaMailNuovaAttivita("2401", " ");
    inviaMailNuovaAttivita("2401", "1 OR 1=1");
    inviaMailNuovaAttivita("2401", "99");
    inviaMailChiusuraLumo03("");
    inviaMailChiusuraLumo03("10001.5");
    inviaMailChiusuraLumo03("99999");
    inviaMailVariazioneDataFineLumo03(" ", "", "140624", {});
    // The operator's address is set to NULL to show a missing recipient is also silent, then put
    // back for the tests that follow.
    conn().execute("UPDATE nomiutenti SET IndirizzoEmail=NULL WHERE codice_utente='GD'");
    inviaMailNuovaAttivita("2401", "1");
    conn().execute(
        "UPDATE nomiutenti SET IndirizzoEmail='giulia.dangelo@example.com' WHERE codice_utente='GD'");
    EXPECT_TRUE(mail.sent.isEmpty());
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST_F(NotificationMailTest, ARowThatCannotBeReadSendsNothingAndSaysSo) {
    // Closing the connection makes every row read fail. The connection is opened again before the
    // checks.
    DtVelmaroEnv::instance().LumoConn.close();
    inviaMailNuovaAttivita("2401", "1");
    inviaMailChiusuraLumo03("10001");
    inviaMailVariazioneDataFineLumo03("10001", "140624", "280624", {});
    TestDatabase::connect(databaseName());
    EXPECT_TRUE(mail.sent.isEmpty());
    ASSERT_EQ(boxes.shown.size(), 3);
    for (const auto& box : boxes.shown) {
        EXPECT_TRUE(box.text.endsWith("\r\nLa mail non è stata inviata.")) << box.text.toStdString();
        EXPECT_EQ(box.icon, MsgIcon::Critical);
    }
    // Each mail follows a save that stands: the box says so, and never that
    // nothing was saved.
    const char* const salvato[] = {"\r\nL'attività 2401/1 è stata salvata.\r\n",
                                   "\r\nIl nuovo stato dell'ordine 10001 è stato salvato.\r\n",
                                   "\r\nLa data fine programmazione dell'ordine 10001 è stata salvata.\r\n"};
    for (int i = 0; i < 3; ++i) {
        const QString& text = boxes.shown.at(i).text;
        EXPECT_TRUE(text.contains(QString::fromUtf8(salvato[i]))) << text.toStdString();
        EXPECT_FALSE(text.contains("nessun dato", Qt::CaseInsensitive)) << text.toStdString();
    }
}

TEST_F(NotificationMailTest, ClosedOrAnnulledOrderGoesToItsRequester) {
    // State C gives a closure that goes to one user, and any other state gives an annulment sent
    // to another user. Both descriptions are single lines, so both subjects end after " - ".
    inviaMailChiusuraLumo03("10005"); // state C
    inviaMailChiusuraLumo03("10001"); // any other state: annulment
    ASSERT_EQ(mail.sent.size(), 2);
    EXPECT_EQ(mail.sent[0].message.recipients, QStringList({"mario.rossi@example.com"}));
    EXPECT_EQ(mail.sent[0].message.subject, "ALFA SISTEMI S.P.A. - Chiusura ODL N° 10005 - ");
    EXPECT_EQ(mail.sent[1].message.recipients, QStringList({"niccolo.conti@example.com"}));
    EXPECT_EQ(mail.sent[1].message.subject, "ALFA SISTEMI S.P.A. - Annullamento ODL N° 10001 - ");
    EXPECT_EQ(
        mail.sent[1].message.body,
        "Ditta: Alfa Sistemi S.p.A.\r\n\r\nProgetto: Nuovo gestionale di magazzino\r\n\r\nODL: 10001\n\n"
        "Descrizione:\nStampa delle giacenze per ubicazione\r\n\r\nDestinazione: Fatturazione\r\n\r\n"
        "Modulo: Magazzino\r\n\r\n");
}

TEST_F(NotificationMailTest, EndDateMailGoesToRequesterAndOthers) {
    // The requester comes first in the recipients and the extra address follows. "280624" prints
    // as 28/06/2024.
    inviaMailVariazioneDataFineLumo03("10001", "140624", "280624", {"mario.rossi@example.com"});
    ASSERT_EQ(mail.sent.size(), 1);
    EXPECT_EQ(mail.sent[0].message.recipients,
              QStringList({"niccolo.conti@example.com", "mario.rossi@example.com"}));
    EXPECT_TRUE(mail.sent[0].message.body.endsWith(" da 14/06/2024 a 28/06/2024"));
}

TEST_F(NotificationMailTest, OneMailEndToEndThroughAScriptCommand) {
    // A null service selects the production transport. The script in the properties file saves
    // what it reads into the outbox, under the path it receives as its argument.
    setMailService(nullptr); // the production transport
    const QString outbox = dir.filePath("posta");
    const QString saver = dir.filePath("salva-posta");
    writeFile(saver, "#!/bin/sh\nmkdir -p \"$1\" && cat > \"$1/messaggio.eml\"\n");
    QFile::setPermissions(saver, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    writeFile(dir.filePath("velmaro.properties.ini"),
              "[DOCUMENTAZIONE]\r\nPATH_REPORTS=x\r\n[MAIL]\r\nCOMMAND=" + saver.toUtf8() + " " +
                  outbox.toUtf8() + "\r\n");
    // The doubled backslashes reach SQL as \r\n, so the description holds a line break.
    conn().execute("UPDATE lumo03 SET descrizione='Prima riga\\r\\nSeconda riga' WHERE idLumo03=10001");

    inviaMailChiusuraLumo03("10001");
    // The recording fake is put back before the checks, so later code does not send through the
    // production transport.
    setMailService(&mail);

    EXPECT_TRUE(boxes.shown.isEmpty());
    const ParsedMail sent = parseMail(readFile(QDir(outbox).filePath("messaggio.eml")));
    EXPECT_EQ(sent.headers.value("To"), "niccolo.conti@example.com");
    // The header loses the first line's CR LF, and the body's lines come back joined by CR LF.
    EXPECT_EQ(sent.headers.value("Subject"), "ALFA SISTEMI S.P.A. - Annullamento ODL N° 10001 - Prima riga");
    EXPECT_TRUE(
        sent.body.contains("Descrizione:\r\nPrima riga\r\nSeconda riga\r\n\r\nDestinazione: Fatturazione"));
}

} // namespace
