/*
 * Finds which user owns the far end of a loopback TCP connection, and uses that to admit or turn
 * away connections. ownerOfPeer first asks the kernel's socket diagnostics over netlink for that
 * one socket. Only when that request cannot be made or answered does it parse the /proc/net text
 * tables with ownerInTable, which decodes each row's ends with endpoint.
 * GuardedServer::incomingConnection reads both ends of each new descriptor and checks the owner
 * against the allowed uid and the open count against the limit. It then either closes the
 * descriptor and reports refused(), or wraps it in a QTcpSocket whose lifetime track keeps in
 * m_open.
 */
#include "localpeer/localpeer.h"

#include <QFile>
#include <QTcpSocket>
#include <QTimer>
#include <QtEndian>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <memory>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace localpeer {

namespace {

// "0100007F:1F90": the address as the kernel prints it (32-bit words in the
// machine's byte order) and the port.
std::optional<std::pair<QHostAddress, quint16>> endpoint(const QByteArray& text) {
    const qsizetype colon = text.indexOf(':');
    if (colon < 0)
        return std::nullopt;
    const QByteArray hex = text.left(colon);
    bool ok = false;
    const uint port = text.mid(colon + 1).toUInt(&ok, 16);
    // The address part must be 8 hex digits (IPv4) or 32 (IPv6), and the port must fit 16 bits, so
    // a port text of 10000 (65536) is rejected.
    if (!ok || port > 0xffff || (hex.size() != 8 && hex.size() != 32))
        return std::nullopt;
    quint8 bytes[16];
    // Copying each parsed word with memcpy writes it back in host order, which restores the bytes
    // the kernel held in memory; IPv6 fills all 16 bytes, IPv4 only the first 4.
    for (qsizetype word = 0; word < hex.size() / 8; ++word) {
        const quint32 value = hex.mid(word * 8, 8).toUInt(&ok, 16);
        if (!ok)
            return std::nullopt;
        std::memcpy(bytes + word * 4, &value, 4);
    }
    // Those four IPv4 bytes are in network order, hence the big-endian read; IPv6 bytes are used
    // as they stand.
    const QHostAddress address =
        hex.size() == 8 ? QHostAddress(qFromBigEndian<quint32>(bytes)) : QHostAddress(bytes);
    return std::make_pair(address, static_cast<quint16>(port));
}

// TolerantConversion lets an IPv4-mapped IPv6 address compare equal to the plain IPv4 one, so a
// tcp6 row can match a peer seen as IPv4 and the other way round.
bool same(const QHostAddress& a, const QHostAddress& b) {
    return a.isEqual(b, QHostAddress::TolerantConversion);
}

constexpr int kTimeWait = 0x06;
constexpr int kListen = 0x0A;

// What the kernel said of one socket.
struct KernelAnswer {
    // NoAnswer, the default, makes ownerOfPeer fall back to the text tables; NoSuchSocket ends the
    // search with no owner.
    enum class Kind { Owner, NoSuchSocket, NoAnswer } kind = Kind::NoAnswer;
    uint uid = 0;
};

// Asks the kernel's socket diagnostics for the one TCP socket whose local end
// is the peer and whose remote end is us: a lookup of that socket alone,
// where the text tables list every socket of the machine (milliseconds on
// a machine with many). NoAnswer when the kernel cannot be asked.
KernelAnswer askKernel(const QHostAddress& peer, quint16 peerPort, const QHostAddress& local,
                       quint16 localPort) {
    // The request is a netlink header followed directly by the diagnostics request; zero
    // initialisation leaves every field not set below at zero.
    struct {
        nlmsghdr header;
        inet_diag_req_v2 request;
    } message{};
    message.header.nlmsg_len = sizeof message;
    message.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
    message.header.nlmsg_flags = NLM_F_REQUEST;
    message.header.nlmsg_seq = 1;
    inet_diag_req_v2& r = message.request;
    r.sdiag_protocol = IPPROTO_TCP;
    // Every state is asked for; the states to turn away are filtered once the reply is in.
    r.idiag_states = ~0u;
    // The lookup is made from the peer socket's side: its source port is the peer's and its
    // destination port is ours.
    r.id.idiag_sport = htons(peerPort);
    r.id.idiag_dport = htons(localPort);
    // No cookie is known, so the kernel must match by addresses and ports alone.
    r.id.idiag_cookie[0] = r.id.idiag_cookie[1] = INET_DIAG_NOCOOKIE;
    // An IPv4 peer, mapped into IPv6 or not, is looked up as IPv4: the kernel
    // finds a socket of either family by its IPv4 ends.
    bool peer4 = false;
    bool local4 = false;
    const quint32 peerV4 = peer.toIPv4Address(&peer4);
    const quint32 localV4 = local.toIPv4Address(&local4);
    // One end IPv4 and the other not cannot go into one request, so this gives NoAnswer and the
    // caller reads the tables.
    if (peer4 != local4)
        return {};
    if (peer4) {
        r.sdiag_family = AF_INET;
        // Only the first of the four address words is used for IPv4; the other three stay zero
        // from the initialisation.
        r.id.idiag_src[0] = htonl(peerV4);
        r.id.idiag_dst[0] = htonl(localV4);
    } else {
        r.sdiag_family = AF_INET6;
        const Q_IPV6ADDR p = peer.toIPv6Address();
        const Q_IPV6ADDR l = local.toIPv6Address();
        std::memcpy(r.id.idiag_src, p.c, 16);
        std::memcpy(r.id.idiag_dst, l.c, 16);
    }

    // When the netlink socket cannot be opened, NoAnswer sends the caller to the text tables.
    const int fd = ::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG);
    if (fd < 0)
        return {};
    sockaddr_nl kernel{};
    kernel.nl_family = AF_NETLINK;
    // Aligned so the reply can be walked as nlmsghdr records.
    alignas(nlmsghdr) char reply[8192];
    ssize_t length = -1;
    // A failed or short send leaves length at -1, which also ends in NoAnswer.
    if (::sendto(fd, &message, sizeof message, 0, reinterpret_cast<const sockaddr*>(&kernel),
                 sizeof kernel) == static_cast<ssize_t>(sizeof message)) {
        // The kernel answers while it takes the request.
        length = ::recv(fd, reply, sizeof reply, MSG_DONTWAIT);
    }
    ::close(fd);
    if (length <= 0)
        return {};
    auto remaining = static_cast<unsigned int>(length);
    // NLMSG_OK stops the walk at a truncated record as well as at the end of the reply.
    for (auto* h = reinterpret_cast<const nlmsghdr*>(reply); NLMSG_OK(h, remaining);
         h = NLMSG_NEXT(h, remaining)) {
        if (h->nlmsg_type == NLMSG_ERROR) {
            const auto* error = static_cast<const nlmsgerr*>(NLMSG_DATA(h));
            // ENOENT means the kernel looked and found no such socket; any other error, or an
            // error record too short to read, counts as no answer.
            if (h->nlmsg_len >= NLMSG_LENGTH(sizeof(nlmsgerr)) && error->error == -ENOENT)
                return {KernelAnswer::Kind::NoSuchSocket};
            return {};
        }
        // Records of another type, or too short to hold an inet_diag_msg, are skipped.
        if (h->nlmsg_type != SOCK_DIAG_BY_FAMILY || h->nlmsg_len < NLMSG_LENGTH(sizeof(inet_diag_msg)))
            continue;
        const auto* found = static_cast<const inet_diag_msg*>(NLMSG_DATA(h));
        // A socket in TIME_WAIT has no owner; a listener is not a peer.
        if (found->idiag_state == kTimeWait || found->idiag_state == kListen ||
            found->id.idiag_sport != r.id.idiag_sport || found->id.idiag_dport != r.id.idiag_dport)
            return {KernelAnswer::Kind::NoSuchSocket};
        // The first usable record decides, and its uid is the owner.
        return {KernelAnswer::Kind::Owner, found->idiag_uid};
    }
    // A reply with no usable record is treated as no answer.
    return {};
}

} // namespace

// Walks the rows after the header line; with runs of spaces collapsed, field 1 is the row's local
// end, field 2 its remote end, field 3 the state in hex and field 7 the uid in decimal.
std::optional<uint> ownerInTable(const QByteArray& table, const QHostAddress& peer, quint16 peerPort,
                                 const QHostAddress& local, quint16 localPort) {
    const QList<QByteArray> lines = table.split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> fields = lines.at(i).simplified().split(' ');
        // Rows with fewer than eight fields, such as the empty text after the last newline, are
        // skipped.
        if (fields.size() < 8)
            continue;
        const auto from = endpoint(fields.at(1));
        const auto to = endpoint(fields.at(2));
        bool stateOk = false;
        bool uidOk = false;
        const int state = fields.at(3).toInt(&stateOk, 16);
        const uint uid = fields.at(7).toUInt(&uidOk);
        // Unreadable rows and TIME_WAIT rows are skipped, and the search goes on.
        if (!from || !to || !stateOk || !uidOk || state == kTimeWait)
            continue;
        // The row's local end must be the peer and its remote end us; the first such row wins.
        if (from->second == peerPort && to->second == localPort && same(from->first, peer) &&
            same(to->first, local))
            return uid;
    }
    return std::nullopt;
}

std::optional<uint> ownerOfPeer(const QHostAddress& peer, quint16 peerPort, const QHostAddress& local,
                                quint16 localPort) {
    // Both definite kernel answers end the search; only NoAnswer reaches the tables.
    const KernelAnswer answer = askKernel(peer, peerPort, local, localPort);
    if (answer.kind == KernelAnswer::Kind::Owner)
        return answer.uid;
    if (answer.kind == KernelAnswer::Kind::NoSuchSocket)
        return std::nullopt;
    // A kernel without socket diagnostics: its text tables.
    for (const char* name : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        QFile f(QString::fromLatin1(name));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        if (const auto owner = ownerInTable(f.readAll(), peer, peerPort, local, localPort))
            return owner;
    }
    return std::nullopt;
}

// The allowed owner defaults to the effective uid read at construction.
GuardedServer::GuardedServer(QObject* parent) : QTcpServer(parent), m_allowedOwner(::geteuid()) {}

void GuardedServer::incomingConnection(qintptr descriptor) {
    const int fd = static_cast<int>(descriptor);
    sockaddr_storage peerAddress{};
    sockaddr_storage localAddress{};
    socklen_t peerLength = sizeof peerAddress;
    socklen_t localLength = sizeof localAddress;
    QString why;
    // Both ends are read from the descriptor itself, so the owner lookup is for exactly this
    // connection.
    if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peerAddress), &peerLength) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&localAddress), &localLength) != 0) {
        why = QStringLiteral("indirizzi del collegamento non leggibili");
    } else {
        const QHostAddress peer(reinterpret_cast<const sockaddr*>(&peerAddress));
        const QHostAddress local(reinterpret_cast<const sockaddr*>(&localAddress));
        // sin_port and sin6_port are in network order; the family picks which layout is read.
        const auto portOf = [](const sockaddr_storage& a) {
            return ntohs(a.ss_family == AF_INET6 ? reinterpret_cast<const sockaddr_in6&>(a).sin6_port
                                                 : reinterpret_cast<const sockaddr_in&>(a).sin_port);
        };
        const std::optional<uint> owner = ownerOfPeer(peer, portOf(peerAddress), local, portOf(localAddress));
        // The checks run in order: unknown owner, another user, then the cap. The first failing
        // check gives the reason, so with a cap of 32 and 32 open, a 33rd connection from the
        // right user is refused for the count.
        if (!owner)
            why = QStringLiteral("proprietario del collegamento sconosciuto");
        else if (*owner != m_allowedOwner)
            why = QStringLiteral("collegamento di un altro utente (uid %1)").arg(*owner);
        else if (m_open >= m_maxConnections)
            why = QStringLiteral("troppe connessioni (al massimo %1)").arg(m_maxConnections);
    }
    if (!why.isEmpty()) {
        // Told before the client can see its connection end.
        emit refused(why);
        ::close(fd);
        return;
    }
    auto* socket = new QTcpSocket(this);
    // If the descriptor cannot be adopted, the socket is deleted and the descriptor closed here,
    // before anything is counted.
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        ::close(fd);
        return;
    }
    // Counted and guarded before it is queued, so the cap includes it at once.
    track(socket);
    addPendingConnection(socket);
}

// Keeps m_open counting live accepted sockets, and gives each socket an idle timer and, when set,
// an input bound. The limits are read now, so later setter calls do not reach this socket.
void GuardedServer::track(QTcpSocket* socket) {
    ++m_open;
    // Counted once, whether the socket goes by its close or by its deletion.
    auto counted = std::make_shared<bool>(true);
    const auto release = [this, counted] {
        if (*counted) {
            *counted = false;
            --m_open;
        }
    };
    connect(socket, &QTcpSocket::disconnected, this, release);
    connect(socket, &QObject::destroyed, this, release);

    // As a child of the socket, the timer goes with it; any read or write restarts it.
    auto* idle = new QTimer(socket);
    idle->setSingleShot(true);
    idle->setInterval(m_idleTimeoutMs);
    // Tries a graceful close first, and aborts when the socket is still not unconnected, such as
    // when written data is still waiting to go out.
    connect(idle, &QTimer::timeout, socket, [socket] {
        socket->disconnectFromHost();
        if (socket->state() != QAbstractSocket::UnconnectedState)
            socket->abort();
    });
    connect(socket, &QTcpSocket::readyRead, idle, qOverload<>(&QTimer::start));
    connect(socket, &QTcpSocket::bytesWritten, idle, qOverload<>(&QTimer::start));
    // Started at once, so a client that never sends anything is closed after the interval too.
    idle->start();

    if (m_maxInput > 0) {
        // Connected ahead of whoever takes the socket: each time, what is
        // waiting is what has just come.
        auto input = std::make_shared<qint64>(0);
        // The bound is copied, so a later setMaxInputBetweenAnswers does not change this
        // connection.
        const qint64 bound = m_maxInput;
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, input, bound] {
            *input += socket->bytesAvailable();
            if (*input > bound) {
                emit refused(QStringLiteral("oltre %1 byte senza risposta").arg(bound));
                socket->abort();
            }
        });
        // Any bytes written count as an answer and reset the count to zero.
        connect(socket, &QTcpSocket::bytesWritten, this, [input] { *input = 0; });
    }
}

} // namespace localpeer
