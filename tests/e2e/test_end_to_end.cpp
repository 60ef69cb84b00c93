// Both programs' windows in processes of their own, meeting over HTTP on
// port 80 inside a private network namespace, so nothing else on the
// machine is touched and the privileged port is ours.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A fresh network namespace holding only the loopback interface, up.
bool enterPrivateNetwork(std::string &why)
{
    if (::unshare(CLONE_NEWNET) != 0) {
        why = std::string("unshare(CLONE_NEWNET) refused: ") + std::strerror(errno);
        return false;
    }
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    ifreq request{};
    std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    const bool up = fd >= 0 && ::ioctl(fd, SIOCGIFFLAGS, &request) == 0 &&
                    (request.ifr_flags |= IFF_UP | IFF_RUNNING, ::ioctl(fd, SIOCSIFFLAGS, &request) == 0);
    if (fd >= 0)
        ::close(fd);
    if (!up)
        why = "cannot bring the loopback interface up";
    return up;
}

// Output lines of a driver so far.
struct Driver {
    QProcess process;
    QStringList lines;

    void start(const QString &program, const QString &folder)
    {
        process.setWorkingDirectory(folder);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(environment);
        QObject::connect(&process, &QProcess::readyReadStandardOutput, [this] {
            while (process.canReadLine())
                lines << QString::fromUtf8(process.readLine()).trimmed();
        });
        process.start(QStringLiteral(VELMORA_BIN_DIR "/") + program, {});
    }
    bool said(const QString &line) const { return lines.contains(line); }
    int count(const QString &line) const { return static_cast<int>(lines.count(line)); }
    QString last(const QString &prefix) const
    {
        for (auto it = lines.crbegin(); it != lines.crend(); ++it)
            if (it->startsWith(prefix))
                return *it;
        return {};
    }
};

TEST(EndToEnd, TheViewerFollowsTheMeterOverPort80AndStopsWithIt)
{
    std::string why;
    if (::geteuid() != 0 || !enterPrivateNetwork(why))
        GTEST_SKIP() << "a private network namespace is not permitted here (needs root for unshare -n): " << why;

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    Driver meter, viewer;
    meter.start(QStringLiteral("e2e_meter_driver"), folder.path());
    QTRY_VERIFY_WITH_TIMEOUT(meter.said(QStringLiteral("publishing 1")), 10000);
    EXPECT_FALSE(meter.last(QStringLiteral("message")).size()) << meter.lines.join('\n').toStdString();

    // The first publishing tick writes the document the viewer will show.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(folder.filePath(QStringLiteral("level.html"))), 10000);
    viewer.start(QStringLiteral("e2e_viewer_driver"), folder.path());
    QTRY_VERIFY_WITH_TIMEOUT(viewer.last(QStringLiteral("figures")).size() &&
                                 viewer.last(QStringLiteral("figures")) != QStringLiteral("figures 100 100"),
                             15000);
    const QStringList figures = viewer.last(QStringLiteral("figures")).split(' ');
    ASSERT_EQ(figures.size(), 3);
    EXPECT_GT(figures[1].toInt(), 0);  // locked on the stand-in's sky: a level
    EXPECT_GT(figures[2].toInt(), 0);  // and a quality
    EXPECT_TRUE(viewer.said(QStringLiteral("polling 1")));

    // Stopping the meter closes its server: one message, then no polling.
    meter.process.write("stop\n");
    QTRY_VERIFY_WITH_TIMEOUT(meter.said(QStringLiteral("stopped 0")), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(viewer.said(QStringLiteral("message Ошибка соединения")) &&
                                 viewer.last(QStringLiteral("polling")) == QStringLiteral("polling 0"),
                             15000);
    QTest::qWait(1500);
    EXPECT_EQ(viewer.count(QStringLiteral("message Ошибка соединения")), 1);
    EXPECT_EQ(viewer.last(QStringLiteral("polling")), QStringLiteral("polling 0"));

    viewer.process.kill();
    meter.process.closeWriteChannel();
    EXPECT_TRUE(meter.process.waitForFinished(10000));
    viewer.process.waitForFinished(5000);
}

}  // namespace
