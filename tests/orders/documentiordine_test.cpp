// The order's folder, the annotation file and the small file procedures.
#include "common/error.h"
#include "orders/documentiordine.h"
#include "orders/ordersfixture.h"
#include "support/testfiles.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Thirty dashes: the rule line that opens and closes every annotation block.
const QByteArray kRule(30, '-');

// Builds the exact bytes expected for one annotation block, with CRLF line ends throughout: rule,
// a *** head holding the author and date lines, a blank line, the text, a blank line and the
// closing rule. A one-line text therefore gives nine lines.
QByteArray block(const QByteArray& author, const QByteArray& date, const QByteArray& text) {
    return kRule + "\r\n***\r\nAutore    : " + author + "\r\nData      : " + date + "\r\n***\r\n\r\n" + text +
           "\r\n\r\n" + kRule + "\r\n";
}

// Adds nothing to OrdersTest, so every test starts from that fixture's empty doc root in a fresh
// temporary folder.
class OrderFolder : public OrdersTest {};

TEST_F(OrderFolder, YearAndNumberComeFromTheDateAndTheKey) {
    // A six-character date takes its year from the last two digits: 08 gives 2008 and 95 gives
    // 1995. A four-character one gives an empty year.
    EXPECT_EQ(annoOrdine(QStringLiteral("030308")), QStringLiteral("2008"));
    EXPECT_EQ(annoOrdine(QStringLiteral("311295")), QStringLiteral("1995"));
    EXPECT_EQ(annoOrdine(QStringLiteral("3103")), QString());
    // The leading letter and any leading zeros are dropped: L012345 gives 12345. A bare letter
    // gives "0", not an empty string.
    EXPECT_EQ(numeroOrdine(QStringLiteral("L012345")), QStringLiteral("12345"));
    EXPECT_EQ(numeroOrdine(QStringLiteral("R10001")), QStringLiteral("10001"));
    EXPECT_EQ(numeroOrdine(QStringLiteral("L")), QStringLiteral("0"));
}

// Only a four-digit year and a number of five or more digits make a folder;
// nothing else ever becomes part of a path.
TEST_F(OrderFolder, IsMadeOnlyForAFourDigitYearAndAFiveDigitNumber) {
    // Each case gives the year and number passed in, whether a folder must exist afterwards, and
    // whether cartellaOrdine returns any path at all.
    struct Case {
        const char* year;
        const char* number;
        bool made;
        bool hasPath;
    };
    // "9999" has a path but no folder: cartellaOrdine still composes doc/2008/9999, yet the folder
    // is not created for a four-digit number. Traversal text, letters, the wrong length and empty
    // strings give neither a path nor a folder.
    const Case cases[] = {
        {"2008", "12345", true, true},   {"2008", "9999", false, true},
        {"08", "12345", false, false},   {"20a8", "12345", false, false},
        {"2008", "12a45", false, false}, {"2008", "../../x", false, false},
        {"2008", "", false, false},      {"2008-03-04", "12345", false, false},
    };
    // All cases run one after another against the same root, so the listings after the loop see
    // everything the whole table left on disk.
    for (const Case& c : cases) {
        const QString year = QString::fromLatin1(c.year);
        const QString number = QString::fromLatin1(c.number);
        SCOPED_TRACE((year + " " + number).toStdString());
        // A rejected year or number must not throw; unlike a missing root, it is turned down
        // silently.
        EXPECT_NO_THROW(creaCartelleDocumentazione(year, number));
        const QString folder = cartellaOrdine(year, number);
        EXPECT_EQ(!folder.isEmpty(), c.hasPath);
        if (c.hasPath) {
            EXPECT_EQ(folder, path("doc") + "/" + year + "/" + number);
        }
        // A returned path is not enough: the folder must exist as a directory exactly when made is
        // true.
        EXPECT_EQ(!folder.isEmpty() && QFileInfo(folder).isDir(), c.made);
    }
    // Nothing but the one order's folder was made.
    EXPECT_EQ(QDir(path("doc")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"2008"});
    // The 9999 case got a path but no folder, so 2008 must hold 12345 alone.
    EXPECT_EQ(QDir(path("doc/2008")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{"12345"});
}

TEST_F(OrderFolder, AMissingRootIsAnErrorAndCreatesNothing) {
    // The root now names a folder that was never made: creation must throw rather than build the
    // root itself.
    gPathDocumentazione = path("nowhere");
    EXPECT_THROW(creaCartelleDocumentazione(QStringLiteral("2008"), QStringLiteral("12345")), VelmaroError);
    EXPECT_FALSE(QFileInfo::exists(path("nowhere")));
    // With the root cleared, cartellaOrdine returns an empty path and creation throws as well.
    gPathDocumentazione.clear();
    EXPECT_EQ(cartellaOrdine(QStringLiteral("2008"), QStringLiteral("12345")), QString());
    EXPECT_THROW(creaCartelleDocumentazione(QStringLiteral("2008"), QStringLiteral("12345")), VelmaroError);
}

// Each test gets doc/2008/12345 already made, and the annotation file inside it is not yet there.
class Annotations : public OrdersTest {
  protected:
    QString file() const { return path("doc/2008/12345/12345.annotazioni.txt"); }
    void SetUp() override {
        OrdersTest::SetUp();
        makeOrderFolder(QStringLiteral("2008"), QStringLiteral("12345"));
    }
};

// Two programmers share PC99: the last of them in the list signs.
TEST_F(Annotations, TheFirstBlockIsNineLinesSignedAndDated) {
    // The spaces around the text are trimmed. The stamp keeps hours and minutes from the pinned
    // 14:05:42 and drops the seconds.
    ASSERT_TRUE(aggiungiAnnotazione(file(), QStringLiteral("  abc  ")));
    EXPECT_EQ(readAll(file()), block("Luca Bianchi PC99", "14/12/2026 14:05", "abc"));
    // No lock file stays behind in the folder the users browse.
    EXPECT_EQ(QDir(path("doc/2008/12345")).entryList(QDir::Files | QDir::Hidden),
              QStringList{"12345.annotazioni.txt"});
}

TEST_F(Annotations, AWorkstationOfNoProgrammerSignsSconosciuto) {
    // PC07 is the workstation of no programmer in the fixture's list.
    host.name = QStringLiteral("PC07");
    ASSERT_TRUE(aggiungiAnnotazione(file(), QStringLiteral("abc")));
    EXPECT_EQ(readAll(file()), block("Sconosciuto", "14/12/2026 14:05", "abc"));
    // The comparison with the workstation is exact.
    host.name = QStringLiteral("pc06");
    EXPECT_EQ(autoreAnnotazione(), QStringLiteral("Sconosciuto"));
    host.name = QStringLiteral("PC06");
    EXPECT_EQ(autoreAnnotazione(), QStringLiteral("Sara Bruno PC06"));
}

TEST_F(Annotations, ABlankTextWritesNothing) {
    // Whitespace-only text and a null string both report success but never create the file.
    EXPECT_TRUE(aggiungiAnnotazione(file(), QStringLiteral("   ")));
    EXPECT_TRUE(aggiungiAnnotazione(file(), QString()));
    EXPECT_FALSE(QFileInfo::exists(file()));
}

TEST_F(Annotations, ANewBlockGoesInFrontAndIsTheNewestBody) {
    ASSERT_TRUE(aggiungiAnnotazione(file(), QStringLiteral("prima")));
    // Moves the clock on one day so the two blocks carry different dates.
    host.clock = host.clock.addDays(1);
    // The bare LF in the text is written as CRLF, as the expected second block shows.
    ASSERT_TRUE(aggiungiAnnotazione(file(), QStringLiteral("seconda\nsu due righe")));
    const QByteArray first = block("Luca Bianchi PC99", "14/12/2026 14:05", "prima");
    const QByteArray second = block("Luca Bianchi PC99", "15/12/2026 14:05", "seconda\r\nsu due righe");
    // The newest block comes first: the file is the second block followed by the first.
    EXPECT_EQ(readAll(file()), second + first);
    // With true, only the body of the first block comes back, without its head or rules. With
    // false, the whole file comes back as text.
    EXPECT_EQ(annotazioniDelFile(file(), true), QStringLiteral("seconda\r\nsu due righe"));
    EXPECT_EQ(annotazioniDelFile(file(), false), QString::fromLatin1(second + first));
}

// Spaces go, line breaks at either end stay; letters beyond ASCII are one
// Windows-1252 byte each.
TEST_F(Annotations, KeepsLineBreaksAndWritesOneBytePerCharacter) {
    ASSERT_TRUE(aggiungiAnnotazione(file(), QStringLiteral("  \r\nperché è così\r\n  ")));
    EXPECT_EQ(readAll(file()),
              block("Luca Bianchi PC99", "14/12/2026 14:05", "\r\nperch\xe9 \xe8 cos\xec\r\n"));
    // Reading back turns the single bytes into the same accented letters again.
    EXPECT_EQ(annotazioniDelFile(file(), true), QStringLiteral("\r\nperché è così\r\n"));
}

TEST_F(Annotations, ReadersGiveNothingForAMissingHeadOrEndOrAnotherLetterCase) {
    // A block with its head but no Data line and no closing rule, wrapped in spaces.
    writeBytes(file(), "  " + kRule + "\r\n***\r\nAutore    : x\r\n***\r\n\r\nsenza fine  ");
    // With no complete block, the body reader gives nothing. The whole-file read still gives the
    // text with its outer spaces trimmed.
    EXPECT_EQ(annotazioniDelFile(file(), true), QString());
    EXPECT_EQ(annotazioniDelFile(file(), false),
              QString::fromLatin1(kRule + "\r\n***\r\nAutore    : x\r\n***\r\n\r\nsenza fine"));
    writeBytes(file(), "solo testo");
    EXPECT_EQ(annotazioniDelFile(file(), true), QString());
    // A file with no block structure still reads back as plain text.
    EXPECT_EQ(testoDelFile(file()), QStringLiteral("solo testo"));

    // A name that differs only in letter case must read as absent to both readers.
    const QString otherCase = path("doc/2008/12345/12345.Annotazioni.txt");
    EXPECT_EQ(annotazioniDelFile(otherCase, false), QString());
    EXPECT_EQ(testoDelFile(otherCase), QString());
    EXPECT_EQ(annotazioniDelFile(path("doc/2008/12345/missing.txt"), false), QString());
    // A folder's path gives empty text as well.
    EXPECT_EQ(testoDelFile(path("doc/2008/12345")), QString());
}

TEST_F(Annotations, PrependKeepsTheOldBytesBehindTheNewText) {
    // The old content holds bytes that are not plain text; prepending must keep every one of them
    // unchanged.
    writeBytes(file(), QByteArray("vecchio\r\n\x80\x81\xff"));
    ASSERT_TRUE(anteponiFileTesto(file(), QStringLiteral("nuovo ")));
    EXPECT_EQ(readAll(file()), QByteArray("nuovo vecchio\r\n\x80\x81\xff"));
}

// A file that cannot be read is never replaced by the new text alone.
TEST_F(Annotations, NothingIsWrittenWhenThePresentContentCannotBeRead) {
    // A folder at the file's own path makes the present content unreadable.
    ASSERT_TRUE(QDir().mkpath(file()));
    EXPECT_FALSE(anteponiFileTesto(file(), QStringLiteral("nuovo")));
    EXPECT_FALSE(aggiungiAnnotazione(file(), QStringLiteral("nuovo")));
    // The folder is still there, so nothing was written in its place.
    EXPECT_TRUE(QFileInfo(file()).isDir());
    // A folder that does not exist takes no block either.
    EXPECT_FALSE(aggiungiAnnotazione(path("doc/2008/99999/99999.annotazioni.txt"), QStringLiteral("x")));
}

TEST_F(Annotations, OpeningAFileWithItsProgram) {
    const QString html = path("doc/2008/12345/12345.html");
    // The page does not exist yet, so it is not handed to the shell.
    apriFileAssociato(html);
    EXPECT_TRUE(shell.opened.isEmpty());
    writeBytes(html, "<html></html>");
    apriFileAssociato(html);
    EXPECT_EQ(shell.opened, QStringList{html});
    EXPECT_TRUE(boxes.shown.isEmpty());
    // The fake shell now reports failure: one critical box titled VELMARO must name the file.
    shell.openResult = false;
    apriFileAssociato(html);
    expectMessages(boxes, {QStringLiteral("Nessuna applicazione è associata al file ") + html},
                   QStringLiteral("VELMARO"), MsgIcon::Critical);
}

} // namespace
