// TIdHTTPServer: a small HTTP/1.1 server on POSIX sockets that answers one
// request per connection, never on the GUI thread; the command handler must
// not touch a widget. Built to face a hostile network: a few event-loop
// threads read every connection's request without blocking, so a client
// that sends slowly or not at all costs a descriptor and a small buffer,
// never a thread. Each request must arrive within the read time-out, its
// head is capped, a body is read only up to a limit and dropped, and the
// open connections are bounded: past the bound the oldest connection whose
// request has not arrived is closed.
#pragma once

#include "http_request.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace platform {

// What the command handler fills: the body of a 200 answer.
struct HttpResponseInfo {
    std::string ContentText;
};

class TIdHTTPServer {
public:
    // Runs on one of the server's threads for HEAD, GET and POST, once the
    // whole request has arrived; while it runs, the other connections of
    // that thread wait, so it must be quick (a small file read). An
    // exception it raises becomes a 500 answer carrying the exception's text.
    using CommandHandler = std::function<void(const HttpRequest &, HttpResponseInfo &)>;

    static constexpr int ListenBacklog = 15;
    static constexpr std::size_t MaxHeadBytes = 8 * 1024;
    static constexpr std::uint64_t MaxBodyBytes = 64 * 1024;

    TIdHTTPServer();
    ~TIdHTTPServer();  // deactivates
    TIdHTTPServer(const TIdHTTPServer &) = delete;
    TIdHTTPServer &operator=(const TIdHTTPServer &) = delete;

    // The port the next activation binds; 0 lets the system pick one.
    void setDefaultPort(int port) { defaultPort_ = port; }

    // The port bound by the running activation (0 when inactive).
    int BoundPort() const;

    bool Active() const { return running_ != nullptr; }
    // Activation binds the IPv4 and, when the system offers it, the IPv6
    // any-address and raises ESocketError when a bind fails (the server
    // stays inactive). Deactivation closes the listeners and every
    // connection and waits for the server's threads. Setting the state it
    // already has does nothing.
    void setActive(bool active);

    // The settings below are read at activation; the running server keeps
    // the ones it started with.
    CommandHandler OnCommandGet;

    // Time a client has to send its whole request, counted from its
    // connection, and then to take the answer.
    std::chrono::milliseconds ReadTimeout{5000};

    // Connections held open at most; activation lowers it to what the
    // process's descriptor limit leaves room for.
    int MaxConnections = 4096;

private:
    struct Running;
    int defaultPort_ = 80;
    std::unique_ptr<Running> running_;
};

}  // namespace platform
