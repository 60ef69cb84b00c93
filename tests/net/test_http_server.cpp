/*
 * Runs the meter's TIdHTTPServer with answerLevelRequest over real sockets and checks what clients
 * receive. Accepted requests get the level document, refused ones are closed at once, and slow,
 * stalled or oversized clients are closed or kept waiting without holding up others. Activation,
 * deactivation and bind failures are checked too. The Publishing fixture makes a fresh temporary
 * folder the current directory, where the document is read and written, and binds port 0 so that
 * start returns the port actually chosen. exchange and OpenConnection act as the clients.
 */
#include "meter/level_publishing.h"
#include "meter/rules/level_document.h"
#include "platform/errors.h"
#include "platform/http_server.h"
#include "tests/support/net_peers.h"

#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <memory>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace std::chrono_literals;
using platform::TIdHTTPServer;
using testsupport::exchange;
using testsupport::OpenConnection;

namespace {

// 151 is the size of a level document whose two numbers have two digits each, which holds for
// every pair these tests write with okHead.
const std::string okHead = "HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Type: text/html\r\n"
                           "Content-Length: 151\r\nServer: Indy/10.0.76\r\n\r\n";
const std::string plainGet = "GET / HTTP/1.1\r\nHost: meter\r\n\r\n";

// The meter's server as the main window runs it, in a folder of its own.
class Publishing : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        QDir::setCurrent(dir_.path());
        // Port 0 lets the system pick a free port; BoundPort reports it after activation.
        server_.setDefaultPort(0);
        server_.OnCommandGet = meter::answerLevelRequest;
        server_.ReadTimeout = 1h;  // tests that need the time-out shorten it
    }
    // Tests that change MaxConnections or ReadTimeout do so before calling this.
    int start()
    {
        server_.setActive(true);
        return server_.BoundPort();
    }
    QTemporaryDir dir_;
    TIdHTTPServer server_;
};

// Probes whether the IPv6 loopback can be bound, so the IPv6 exchange runs only where it can work.
// The probe socket is closed whether or not bind succeeded.
bool ipv6Loopback()
{
    const int fd = ::socket(AF_INET6, SOCK_STREAM, 0);
    sockaddr_in6 address{};
    address.sin6_family = AF_INET6;
    address.sin6_addr = in6addr_loopback;
    // sin6_port stays zero, so the probe binds any free port and never collides with the server.
    const bool ok = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    if (fd >= 0)
        ::close(fd);
    return ok;
}

}  // namespace

TEST_F(Publishing, EveryMethodAndPathIsAnsweredAsOneDocument)
{
    meter::writeLevelDocument(57, 80);
    const std::string ok = okHead + rules::levelDocument(57, 80);
    // Methods the handler does not serve get a 200 with neither length nor body. This includes a
    // lower-case get, since methods match by exact case.
    const std::string noContent =
        "HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Type: text/html\r\nServer: Indy/10.0.76\r\n\r\n";
    // An empty expected answer means the server closed the connection without sending anything.
    const struct {
        const char *what;
        std::string request, answer;
    } cases[] = {
        {"root", plainGet, ok},
        {"own name and query", "GET /level.html?x=1 HTTP/1.0\r\n\r\n", ok},
        {"other path, bare LF lines", "GET /other/path HTTP/1.1\nHost: a\n\n", ok},
        {"post with body", "POST /x HTTP/1.1\r\nContent-Length: 5\r\n\r\nhello", ok},
        {"head", "HEAD / HTTP/1.1\r\n\r\n", okHead},
        {"put", "PUT /level.html HTTP/1.1\r\nContent-Length: 3\r\n\r\nabc", noContent},
        {"lower-case get is another method", "get / HTTP/1.1\r\n\r\n", noContent},
        {"no blank in request line", "GET\r\nHost: a\r\n\r\n", ""},
        {"body beyond 64 KiB announced", "POST / HTTP/1.1\r\nContent-Length: 65537\r\n\r\n", ""},
        {"body beyond 64 KiB sent", "POST / HTTP/1.1\r\nContent-Length: 65537\r\n\r\n" + std::string(65537, 'b'), ""},
        {"body length not a number", "POST / HTTP/1.1\r\nContent-Length: 5x\r\n\r\nhello", ""},
    };
    const int port = start();
    for (const auto &c : cases) {
        // The read time-out is an hour: a refused request is closed at once,
        // not left to time out.
        bool closed = false;
        EXPECT_EQ(exchange(port, c.request, false, 10s, &closed), c.answer) << c.what;
        EXPECT_TRUE(closed) << c.what;
    }
    if (ipv6Loopback()) {
        // The third argument makes exchange connect over IPv6, to the same port the IPv4 cases
        // used.
        EXPECT_EQ(exchange(port, plainGet, true), ok) << "IPv6";
    }
}

TEST_F(Publishing, BodyUpToTheLimitIsReadAndDropped)
{
    meter::writeLevelDocument(11, 22);
    // A body of exactly the limit is read and discarded, unlike the one byte more refused in the
    // table above.
    const std::string body(TIdHTTPServer::MaxBodyBytes, 'b');
    const std::string request = "POST / HTTP/1.1\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    EXPECT_EQ(exchange(start(), request), okHead + rules::levelDocument(11, 22));
}

TEST_F(Publishing, MissingDocumentIsA500WithTheOpenError)
{
    const int port = start();
    // The expected text uses the absolute path of the current folder, as the server reports it.
    const std::string text = "Cannot open file \"" + QDir::currentPath().toStdString() +
                             "/level.html\". The system cannot find the file specified.";
    const std::string head = "HTTP/1.1 500 Internal Server Error\r\nConnection: close\r\nContent-Type: text/html\r\n"
                             "Content-Length: " + std::to_string(text.size()) + "\r\nServer: Indy/10.0.76\r\n\r\n";
    EXPECT_EQ(exchange(port, plainGet), head + text);
    // HEAD gets the same 500 head, without the error text.
    EXPECT_EQ(exchange(port, "HEAD / HTTP/1.1\r\n\r\n"), head);
}

TEST_F(Publishing, SlowAndSilentClientsDoNotHoldUpOthers)
{
    meter::writeLevelDocument(55, 66);
    const std::string ok = okHead + rules::levelDocument(55, 66);
    const int port = start();
    // Far more clients than the server has threads, each stopped somewhere
    // in its request, the head's last line ends included.
    constexpr std::size_t each = 150;
    std::vector<std::unique_ptr<OpenConnection>> silent, slow;
    for (std::size_t i = 0; i < each; ++i) {
        silent.push_back(std::make_unique<OpenConnection>(port));
        slow.push_back(std::make_unique<OpenConnection>(port));
        // Client i sends the first 1 + i % 30 bytes of the 31-byte plainGet. For example, i = 0
        // sends "G" and i = 29 sends all but the final LF, so every cut point is held by some
        // client.
        slow.back()->send(plainGet.substr(0, 1 + i % (plainGet.size() - 1)));
    }
    OpenConnection huge(port);
    // A head of MaxHeadBytes filler that never ends exceeds the head limit; the server must close
    // this client.
    huge.send("GET / HTTP/1.1\r\nX-Filler: " + std::string(TIdHTTPServer::MaxHeadBytes, 'a'));

    // A fresh client is answered even while 300 unfinished ones are held open.
    EXPECT_EQ(exchange(port, plainGet), ok);
    EXPECT_TRUE(huge.closedByPeer());
    // The slow ones were only waiting: each is answered once its head is whole.
    for (std::size_t i = 0; i < each; ++i) {
        slow[i]->send(plainGet.substr(1 + i % (plainGet.size() - 1)));
        EXPECT_EQ(slow[i]->answer(), ok) << i;
    }
    // The server still answers after all the held clients are done.
    EXPECT_EQ(exchange(port, plainGet), ok);
}

TEST_F(Publishing, PastTheBoundTheOldestUnfinishedRequestsMakeRoom)
{
    meter::writeLevelDocument(77, 88);
    // Room for two makes one loop, which takes the connections in the order
    // they came, and all of them fit in the listen backlog of 15 (one left
    // waiting there would be taken later and fill the room again).
    server_.MaxConnections = 2;
    // Only the bound closes connections here, however slowly a loaded
    // machine runs the test.
    server_.ReadTimeout = std::chrono::minutes(10);
    const int port = start();
    std::vector<std::unique_ptr<OpenConnection>> stalled;
    // Six clients, three times the bound, each stop inside the request line.
    for (int i = 0; i < 3 * server_.MaxConnections; ++i) {
        stalled.push_back(std::make_unique<OpenConnection>(port));
        stalled.back()->send("GET / HT");
    }
    EXPECT_EQ(exchange(port, plainGet), okHead + rules::levelDocument(77, 88));
    // Counts the stalled clients not yet closed; each check waits up to 10 ms.
    const auto stillOpen = [&] {
        return std::ranges::count_if(stalled, [](auto &c) { return !c->closedByPeer(10ms); });
    };
    const auto until = std::chrono::steady_clock::now() + 10s;
    // Spins for up to 10 s until fewer than MaxConnections stalled clients remain open.
    while (stillOpen() >= server_.MaxConnections && std::chrono::steady_clock::now() < until) {
    }
    EXPECT_LT(stillOpen(), server_.MaxConnections);
    // Some stalled clients must survive, so only as many are closed as the bound requires.
    EXPECT_GT(stillOpen(), 0);
    EXPECT_FALSE(stalled.back()->closedByPeer(10ms)) << "the newest was closed, not the oldest";
}

TEST_F(Publishing, AnIdleServerHoldsAHandfulOfThreads)
{
    const auto threads = [] {
        // Each entry under /proc/self/task is one thread of this process.
        return std::distance(std::filesystem::directory_iterator("/proc/self/task"), std::filesystem::directory_iterator());
    };
    const auto before = threads();
    start();
    EXPECT_LE(threads() - before, 4);
    server_.setActive(false);
    // Deactivation must end every thread the server started.
    EXPECT_EQ(threads(), before);
}

TEST_F(Publishing, ReadTimeOutClosesClientsThatDoNotFinishTheirRequest)
{
    server_.ReadTimeout = 100ms;
    const int port = start();
    OpenConnection stalled(port);
    // Both a head cut inside a header and a single byte must be closed at the 100 ms time-out.
    stalled.send("GET / HTTP/1.1\r\nHost:");
    OpenConnection justBegun(port);
    justBegun.send("G");
    EXPECT_TRUE(stalled.closedByPeer());
    EXPECT_TRUE(justBegun.closedByPeer());
}

// A client that sends its whole request and then takes nothing of a large
// answer is closed at the read time-out like every other: what the server
// had not yet handed to the system never reaches it.
TEST_F(Publishing, ReadTimeOutClosesAClientThatDoesNotTakeItsAnswer)
{
    // Far more than the socket buffers of both ends hold.
    const std::string document(16 << 20, 'x');
    {
        // The file is written directly rather than through writeLevelDocument, so the answer can
        // be far larger than a level document.
        std::ofstream file("level.html", std::ios::binary);
        ASSERT_TRUE(file.write(document.data(), std::streamsize(document.size())));
    }
    server_.ReadTimeout = 200ms;
    const int port = start();
    OpenConnection client(port, 4096);
    client.send(plainGet);
    // Polls peerHoldsOpen every 5 ms for up to 10 s until it differs from held, and says whether
    // it changed.
    const auto waitWhile = [&](bool held) {
        const auto until = std::chrono::steady_clock::now() + 10s;
        while (client.peerHoldsOpen() == held && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(5ms);
        return client.peerHoldsOpen() != held;
    };
    // First the server must hold the connection, then let it go while the client still reads
    // nothing.
    ASSERT_TRUE(waitWhile(false)) << "the server never took the connection";
    EXPECT_TRUE(waitWhile(true)) << "the server still holds the connection";

    bool closed = false;
    const std::string answer = client.answer(10s, &closed);
    EXPECT_TRUE(closed);
    // The first 17 bytes of okHead are the status line with its CRLF; the Content-Length differs
    // for this document.
    EXPECT_TRUE(answer.starts_with(okHead.substr(0, 17))) << answer.substr(0, 40);
    // The answer is shorter than the document: whatever the server had not handed to the system
    // was dropped.
    EXPECT_LT(answer.size(), document.size());
}

TEST_F(Publishing, ClientsReadWhileTheWriterRewritesEveryMillisecond)
{
    meter::writeLevelDocument(0, 1);
    const int port = start();
    std::atomic<int> clientsLeft{32};
    std::atomic<int> broken{0};
    std::vector<std::thread> clients;
    for (int c = 0; c < 32; ++c)
        clients.emplace_back([&] {
            for (int i = 0; i < 40; ++i) {
                const std::string answer = exchange(port, plainGet);
                // The body starts just past the first blank line.
                const std::size_t bodyAt = answer.find("\r\n\r\n") + 4;
                const std::string body = answer.substr(bodyAt);
                // Each write sets L to Q + 1, so a body mixing two writes fails the comparison
                // with levelDocument(value, value + 1).
                const std::size_t q = body.find("Q:") + 2;
                const int value = std::atoi(body.c_str() + q);
                // The announced Content-Length must equal the size of the body actually received.
                const std::string length = "Content-Length: " + std::to_string(body.size()) + "\r\n";
                if (!answer.starts_with("HTTP/1.1 200 OK\r\n") || answer.find(length) == std::string::npos ||
                    body != rules::levelDocument(value, value + 1))
                    broken.fetch_add(1);
            }
            clientsLeft.fetch_sub(1);
        });
    int writes = 0;
    // The writer keeps rewriting until every client thread has finished its 40 requests.
    while (clientsLeft.load() > 0) {
        ++writes;
        ASSERT_NO_THROW(meter::writeLevelDocument(writes, writes + 1));
        std::this_thread::sleep_for(1ms);
    }
    for (std::thread &client : clients)
        client.join();
    EXPECT_EQ(broken.load(), 0);
    // More than one write shows that rewrites actually overlapped the reads.
    EXPECT_GT(writes, 1);
}

TEST_F(Publishing, PortInUseLeavesTheServerInactiveWithTheBindMessage)
{
    // This second server holds the port so that binding it again fails.
    TIdHTTPServer other;
    other.setDefaultPort(0);
    other.setActive(true);
    server_.setDefaultPort(other.BoundPort());
    try {
        server_.setActive(true);
        ADD_FAILURE() << "bound a port in use";
    } catch (const platform::ESocketError &error) {
        EXPECT_EQ(error.message(), QStringLiteral("Could not bind socket. Address and port are already in use."));
    }
    // A failed bind leaves the server inactive instead of half started.
    EXPECT_FALSE(server_.Active());

    other.setActive(false);  // a later activation tries again
    server_.setActive(true);
    EXPECT_TRUE(server_.Active());
}

TEST_F(Publishing, PrivilegedPortWithoutTheRightIsNotCalledInUse)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to drop to an unprivileged user";
    }
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int code = 1;
        // The child drops to an unprivileged group and user before binding; the group goes first,
        // because after setuid it could no longer be changed.
        if (::setgid(65534) == 0 && ::setuid(65534) == 0) {
            TIdHTTPServer server;
            try {
                server.setActive(true);  // port 80
                code = 2;
            } catch (const platform::ESocketError &error) {
                code = error.message() == QStringLiteral("Could not bind socket. Permission denied.") && !server.Active()
                           ? 0
                           : 3;
            }
        }
        ::_exit(code);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    // The child's exit code says which step went wrong.
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: no drop, 2: bound, 3: wrong message or state";
}

TEST_F(Publishing, DeactivationClosesIdleClientsAndTheSamePortServesAgain)
{
    meter::writeLevelDocument(99, 10);
    const int port = start();
    server_.setActive(true);  // already active: nothing changes
    EXPECT_EQ(server_.BoundPort(), port);
    std::vector<std::unique_ptr<OpenConnection>> idle;
    for (int i = 0; i < 10; ++i) {
        idle.push_back(std::make_unique<OpenConnection>(port));
        // Ten clients stop after the request line, and one more sends nothing at all.
        idle.back()->send("GET / HTTP/1.1\r\n");
    }
    OpenConnection silent(port);

    server_.setActive(false);  // the read time-out is an hour: this must not wait for it
    EXPECT_FALSE(server_.Active());
    for (auto &client : idle)
        EXPECT_TRUE(client->closedByPeer());
    EXPECT_TRUE(silent.closedByPeer());
    // A second deactivation of an inactive server must do nothing.
    server_.setActive(false);

    // The same port can be bound again right after deactivation.
    server_.setDefaultPort(port);
    start();
    EXPECT_EQ(exchange(port, plainGet), okHead + rules::levelDocument(99, 10));
}
