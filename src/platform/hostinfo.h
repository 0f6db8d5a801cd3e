#pragma once

#include <QDateTime>
#include <QSize>
#include <QString>

// What the program asks of the workstation: its name, regional formats,
// folders, screen and clock. Tests replace it to pin every value.
class HostInfo {
  public:
    virtual ~HostInfo() = default;
    // $COMPUTERNAME if set, else the host name.
    virtual QString computerName() const;
    // The user's short-date pattern, e.g. "dd/MM/yyyy".
    virtual QString shortDatePattern() const;
    // The date in the user's long-date format, e.g. "mercoledì 5 marzo 2025".
    virtual QString longDate(const QDate& date) const;
    // The user's decimal separator, e.g. ",".
    virtual QString decimalSeparator() const;
    // The user's own temporary folder, without a trailing separator:
    // $TMPDIR when set, else a folder of the user's own under the system's
    // temporary folder (see prepareTempPath).
    virtual QString tempPath() const;
    // Makes tempPath() ready for use: the user's own folder under the system
    // temporary folder is made (0700) when missing. Returns why it cannot be
    // used (another user's, not a folder...), empty when it can.
    virtual QString prepareTempPath() const;
    // $VELMARO_HOME if set, else the executable's folder: properties file, log, scanner settings.
    virtual QString programFolder() const;
    virtual QSize screenSize() const;
    virtual QDateTime now() const;
};

// The folder at path made (0700) when missing; refused when it is not a
// folder of the current user's (a link included). Returns the reason of a
// refusal, empty when the folder is ready and closed to other users.
QString preparePrivateFolder(const QString& path);

HostInfo& hostInfo();
// Replace the host info (tests); nullptr restores the production one.
void setHostInfo(HostInfo* info);
