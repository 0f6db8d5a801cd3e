#pragma once

#include <QString>

// Where the back-office server listens and how long the channel waits for it.
// Start-up fills host and port from the properties file (section BACKOFFICE,
// keys HOST and PORT); the defaults stand when a key is missing or empty.
struct BackofficeSettings {
    QString host = QStringLiteral("127.0.0.1");
    int port = 7400;
    // How long a connection attempt may take.
    int connectTimeoutMs = 10000;
    // How long one line (or one file transfer answer) may take to arrive; a
    // read that runs out of time is a failed read.
    int readTimeoutMs = 60000;
};

inline BackofficeSettings gBackofficeSettings;

// A host name (letters, digits and hyphens in dot-separated labels) or an
// IPv4 or IPv6 address.
bool isBackofficeHost(const QString& host);
// A whole number from 1 to 65535, in plain digits.
bool isBackofficePort(const QString& port);

// Takes the texts read from the properties file (blanks around them do not
// count; an empty text keeps the default). A value that is neither empty nor
// acceptable changes nothing: the answer is the name of its key ("HOST" is
// checked before "PORT"); an empty answer when both were taken.
QString applyBackofficeSettings(const QString& host, const QString& port);
