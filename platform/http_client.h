// TIdHTTP: a blocking HTTP client on libcurl: GET a URL, get the body as
// text, or an EIdException. Every request ends within its time-outs, and a
// body is never held beyond a small limit.
#pragma once

#include "errors.h"

#include <chrono>
#include <memory>

namespace platform {

// Every failure of a request. Connection failures read
// "Socket Error # N\n<description>" with the system's error number; an
// answer that is not a success reads as its status line; a connection that
// ends before a whole answer reads "Connection Closed Gracefully."; an
// answer not whole within the read time-out reads "Read timed out."; a
// body beyond MaxBodyBytes reads "Response too large.".
class EIdException : public PlatformError {
    using PlatformError::PlatformError;
};

class TIdHTTP {
public:
    // Error numbers for failures the system reports without one.
    static constexpr int HostNotFoundError = 11001;

    TIdHTTP();
    ~TIdHTTP();
    TIdHTTP(const TIdHTTP &) = delete;
    TIdHTTP &operator=(const TIdHTTP &) = delete;

    // "http://host[:port][/path]": no port means 80, no path "/", no host
    // the host of the previous request. Blocks until the answer or a failure.
    QString Get(const QString &url);

    // Closes an open connection; nothing happens when none is open.
    void Disconnect();

    // The longest body taken; a larger one is dropped as it arrives.
    static constexpr std::size_t MaxBodyBytes = 64 * 1024;

    // How long the whole answer may take once the connection stands, however
    // the peer paces its bytes; the connect itself is bounded by ConnectTimeout.
    std::chrono::milliseconds ReadTimeout{5000};
    std::chrono::milliseconds ConnectTimeout{21000};

    // Test seam: requests for port `from` go to port `to` instead (0, 0: off).
    static void redirectPortForTests(int from, int to);

private:
    struct Session;
    std::unique_ptr<Session> session_;
    QString lastHost_;
};

}  // namespace platform
