#include "platform/errors.h"
#include "platform/hitimer.h"
#include "platform/module.h"
#include "platform/strtoint.h"
#include "platform/save_dialog.h"
#include "platform/text_codec.h"
#include "platform/text_file.h"
#include "tests/support/seams.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace platform;

TEST(StrToInt, AcceptsWholeNumbersWithLeadingBlanks)
{
    const std::pair<const char *, int> cases[] = {
        {"0", 0}, {"27500", 27500}, {"  4444", 4444}, {"-1", -1}, {"+7", 7},
        {"2147483647", 2147483647}, {"-2147483648", INT32_MIN}, {"012000", 12000},
    };
    for (const auto &[text, value] : cases)
        EXPECT_EQ(StrToInt(QString::fromLatin1(text)), value) << text;
}

TEST(StrToInt, RejectsEverythingElseWithTheConversionMessage)
{
    const char *cases[] = {"", " ", "27500a", "27 500", "4444 ", "-", "2147483648", "-2147483649", "1e3", "0x10"};
    for (const char *text : cases) {
        try {
            StrToInt(QString::fromLatin1(text));
            ADD_FAILURE() << "accepted " << text;
        } catch (const EConvertError &error) {
            EXPECT_EQ(error.message(), QStringLiteral("'%1' is not a valid integer value").arg(QString::fromLatin1(text)));
        }
    }
}

TEST(Module, DecoratedNamesMapToPlainEntries)
{
    EXPECT_EQ(exportedEntryName("?QZ_InitDevCtl@@YGHXZ"), "QZ_InitDevCtl");
    EXPECT_EQ(exportedEntryName("?QZ_TuneSatChannel@@YGHJPAJHH@Z"), "QZ_TuneSatChannel");
    EXPECT_EQ(exportedEntryName("plain"), "plain");
    EXPECT_EQ(platformLibraryName("QZUSBAPI.dll"), "libQZUSBAPI.so");
    EXPECT_EQ(platformLibraryName("QZUSBAPI.DLL"), "libQZUSBAPI.so");
}

TEST(Module, AFailedLoadFindsNothing)
{
    const ModuleHandle none = LoadLibrary("NoSuchLibraryAnywhere.dll");
    EXPECT_LT(none, 32u);
    EXPECT_EQ(GetProcAddress(none, "?QZ_InitDevCtl@@YGHXZ"), nullptr);
}

TEST(Timer, TicksAfterItsIntervalAndStaysOffAfterAnError)
{
    TLMDHiTimer timer(nullptr, "LMDHiTimer1", 20);
    int ticks = 0;
    timer.OnTimer = [&] {
        timer.setEnabled(false);
        ++ticks;
        if (ticks == 2)
            throw EInOutError(QStringLiteral("File access denied"));
        timer.setEnabled(true);
    };
    timer.setEnabled(true);
    QTRY_COMPARE_WITH_TIMEOUT(ticks, 2, 2000);
    EXPECT_FALSE(timer.Enabled());
    QTest::qWait(80);
    EXPECT_EQ(ticks, 2);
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
    clock.start();
    timer.setEnabled(true);
    QTest::qWait(120);
    timer.setEnabled(true);
    QTRY_VERIFY_WITH_TIMEOUT(ticks >= 1, 2000);
    // A restart at the second enable would tick at 320 ms.
    EXPECT_LT(tickedAt, 300);
}

TEST(TextCodec, CatalogueBytesDecodeAsUtf8OrCodePage1251)
{
    EXPECT_EQ(decodeCatalogueText("Astra 19.2E"), QStringLiteral("Astra 19.2E"));
    EXPECT_EQ(decodeCatalogueText("\xD0\xA1\xD0\xBF\xD1\x83"), QStringLiteral("Спу"));
    EXPECT_EQ(decodeCatalogueText("\xD1\xEF\xF3"), QStringLiteral("Спу"));
    EXPECT_EQ(encodeAnsi(QStringLiteral("Спу 1")), std::string("\xD1\xEF\xF3 1"));
    EXPECT_EQ(encodeAnsi(QStringLiteral("a\u4e2db")), std::string("a?b"));
}

TEST(TextFile, SavesLinesInCodePage1251WithCrLf)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("log.txt"));
    saveLinesAnsi(path, {QStringLiteral("Частота 12000"), QString()});
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("\xD7\xE0\xF1\xF2\xEE\xF2\xE0 12000\r\n\r\n"));
}

TEST(TextFile, AFileThatCannotBeCreatedRaisesInEitherStyle)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("missing/log.txt"));
    try {
        saveLinesAnsi(path, {QStringLiteral("x")});
        ADD_FAILURE();
    } catch (const EInOutError &error) {
        EXPECT_EQ(error.message(), QStringLiteral("File not found"));
    }
    try {
        saveLinesAnsi(path, {QStringLiteral("x")}, SaveErrorStyle::Create);
        ADD_FAILURE();
    } catch (const EInOutError &error) {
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
