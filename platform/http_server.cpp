#include "http_server.h"

#include "errno_text.h"
#include "errors.h"
#include "file_descriptor.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <list>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

// The event loops: enough to keep up with a busy network, few enough that
// an idle server costs next to nothing.
constexpr unsigned MaxLoops = 4;
// A loop takes at most this many new connections before it turns to the
// ones it holds, so a flood of connects cannot starve requests under way.
constexpr int AcceptBurst = 64;
// Descriptors the rest of the process keeps for itself (its windows, the
// sound device, level.html opened for each answer).
constexpr rlim_t ReservedDescriptors = 128;
// How long the listeners rest when the process is out of descriptors and
// no connection can be closed to make room.
constexpr auto ListenerRest = std::chrono::milliseconds(50);

[[noreturn]] void throwBindError(int error)
{
    if (error == EADDRINUSE)
        throw ESocketError(QStringLiteral("Could not bind socket. Address and port are already in use."));
    throw ESocketError(QStringLiteral("Could not bind socket. %1").arg(QString::fromStdString(errnoSentence(error))));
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

// The connections the descriptor limit leaves room for, at most `wanted`.
int connectionRoom(int wanted)
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return wanted;
    const rlim_t room =
        limit.rlim_cur > 2 * ReservedDescriptors ? limit.rlim_cur - ReservedDescriptors : limit.rlim_cur / 2;
    return int(std::min<rlim_t>(rlim_t(std::max(wanted, 1)), std::max<rlim_t>(room, 1)));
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

// One client, from its connect until its answer is out.
struct Connection {
    enum class Phase { Head, Body, Answer, Closed };
    FileDescriptor fd;
    Clock::time_point deadline;
    Phase phase = Phase::Head;
    std::string bytes;  // the head as it arrives, then the answer
    std::size_t sent = 0;
    std::uint64_t bodyLeft = 0;
    std::optional<HttpRequest> request;
    std::list<Connection>::iterator self;
};

}  // namespace

struct TIdHTTPServer::Running {
    class Loop;

    std::vector<FileDescriptor> listeners;
    FileDescriptor stopSignal;  // an eventfd: readable once deactivation began
    CommandHandler handler;
    std::chrono::milliseconds timeout{};
    int port = 0;
    std::vector<std::unique_ptr<Loop>> loops;
    std::vector<std::thread> threads;

    std::string answer(const HttpRequest &request) const;
};

// One thread's share of the connections. Level-triggered epoll over the
// listeners (shared with the other loops; EPOLLEXCLUSIVE wakes one loop per
// new connection), the stop signal, the loop's inbox and its own
// connections. Every connection of a list has the same time-out counted
// from the moment it joined, so each list is in deadline order and the
// oldest is in front.
class TIdHTTPServer::Running::Loop {
public:
    Loop(Running &server, std::size_t capacity);
    ~Loop();
    void run();
    // Called by another loop that is at its share: takes the connection
    // unless this loop is at its share as well.
    bool offer(FileDescriptor &fd, Clock::time_point accepted);

private:
    void watchListeners(bool watch);
    int millisecondsToWait() const;
    void take(int listener);
    void adopt(FileDescriptor fd, Clock::time_point accepted);
    void emptyInbox();
    bool makeRoom();
    void onReady(Connection &connection, std::uint32_t events);
    ssize_t receive(Connection &connection, char *chunk, std::size_t size);
    bool readHead(Connection &connection);
    bool readBody(Connection &connection);
    void beginAnswer(Connection &connection);
    bool writeAnswer(Connection &connection);
    void close(Connection &connection);
    void expire(Clock::time_point now);

    Running &server_;
    const std::size_t capacity_;
    FileDescriptor events_;
    std::list<Connection> arriving_;   // request still coming in
    std::list<Connection> answering_;  // answer being written
    // Closed during one round of events and freed after it, since a later
    // event of the same round may still name it.
    std::list<Connection> closed_;
    // Connections held and promised; other loops read it to offer theirs.
    std::atomic<std::size_t> held_{0};
    std::mutex inboxMutex_;
    std::vector<std::pair<int, Clock::time_point>> inbox_;
    FileDescriptor inboxSignal_;  // an eventfd: readable while the inbox has news
    std::optional<Clock::time_point> listenersRestUntil_;
    // Addresses that tag the listeners, the stop signal and the inbox in epoll.
    char stopTag_ = 0;
    char inboxTag_ = 0;
    char listenerTags_[2] = {};
};

TIdHTTPServer::Running::Loop::Loop(Running &server, std::size_t capacity)
    : server_(server), capacity_(capacity), events_(::epoll_create1(EPOLL_CLOEXEC))
{
    if (events_.get() < 0)
        throw ESocketError(QString::fromStdString(errnoText(errno)));
    epoll_event stop{};
    stop.events = EPOLLIN;
    stop.data.ptr = &stopTag_;
    if (::epoll_ctl(events_.get(), EPOLL_CTL_ADD, server.stopSignal.get(), &stop) != 0)
        throw ESocketError(QString::fromStdString(errnoText(errno)));
    inboxSignal_ = FileDescriptor(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    epoll_event inbox{};
    inbox.events = EPOLLIN;
    inbox.data.ptr = &inboxTag_;
    if (inboxSignal_.get() < 0 || ::epoll_ctl(events_.get(), EPOLL_CTL_ADD, inboxSignal_.get(), &inbox) != 0)
        throw ESocketError(QString::fromStdString(errnoText(errno)));
    watchListeners(true);
}

TIdHTTPServer::Running::Loop::~Loop()
{
    for (const auto &[fd, accepted] : inbox_)
        ::close(fd);
}

bool TIdHTTPServer::Running::Loop::offer(FileDescriptor &fd, Clock::time_point accepted)
{
    {
        const std::lock_guard lock(inboxMutex_);
        if (held_.load() >= capacity_)
            return false;
        inbox_.reserve(inbox_.size() + 1);
        inbox_.emplace_back(fd.release(), accepted);
        ++held_;
    }
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(inboxSignal_.get(), &one, sizeof one);
    return true;
}

void TIdHTTPServer::Running::Loop::emptyInbox()
{
    std::uint64_t news = 0;
    [[maybe_unused]] const ssize_t got = ::read(inboxSignal_.get(), &news, sizeof news);
    std::vector<std::pair<int, Clock::time_point>> taken;
    {
        const std::lock_guard lock(inboxMutex_);
        taken.swap(inbox_);
    }
    for (std::size_t i = 0; i < taken.size(); ++i) {
        try {
            adopt(FileDescriptor(taken[i].first), taken[i].second);
        } catch (...) {
            // Out of memory: the rest are dropped with this one.
            for (std::size_t j = i + 1; j < taken.size(); ++j)
                ::close(taken[j].first);
            held_ -= taken.size() - i - 1;
            throw;
        }
    }
}

void TIdHTTPServer::Running::Loop::watchListeners(bool watch)
{
    for (std::size_t i = 0; i < server_.listeners.size(); ++i) {
        const int fd = server_.listeners[i].get();
        if (!watch) {
            ::epoll_ctl(events_.get(), EPOLL_CTL_DEL, fd, nullptr);
            continue;
        }
        epoll_event interest{};
        interest.events = EPOLLIN | EPOLLEXCLUSIVE;
        interest.data.ptr = &listenerTags_[i];
        ::epoll_ctl(events_.get(), EPOLL_CTL_ADD, fd, &interest);
    }
}

int TIdHTTPServer::Running::Loop::millisecondsToWait() const
{
    std::optional<Clock::time_point> next = listenersRestUntil_;
    for (const std::list<Connection> *list : {&arriving_, &answering_})
        if (!list->empty() && (!next || list->front().deadline < *next))
            next = list->front().deadline;
    if (!next)
        return -1;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(*next - Clock::now()).count();
    return int(std::clamp<long long>(left, 0, 60'000));
}

void TIdHTTPServer::Running::Loop::run()
{
    epoll_event ready[64];
    for (;;) {
        const int count = ::epoll_wait(events_.get(), ready, 64, millisecondsToWait());
        for (int i = 0; i < count; ++i) {
            void *tag = ready[i].data.ptr;
            if (tag == &stopTag_)
                return;  // the connections close with the loop
            try {
                if (tag == &inboxTag_)
                    emptyInbox();
                else if (tag == &listenerTags_[0] || tag == &listenerTags_[1])
                    take(server_.listeners[std::size_t(static_cast<char *>(tag) - listenerTags_)].get());
                else
                    onReady(*static_cast<Connection *>(tag), ready[i].events);
            } catch (...) {
                // Out of memory: the connection is dropped, the server goes on.
                if (tag != &inboxTag_ && tag != &listenerTags_[0] && tag != &listenerTags_[1])
                    close(*static_cast<Connection *>(tag));
            }
        }
        closed_.clear();
        const Clock::time_point now = Clock::now();
        expire(now);
        if (listenersRestUntil_ && now >= *listenersRestUntil_) {
            listenersRestUntil_.reset();
            watchListeners(true);
        }
    }
}

void TIdHTTPServer::Running::Loop::take(int listener)
{
    for (int taken = 0; taken < AcceptBurst; ++taken) {
        FileDescriptor fd(::accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
        if (fd.get() < 0) {
            const int error = errno;
            if (error == EAGAIN || error == EWOULDBLOCK)
                return;
            if (error == EMFILE || error == ENFILE || error == ENOBUFS || error == ENOMEM) {
                if (makeRoom())
                    continue;
                // Nothing to close: the connection waits in the backlog.
                watchListeners(false);
                listenersRestUntil_ = Clock::now() + ListenerRest;
                return;
            }
            continue;  // a connection that failed before it was taken
        }
        const Clock::time_point accepted = Clock::now();
        if (held_.load() >= capacity_) {
            // At this loop's share: a loop with room takes the newcomer,
            // else the oldest unfinished request here makes room for it.
            const auto takes = [&](const auto &loop) { return loop.get() != this && loop->offer(fd, accepted); };
            if (std::ranges::any_of(server_.loops, takes))
                continue;
            if (!makeRoom())
                continue;  // every connection held is being answered: this one is refused
        }
        ++held_;
        adopt(std::move(fd), accepted);
    }
}

// Takes a connection that is already counted in held_.
void TIdHTTPServer::Running::Loop::adopt(FileDescriptor fd, Clock::time_point accepted)
{
    try {
        arriving_.emplace_back();
    } catch (...) {
        --held_;
        throw;
    }
    Connection &connection = arriving_.back();
    connection.self = std::prev(arriving_.end());
    connection.fd = std::move(fd);
    connection.deadline = accepted + server_.timeout;
    epoll_event interest{};
    interest.events = EPOLLIN;
    interest.data.ptr = &connection;
    if (::epoll_ctl(events_.get(), EPOLL_CTL_ADD, connection.fd.get(), &interest) != 0)
        close(connection);
}

// Closes the oldest connection whose request has not arrived; false when
// there is none.
bool TIdHTTPServer::Running::Loop::makeRoom()
{
    if (arriving_.empty())
        return false;
    close(arriving_.front());
    return true;
}

void TIdHTTPServer::Running::Loop::onReady(Connection &connection, std::uint32_t events)
{
    switch (connection.phase) {
    case Connection::Phase::Head:
        if (readHead(connection) && readBody(connection))
            beginAnswer(connection);
        break;
    case Connection::Phase::Body:
        if (readBody(connection))
            beginAnswer(connection);
        break;
    case Connection::Phase::Answer:
        if ((events & (EPOLLOUT | EPOLLERR | EPOLLHUP)) != 0 && writeAnswer(connection))
            close(connection);
        break;
    case Connection::Phase::Closed:
        break;
    }
}

// Some bytes of the request; 0 while no more have come, -1 once the peer
// closed or the connection failed (it is then closed).
ssize_t TIdHTTPServer::Running::Loop::receive(Connection &connection, char *chunk, std::size_t size)
{
    for (;;) {
        const ssize_t got = ::recv(connection.fd.get(), chunk, size, 0);
        if (got > 0)
            return got;
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return 0;
        close(connection);
        return -1;
    }
}

// Reads what has come of the head; true once it is whole and parsed, with
// the body's length known. A connection that breaks a rule is closed.
bool TIdHTTPServer::Running::Loop::readHead(Connection &connection)
{
    char chunk[4096];
    for (;;) {
        if (connection.bytes.size() >= MaxHeadBytes) {
            close(connection);
            return false;
        }
        const std::size_t room = std::min(sizeof chunk, MaxHeadBytes - connection.bytes.size());
        const ssize_t got = receive(connection, chunk, room);
        if (got <= 0)
            return false;
        // The end of the head is searched for only where new bytes can
        // complete it, so a head that drips in byte by byte costs no more
        // than one that arrives at once.
        const std::size_t from = connection.bytes.size() >= 3 ? connection.bytes.size() - 3 : 0;
        connection.bytes.append(chunk, std::size_t(got));
        std::size_t headEnd = requestHeadEnd(std::string_view(connection.bytes).substr(from));
        if (headEnd == std::string_view::npos)
            continue;
        headEnd += from;
        connection.request = parseRequestHead(std::string_view(connection.bytes).substr(0, headEnd));
        const std::optional<std::uint64_t> bodyLength =
            connection.request ? announcedBodyLength(*connection.request) : std::nullopt;
        if (!bodyLength || *bodyLength > MaxBodyBytes) {
            close(connection);
            return false;
        }
        const std::uint64_t arrived = connection.bytes.size() - headEnd;
        connection.bodyLeft = *bodyLength - std::min(*bodyLength, arrived);
        connection.bytes = std::string();
        connection.phase = Connection::Phase::Body;
        return true;
    }
}

// Reads and drops the body, which plays no part in the answer, so the peer
// sees a clean close; true once it is all in.
bool TIdHTTPServer::Running::Loop::readBody(Connection &connection)
{
    char chunk[4096];
    while (connection.bodyLeft > 0) {
        const ssize_t got = receive(connection, chunk, std::min<std::uint64_t>(sizeof chunk, connection.bodyLeft));
        if (got <= 0)
            return false;
        connection.bodyLeft -= std::uint64_t(got);
    }
    return true;
}

void TIdHTTPServer::Running::Loop::beginAnswer(Connection &connection)
{
    connection.bytes = server_.answer(*connection.request);
    connection.request.reset();
    connection.phase = Connection::Phase::Answer;
    connection.deadline = Clock::now() + server_.timeout;
    answering_.splice(answering_.end(), arriving_, connection.self);
    if (writeAnswer(connection)) {
        close(connection);
        return;
    }
    if (connection.phase == Connection::Phase::Closed)
        return;
    epoll_event interest{};
    interest.events = EPOLLOUT;
    interest.data.ptr = &connection;
    if (::epoll_ctl(events_.get(), EPOLL_CTL_MOD, connection.fd.get(), &interest) != 0)
        close(connection);
}

// Sends what the socket takes; true once the whole answer is out. A
// connection that fails is closed.
bool TIdHTTPServer::Running::Loop::writeAnswer(Connection &connection)
{
    while (connection.sent < connection.bytes.size()) {
        const ssize_t sent = ::send(connection.fd.get(), connection.bytes.data() + connection.sent,
                                    connection.bytes.size() - connection.sent, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return false;
        if (sent < 0) {
            close(connection);
            return false;
        }
        connection.sent += std::size_t(sent);
    }
    return true;
}

void TIdHTTPServer::Running::Loop::close(Connection &connection)
{
    if (connection.phase == Connection::Phase::Closed)
        return;
    std::list<Connection> &list = connection.phase == Connection::Phase::Answer ? answering_ : arriving_;
    connection.phase = Connection::Phase::Closed;
    connection.fd.reset();
    connection.bytes = std::string();
    connection.request.reset();
    closed_.splice(closed_.end(), list, connection.self);
    --held_;
}

void TIdHTTPServer::Running::Loop::expire(Clock::time_point now)
{
    for (std::list<Connection> *list : {&arriving_, &answering_})
        while (!list->empty() && list->front().deadline <= now)
            close(list->front());
    closed_.clear();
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

TIdHTTPServer::TIdHTTPServer() = default;

TIdHTTPServer::~TIdHTTPServer() { setActive(false); }

int TIdHTTPServer::BoundPort() const { return running_ ? running_->port : 0; }

void TIdHTTPServer::setActive(bool active)
{
    if (active == Active())
        return;
    if (!active) {
        std::unique_ptr<Running> running = std::move(running_);
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(running->stopSignal.get(), &one, sizeof one);
        for (std::thread &thread : running->threads)
            thread.join();
        return;  // the connections close with their loops, the listeners with running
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

    // Each loop holds an equal share of the connections, at least two, so
    // that a loop at its share can always close its oldest for a newcomer.
    const std::size_t room = std::size_t(connectionRoom(MaxConnections));
    const std::size_t cores = std::thread::hardware_concurrency();
    const std::size_t loops = std::clamp<std::size_t>(std::min(cores, room / 2), 1, MaxLoops);
    for (std::size_t i = 0; i < loops; ++i)
        running->loops.push_back(std::make_unique<Running::Loop>(*running, std::max<std::size_t>(room / loops, 1)));
    try {
        for (const auto &loop : running->loops)
            running->threads.emplace_back([state = loop.get()] { state->run(); });
    } catch (const std::system_error &error) {
        running_ = std::move(running);
        setActive(false);
        throw ESocketError(QString::fromLocal8Bit(error.what()));
    }
    running_ = std::move(running);
}

}  // namespace platform
