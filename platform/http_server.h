// TIdHTTPServer: a small HTTP/1.1 server on POSIX sockets that answers one
// request per connection. Connections are served by a pool of worker
// threads, never on the GUI thread; the command handler must not touch a
// widget. Bounded so that no host on the network can exhaust it: at most
// MaxConnections served at once (the rest wait in the listen backlog), a
// request must arrive within the read time-out, its head is capped and a
// body is read only up to a limit and dropped.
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
    // Runs on a connection's thread for HEAD, GET and POST. An exception it
    // raises becomes a 500 answer carrying the exception's text.
    using CommandHandler = std::function<void(const HttpRequest &, HttpResponseInfo &)>;

    static constexpr int MaxConnections = 64;
    static constexpr int ListenBacklog = 15;
    static constexpr std::size_t MaxHeadBytes = 8 * 1024;
    static constexpr std::uint64_t MaxBodyBytes = 64 * 1024;

    TIdHTTPServer();
    ~TIdHTTPServer();  // deactivates
    TIdHTTPServer(const TIdHTTPServer &) = delete;
    TIdHTTPServer &operator=(const TIdHTTPServer &) = delete;

    // The port the next activation binds; 0 lets the system pick one.
    int DefaultPort() const { return defaultPort_; }
    void setDefaultPort(int port) { defaultPort_ = port; }

    // The port bound by the running activation (0 when inactive).
    int BoundPort() const;

    bool Active() const { return running_ != nullptr; }
    // Activation binds the IPv4 and, when the system offers it, the IPv6
    // any-address and raises ESocketError when a bind fails (the server
    // stays inactive). Deactivation closes every connection and waits for
    // the workers. Setting the state it already has does nothing.
    void setActive(bool active);

    // Set before activation; the running server keeps the one it started with.
    CommandHandler OnCommandGet;

    // Time a client has to send its whole request, and to take the answer.
    std::chrono::milliseconds ReadTimeout{5000};

private:
    struct Running;
    int defaultPort_ = 80;
    std::unique_ptr<Running> running_;
};

}  // namespace platform
