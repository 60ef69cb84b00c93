/*
 * Exercises the platform layer that the rest of the program calls: integer parsing with its
 * conversion message, mapping of decorated entry names and library names, the high-resolution
 * timer and the message pump, code-page 1251 text conversion, line saving with two styles of error
 * message, the save dialog, and whole-file reads and replaces. Most tests make one call and
 * compare its exact result or the exact message of the exception it raises. The helpers in the
 * anonymous namespace read and write raw bytes through QFile, so the checks do not depend on the
 * code under test. The full-disk and read-only cases run on a SmallDisk of fixed size.
 */
#include "platform/application.h"
#include "platform/errno_text.h"
#include "platform/errors.h"
#include "platform/hitimer.h"
#include "platform/module.h"
#include "platform/strtoint.h"
#include "platform/save_dialog.h"
#include "platform/text_codec.h"
#include "platform/text_file.h"
#include "platform/whole_file.h"
#include "tests/support/seams.h"
#include "tests/support/small_disk.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace platform;

TEST(StrToInt, AcceptsWholeNumbersWithLeadingBlanks)
{
    // Each pair is an input text and its expected value; "012000" shows that a leading zero still
    // reads as decimal, not octal.
    const std::pair<const char *, int> cases[] = {
        {"0", 0}, {"27500", 27500}, {"  4444", 4444}, {"-1", -1}, {"+7", 7},
        {"2147483647", 2147483647}, {"-2147483648", INT32_MIN}, {"012000", 12000},
    };
    // The text is streamed into the failure output so that a failing case names its input.
    for (const auto &[text, value] : cases)
        EXPECT_EQ(StrToInt(QString::fromLatin1(text)), value) << text;
}

TEST(StrToInt, RejectsEverythingElseWithTheConversionMessage)
{
    // "2147483648" and "-2147483649" lie one past each end of the 32-bit range, and "4444 " shows
    // that a trailing blank is refused even though leading blanks are accepted.
    const char *cases[] = {"", " ", "27500a", "27 500", "4444 ", "-", "2147483648", "-2147483649", "1e3", "0x10"};
    for (const char *text : cases) {
        try {
            StrToInt(QString::fromLatin1(text));
            // Reached only when nothing was thrown; an exception of any other type escapes the
            // loop and fails the test.
            ADD_FAILURE() << "accepted " << text;
        } catch (const EConvertError &error) {
            // The message quotes the input exactly as given, including the empty and all-blank
            // texts.
            EXPECT_EQ(error.message(), QStringLiteral("'%1' is not a valid integer value").arg(QString::fromLatin1(text)));
        }
    }
}

TEST(Module, DecoratedNamesMapToPlainEntries)
{
    // A decorated name loses its leading '?' and everything from "@@" on, while an undecorated
    // name passes through unchanged.
    EXPECT_EQ(exportedEntryName("?QZ_InitDevCtl@@YGHXZ"), "QZ_InitDevCtl");
    EXPECT_EQ(exportedEntryName("?QZ_TuneSatChannel@@YGHJPAJHH@Z"), "QZ_TuneSatChannel");
    EXPECT_EQ(exportedEntryName("plain"), "plain");
    // The ".dll" extension is matched in any letter case and becomes ".so", with "lib" put in
    // front.
    EXPECT_EQ(platformLibraryName("QZUSBAPI.dll"), "libQZUSBAPI.so");
    EXPECT_EQ(platformLibraryName("QZUSBAPI.DLL"), "libQZUSBAPI.so");
}

TEST(Module, AFailedLoadFindsNothing)
{
    const ModuleHandle none = LoadLibrary("NoSuchLibraryAnywhere.dll");
    // A failed load yields a handle below 32, and looking up an entry in that handle yields null.
    EXPECT_LT(none, 32u);
    EXPECT_EQ(GetProcAddress(none, "?QZ_InitDevCtl@@YGHXZ"), nullptr);
}

TEST(Timer, TicksAfterItsIntervalAndStaysOffAfterAnError)
{
    TLMDHiTimer timer(nullptr, "LMDHiTimer1", 20);
    int ticks = 0;
    // The handler switches the timer off before its work and back on after it, so the throw on the
    // second tick leaves the timer off.
    timer.OnTimer = [&] {
        timer.setEnabled(false);
        ++ticks;
        if (ticks == 2)
            throw EInOutError(QStringLiteral("File access denied"));
        timer.setEnabled(true);
    };
    timer.setEnabled(true);
    // Waits up to 2000 ms for the second tick at the 20 ms interval.
    QTRY_COMPARE_WITH_TIMEOUT(ticks, 2, 2000);
    EXPECT_FALSE(timer.Enabled());
    // Four more intervals pass with no third tick, which proves the timer stayed off after the
    // throw.
    QTest::qWait(80);
    EXPECT_EQ(ticks, 2);
    // The exception raised inside the handler must not lead to any text being shown.
    EXPECT_TRUE(testsupport::shownTexts().isEmpty());
}

TEST(Timer, EnablingAnEnabledTimerKeepsItsRhythm)
{
    TLMDHiTimer timer(nullptr, "t", 200);
    int ticks = 0;
    qint64 tickedAt = 0;
    QElapsedTimer clock;
    // The moment of the tick itself, not of the poll that sees it.
    timer.OnTimer = [&] {
        if (++ticks == 1)
            tickedAt = clock.elapsed();
    };
    // The clock starts just before the first enable, so tickedAt counts from that moment.
    clock.start();
    timer.setEnabled(true);
    // The second enable lands inside the first 200 ms interval.
    QTest::qWait(120);
    timer.setEnabled(true);
    QTRY_VERIFY_WITH_TIMEOUT(ticks >= 1, 2000);
    // A restart at the second enable would tick at 320 ms.
    EXPECT_LT(tickedAt, 300);
}

TEST(PendingMessages, PacedRunsQueuedCallsAtEveryCallAndStillTicksTimers)
{
    // Kept alive for the whole test so that every ProcessMessages call below runs while it exists.
    const PacedMessages paced;
    QObject receiver;
    // In each of 200 rounds, a call queued just before ProcessMessages must already have run when
    // it returns.
    for (int call = 0; call < 200; ++call) {
        bool ran = false;
        QMetaObject::invokeMethod(&receiver, [&ran] { ran = true; }, Qt::QueuedConnection);
        ProcessMessages();
        ASSERT_TRUE(ran) << "call " << call;
    }
    // Timers come from the window system's side: asked for within the pace.
    TLMDHiTimer timer(nullptr, "t", 0);
    int ticks = 0;
    timer.OnTimer = [&] { ++ticks; };
    timer.setEnabled(true);
    QElapsedTimer bound;
    bound.start();
    // The 2000 ms bound turns a timer that never ticks into a failure instead of a hang.
    while (ticks < 3 && !bound.hasExpired(2000))
        ProcessMessages();
    EXPECT_GE(ticks, 3);
}

TEST(TextCodec, CatalogueBytesDecodeAsUtf8OrCodePage1251)
{
    // The same text given as UTF-8 bytes and as code-page 1251 bytes must decode to one string, so
    // the decoder has to tell the two encodings apart.
    EXPECT_EQ(decodeCatalogueText("Astra 19.2E"), QStringLiteral("Astra 19.2E"));
    EXPECT_EQ(decodeCatalogueText("\xD0\xA1\xD0\xBF\xD1\x83"), QStringLiteral("Спу"));
    EXPECT_EQ(decodeCatalogueText("\xD1\xEF\xF3"), QStringLiteral("Спу"));
    EXPECT_EQ(encodeAnsi(QStringLiteral("Спу 1")), std::string("\xD1\xEF\xF3 1"));
    // A character with no code-page 1251 form is written as '?'.
    EXPECT_EQ(encodeAnsi(QStringLiteral("a\u4e2db")), std::string("a?b"));
}

TEST(TextFile, SavesLinesInCodePage1251WithCrLf)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("log.txt"));
    // The empty second line still gets its own CR LF, so the file ends with two line ends.
    saveLinesAnsi(path, {QStringLiteral("Частота 12000"), QString()});
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("\xD7\xE0\xF1\xF2\xEE\xF2\xE0 12000\r\n\r\n"));
}

TEST(TextFile, AFileThatCannotBeCreatedRaisesInEitherStyle)
{
    QTemporaryDir dir;
    // The parent folder does not exist, so the file cannot be created.
    const QString path = dir.filePath(QStringLiteral("missing/log.txt"));
    try {
        saveLinesAnsi(path, {QStringLiteral("x")});
        ADD_FAILURE();
    } catch (const EInOutError &error) {
        // The default style raises only the short message.
        EXPECT_EQ(error.message(), QStringLiteral("File not found"));
    }
    try {
        saveLinesAnsi(path, {QStringLiteral("x")}, SaveErrorStyle::Create);
        ADD_FAILURE();
    } catch (const EInOutError &error) {
        // The Create style names the path and appends the system's sentence for the error.
        EXPECT_EQ(error.message(), QStringLiteral("Cannot create file \"%1\". No such file or directory.").arg(path));
    }
}

TEST(SaveDialog, CompletesTheNameAndLeavesTheCurrentDirectory)
{
    TSaveDialog dialog(nullptr, "SaveDialog1");
    dialog.DefaultExt = QStringLiteral("txt");
    const QString before = QDir::currentPath();
    TSaveDialog::setAnswerHook([](const TSaveDialog &) { return std::optional<QString>(QStringLiteral("report")); });
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.FileName, QDir(before).absoluteFilePath(QStringLiteral("report.txt")));
    EXPECT_EQ(dialog.completedName(QStringLiteral("/tmp/a.b/report")), QStringLiteral("/tmp/a.b/report.txt"));
    EXPECT_EQ(dialog.completedName(QStringLiteral("/tmp/map.png")), QStringLiteral("/tmp/map.png"));
    TSaveDialog::setAnswerHook([](const TSaveDialog &) { return std::optional<QString>(); });
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(QDir::currentPath(), before);
}

namespace {

std::string bytesOf(const QString &path)
{
    QFile file(path);
    // Returns "<missing>" when the file cannot be read, so a failed comparison still prints
    // something readable.
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string("<missing>");
}

void writeBytes(const QString &path, const std::string &bytes)
{
    QFile file(path);
    // A failing ASSERT inside a void helper returns only from the helper; the test itself goes on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes.data(), qint64(bytes.size())), qint64(bytes.size()));
}

// The message of the input/output error that a save raises, or "<saved>".
QString saveMessage(const QString &path, const QStringList &lines, SaveErrorStyle style)
{
    try {
        saveLinesAnsi(path, lines, style);
        return QStringLiteral("<saved>");
    } catch (const EInOutError &error) {
        return error.message();
    }
}

QStringList reportOf(int lines)
{
    QStringList report;
    // Every line has the same shape with Cyrillic words, so the line count sets the size of the
    // saved file.
    for (int i = 0; i < lines; ++i)
        report << QStringLiteral("%1. 12000 H 27500 Качество 57 Уровень 80").arg(i);
    return report;
}

}  // namespace

TEST(ErrorWords, UnlistedNumbersFallBackToTheSystemsWords)
{
    // ENOSPC has its own text, while EIO falls back to the generic words followed by its number.
    EXPECT_EQ(inOutErrorText(ENOSPC), QStringLiteral("Disk full"));
    EXPECT_EQ(inOutWords(EIO), "I/O error 5");
    // EACCES has its own sentence; EIO uses the system's sentence with a full stop added.
    EXPECT_EQ(openFailureWords(EACCES), "Access is denied.");
    EXPECT_EQ(openFailureWords(EIO), "Input/output error.");
    EXPECT_EQ(errnoSentence(ENOENT), "No such file or directory.");
}

TEST(WholeFile, ReadsAFileByTheBytesOfItsName)
{
    QTemporaryDir dir;
    const std::string name = QFile::encodeName(dir.path()).toStdString() + "/\xCC\xE8\xF0.ini";  // "Мир" in code page 1251
    // The embedded NUL, the CR LF and the 200000 bytes that follow check that the read neither
    // stops at a zero byte nor cuts a large file short.
    const std::string bytes = std::string("2=\0x\r\n", 6) + std::string(200000, 'y');
    // A false result means the replace succeeded.
    ASSERT_FALSE(replaceWholeFile(name, bytes));
    const FileContents file = readWholeFile(name);
    EXPECT_TRUE(file.opened);
    EXPECT_EQ(file.error, 0);
    EXPECT_EQ(file.bytes, bytes);
}

TEST(WholeFile, RefusesWhatIsNoRegularFileWithoutWaiting)
{
    QTemporaryDir dir;
    const std::string folder = QFile::encodeName(dir.path()).toStdString() + '/';
    // Makes one entry of each kind that is not a regular file, plus two symbolic links, one to the
    // fifo and one to a device.
    ASSERT_EQ(::mkdir((folder + "folder").c_str(), 0755), 0);
    ASSERT_EQ(::mkfifo((folder + "fifo").c_str(), 0644), 0);
    ASSERT_EQ(::symlink((folder + "fifo").c_str(), (folder + "link").c_str()), 0);
    ASSERT_EQ(::symlink("/dev/zero", (folder + "device").c_str()), 0);
    ASSERT_TRUE(testsupport::makeSocketEntry(folder + "socket"));

    // Only the folder reports EISDIR; every other entry that is not a regular file, whether
    // reached directly or through a link, reports EACCES. Opening the fifo for reading would block
    // until a writer appeared, so reaching the checks shows the reader never opened it.
    const std::pair<const char *, int> cases[] = {
        {"folder", EISDIR}, {"fifo", EACCES}, {"link", EACCES}, {"device", EACCES}, {"socket", EACCES}, {"missing", ENOENT},
    };
    for (const auto &[name, error] : cases) {
        const FileContents file = readWholeFile(folder + name);
        EXPECT_FALSE(file.opened) << name;
        EXPECT_EQ(file.error, error) << name;
        EXPECT_TRUE(file.bytes.empty()) << name;
    }
}

TEST(TextFile, ASaveReplacesTheEarlierFileAndKeepsItsPermissions)
{
    QTemporaryDir dir;
    const QString report = dir.filePath(QStringLiteral("report.txt"));
    writeBytes(report, "earlier");
    // Gives the earlier file a mode that the save must carry over to the new file.
    ASSERT_EQ(::chmod(QFile::encodeName(report).constData(), 0640), 0);
    saveLinesAnsi(report, {QStringLiteral("new")});
    EXPECT_EQ(bytesOf(report), "new\r\n");
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(report).constData(), &info), 0);
    // Only the permission bits are compared.
    EXPECT_EQ(info.st_mode & 0777, 0640u);

    // Through a link the file it names is replaced; the link stays.
    const QString link = dir.filePath(QStringLiteral("link.txt"));
    ASSERT_TRUE(QFile::link(report, link));
    saveBytes(link, "via link");
    EXPECT_EQ(bytesOf(report), "via link");
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    // Exactly two entries remain: no temporary file is left behind, and the link was not replaced
    // by a regular file.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::System | QDir::Hidden), (QStringList{"link.txt", "report.txt"}));
}

TEST(TextFile, OnAFullDiskTheEarlierFileStaysWhole)
{
    testsupport::SmallDisk disk(32 * 1024);
    SKIP_WITHOUT_SMALL_DISK(disk);
    const QString report = disk.filePath(QStringLiteral("report.txt"));
    const std::string earlier(3400, 'e');
    writeBytes(report, earlier);
    for (const SaveErrorStyle style : {SaveErrorStyle::InOut, SaveErrorStyle::Create}) {
        // 1001 report lines do not fit on the 32 KiB disk, and both styles must report "Disk
        // full".
        EXPECT_EQ(saveMessage(report, reportOf(1001), style), QStringLiteral("Disk full"));
        // Compared with == so that a failure prints the size rather than 3400 bytes.
        EXPECT_TRUE(bytesOf(report) == earlier) << bytesOf(report).size() << " bytes";
        // No partial or temporary file is left beside the report.
        EXPECT_EQ(disk.entries(), QStringList{QStringLiteral("report.txt")});
    }
    // Nothing of the failed saves holds the room: a save that fits goes through.
    EXPECT_EQ(saveMessage(report, reportOf(500), SaveErrorStyle::InOut), QStringLiteral("<saved>"));
    // The expected size is the 500 lines joined by CR LF plus 2 bytes for the final CR LF.
    EXPECT_EQ(bytesOf(report).size(), std::size_t(encodeAnsi(reportOf(500).join("\r\n")).size() + 2));
}

TEST(TextFile, InAReadOnlyFolderTheEarlierFileStaysWhole)
{
    testsupport::SmallDisk disk(1 << 20);
    SKIP_WITHOUT_SMALL_DISK(disk);
    const QString report = disk.filePath(QStringLiteral("report.txt"));
    writeBytes(report, "earlier\r\n");
    // An empty result means the disk is now read-only; otherwise the text gives the reason the
    // test is skipped.
    const std::string refused = disk.makeReadOnly();
    if (!refused.empty())
        GTEST_SKIP() << refused;
    // The same refused save gives the short access message in one style and the path with the
    // system's sentence in the other.
    EXPECT_EQ(saveMessage(report, reportOf(3), SaveErrorStyle::InOut), QStringLiteral("File access denied"));
    EXPECT_EQ(saveMessage(report, reportOf(3), SaveErrorStyle::Create),
              QStringLiteral("Cannot create file \"%1\". Read-only file system.").arg(report));
    EXPECT_EQ(bytesOf(report), "earlier\r\n");
    EXPECT_EQ(disk.entries(), QStringList{QStringLiteral("report.txt")});
}
