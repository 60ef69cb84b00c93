// A server under slow and silent clients: `slow` connections that each send
// one byte of a request every 3 s and `silent` ones that send nothing, all
// reconnecting as soon as the server closes them, while one good client
// GETs the page every 0.5 s. Prints how many of its requests were answered
// and the latency of its answers (connect to the server's close).
// usage: bench_slow_clients port [seconds] [slow] [silent]
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

sockaddr_in loopback(int port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(std::uint16_t(port));
    return address;
}

// The attackers, all on one epoll loop.
class Attack {
public:
    Attack(int port, int slow, int silent) : address_(loopback(port)), events_(::epoll_create1(0))
    {
        for (int i = 0; i < slow + silent; ++i)
            peers_.push_back(Peer{-1, i < slow, 0, {}, false});
    }

    void run(const std::atomic<bool> &stop)
    {
        // Connects spread over the first second, as clients arriving.
        const Clock::time_point begin = Clock::now();
        for (std::size_t i = 0; i < peers_.size(); ++i)
            peers_[i].nextSend = begin + std::chrono::microseconds(1'000'000 * i / peers_.size());
        std::size_t started = 0;
        epoll_event ready[256];
        while (!stop.load()) {
            const Clock::time_point now = Clock::now();
            while (started < peers_.size() && peers_[started].nextSend <= now)
                open(started++);
            const int count = ::epoll_wait(events_, ready, 256, 10);
            for (int i = 0; i < count; ++i) {
                Peer &peer = peers_[ready[i].data.u32];
                if ((ready[i].events & (EPOLLIN | EPOLLRDHUP | EPOLLERR | EPOLLHUP)) != 0) {
                    reopen(ready[i].data.u32);
                } else if ((ready[i].events & EPOLLOUT) != 0 && !peer.connected) {
                    peer.connected = true;
                    ++connected_;
                    watch(ready[i].data.u32, EPOLL_CTL_MOD, EPOLLIN | EPOLLRDHUP);
                }
            }
            const Clock::time_point later = Clock::now();
            for (std::size_t i = 0; i < started; ++i) {
                Peer &peer = peers_[i];
                if (peer.slow && peer.connected && peer.nextSend <= later) {
                    const char byte = Request[peer.sent % (sizeof Request - 1)];
                    if (::send(peer.fd, &byte, 1, MSG_NOSIGNAL) == 1)
                        ++peer.sent;
                    peer.nextSend = later + 3s;
                }
            }
            if (later >= nextSample_) {
                samples_.push_back(connected_);
                nextSample_ = later + 100ms;
            }
        }
        for (Peer &peer : peers_)
            if (peer.fd >= 0)
                ::close(peer.fd);
    }

    long reconnects() const { return reconnects_; }
    // The fewest connections held at once after the first 6 s.
    int fewestHeld() const
    {
        if (samples_.size() <= 60)
            return 0;
        return *std::min_element(samples_.begin() + 60, samples_.end());
    }

private:
    static constexpr char Request[] = "GET / HTTP/1.1\r\nHost: meter\r\n";
    struct Peer {
        int fd;
        bool slow;
        std::size_t sent;
        Clock::time_point nextSend;
        bool connected;
    };

    void watch(std::uint32_t index, int operation, std::uint32_t events)
    {
        epoll_event interest{};
        interest.events = events;
        interest.data.u32 = index;
        ::epoll_ctl(events_, operation, peers_[index].fd, &interest);
    }
    void open(std::size_t index)
    {
        Peer &peer = peers_[index];
        peer.fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        peer.sent = 0;
        peer.connected = false;
        peer.nextSend = Clock::now();
        if (peer.fd < 0) {
            std::perror("socket");
            std::exit(1);
        }
        ::connect(peer.fd, reinterpret_cast<const sockaddr *>(&address_), sizeof address_);
        watch(std::uint32_t(index), EPOLL_CTL_ADD, EPOLLOUT | EPOLLRDHUP);
    }
    void reopen(std::size_t index)
    {
        Peer &peer = peers_[index];
        if (peer.connected)
            --connected_;
        ::close(peer.fd);
        ++reconnects_;
        open(index);
    }

    sockaddr_in address_;
    int events_;
    std::vector<Peer> peers_;
    int connected_ = 0;
    long reconnects_ = 0;
    std::vector<int> samples_;
    Clock::time_point nextSample_{};
};

// One GET to the end of the answer; the answer's bytes, empty on failure.
std::string fetch(int port)
{
    const sockaddr_in address = loopback(port);
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    std::string answer;
    if (fd < 0 || ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
        if (fd >= 0)
            ::close(fd);
        return answer;
    }
    const std::string request = "GET / HTTP/1.1\r\nHost: meter\r\n\r\n";
    if (::send(fd, request.data(), request.size(), MSG_NOSIGNAL) == ssize_t(request.size())) {
        char chunk[4096];
        const Clock::time_point deadline = Clock::now() + 10s;
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            pollfd wait{fd, POLLIN, 0};
            if (left <= 0 || ::poll(&wait, 1, int(left)) <= 0) {
                answer.clear();
                break;
            }
            const ssize_t got = ::recv(fd, chunk, sizeof chunk, 0);
            if (got <= 0)
                break;
            answer.append(chunk, std::size_t(got));
        }
    }
    ::close(fd);
    return answer;
}

double percentile(std::vector<double> sorted, double share)
{
    if (sorted.empty())
        return 0;
    std::sort(sorted.begin(), sorted.end());
    const std::size_t at = std::min(sorted.size() - 1, std::size_t(share * double(sorted.size() - 1) + 0.5));
    return sorted[at];
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s port [seconds] [slow] [silent]\n", argv[0]);
        return 2;
    }
    const int port = std::atoi(argv[1]);
    const int seconds = argc > 2 ? std::atoi(argv[2]) : 60;
    const int slow = argc > 3 ? std::atoi(argv[3]) : 1000;
    const int silent = argc > 4 ? std::atoi(argv[4]) : 1000;

    Attack attack(port, slow, silent);
    std::atomic<bool> stop{false};
    std::thread attacker([&] { attack.run(stop); });
    std::this_thread::sleep_for(2s);  // the attack stands before the first poll

    std::vector<double> latencies;
    int polls = 0;
    int lost = 0;
    const Clock::time_point end = Clock::now() + std::chrono::seconds(seconds);
    for (Clock::time_point next = Clock::now(); next < end; next += 500ms) {
        std::this_thread::sleep_until(next);
        ++polls;
        const Clock::time_point begin = Clock::now();
        const std::string answer = fetch(port);
        const double took = std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
        if (answer.starts_with("HTTP/1.1 200 OK\r\n") && answer.find("</wml>") != std::string::npos)
            latencies.push_back(took);
        else
            ++lost;
    }
    stop.store(true);
    attacker.join();

    std::printf("%d slow + %d silent clients (%.0f reconnects/s, at least %d connected), poll every 0.5 s for %d s:\n",
                slow, silent, double(attack.reconnects()) / (seconds + 2), attack.fewestHeld(), seconds);
    std::printf("  answered %zu of %d, lost %d; latency p50 %.1f ms, p95 %.1f ms, p99 %.1f ms, max %.1f ms\n",
                latencies.size(), polls, lost, percentile(latencies, 0.5), percentile(latencies, 0.95),
                percentile(latencies, 0.99), latencies.empty() ? 0.0 : *std::max_element(latencies.begin(), latencies.end()));
    return 0;
}
