#include "common/clog.h"

#include "common/cp1252.h"
#include "platform/hostinfo.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

QString Clog::formatLine(const QString& logMessage, const QStringList& tags) {
    const QDateTime now = hostInfo().now();
    QString line = QStringLiteral("[") + now.toString(hostInfo().shortDatePattern()) + QLatin1Char(' ') +
                   now.toString(QStringLiteral("HH:mm:ss")) + QStringLiteral("] : ");
    for (const QString& tag : tags)
        line += tag + QStringLiteral(" - ");
    return line + logMessage;
}

void Clog::AddToLog(const QString& logMessage, const QStringList& tags) const {
    if (fileName.isEmpty())
        return;
    // Straight system calls: a line is written at every back-office call,
    // and QFile's open and checks took several times as many.
    qint64 size = -1;
    const int fd =
        ::open(QFile::encodeName(fileName).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd >= 0) {
        const QByteArray line = toCp1252(formatLine(logMessage, tags)) + "\r\n";
        qsizetype done = 0;
        while (done < line.size()) {
            const ssize_t n = ::write(fd, line.constData() + done, static_cast<size_t>(line.size() - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            done += n;
        }
        struct stat st;
        if (MaxFileSize > 0 && ::fstat(fd, &st) == 0)
            size = st.st_size;
        ::close(fd);
    }
    if (MaxFileSize > 0 && (size >= 0 ? size : QFileInfo(fileName).size()) > MaxFileSize) {
        const QString bak = fileName + QStringLiteral(".bak");
        QFile::remove(bak);
        // Never delete the log without its copy.
        if (QFile::copy(fileName, bak))
            QFile::remove(fileName);
    }
}
