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

// Whether a program may be started on the user's behalf: a regular file the
// user may execute, owned by the user or by root, and writable neither by its
// group nor by others (anyone who could change it could run anything as the
// user). A symbolic link counts only when the link itself is owned the same
// way. Every folder from the file's up to the root, for the path as given and
// for the file a link leads to, must be owned by the user or by root and
// writable neither by its group nor by others unless it has the sticky bit
// (whoever may write in a folder may swap what is in it). why: what is wrong,
// naming the folder when a folder is, when the answer is false.
bool isTrustedProgram(const QString& path, QString* why = nullptr);

ShellService& shellService();
// Replace the service (tests); nullptr restores the production one.
void setShellService(ShellService* service);
