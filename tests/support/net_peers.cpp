/*
 * Plain POSIX sockets on the loopback interface serve the network tests from both ends. On the
 * client side, sendAll writes the request and readToEnd gathers the reply, polling against one
 * deadline for the whole read. exchange does a single round trip, while OpenConnection keeps its
 * socket across several steps and can look up the peer's side in /proc/net/tcp. FakePeer listens
 * on a port the system picks and serves connections one at a time on its own thread, publishing
 * each request head under a mutex. A byte written to its pipe wakes that thread, and the
 * destructor writes that byte before joining.
 */
#include "net_peers.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace testsupport {
namespace {

using Clock = std::chrono::steady_clock;

// The receive buffer is set before connect so that its size applies from the handshake on; if
// connect fails, the descriptor is closed before throwing.
int connectTo(int port, bool ipv6, int receiveBuffer = 0)
{
    const int fd = ::socket(ipv6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        throw std::runtime_error("socket");
    if (receiveBuffer > 0)
        ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    int result = -1;
    if (ipv6) {
        sockaddr_in6 address{};
        address.sin6_family = AF_INET6;
        address.sin6_addr = in6addr_loopback;
        address.sin6_port = htons(std::uint16_t(port));
        result = ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address);
    } else {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(std::uint16_t(port));
        result = ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address);
    }
    if (result != 0) {
        ::close(fd);
        throw std::runtime_error("connect");
    }
    return fd;
}

// Loops because send may write only part of the buffer; MSG_NOSIGNAL makes a write to a closed
// peer return an error instead of raising SIGPIPE in the test process.
void sendAll(int fd, const std::string &bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t sent = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (sent <= 0)
            return;  // the peer may close early; what it sent back is the result
        done += std::size_t(sent);
    }
}

// Everything until end of file, a reset, or the bound; `closed` tells which.
std::string readToEnd(int fd, std::chrono::milliseconds bound, bool *closed = nullptr)
{
    std::string received;
    const auto deadline = Clock::now() + bound;
    char chunk[4096];
    for (;;) {
        // The time left is worked out again each round from one deadline, so many small reads
        // cannot stretch the total wait past bound: with 10000 ms and a chunk arriving at 9990 ms,
        // the next poll waits at most 10 ms.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        pollfd pfd{fd, POLLIN, 0};
        // A timeout or a poll failure ends the read as not closed.
        if (left <= 0 || ::poll(&pfd, 1, int(left)) <= 0) {
            if (closed)
                *closed = false;
            return received;
        }
        const ssize_t got = ::recv(fd, chunk, sizeof chunk, 0);
        // Zero is end of file and a negative value is a reset or other error; both are reported as
        // closed by the peer.
        if (got <= 0) {
            if (closed)
                *closed = true;
            return received;
        }
        received.append(chunk, std::size_t(got));
    }
}

int listenLoopback(int *port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // Binding port 0 lets the system choose a free port, which getsockname then reports.
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr *>(&address), length) != 0 || ::listen(fd, 16) != 0)
        throw std::runtime_error("listen");
    ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length);
    *port = ntohs(address.sin_port);
    return fd;
}

}  // namespace

std::string exchange(int port, const std::string &request, bool ipv6, std::chrono::milliseconds bound, bool *closed)
{
    const int fd = connectTo(port, ipv6);
    sendAll(fd, request);
    std::string answer = readToEnd(fd, bound, closed);
    ::close(fd);
    return answer;
}

OpenConnection::OpenConnection(int port, int receiveBuffer) : fd_(connectTo(port, false, receiveBuffer)) {}
OpenConnection::~OpenConnection() { ::close(fd_); }
void OpenConnection::send(const std::string &bytes) { sendAll(fd_, bytes); }

std::string OpenConnection::answer(std::chrono::milliseconds bound, bool *closed)
{
    return readToEnd(fd_, bound, closed);
}

bool OpenConnection::closedByPeer(std::chrono::milliseconds bound)
{
    bool closed = false;
    readToEnd(fd_, bound, &closed);
    return closed;
}

bool OpenConnection::peerHoldsOpen() const
{
    sockaddr_in mine{}, peer{};
    socklen_t length = sizeof mine;
    if (::getsockname(fd_, reinterpret_cast<sockaddr *>(&mine), &length) != 0)
        return false;
    length = sizeof peer;
    if (::getpeername(fd_, reinterpret_cast<sockaddr *>(&peer), &length) != 0)
        return false;
    // The peer's socket is the row whose local end is our remote one and
    // the other way round; a socket that no descriptor holds any more
    // shows inode 0.
    const auto end = [](const sockaddr_in &address) {
        char text[16];
        std::snprintf(text, sizeof text, "%08X:%04X", address.sin_addr.s_addr, ntohs(address.sin_port));
        return std::string(text);
    };
    // Swapped on purpose, because the peer's row has our remote end as its local address; the
    // address is printed as its raw 32-bit value in hex and the port in host order, the form the
    // table uses.
    const std::string local = end(peer), remote = end(mine);
    std::ifstream table("/proc/net/tcp");
    std::string line;
    std::getline(table, line);  // the heading
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string slot, from, to, state, queues, timer, retransmits, uid, timeout, inode;
        // The inode is the tenth whitespace-separated field; only the two ends and the inode are
        // compared.
        fields >> slot >> from >> to >> state >> queues >> timer >> retransmits >> uid >> timeout >> inode;
        if (from == local && to == remote)
            return inode != "0";
    }
    // No matching row, as when the connection is gone from the table, also counts as not held
    // open.
    return false;
}

int unusedPort()
{
    int port = 0;
    ::close(listenLoopback(&port));
    return port;
}

FakePeer::FakePeer(std::string reply, bool holdOpen, std::chrono::milliseconds dripEvery)
    : reply_(std::move(reply)), holdOpen_(holdOpen), dripEvery_(dripEvery)
{
    listener_ = listenLoopback(&port_);
    // The pipe exists before the thread starts, because run polls its read end from its first
    // round.
    if (::pipe(wake_) != 0)
        throw std::runtime_error("pipe");
    thread_ = std::thread([this] { run(); });
}

FakePeer::~FakePeer()
{
    // A single byte on the pipe stops both the accept loop and a drip in progress; the write's
    // result is not used.
    [[maybe_unused]] const ssize_t written = ::write(wake_[1], "x", 1);
    thread_.join();
    ::close(listener_);
    ::close(wake_[0]);
    ::close(wake_[1]);
}

std::string FakePeer::lastRequest() const
{
    const std::lock_guard lock(mutex_);
    return lastRequest_;
}

// One byte at a time until the reply is out, the client is gone or the
// peer is destroyed.
void FakePeer::drip(int fd)
{
    for (const char byte : reply_) {
        if (::send(fd, &byte, 1, MSG_NOSIGNAL) != 1)
            return;
        pollfd wake{wake_[0], POLLIN, 0};
        // Waiting on the wake pipe instead of sleeping lets the destructor cut a slow drip short,
        // since any result other than a timeout ends it.
        if (::poll(&wake, 1, int(dripEvery_.count())) != 0)
            return;
    }
}

void FakePeer::run()
{
    std::vector<int> held;
    for (;;) {
        pollfd fds[2] = {{listener_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        ::poll(fds, 2, -1);
        // The wake end is checked first, so shutdown wins even when a connection is also waiting.
        if (fds[1].revents != 0)
            break;
        const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        std::string request;
        char chunk[4096];
        // Reads until the blank line that ends an HTTP head; 2000 ms of silence or a close ends
        // the read early with whatever arrived.
        while (request.find("\r\n\r\n") == std::string::npos) {
            pollfd pfd{fd, POLLIN, 0};
            if (::poll(&pfd, 1, 2000) <= 0)
                break;
            const ssize_t got = ::recv(fd, chunk, sizeof chunk, 0);
            if (got <= 0)
                break;
            request.append(chunk, std::size_t(got));
        }
        // Published before the reply, so a client that got the reply sees it.
        {
            const std::lock_guard lock(mutex_);
            lastRequest_ = request;
        }
        connections_.fetch_add(1);
        if (dripEvery_.count() > 0)
            drip(fd);
        else
            sendAll(fd, reply_);
        if (holdOpen_)
            held.push_back(fd);
        else
            ::close(fd);
    }
    for (const int fd : held)
        ::close(fd);
}

}  // namespace testsupport
