#pragma once

#include <QString>
#include <QStringList>

// Opening documents, folders and addresses with their associated program, and
// starting external programs detached.
class ShellService {
  public:
    virtual ~ShellService() = default;
    // Opens a file, folder or URL; false when nothing could open it.
    virtual bool open(const QString& pathOrUrl) = 0;
    // Starts a program detached; false when it could not be started
    // (missing or not executable).
    virtual bool launch(const QString& program, const QStringList& arguments) = 0;
};

ShellService& shellService();
// Replace the service (tests); nullptr restores the production one.
void setShellService(ShellService* service);
