/*
 * Drives a back-office shell session over a line channel: a batch of command lines, each
 * acknowledged by the server, is closed by "@ec", then reply lines are read one by one, each
 * answered with "@ok", until a line reading "@ec". Connect first reads the shell's process number,
 * which SENDSQL needs. Each call leaves its status in ERRSOCKET and collected lines in m_reply,
 * read through RetCount and retValues. The SENDCOBRUN variants, SENDSQL and SENDSTATEMENT check
 * their values first and fail with kSockLineRefused without sending.
 */
#include "backoffice/csocket.h"

#include "backoffice/backofficesettings.h"
#include "common/error.h"
#include "common/textchecks.h"
#include "platform/messagebox.h"

#include <QRegularExpression>

namespace {

const QString kEndOfBatch = QStringLiteral("@ec");
const QString kLineAck = QStringLiteral("@ok");

// The command lines reach a Unix shell on the server: values that go bare on
// them may hold nothing that the shell would read as syntax.
bool isProgramName(const QString& name) {
    // One optional extension after the name: "TRB371.int" passes, "a.b.int" and "../x" do not.
    static const QRegularExpression re = wholePattern(QStringLiteral("[A-Za-z0-9_]+(\\.[A-Za-z0-9]+)?"));
    return matchesWhole(re, name);
}

bool isProgramPath(const QString& path) {
    static const QRegularExpression re = wholePattern(QStringLiteral("[A-Za-z0-9_./-]+"));
    return matchesWhole(re, path);
}

// Empty text passes, so a program may run with no parameters; blanks separate its arguments.
bool isPlainParameterText(const QString& text) {
    static const QRegularExpression re = wholePattern(QStringLiteral("[A-Za-z0-9 ,./_:-]*"));
    return matchesWhole(re, text);
}

bool isAreaName(const QString& area) {
    static const QRegularExpression re = wholePattern(QStringLiteral("[A-Za-z0-9_]+"));
    return matchesWhole(re, area);
}

// Text placed between double quotes: nothing that ends the quotes or expands.
bool isSafeInDoubleQuotes(const QString& text) {
    for (const QChar c : text) {
        if (c == QLatin1Char('"') || c == QLatin1Char('$') || c == QLatin1Char('`') ||
            c == QLatin1Char('\\') || c == QLatin1Char('!') || c == QLatin1Char('\r') ||
            c == QLatin1Char('\n') || c == QChar(0))
            return false;
    }
    return true;
}

} // namespace

CSOCKET::CSOCKET() {
    // Nothing to start: the channel needs no library set-up.
    ERRSOCKET = kSockOk;
}

CSOCKET::~CSOCKET() {
    m_reply.clear();
    m_channel.disconnect();
}

bool CSOCKET::sendLine(const QString& line) {
    const int rc = m_channel.sendString(line);
    if (rc != kSockOk) {
        ERRSOCKET = rc;
        return false;
    }
    return true;
}

// m_buffer keeps the last line read, so runBatch can look at a statement's acknowledgement
// afterwards.
int CSOCKET::readLine(QString& line) {
    const int n = m_channel.getString(line);
    if (n >= 0)
        m_buffer = line;
    return n;
}

// Isock is reset first so a failed connection leaves 0; connectTo gives the handle or a negative
// error.
void CSOCKET::Connect(const QString& IpHost, qint32 PortNum) {
    Isock = 0;
    const BackofficeSettings& s = gBackofficeSettings;
    ERRSOCKET = m_channel.connectTo(IpHost, PortNum, s.connectTimeoutMs, s.readTimeoutMs);
    if (ERRSOCKET < 0)
        return;
    Isock = ERRSOCKET;
    ERRSOCKET = kSockOk;
    m_pid.clear();
    // Puts the remote shell's process number in m_pid; SENDSQL refuses to run until it is a whole
    // number.
    runBatch({QStringLiteral("echo $$")}, BatchKind::ReadPid);
}

void CSOCKET::Disconnect() {
    ERRSOCKET = m_channel.disconnect();
}

// Each command waits for its acknowledgement before the next; after "@ec" each reply line is
// answered with "@ok" so the server sends the next.
bool CSOCKET::runBatch(const QStringList& lines, BatchKind kind) {
    m_buffer.clear();
    ERRSOCKET = kSockOk;
    if (kind != BatchKind::ReadPid)
        m_reply.clear();

    QString line;
    for (const QString& command : lines) {
        if (!sendLine(command))
            return false;
        const int n = readLine(line); // the server's acknowledgement; its text does not matter
        if (n < 0) {
            ERRSOCKET = n;
            return false;
        }
    }
    if (!sendLine(kEndOfBatch))
        return false;

    if (kind == BatchKind::Statement) {
        // The acknowledgement is still in the buffer here and may end the batch.
        if (m_buffer.trimmed() == kEndOfBatch)
            return true;
    }
    m_buffer.clear();

    bool first = true;
    for (;;) {
        if (readLine(line) == kSockReadFailed) {
            ERRSOCKET = kSockReadFailed;
            return false;
        }
        if (line.trimmed() == kEndOfBatch)
            return true;
        // Collect keeps every line, ReadPid only the first non-blank one, Query drops the first
        // line, Statement drops it and every blank line.
        switch (kind) {
        case BatchKind::Collect:
            m_reply.append(line);
            break;
        case BatchKind::ReadPid:
            if (m_pid.isEmpty() && !line.trimmed().isEmpty())
                m_pid = line.trimmed();
            break;
        case BatchKind::Query:
            if (!first)
                m_reply.append(line);
            break;
        case BatchKind::Statement:
            if (!first && !line.trimmed().isEmpty())
                m_reply.append(line);
            break;
        }
        first = false;
        if (!sendLine(kLineAck))
            return false;
    }
}

// Refused, with an empty reply, before anything is sent; ("TRB371.int", "ULT,") runs "cobrun
// /usr/menu/TRB371.int ULT,".
bool CSOCKET::SENDCOBRUN(const QString& cobName, const QString& Parametri) {
    if (!isProgramName(cobName) || !isPlainParameterText(Parametri)) {
        m_reply.clear();
        ERRSOCKET = kSockLineRefused;
        return false;
    }
    return runBatch({QStringLiteral("cobrun /usr/menu/") + cobName + QLatin1Char(' ') + Parametri},
                    BatchKind::Collect);
}

bool CSOCKET::SENDCMD(const QStringList& Cmds) {
    return runBatch(Cmds, BatchKind::Collect);
}

bool CSOCKET::SNDFILE(const QString& FileFROM, const QString& FileTO, bool Conversion) {
    ERRSOCKET = m_channel.sendFile(FileFROM, FileTO, Conversion);
    return ERRSOCKET == kSockOk;
}

bool CSOCKET::RECVFILE(const QString& FileFROM, const QString& FileTO, bool Conversion) {
    ERRSOCKET = m_channel.recvFile(FileFROM, FileTO, Conversion);
    return ERRSOCKET == kSockOk;
}

// Sends the run and closes the batch without reading the reply; the caller then reads it through
// ST_RECIVE, one line per call.
bool CSOCKET::SENDCOBRUN_ASINC(const QString& cobName, const QString& Parametri) {
    m_buffer.clear();
    ERRSOCKET = kSockOk;
    if (!isProgramName(cobName) || !isPlainParameterText(Parametri)) {
        ERRSOCKET = kSockLineRefused;
        return false;
    }
    if (!sendLine(QStringLiteral("cobrun /usr/menu/") + cobName + QLatin1Char(' ') + Parametri))
        return false;
    QString ack;
    if (const int n = readLine(ack); n < 0) {
        ERRSOCKET = n;
        return false;
    }
    if (!sendLine(kEndOfBatch))
        return false;
    m_runActive = true;
    return true;
}

// Lines other than "@ec" are acknowledged so the next comes; "@ec", returned as read, or a failure
// ends the run, after which calls show the warning.
QString CSOCKET::ST_RECIVE() {
    if (!m_runActive) {
        showMessage(QStringLiteral("Proprietà non Attiva !!"), QStringLiteral("Attenzione"),
                    MsgIcon::Critical);
        return QString();
    }
    QString line;
    if (readLine(line) == kSockReadFailed) {
        ERRSOCKET = kSockReadFailed;
        m_runActive = false;
        return QString();
    }
    ERRSOCKET = kSockOk;
    if (line.trimmed() == kEndOfBatch) {
        m_runActive = false;
    } else {
        ERRSOCKET = m_channel.sendString(kLineAck);
        if (ERRSOCKET != kSockOk)
            m_runActive = false;
    }
    return line;
}

// Parameters are joined with a comma after each (["A","B"] gives "A,B,"), written to a file named
// by the shell's process number ($$) and passed to the program; the result joins every reply line
// with CR LF.
QString CSOCKET::SENDCOBRUN_PORTALE(const QString& COBOL, const QStringList& Parametri) {
    ERRSOCKET = kSockOk;
    QString values;
    for (m_loop = 0; m_loop < Parametri.size(); ++m_loop) {
        if (!isSafeInDoubleQuotes(Parametri.at(m_loop))) {
            ERRSOCKET = kSockLineRefused;
            return QString();
        }
        values += Parametri.at(m_loop) + QLatin1Char(',');
    }
    if (!isProgramPath(COBOL)) {
        ERRSOCKET = kSockLineRefused;
        return QString();
    }
    const QStringList commands = {
        QStringLiteral("echo \"") + values + QStringLiteral("\" > /tmp/tarlin$$"),
        QStringLiteral("COBPATH=/usr/prova/:/usr/menu/; export COBPATH"),
        QStringLiteral("cobrun ") + COBOL + QStringLiteral(" /tmp/tarlin$$"),
    };
    QString line;
    for (const QString& command : commands) {
        m_channel.sendString(command);
        m_channel.getString(line);
    }
    m_channel.sendString(kEndOfBatch);

    QString result;
    for (;;) {
        if (readLine(line) == kSockReadFailed) {
            ERRSOCKET = kSockReadFailed;
            return QString();
        }
        result += line + QStringLiteral("\r\n");
        // Unlike runBatch, any line containing "@ec" ends the reply, and it stays in the result
        // with only the marker cut out.
        if (line.contains(kEndOfBatch))
            break;
        m_channel.sendString(kLineAck);
    }
    return result.remove(kEndOfBatch);
}

// The unload file is named after the shell's process number, so two sessions use different files;
// cat sends the rows back, rm removes the file, isql's errors are discarded.
bool CSOCKET::SENDSQL(const QString& AreaXXX, const QString& SqlStmt) {
    const QString area = AreaXXX.trimmed();
    if (!isAreaName(area) || !isSafeInDoubleQuotes(SqlStmt) || !isWholeNumber(m_pid)) {
        m_reply.clear();
        ERRSOCKET = kSockLineRefused;
        return false;
    }
    const QString file = QStringLiteral("/usr/tmp/pcsql_") + m_pid;
    return runBatch({QStringLiteral("echo \"unload to '") + file + QStringLiteral("' ") + SqlStmt +
                         QStringLiteral("\" | isql area") + area + QStringLiteral(" - 2>/dev/null"),
                     QStringLiteral("cat ") + file, QStringLiteral("rm -f ") + file},
                    BatchKind::Query);
}

bool CSOCKET::SENDSTATEMENT(const QString& AreaXXX, const QString& SqlStmt) {
    const QString area = AreaXXX.trimmed();
    if (!isAreaName(area) || !isSafeInDoubleQuotes(SqlStmt)) {
        m_reply.clear();
        ERRSOCKET = kSockLineRefused;
        return false;
    }
    // Errors go to standard output (2>&1), so they come back as reply lines.
    return runBatch({QStringLiteral("echo \"") + SqlStmt + QStringLiteral("\" | isql area") + area +
                     QStringLiteral(" - 2>&1")},
                    BatchKind::Statement);
}

qint32 CSOCKET::RetCount() const {
    return static_cast<qint32>(m_reply.size());
}

// One-based: with RetCount() of 3 the indices are 1 to 3; anything else throws VelmaroError 9.
QString CSOCKET::retValues(qint32 Indice) const {
    if (Indice < 1 || Indice > m_reply.size())
        throw VelmaroError(9, QStringLiteral("Indice non incluso nell'intervallo"));
    return m_reply.at(Indice - 1);
}

QString CSOCKET::PIDUNIX() const {
    return m_pid;
}

// One line out, one line back, with no "@ec" or "@ok"; on failure the text is empty and ERRSOCKET
// holds the code.
QString CSOCKET::oneLineExchange(const QString& line) {
    ERRSOCKET = kSockOk;
    if (!sendLine(line))
        return QString();
    const int n = m_channel.getString(m_oneLineBuffer);
    if (n < 0) {
        ERRSOCKET = n;
        return QString();
    }
    return m_oneLineBuffer;
}
