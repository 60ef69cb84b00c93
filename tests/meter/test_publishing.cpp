/*
 * These tests cover the level page that the lock publishes over HTTP while CheckBox5 is checked.
 * Clicking SpeedButton1 starts IdHTTPServer1, and each LMDHiTimer1 tick writes level.html, which
 * the server then returns as the page body. The tests also cover a port that is already taken, a
 * write that fails, and which actions stop the server. The helpers talk to the server through a
 * raw loopback socket and read the written file back from disk.
 */
#include "meter/rules/level_document.h"
#include "meter_fixture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using testsupport::click;
using testsupport::Recording;
using testsupport::shownTexts;

namespace {

// One raw GET on loopback; the whole answer as received.
std::string fetch(int port)
{
    // If connect fails, the answer stays empty and the descriptor is still closed. The read loop
    // ends only when read returns 0 or an error, so the test waits here until the server closes
    // the connection.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string answer;
    if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0) {
        const std::string request = "GET / HTTP/1.1\r\nHost: meter\r\n\r\n";
        (void)!::write(fd, request.data(), request.size());
        char buffer[4096];
        for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;)
            answer.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return answer;
}

std::string bodyOf(const std::string &answer)
{
    // Everything after the first blank line is the body. For "HTTP/1.1 200 OK\r\n\r\nabc", end
    // points at the "\r\n\r\n", so end + 4 gives "abc". An answer without that separator gives an
    // empty body.
    const auto end = answer.find("\r\n\r\n");
    return end == std::string::npos ? std::string() : answer.substr(end + 4);
}

std::string fileBytes(const char *name)
{
    QFile file(QString::fromLatin1(name));
    // A missing or unreadable file gives an empty string, so an expectation of empty bytes cannot
    // tell "no file" from "empty file".
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

class PublishingTest : public MeterTest {
protected:
    void SetUp() override
    {
        MeterTest::SetUp();
        // The port is set before start() so that the server binds to it when locking. Tests reach
        // the port actually bound through port(), never through this value.
        setPublishingPortForTests(0);
        start();
        // Clearing happens after start() so that only the receiver calls and message boxes from
        // the test's own steps are counted.
        Recording::clear();
        testsupport::clearSeams();
        Form1->Edit1->setText(QStringLiteral("12000"));
        Form1->Edit2->setText(QStringLiteral("27500"));
        // With CheckBox5 checked, locking serves the page and each tick writes it.
        Form1->CheckBox5->setChecked(true);
    }

    int port() const { return Form1->IdHTTPServer1->BoundPort(); }
};

TEST_F(PublishingTest, LockServesTheDocumentEachTickWrites)
{
    // The server is up as soon as the lock begins, before any tick has written a file.
    click(Form1->SpeedButton1);
    ASSERT_TRUE(Form1->IdHTTPServer1->Active());
    // Nothing written yet in this folder: the server answers 500.
    EXPECT_EQ(fetch(port()).rfind("HTTP/1.1 500 Internal Server Error\r\n", 0), 0u);

    Recording::pushReading(57, 80);
    Form1->LMDHiTimer1->fire();
    // One tick writes exactly the document built from the pushed reading, and the next GET returns
    // the same bytes.
    EXPECT_EQ(fileBytes("level.html"), rules::levelDocument(57, 80));
    const std::string answer = fetch(port());
    EXPECT_EQ(answer.rfind("HTTP/1.1 200 OK\r\n", 0), 0u);
    EXPECT_EQ(bodyOf(answer), rules::levelDocument(57, 80));

    // While CheckBox5 is checked, stopping shuts the server down. Locking again binds it once more
    // without any message box.
    click(Form1->SpeedButton2);
    EXPECT_FALSE(Form1->IdHTTPServer1->Active());
    click(Form1->SpeedButton1);
    EXPECT_TRUE(Form1->IdHTTPServer1->Active());
    EXPECT_TRUE(shownTexts().isEmpty());
}

TEST_F(PublishingTest, APortInUseStopsTheLockBeforeTuning)
{
    // A listening socket on port 0 is given a free port by the system. getsockname reads that port
    // back, and it becomes the publishing port, so the server's own bind must fail.
    const int blocker = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    ASSERT_EQ(::bind(blocker, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(blocker, 1), 0);
    socklen_t length = sizeof address;
    ::getsockname(blocker, reinterpret_cast<sockaddr *>(&address), &length);
    setPublishingPortForTests(ntohs(address.sin_port));

    // The bind failure is reported before tuning starts: the receiver sees no calls. The level
    // window is still shown, SpeedButton1 stays disabled and the timer is off.
    click(Form1->SpeedButton1);
    EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("Could not bind socket. Address and port are already in use.")});
    EXPECT_TRUE(Recording::calls().empty());
    EXPECT_FALSE(Form1->IdHTTPServer1->Active());
    EXPECT_TRUE(Form5->isVisible());
    EXPECT_FALSE(Form1->SpeedButton1->isEnabled());
    EXPECT_FALSE(Form1->LMDHiTimer1->Enabled());
    ::close(blocker);
}

TEST_F(PublishingTest, AFailedDocumentWriteEndsMonitoringSilently)
{
    // A directory named level.html makes writing the file fail.
    ASSERT_TRUE(QDir().mkdir(QStringLiteral("level.html")));
    Form1->CheckBox3->setChecked(true);
    click(Form1->SpeedButton1);
    Recording::pushReading(60, 70);
    Form1->LMDHiTimer1->fire();
    // The failed write stops the timer and shows no message box.
    EXPECT_FALSE(Form1->LMDHiTimer1->Enabled());
    EXPECT_TRUE(shownTexts().isEmpty());
    EXPECT_TRUE(Form5->isVisible());
    EXPECT_FALSE(Form1->SpeedButton1->isEnabled());
    // The figures were already shown when the write failed.
    EXPECT_EQ(Form5->LMDGraphicLabel2->Caption(), QStringLiteral("60"));
}

// Unchecking CheckBox5 stops the writes, not the server. The second tick, with reading 41/51,
// leaves the file as the first tick wrote it.
TEST_F(PublishingTest, ClosingTheLevelWindowOrUncheckingKeepsTheServerRunning)
{
    click(Form1->SpeedButton1);
    Recording::pushReading(40, 50);
    Form1->LMDHiTimer1->fire();
    Form1->CheckBox5->setChecked(false);
    Recording::pushReading(41, 51);
    Form1->LMDHiTimer1->fire();
    EXPECT_EQ(fileBytes("level.html"), rules::levelDocument(40, 50));

    // Closing the level window turns the timer off on the next tick, but the server keeps serving
    // the last file.
    Form5->close();
    Form1->LMDHiTimer1->fire();
    EXPECT_FALSE(Form1->LMDHiTimer1->Enabled());
    EXPECT_TRUE(Form1->IdHTTPServer1->Active());
    // A stop with the box unchecked leaves the server alone.
    click(Form1->SpeedButton2);
    EXPECT_TRUE(Form1->IdHTTPServer1->Active());
    EXPECT_EQ(bodyOf(fetch(port())), rules::levelDocument(40, 50));

    // Closing the main window with the box checked again does stop the server.
    Form1->CheckBox5->setChecked(true);
    Form1->close();
    EXPECT_FALSE(Form1->IdHTTPServer1->Active());
}

}  // namespace
