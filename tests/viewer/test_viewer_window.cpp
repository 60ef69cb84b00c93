/*
 * Drives the viewer window through its buttons and fires its poll timer by hand. The answers come
 * from the meter's real server or from a FakePeer, both reached on loopback by redirecting port
 * 80. Each case checks the two captions and their left edges, whether polling is on, and which
 * message boxes were recorded. The fixture puts each case in a temporary current folder and clears
 * the recorded seams last, so anything recorded during setup is not counted.
 */
#include "meter/level_publishing.h"
#include "platform/http_server.h"
#include "tests/support/net_peers.h"
#include "tests/support/screen_reader.h"
#include "tests/support/seams.h"
#include "viewer/Unit1.h"

#include <QDir>
#include <QFontInfo>
#include <QTemporaryDir>
#include <atomic>
#include <gtest/gtest.h>

using namespace std::chrono_literals;
using testsupport::shownTexts;

namespace {

// The trailing space belongs to the text, and shownTexts is compared against it exactly.
const QString connectionError = QStringLiteral("Ошибка соединения ");

// The viewer against the meter's real server on a free port, which the
// client reaches for every request that names port 80.
class Viewer : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        QDir::setCurrent(dir_.path());
        // Port 0 makes the server bind a free port, which BoundPort reports and the redirect uses.
        server_.setDefaultPort(0);
        // Each request is counted before the meter answers, so requests_ tells how many fetches
        // reached the server.
        server_.OnCommandGet = [this](const platform::HttpRequest &request, platform::HttpResponseInfo &response) {
            requests_.fetch_add(1);
            meter::answerLevelRequest(request, response);
        };
        server_.setActive(true);
        redirectTo(server_.BoundPort());
        // Ticks are run by hand; the real rhythm would only add stray ones.
        form_.LMDHiTimer1->setInterval(3'600'000);
        // Room for a loaded machine; the odd peers set a short one of their own.
        form_.IdHTTP1.ReadTimeout = 2000ms;
        testsupport::clearSeams();
    }
    // Clearing the redirect keeps later cases from reaching this server's port, which closes with
    // the fixture.
    void TearDown() override { platform::TIdHTTP::redirectPortForTests(0, 0); }

    static void redirectTo(int port) { platform::TIdHTTP::redirectPortForTests(80, port); }
    // The form joins the four fields with dots; four empty fields give "...".
    static void typeAddress(TForm1 &form, const char *a, const char *b, const char *c, const char *d)
    {
        form.Edit1->setText(QString::fromLatin1(a));
        form.Edit2->setText(QString::fromLatin1(b));
        form.Edit3->setText(QString::fromLatin1(c));
        form.Edit4->setText(QString::fromLatin1(d));
    }
    static void connectToLoopback(TForm1 &form)
    {
        typeAddress(form, "127", "0", "0", "1");
        form.SpeedButton1->click();
    }
    void connectToLoopback() { connectToLoopback(form_); }
    // Polling is nothing more than the timer's enabled flag, which each tick turns off and turns
    // back on only when it completes.
    bool polling() const { return form_.LMDHiTimer1->Enabled(); }
    QString level() const { return form_.LMDGraphicLabel1->Caption(); }
    QString quality() const { return form_.LMDGraphicLabel2->Caption(); }

    QTemporaryDir dir_;
    platform::TIdHTTPServer server_;
    std::atomic<int> requests_{0};
    TForm1 form_;
};

}  // namespace

TEST_F(Viewer, WindowAsDesigned)
{
    // A fresh form is used because SetUp changed form_'s interval and read time-out.
    TForm1 fresh;
    EXPECT_EQ(fresh.windowTitle(), QStringLiteral("Orlo client 1.01"));
    EXPECT_EQ(fresh.size(), QSize(1007, 396));
    EXPECT_EQ(fresh.minimumSize(), fresh.maximumSize());
    EXPECT_TRUE(fresh.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(fresh.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(fresh.LMDGraphicLabel1->Caption(), QStringLiteral("100"));
    EXPECT_EQ(fresh.LMDGraphicLabel1->Left(), 2);
    EXPECT_EQ(fresh.LMDGraphicLabel2->Caption(), QStringLiteral("100"));
    EXPECT_EQ(fresh.LMDGraphicLabel2->Left(), 517);
    EXPECT_EQ(fresh.LMDGraphicLabel3->Caption(), QStringLiteral("СИГНАЛ (L)"));
    EXPECT_EQ(fresh.LMDGraphicLabel4->Caption(), QStringLiteral("КАЧЕСТВО (Q)"));
    EXPECT_EQ(QFontInfo(fresh.LMDGraphicLabel3->font()).family(), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(QFontInfo(fresh.LMDGraphicLabel4->font()).family(), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(fresh.SpeedButton1->text(), QStringLiteral("Подключиться"));
    EXPECT_EQ(fresh.SpeedButton2->text(), QStringLiteral("Разорвать"));
    EXPECT_EQ(fresh.Label1->text(), QStringLiteral("IP address"));
    for (const char *name : {"Shape1", "Panel3", "Edit1", "Edit2", "Edit3", "Edit4", "LMDHiTimer1"})
        EXPECT_NE(fresh.findChild<QObject *>(QString::fromLatin1(name)), nullptr) << name;
    EXPECT_TRUE(fresh.Edit1->text().isEmpty());
    EXPECT_EQ(fresh.LMDHiTimer1->Interval(), 1000);
    EXPECT_FALSE(fresh.LMDHiTimer1->Enabled());
}

TEST_F(Viewer, ConnectThenEachTickShowsTheFigures)
{
    meter::writeLevelDocument(57, 80);
    connectToLoopback();
    EXPECT_TRUE(polling());
    EXPECT_EQ(requests_.load(), 1);
    // The connect fetches once and discards the reply, so the caption keeps its initial "100".
    EXPECT_EQ(level(), QStringLiteral("100")) << "the connect's answer is not shown";

    const struct {
        int q, l;
        const char *quality, *level;
        int qualityLeft, levelLeft;
    } ticks[] = {
        {57, 80, "57", "80", 580, 71},
        {57, 100, "57", "100", 580, 10},
        {100, 99, "100", "99", 517, 71},
        {-5, 0, "-5", "0", 580, 71},
    };
    for (const auto &t : ticks) {
        meter::writeLevelDocument(t.q, t.l);
        form_.LMDHiTimer1->fire();
        EXPECT_EQ(quality(), QString::fromLatin1(t.quality));
        EXPECT_EQ(level(), QString::fromLatin1(t.level));
        EXPECT_EQ(form_.LMDGraphicLabel2->Left(), t.qualityLeft) << t.quality;
        EXPECT_EQ(form_.LMDGraphicLabel1->Left(), t.levelLeft) << t.level;
        EXPECT_TRUE(polling());
    }
    EXPECT_TRUE(shownTexts().isEmpty());

    // Disconnecting is the only thing here that leaves polling off after a tick that succeeded.
    form_.SpeedButton2->click();
    EXPECT_FALSE(polling());
}

// A screen reader reads the figures as static text named by their values,
// and hears each new value.
TEST_F(Viewer, AScreenReaderReadsTheFiguresOfEachTick)
{
    // The reader starts before the connect, so exactly one NameChanged per figure is expected from
    // the single tick.
    testsupport::ScreenReader reader;
    meter::writeLevelDocument(57, 80);
    connectToLoopback();
    form_.LMDHiTimer1->fire();
    for (const auto &[figure, value] : {std::pair{form_.LMDGraphicLabel1, "80"}, {form_.LMDGraphicLabel2, "57"}}) {
        EXPECT_EQ(testsupport::accessibleRole(figure), QAccessible::StaticText) << value;
        EXPECT_EQ(testsupport::accessibleName(figure), QString::fromLatin1(value));
        const auto notices = reader.noticesFrom(figure);
        ASSERT_EQ(notices.size(), 1u) << value;
        EXPECT_EQ(notices[0].type, QAccessible::NameChanged) << value;
        EXPECT_EQ(notices[0].name, QString::fromLatin1(value));
    }
    EXPECT_EQ(testsupport::accessibleName(form_.LMDGraphicLabel4), QStringLiteral("КАЧЕСТВО (Q)"));
}

TEST_F(Viewer, NoDocumentYetPollsWithoutAMessageAndTheTickStops)
{
    // The connect's exception is not a socket error, so no message appears and the timer stays on.
    // The tick then gets an empty reply, whose cut level is empty, so StrToInt ends the tick
    // before the caption changes.
    connectToLoopback();  // 500: not a socket error
    EXPECT_TRUE(polling());
    form_.LMDHiTimer1->fire();
    EXPECT_FALSE(polling());
    EXPECT_EQ(level(), QStringLiteral("100"));
    EXPECT_TRUE(shownTexts().isEmpty());
}

TEST_F(Viewer, StoppedServerStopsPollingAfterOneMessage)
{
    meter::writeLevelDocument(57, 80);
    connectToLoopback();
    // The next fetch fails on the socket, which shows one message. Then parsing the empty reply
    // ends the tick with polling off.
    server_.setActive(false);
    form_.LMDHiTimer1->fire();
    EXPECT_FALSE(polling());
    EXPECT_EQ(shownTexts(), QStringList{connectionError});
    EXPECT_EQ(level(), QStringLiteral("100"));
}

TEST_F(Viewer, ConnectFailingOnTheSocketShowsTheMessageAndDoesNotPoll)
{
    server_.setActive(false);
    connectToLoopback();  // refused
    EXPECT_FALSE(polling());
    typeAddress(form_, "", "", "", "");  // "...": no such host
    form_.SpeedButton1->click();
    EXPECT_FALSE(polling());
    // Each click records its own message, so two refusals give two entries in order.
    EXPECT_EQ(shownTexts(), (QStringList{connectionError, connectionError}));
}

TEST_F(Viewer, OddPeersStopPollingSilently)
{
    // A whole document, but more than 64 KiB of it, with and without its length.
    const std::string huge = "Q:5|L:42</wml>" + std::string(1 << 20, ' ');
    // Connection: close lets the peer end the answer by closing, which the last case relies on
    // because it sends no length.
    const std::string headOk = "HTTP/1.1 200 OK\r\nConnection: close\r\n";
    const struct {
        const char *what;
        std::string reply;
        bool holdOpen;
        const char *levelAfter;
        std::chrono::milliseconds dripEvery = 0ms;
    } peers[] = {
        {"garbage", headOk + "Content-Length: 5\r\n\r\nhello", false, "100"},
        {"level only", headOk + "Content-Length: 10\r\n\r\nL:42</wml>", false, "42"},
        {"not HTTP", "<html>hi</html>\r\n\r\n", false, "100"},
        {"never answers", "", true, "100"},
        // Each byte comes well within the read time-out, the whole answer not.
        {"drips its answer", headOk + "Content-Length: 14\r\n\r\nQ:5|L:42</wml>", false, "100", 20ms},
        {"oversized, announced", headOk + "Content-Length: " + std::to_string(huge.size()) + "\r\n\r\n" + huge, false, "100"},
        {"oversized, to the close", headOk + "\r\n" + huge, false, "100"},
    };
    for (const auto &p : peers) {
        // Each peer gets a new form, so one peer's captions and timer state cannot carry into the
        // next.
        TForm1 form;
        form.LMDHiTimer1->setInterval(3'600'000);
        form.IdHTTP1.ReadTimeout = 300ms;
        testsupport::FakePeer peer(p.reply, p.holdOpen, p.dripEvery);
        // This replaces the fixture's redirect; TearDown clears it after the last peer.
        redirectTo(peer.port());
        connectToLoopback(form);
        EXPECT_TRUE(form.LMDHiTimer1->Enabled()) << p.what;
        form.LMDHiTimer1->fire();
        EXPECT_FALSE(form.LMDHiTimer1->Enabled()) << p.what;
        EXPECT_EQ(form.LMDGraphicLabel1->Caption(), QString::fromLatin1(p.levelAfter)) << p.what;
        EXPECT_EQ(form.LMDGraphicLabel2->Caption(), QStringLiteral("100")) << p.what;
    }
    // None of these peers leads to a message box, so the client's failures here are not socket
    // errors.
    EXPECT_TRUE(shownTexts().isEmpty());
}

// A level of 60 000 zeros and a digit (the answer still under 64 KiB) is a
// number: it is shown, and the next poll comes.
TEST_F(Viewer, AnOverlongFigureIsShownAndPollingGoesOn)
{
    // The 60 001 characters parse to 7, so polling continues and levelLeft gives 71, as for any
    // value under 100.
    const std::string digits = std::string(60'000, '0') + '7';
    const std::string body = "Q:5|L:" + digits + "</wml>";
    testsupport::FakePeer peer("HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: " +
                               std::to_string(body.size()) + "\r\n\r\n" + body);
    redirectTo(peer.port());
    connectToLoopback();
    form_.LMDHiTimer1->fire();
    EXPECT_TRUE(polling());
    EXPECT_EQ(level(), QString::fromStdString(digits));
    EXPECT_EQ(form_.LMDGraphicLabel1->Left(), 71);
    EXPECT_EQ(quality(), QStringLiteral("5"));
    // Painting the caption of the full length still yields an image.
    EXPECT_FALSE(form_.LMDGraphicLabel1->grab().isNull());
    EXPECT_TRUE(shownTexts().isEmpty());
}

TEST_F(Viewer, DisconnectWhileIdleChangesNothing)
{
    form_.SpeedButton2->click();
    EXPECT_FALSE(polling());
    EXPECT_TRUE(shownTexts().isEmpty());
    // Without a connect, no request reaches the server.
    EXPECT_EQ(requests_.load(), 0);
}
