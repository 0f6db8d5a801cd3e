/*
 * Wraps open, write, read and close for whole-file work. openFile and writeAll retry calls that a
 * signal interrupts, and each public function opens, uses and closes its descriptor within the one
 * call.
 */
#include "common/plainfile.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool writeAll(int fd, QByteArrayView bytes) {
    qsizetype done = 0;
    // write may take fewer bytes than asked, so the loop resumes at the offset reached. A zero or
    // failed write, unless it was interrupted, ends the loop with false.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, static_cast<size_t>(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

int openFile(const QString& path, int flags) {
    const QByteArray name = QFile::encodeName(path);
    int fd;
    do {
        // O_CLOEXEC keeps the descriptor out of child processes; the process umask narrows 0666
        // for new files.
        fd = ::open(name.constData(), flags | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

} // namespace

bool appendToFile(const QString& path, QByteArrayView bytes, qint64* sizeAfter) {
    if (sizeAfter)
        *sizeAfter = -1;
    const int fd = openFile(path, O_WRONLY | O_APPEND | O_CREAT);
    if (fd < 0)
        return false;
    const bool written = writeAll(fd, bytes);
    struct stat st;
    // The size is taken even when writing failed, so it reports what the file actually holds.
    if (sizeAfter && ::fstat(fd, &st) == 0)
        *sizeAfter = st.st_size;
    ::close(fd);
    return written;
}

FileWrite writeWholeFile(const QString& path, QByteArrayView bytes) {
    const int fd = openFile(path, O_WRONLY | O_CREAT | O_TRUNC);
    if (fd < 0)
        return FileWrite::NotOpened;
    const bool written = writeAll(fd, bytes);
    // A failing close also gives NotWritten, since close can report a write error.
    return ::close(fd) == 0 && written ? FileWrite::Written : FileWrite::NotWritten;
}

std::optional<QByteArray> readWholeFile(const QString& path, qint64 maxBytes) {
    const int fd = openFile(path, O_RDONLY);
    if (fd < 0)
        return std::nullopt;
    struct stat st;
    if (::fstat(fd, &st) != 0 || st.st_size > maxBytes) {
        ::close(fd);
        return std::nullopt;
    }
    // Read to the end, which may lie past the size just seen, within the bound.
    QByteArray data(static_cast<qsizetype>(std::min<qint64>(st.st_size, maxBytes)) + 1, Qt::Uninitialized);
    qsizetype done = 0;
    bool ok = true;
    for (;;) {
        if (done == data.size()) {
            if (done > maxBytes)
                break;
            data.resize(static_cast<qsizetype>(std::min<qint64>(qint64(done) * 2 + 4096, maxBytes + 1)));
        }
        const ssize_t n = ::read(fd, data.data() + done, static_cast<size_t>(data.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            ok = false;
        if (n <= 0)
            break;
        done += n;
    }
    ::close(fd);
    if (!ok || done > maxBytes)
        return std::nullopt;
    data.truncate(done);
    return data;
}
