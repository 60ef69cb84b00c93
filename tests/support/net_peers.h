// Socket helpers for the network tests: a raw client that sends bytes and
// collects everything until the peer closes, and a scripted fake server.
#pragma once

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>

namespace testsupport {

// Connects to 127.0.0.1:port (or ::1), sends request, reads until the peer
// closes or `bound` passes; returns every byte received. `closed`, when
// given, tells whether the peer closed within the bound.
std::string exchange(int port, const std::string &request, bool ipv6 = false,
                     std::chrono::milliseconds bound = std::chrono::seconds(10), bool *closed = nullptr);

// A connected socket that the test holds open; closed by the destructor.
class OpenConnection {
public:
    // receiveBuffer, when given, is the socket's receive buffer in bytes,
    // set before connecting, so that a client that does not read stalls
    // its peer soon.
    explicit OpenConnection(int port, int receiveBuffer = 0);
    ~OpenConnection();
    OpenConnection(const OpenConnection &) = delete;
    OpenConnection &operator=(const OpenConnection &) = delete;
    void send(const std::string &bytes);
    // Every byte received until the peer closes or the bound passes;
    // `closed`, when given, tells whether the peer closed within the bound.
    std::string answer(std::chrono::milliseconds bound = std::chrono::seconds(10), bool *closed = nullptr);
    // True when the peer has closed (read gives end of file or a reset)
    // within the bound.
    bool closedByPeer(std::chrono::milliseconds bound = std::chrono::seconds(10));
    // True while a process holds the other end of this IPv4 loopback
    // connection open, seen from the system's socket table without reading:
    // once the peer closes it, the system may still be delivering what the
    // peer had sent, and this is false.
    bool peerHoldsOpen() const;

private:
    int fd_ = -1;
};

// A port nothing listens on right now.
int unusedPort();

// A fake HTTP server on 127.0.0.1 that, for each connection, reads the
// request head, records it, then sends `reply` and closes, or, with
// holdOpen, sends it and keeps the connection open until destroyed. With
// dripEvery it sends the reply one byte at a time, that long apart.
class FakePeer {
public:
    explicit FakePeer(std::string reply, bool holdOpen = false,
                      std::chrono::milliseconds dripEvery = std::chrono::milliseconds(0));
    ~FakePeer();
    FakePeer(const FakePeer &) = delete;
    FakePeer &operator=(const FakePeer &) = delete;
    int port() const { return port_; }
    std::string lastRequest() const;
    int connections() const { return connections_.load(); }

private:
    void run();
    void drip(int fd);
    std::string reply_;
    bool holdOpen_;
    std::chrono::milliseconds dripEvery_;
    int listener_ = -1;
    int wake_[2] = {-1, -1};
    int port_ = 0;
    std::atomic<int> connections_{0};
    mutable std::mutex mutex_;
    std::string lastRequest_;
    std::thread thread_;
};

}  // namespace testsupport
