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
    // The user's temporary folder, without a trailing separator.
    virtual QString tempPath() const;
    // $VELMARO_HOME if set, else the executable's folder: properties file, log, scanner settings.
    virtual QString programFolder() const;
    virtual QSize screenSize() const;
    virtual QDateTime now() const;
};

HostInfo& hostInfo();
// Replace the host info (tests); nullptr restores the production one.
void setHostInfo(HostInfo* info);
