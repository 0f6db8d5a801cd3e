#pragma once

#include <QString>

// Where the back-office server listens and how long the channel waits for it.
// Start-up fills host and port from the properties file (section BACKOFFICE,
// keys HOST and PORT); the defaults stand when a key is missing or wrong.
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

// Takes the texts read from the properties file; an empty host or a port that
// is not a whole number from 1 to 65535 leaves the current value.
void applyBackofficeSettings(const QString& host, const QString& port);
