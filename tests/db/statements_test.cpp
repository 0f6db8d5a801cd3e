/*
 * Reads tests/db/statements.sql and turns each non-comment line into a statement. The "-- rows:"
 * and "-- expect:" comment lines above a statement become its checks. Every statement is then run
 * against the test schema. The runner returns a text describing an error, a warning, a wrong row
 * count or a wrong first-row value, and an empty text means the statement passed. A second test
 * feeds the runner statements whose outcome is known, so a runner that stops noticing failures
 * fails too. A last test checks that the schema's unique keys refuse duplicates with error 1062.
 */
#include "common/error.h"
#include "support/testdatabase.h"

#include <QFile>
#include <QRegularExpression>
#include <QTextStream>
#include <gtest/gtest.h>
#include <optional>

namespace {

// One line of statements.sql with the checks that precede it.
struct Statement {
    int line = 0;
    QString sql;
    // When set, the result must hold exactly this many records.
    std::optional<int> rows;
    // An empty name means no value check. Otherwise the first row's field of that name is compared
    // with expectValue.
    QString expectColumn;
    std::optional<QString> expectValue; // null text stands for a Null value
};

// Strips one pair of enclosing double quotes and turns each literal \n into a newline. A single
// quote character on its own is left as it is.
QString unescapeExpected(QString text) {
    if (text.size() >= 2 && text.startsWith(QLatin1Char('"')) && text.endsWith(QLatin1Char('"')))
        text = text.mid(1, text.size() - 2);
    return text.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
}

QList<Statement> readStatements(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        throw std::runtime_error(("cannot read " + path).toStdString());
    QTextStream in(&f);
    in.setEncoding(QStringConverter::Utf8);
    static const QRegularExpression expectRx(QStringLiteral("^-- expect: (\\w+)=(.*)$"));
    static const QRegularExpression rowsRx(QStringLiteral("^-- rows: (\\d+)\\s*$"));
    QList<Statement> list;
    // Checks gather in next until a statement line takes them, then next is reset so they never
    // reach a later statement. Blank lines and comments matching neither pattern leave pending
    // checks in place.
    Statement next;
    int lineNo = 0;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        ++lineNo;
        if (line.trimmed().isEmpty())
            continue;
        if (line.startsWith(QStringLiteral("--"))) {
            if (const auto m = expectRx.match(line); m.hasMatch()) {
                next.expectColumn = m.captured(1);
                const QString value = unescapeExpected(m.captured(2));
                // "<null>" becomes a null QString, which makes run demand a Null field.
                next.expectValue = value == QStringLiteral("<null>") ? QString() : value;
            } else if (const auto r = rowsRx.match(line); r.hasMatch()) {
                next.rows = r.captured(1).toInt();
            }
            continue;
        }
        next.line = lineNo;
        // A statement must fit on one line, because the following line is read as another
        // statement.
        next.sql = line;
        list << next;
        next = Statement();
    }
    return list;
}

class StatementsTest : public DatabaseTest<> {
  protected:
    // Runs one statement; returns what went wrong, or an empty text.
    static QString run(const Statement& s) {
        std::optional<RecordSet> rs;
        try {
            rs = conn().execute(s.sql);
        } catch (const VelmaroError& e) {
            return QStringLiteral("error %1: %2").arg(e.number()).arg(e.description());
        }
        // Strict mode turns most bad values into errors; rounding and truncation only warn.
        RecordSet warnings = conn().query(QStringLiteral("SHOW WARNINGS"));
        // Any warning fails the statement, and its code and message are reported.
        if (warnings.recordCount() > 0)
            return QStringLiteral("warning %1: %2")
                .arg(warnings.field(QStringLiteral("Code")).toString(),
                     warnings.field(QStringLiteral("Message")).toString());
        // A missing result set fails a row check and is reported as -1 rows.
        if (s.rows && (!rs || rs->recordCount() != *s.rows))
            return QStringLiteral("%1 rows, expected %2").arg(rs ? rs->recordCount() : -1).arg(*s.rows);
        if (!s.expectColumn.isEmpty()) {
            if (!rs || rs->recordCount() == 0)
                return QStringLiteral("no row to check %1 in").arg(s.expectColumn);
            // The value is always checked on the first row.
            rs->moveFirst();
            const Field f = rs->field(s.expectColumn);
            // readStatements sets expectValue together with expectColumn, and the dereference
            // relies on that pairing.
            const bool wantNull = s.expectValue->isNull();
            // The comparison is on text, so "10.56" must match the field's text form exactly.
            if (f.isNull() != wantNull || (!wantNull && f.toString() != *s.expectValue))
                return QStringLiteral("%1 is [%2], expected [%3]")
                    .arg(s.expectColumn, f.isNull() ? QStringLiteral("<null>") : f.toString(),
                         wantNull ? QStringLiteral("<null>") : *s.expectValue);
        }
        return QString();
    }
};

TEST_F(StatementsTest, ProgramStatementTextsRunOnTheSchema) {
    const QList<Statement> statements =
        readStatements(TestDatabase::sourceFile(QStringLiteral("tests/db/statements.sql")));
    // Keeps a missing or truncated file from passing with nothing run.
    ASSERT_GT(statements.size(), 100);
    for (const Statement& s : statements) {
        const QString problem = run(s);
        // The message points at the file line and shows up to 300 characters of the statement.
        EXPECT_TRUE(problem.isEmpty()) << "statements.sql:" << s.line << ": " << problem.toStdString()
                                       << "\n  " << s.sql.left(300).toStdString();
    }
}

// The runner itself must notice what strict mode refuses or merely rounds.
TEST_F(StatementsTest, RunnerReportsErrorsWarningsAndWrongResults) {
    // Row 99 is inserted unchecked, and every statement below acts on it.
    conn().execute(QStringLiteral("INSERT INTO progetti (idProgetto, budget) VALUES (99, 10)"));
    Statement unknownColumn;
    unknownColumn.sql = QStringLiteral("UPDATE progetti SET nonEsiste=1 WHERE idProgetto=99");
    EXPECT_TRUE(run(unknownColumn).startsWith(QStringLiteral("error 1054")));

    Statement tooLong;
    tooLong.sql = QStringLiteral("UPDATE progetti SET ditta='12345678901' WHERE idProgetto=99");
    // Strict mode refuses the too-long text with error 1406 instead of truncating it.
    EXPECT_TRUE(run(tooLong).startsWith(QStringLiteral("error 1406")));

    Statement rounded;
    rounded.sql = QStringLiteral("UPDATE progetti SET budget=10.555 WHERE idProgetto=99");
    // 10.555 only warns, and the value is stored rounded. The next check reads it back as 10.56.
    EXPECT_TRUE(run(rounded).startsWith(QStringLiteral("warning 1265")));

    Statement check;
    check.sql = QStringLiteral("SELECT budget FROM progetti WHERE idProgetto=99");
    check.rows = 1;
    check.expectColumn = QStringLiteral("budget");
    check.expectValue = QStringLiteral("10.56");
    EXPECT_EQ(run(check), QString());
    check.expectValue = QStringLiteral("10.55");
    EXPECT_FALSE(run(check).isEmpty());
    // A null expectValue demands Null, which the stored 10.56 is not.
    check.expectValue = QString();
    EXPECT_FALSE(run(check).isEmpty());
    check.expectValue = QStringLiteral("10.56");
    // The right value with the wrong row count still fails.
    check.rows = 2;
    EXPECT_FALSE(run(check).isEmpty());
}

class SchemaKeysTest : public DatabaseTest<> {};

// Keys the program relies on: one work order per number, one request per number whatever the
// project, one time sheet per operator, year and number.
TEST_F(SchemaKeysTest, KeysRefuseDuplicates) {
    // Each setup row takes one key. Each duplicate repeats that key with something else changed:
    // another project for lumo03 and lumoxl, an extra hotLine, lower-case 'cg'. So a key is
    // expected to hold across projects and to ignore case in modulo.
    const char* setup[] = {
        "INSERT INTO lumo03 (idProgetto,idLumo03) VALUES (1,10000)",
        "INSERT INTO lumoxl (idProgetto,idLumoXl) VALUES (1,500)",
        "INSERT INTO attivita (idProgetto,idAttivita) VALUES (1,1)",
        "INSERT INTO mandato_attivita (operatore,anno,mandato) VALUES ('AB',0,123)",
        "INSERT INTO mandato_lumo03 (operatore,anno,mandato) VALUES ('AB',0,456)",
        "INSERT INTO mandato_lumoxl (Serie,idLumoXl,progressivo) VALUES ('X',500,1)",
        "INSERT INTO moduli (idProgetto,modulo) VALUES (1,'CG')",
        "INSERT INTO documentazionelumo03 (idprogetto,idlumo03) VALUES (1 , 10000)",
    };
    for (const char* sql : setup)
        conn().execute(QString::fromLatin1(sql));
    const char* duplicates[] = {
        "INSERT INTO lumo03 (idProgetto,idLumo03) VALUES (2,10000)",
        "INSERT INTO lumoxl (idProgetto,idLumoXl) VALUES (2,500)",
        "INSERT INTO attivita (idProgetto,idAttivita,hotLine) VALUES (1,1,'X')",
        "INSERT INTO mandato_attivita (operatore,anno,mandato) VALUES ('AB',0,123)",
        "INSERT INTO mandato_lumo03 (operatore,anno,mandato) VALUES ('AB',0,456)",
        "INSERT INTO mandato_lumoxl (Serie,idLumoXl,progressivo) VALUES ('X',500,1)",
        "INSERT INTO moduli (idProgetto,modulo) VALUES (1,'cg')",
        "INSERT INTO documentazionelumo03 (idprogetto,idlumo03) VALUES (1 , 10000)",
    };
    for (const char* sql : duplicates) {
        try {
            conn().execute(QString::fromLatin1(sql));
            // ADD_FAILURE lets the loop go on, so every accepted duplicate gets reported.
            ADD_FAILURE() << sql << " was accepted";
        } catch (const VelmaroError& e) {
            EXPECT_EQ(e.number(), 1062) << sql;
        }
    }
    // The same number under another operator is another entry.
    EXPECT_NO_THROW(conn().execute(
        QStringLiteral("INSERT INTO mandato_attivita (operatore,anno,mandato) VALUES ('CD',0,123)")));
}

} // namespace
