#pragma once

#include "backoffice/linechannel.h"

#include <QString>
#include <QStringList>

// One connection to the back-office server: runs batches of command lines on
// it (above all "cobrun" runs of back-office programs), moves files, and keeps
// the output lines of the last batch. It knows nothing of programs, functions
// or reply formats. Create one per operation: Connect, check ERRSOCKET, one
// batch, Disconnect, read RetCount/retValues, drop it.
//
// Failures are never raised: an operation returns false (or an empty text)
// and leaves the failing value (linechannel.h) in ERRSOCKET. The only message
// it shows is the one of ST_RECIVE read outside a run.
class CSOCKET {
  public:
    CSOCKET();
    // Empties the reply list and closes a connection still open.
    ~CSOCKET();
    CSOCKET(const CSOCKET&) = delete;
    CSOCKET& operator=(const CSOCKET&) = delete;

    // Status of the last operation: 0 success, otherwise the failing value.
    qint32 ERRSOCKET = 0;
    // Connection handle; 0 before a successful Connect and after a failed one.
    qint32 Isock = 0;

    // Opens the connection and reads the server shell's process number. Any
    // ERRSOCKET other than 0 afterwards means no usable connection.
    void Connect(const QString& IpHost, qint32 PortNum);
    void Disconnect();

    // Runs "cobrun /usr/menu/<cobName> <Parametri>"; true when the output
    // ended with "@ec". Refuses (ERRSOCKET kSockLineRefused) a program name
    // that is not a plain file name and parameters holding anything but
    // letters, digits, blanks and , . / _ : - since the line reaches a shell.
    bool SENDCOBRUN(const QString& cobName, const QString& Parametri);
    // Runs the lines as one batch; true when the output ended with "@ec".
    bool SENDCMD(const QStringList& Cmds);
    bool SNDFILE(const QString& FileFROM, const QString& FileTO, bool Conversion = false);
    bool RECVFILE(const QString& FileFROM, const QString& FileTO, bool Conversion = false);

    // Starts a run whose output lines are then read one by one with ST_RECIVE.
    bool SENDCOBRUN_ASINC(const QString& cobName, const QString& Parametri);
    // The next output line of that run; the "@ec" line is the last one.
    QString ST_RECIVE();

    // Writes the parameters to a server file and runs COBOL on it; every
    // output line followed by CR LF, with "@ec" removed.
    QString SENDCOBRUN_PORTALE(const QString& COBOL, const QStringList& Parametri);
    // Runs a query through the database area's isql; the rows are the reply lines.
    bool SENDSQL(const QString& AreaXXX, const QString& SqlStmt);
    // Runs a statement through the database area's isql.
    bool SENDSTATEMENT(const QString& AreaXXX, const QString& SqlStmt);

    qint32 RetCount() const;
    // Reply line 1..RetCount; another index raises VelmaroError 9.
    QString retValues(qint32 Indice) const;
    QString PIDUNIX() const;

  private:
    enum class BatchKind { Collect, ReadPid, Statement, Query };
    bool runBatch(const QStringList& lines, BatchKind kind);
    bool sendLine(const QString& line);
    int readLine(QString& line);
    QString oneLineExchange(const QString& line);

    LineChannel m_channel;
    QString m_oneLineBuffer;
    QString m_buffer;
    qint32 m_loop = 0;
    QStringList m_reply;
    QString m_pid;
    bool m_runActive = false;
};
