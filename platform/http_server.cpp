#include "http_server.h"

#include "errno_text.h"
#include "errors.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>
#include <vector>

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : fd_(fd) {}
    FileDescriptor(FileDescriptor &&other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    FileDescriptor &operator=(FileDescriptor &&other) noexcept
    {
        std::swap(fd_, other.fd_);
        return *this;
    }
    ~FileDescriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    int get() const { return fd_; }

private:
    int fd_;
};

[[noreturn]] void throwBindError(int error)
{
    if (error == EADDRINUSE)
        throw ESocketError(QStringLiteral("Could not bind socket. Address and port are already in use."));
    throw ESocketError(QStringLiteral("Could not bind socket. %1.").arg(QString::fromStdString(errnoText(error))));
}

// A listening socket on the any-address of the family; an invalid
// descriptor when the system has no such family.
FileDescriptor listenOn(int family, int port)
{
    FileDescriptor fd(::socket(family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (fd.get() < 0) {
        if (family == AF_INET6 && (errno == EAFNOSUPPORT || errno == EPROTONOSUPPORT))
            return FileDescriptor();
        throw ESocketError(QString::fromStdString(errnoText(errno)));
    }
    const int one = 1;
    ::setsockopt(fd.get(), SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_storage address{};
    socklen_t length = 0;
    if (family == AF_INET6) {
        // Without this the IPv6 socket would claim the IPv4 port as well.
        ::setsockopt(fd.get(), IPPROTO_IPV6, IPV6_V6ONLY, &one, sizeof one);
        auto &v6 = reinterpret_cast<sockaddr_in6 &>(address);
        v6.sin6_family = AF_INET6;
        v6.sin6_addr = in6addr_any;
        v6.sin6_port = htons(std::uint16_t(port));
        length = sizeof v6;
    } else {
        auto &v4 = reinterpret_cast<sockaddr_in &>(address);
        v4.sin_family = AF_INET;
        v4.sin_addr.s_addr = htonl(INADDR_ANY);
        v4.sin_port = htons(std::uint16_t(port));
        length = sizeof v4;
    }
    if (::bind(fd.get(), reinterpret_cast<sockaddr *>(&address), length) != 0) {
        const int error = errno;
        if (family == AF_INET6 && error == EADDRNOTAVAIL)
            return FileDescriptor();  // IPv6 switched off on this host
        throwBindError(error);
    }
    // A connection reaches accept only once its request has begun to
    // arrive: a worker never sleeps on a client that has sent nothing, and
    // clients that never send hold no worker at all.
    const int deferSeconds = 1;
    ::setsockopt(fd.get(), IPPROTO_TCP, TCP_DEFER_ACCEPT, &deferSeconds, sizeof deferSeconds);
    if (::listen(fd.get(), TIdHTTPServer::ListenBacklog) != 0)
        throwBindError(errno);
    return fd;
}

int localPort(int fd)
{
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) != 0)
        return 0;
    if (address.ss_family == AF_INET6)
        return ntohs(reinterpret_cast<sockaddr_in6 &>(address).sin6_port);
    return ntohs(reinterpret_cast<sockaddr_in &>(address).sin_port);
}

int millisecondsUntil(Clock::time_point deadline)
{
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left <= 0 ? 0 : int(std::min<long long>(left, 60'000));
}

std::string errorText(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const PlatformError &e) {
        return e.message().toStdString();
    } catch (const std::exception &e) {
        return e.what();
    } catch (...) {
        return "Unknown error";
    }
}

}  // namespace

struct TIdHTTPServer::Running {
    std::vector<FileDescriptor> listeners;
    FileDescriptor stopSignal;  // an eventfd: readable once deactivation began
    std::atomic<bool> stopping{false};
    CommandHandler handler;
    std::chrono::milliseconds timeout{};
    int port = 0;
    std::vector<std::thread> workers;

    void work();
    // Takes one connection from the listener and serves it; false when
    // there was none to take.
    bool acceptAndServe(int listener);
    void serve(int connection);
    // Waits until the connection is ready for events; false on time-out,
    // deactivation or a failed wait.
    bool waitFor(int connection, short events, Clock::time_point deadline) const;
    // Some bytes into buffer; 0 when the peer closed, -1 on failure.
    ssize_t receive(int connection, char *buffer, std::size_t size, Clock::time_point deadline) const;
    bool sendAll(int connection, std::string_view bytes, Clock::time_point deadline) const;
    std::string answer(const HttpRequest &request) const;
};

bool TIdHTTPServer::Running::waitFor(int connection, short events, Clock::time_point deadline) const
{
    for (;;) {
        pollfd fds[2] = {{connection, events, 0}, {stopSignal.get(), POLLIN, 0}};
        const int ready = ::poll(fds, 2, millisecondsUntil(deadline));
        if (ready < 0 && errno == EINTR)
            continue;
        return ready > 0 && fds[1].revents == 0 && fds[0].revents != 0;
    }
}

ssize_t TIdHTTPServer::Running::receive(int connection, char *buffer, std::size_t size,
                                        Clock::time_point deadline) const
{
    for (;;) {
        const ssize_t got = ::recv(connection, buffer, size, 0);
        if (got >= 0)
            return got;
        if (errno == EINTR)
            continue;
        if ((errno != EAGAIN && errno != EWOULDBLOCK) || !waitFor(connection, POLLIN, deadline))
            return -1;
    }
}

bool TIdHTTPServer::Running::sendAll(int connection, std::string_view bytes, Clock::time_point deadline) const
{
    while (!bytes.empty()) {
        const ssize_t sent = ::send(connection, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent >= 0) {
            bytes.remove_prefix(std::size_t(sent));
            continue;
        }
        if (errno == EINTR)
            continue;
        if ((errno != EAGAIN && errno != EWOULDBLOCK) || !waitFor(connection, POLLOUT, deadline))
            return false;
    }
    return true;
}

std::string TIdHTTPServer::Running::answer(const HttpRequest &request) const
{
    const std::string &command = request.Command;
    const bool head = command == "HEAD";
    if (!head && command != "GET" && command != "POST")
        return frameAnswer(200, {}, AnswerFraming::NoContent);
    const AnswerFraming framing = head ? AnswerFraming::HeadersOnly : AnswerFraming::Content;
    HttpResponseInfo response;
    try {
        if (handler)
            handler(request, response);
    } catch (...) {
        return frameAnswer(500, errorText(std::current_exception()), framing);
    }
    return frameAnswer(200, response.ContentText, framing);
}

void TIdHTTPServer::Running::serve(int connection)
{
    const Clock::time_point deadline = Clock::now() + timeout;
    std::string buffer;
    std::size_t headEnd = std::string::npos;
    char chunk[4096];
    while ((headEnd = requestHeadEnd(buffer)) == std::string::npos) {
        if (buffer.size() >= MaxHeadBytes)
            return;
        const ssize_t got = receive(connection, chunk, std::min(sizeof chunk, MaxHeadBytes - buffer.size()), deadline);
        if (got <= 0)
            return;
        buffer.append(chunk, std::size_t(got));
    }
    const std::optional<HttpRequest> request = parseRequestHead(std::string_view(buffer).substr(0, headEnd));
    if (!request)
        return;
    const std::optional<std::uint64_t> bodyLength = announcedBodyLength(*request);
    if (!bodyLength || *bodyLength > MaxBodyBytes)
        return;
    // The body plays no part in the answer: read it so the peer sees a
    // clean close, and drop it.
    std::uint64_t bodyLeft = *bodyLength - std::min<std::uint64_t>(*bodyLength, buffer.size() - headEnd);
    while (bodyLeft > 0) {
        const ssize_t got = receive(connection, chunk, std::min<std::uint64_t>(sizeof chunk, bodyLeft), deadline);
        if (got <= 0)
            return;
        bodyLeft -= std::uint64_t(got);
    }
    sendAll(connection, answer(*request), Clock::now() + timeout);
}

void TIdHTTPServer::Running::work()
{
    // Each worker waits on every listener; EPOLLEXCLUSIVE wakes one worker
    // per new connection instead of the whole pool.
    const FileDescriptor events(::epoll_create1(EPOLL_CLOEXEC));
    for (const FileDescriptor &listener : listeners) {
        epoll_event interest{};
        interest.events = EPOLLIN | EPOLLEXCLUSIVE;
        interest.data.fd = listener.get();
        ::epoll_ctl(events.get(), EPOLL_CTL_ADD, listener.get(), &interest);
    }
    epoll_event stopInterest{};
    stopInterest.events = EPOLLIN;
    stopInterest.data.fd = stopSignal.get();
    ::epoll_ctl(events.get(), EPOLL_CTL_ADD, stopSignal.get(), &stopInterest);

    while (!stopping.load(std::memory_order_acquire)) {
        epoll_event ready[4];
        const int count = ::epoll_wait(events.get(), ready, 4, -1);
        for (int i = 0; i < count; ++i) {
            if (ready[i].data.fd == stopSignal.get())
                return;
            // Under load the backlog is rarely empty: keep taking from it.
            while (!stopping.load(std::memory_order_acquire) && acceptAndServe(ready[i].data.fd)) {
            }
        }
    }
}

bool TIdHTTPServer::Running::acceptAndServe(int listener)
{
    const FileDescriptor connection(::accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
    if (connection.get() < 0) {
        if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
            // Out of descriptors: let the connection wait in the backlog.
            pollfd stop{stopSignal.get(), POLLIN, 0};
            ::poll(&stop, 1, 50);
        }
        return false;
    }
    try {
        serve(connection.get());
    } catch (...) {
        // Out of memory inside one connection: drop that connection only.
    }
    return true;
}

TIdHTTPServer::TIdHTTPServer() = default;

TIdHTTPServer::~TIdHTTPServer() { setActive(false); }

int TIdHTTPServer::BoundPort() const { return running_ ? running_->port : 0; }

void TIdHTTPServer::setActive(bool active)
{
    if (active == Active())
        return;
    if (!active) {
        std::unique_ptr<Running> running = std::move(running_);
        running->stopping.store(true, std::memory_order_release);
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(running->stopSignal.get(), &one, sizeof one);
        for (std::thread &worker : running->workers)
            worker.join();
        return;  // the listeners close with running
    }

    auto running = std::make_unique<Running>();
    FileDescriptor v4 = listenOn(AF_INET, defaultPort_);
    running->port = localPort(v4.get());
    running->listeners.push_back(std::move(v4));
    FileDescriptor v6 = listenOn(AF_INET6, running->port);
    if (v6.get() >= 0)
        running->listeners.push_back(std::move(v6));
    running->stopSignal = FileDescriptor(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    if (running->stopSignal.get() < 0)
        throw ESocketError(QString::fromStdString(errnoText(errno)));
    running->handler = OnCommandGet;
    running->timeout = ReadTimeout;
    running->workers.reserve(MaxConnections);
    Running *state = running.get();
    try {
        for (int i = 0; i < MaxConnections; ++i)
            running->workers.emplace_back([state] { state->work(); });
    } catch (const std::system_error &error) {
        running_ = std::move(running);
        setActive(false);
        throw ESocketError(QString::fromLocal8Bit(error.what()));
    }
    running_ = std::move(running);
}

}  // namespace platform
