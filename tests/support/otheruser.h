#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <optional>

#include <grp.h>
#include <unistd.h>

// Handing a file, a folder or a connection to another local user (nobody,
// uid 65534, on every Debian system) takes root's rights. The suite runs as
// root, as CI does; as another user the tests that need it fail, saying so.
inline bool runsAsRoot() {
    return ::geteuid() == 0;
}

// A client of a simulator in a process of another local user: bash talks to
// 127.0.0.1:<port> through /dev/tcp (fd 3), as `script` says; what it
// printed. Switching users takes root's rights: nothing when this process
// has not got them. asOtherUser false runs the same script as this user, the
// control that shows the script works.
inline std::optional<QByteArray> runLoopbackClient(quint16 port, const QString& script,
                                                   bool asOtherUser = true) {
    constexpr uid_t kNobody = 65534;
    if (asOtherUser && ::geteuid() != 0)
        return std::nullopt;
    QProcess p;
    p.setWorkingDirectory(QStringLiteral("/"));
    if (asOtherUser)
        p.setChildProcessModifier([] {
            if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
                ::_exit(126);
        });
    p.start(QStringLiteral("/bin/bash"),
            {QStringLiteral("-c"),
             // A server that refuses may close before the script writes:
             // the write then fails instead of ending bash with SIGPIPE.
             QStringLiteral("trap '' PIPE; exec 3<>/dev/tcp/127.0.0.1/$1 || exit 3; ") + script,
             QStringLiteral("client"), QString::number(port)});
    if (!p.waitForFinished(20000)) {
        p.kill();
        p.waitForFinished();
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() == 126)
        return std::nullopt;
    return p.readAllStandardOutput();
}
