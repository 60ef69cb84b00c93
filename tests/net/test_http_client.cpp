/*
 * Exercises TIdHTTP::Get against local FakePeer servers that replay a canned reply. The tests
 * check the request the client sends, how a URL without a port or host is resolved, the text each
 * failure raises, the body size limit and repeated Disconnect calls. Each test builds its own
 * peers and client. failureOf turns a raised EIdException into its message, so the failure cases
 * can be compared as strings in one table.
 */
#include "platform/http_client.h"
#include "tests/support/net_peers.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using platform::EIdException;
using platform::TIdHTTP;
using testsupport::FakePeer;

namespace {

// Content-Length 2 matches the two-byte body "hi", and Connection: close ends each exchange, which
// the connection counts below rely on.
const std::string okReply = "HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: 2\r\n\r\nhi";

QString local(int port, const char *path = "") { return QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(QLatin1String(path)); }

// The text of the EIdException that Get raises, or "<none>".
std::string failureOf(TIdHTTP &client, const QString &url)
{
    try {
        client.Get(url);
    } catch (const EIdException &error) {
        return error.message().toStdString();
    }
    // No failure text equals this sentinel, so a Get that succeeds never matches an expected
    // failure.
    return "<none>";
}

}  // namespace

TEST(HttpClient, SendsTheViewersRequestAndReturnsTheBody)
{
    FakePeer peer(okReply);
    TIdHTTP client;
    EXPECT_EQ(client.Get(local(peer.port())), QStringLiteral("hi"));
    const std::string request = peer.lastRequest();
    EXPECT_TRUE(request.starts_with("GET / HTTP/1.1\r\n")) << request;
    // The Host header carries the port taken from the URL, not just the address.
    EXPECT_NE(request.find("\r\nHost: 127.0.0.1:" + std::to_string(peer.port()) + "\r\n"), std::string::npos) << request;
    EXPECT_NE(request.find("\r\nAccept: text/html, */*\r\n"), std::string::npos) << request;
    EXPECT_NE(request.find("\r\nUser-Agent: Mozilla/3.0 (compatible; Indy Library)\r\n"), std::string::npos) << request;

    EXPECT_EQ(client.Get(local(peer.port(), "/level.html?x=1")), QStringLiteral("hi"));
    EXPECT_TRUE(peer.lastRequest().starts_with("GET /level.html?x=1 HTTP/1.1\r\n"));
    // Two Gets on one peer must show up as two accepted connections.
    EXPECT_EQ(peer.connections(), 2) << "each answer closes its connection";
}

TEST(HttpClient, NoPortMeans80AndNoHostMeansThePreviousHost)
{
    FakePeer peer(okReply);
    // Connections the client makes to port 80 go to the peer instead. This setting is
    // process-wide, so the last line of the test undoes it.
    TIdHTTP::redirectPortForTests(80, peer.port());
    TIdHTTP client;
    EXPECT_EQ(client.Get(QStringLiteral("http://127.0.0.1")), QStringLiteral("hi"));
    EXPECT_EQ(client.Get(QStringLiteral("http://:80")), QStringLiteral("hi"));
    EXPECT_EQ(peer.connections(), 2);
    EXPECT_NE(peer.lastRequest().find("\r\nHost: 127.0.0.1"), std::string::npos);
    TIdHTTP::redirectPortForTests(0, 0);
}

TEST(HttpClient, FailuresSpeakTheirFamilysTexts)
{
    FakePeer failing("HTTP/1.1 500 Internal Server Error\r\nConnection: close\r\nContent-Length: 3\r\n\r\nbad");
    FakePeer closing("");
    // Announces 100 bytes but sends 5 and then closes, so a short body reads as a graceful close
    // rather than a success.
    FakePeer partial("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nshort");
    FakePeer silent("", true);
    // Sends okReply paced by 40 ms and is still expected to hit the 300 ms time-out, so the
    // time-out bounds the whole answer, not each gap.
    FakePeer dripping(okReply, false, 40ms);
    FakePeer huge("HTTP/1.1 200 OK\r\n\r\n" + std::string(TIdHTTP::MaxBodyBytes + 1, 'x'));
    // Announces a body over the limit and sends none of it, so the refusal comes from the header
    // alone.
    FakePeer announced("HTTP/1.1 200 OK\r\nContent-Length: 65537\r\n\r\n");
    TIdHTTP client;
    // A short time-out keeps the silent and dripping cases fast.
    client.ReadTimeout = 300ms;
    const std::pair<QString, std::string> cases[] = {
        {local(testsupport::unusedPort()), "Socket Error # 111\nConnection refused"},
        {QStringLiteral("http://...:80"), "Socket Error # 11001\nHost not found."},
        {QStringLiteral("http://no-such-host.invalid"), "Socket Error # 11001\nHost not found."},
        {local(failing.port()), "HTTP/1.1 500 Internal Server Error"},
        {local(closing.port()), "Connection Closed Gracefully."},
        {local(partial.port()), "Connection Closed Gracefully."},
        {local(silent.port()), "Read timed out."},
        {local(dripping.port()), "Read timed out."},
        {local(huge.port()), "Response too large."},
        {local(announced.port()), "Response too large."},
    };
    for (const auto &[url, text] : cases)
        EXPECT_EQ(failureOf(client, url), text) << url.toStdString();
}

TEST(HttpClient, ABodyUpToTheLimitIsWhole)
{
    // A body of exactly MaxBodyBytes is accepted, so the limit is inclusive.
    const std::string body(TIdHTTP::MaxBodyBytes, 'x');
    FakePeer peer("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body);
    TIdHTTP client;
    EXPECT_EQ(client.Get(local(peer.port())).toStdString(), body);
}

TEST(HttpClient, GarbageIsAFailureButNoSocketError)
{
    // The reply has no status line; the failure must not be reported as a socket error.
    FakePeer garbage("hello there\r\n\r\n");
    TIdHTTP client;
    const std::string text = failureOf(client, local(garbage.port()));
    EXPECT_NE(text, "<none>");
    EXPECT_EQ(text.find("Socket Error"), std::string::npos) << text;
}

TEST(HttpClient, DisconnectWithOrWithoutAConnection)
{
    TIdHTTP client;
    // Disconnect before any connection must not throw.
    client.Disconnect();
    FakePeer peer(okReply);
    EXPECT_EQ(client.Get(local(peer.port())), QStringLiteral("hi"));
    client.Disconnect();
    client.Disconnect();
    // After two disconnects, an empty host still resolves to the host of the earlier Get.
    EXPECT_EQ(client.Get(QStringLiteral("http://:%1").arg(peer.port())), QStringLiteral("hi"))
        << "the host outlives a disconnect";
}
