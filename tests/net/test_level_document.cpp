/*
 * Checks the level document's text and the file that publishes it. rules::levelDocument gives a
 * fixed 138-byte header, then "<q>|L:<l></wml>". meter::writeLevelDocument replaces level.html in
 * the current folder whole, or raises EInOutError and leaves it untouched.
 * meter::answerLevelRequest answers with the file's bytes or raises the open error. The LevelFile
 * fixture makes a fresh temporary folder the current directory for each test.
 */
#include "meter/level_publishing.h"
#include "meter/rules/level_document.h"
#include "platform/errors.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <climits>
#include <cstdio>
#include <sys/stat.h>
#include <gtest/gtest.h>

namespace {

// Every document starts with this exact prefix; its size of 138 is checked below, so any change to
// it shows at once.
const std::string header =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
    "<!DOCTYPE wml PUBLIC \"-//WAPFORUM//DTD WML 1.2//EN\" \"http://www.wapforum.org/DTD/wml1.2.dtd\">"
    "<wml>Q:";

// Returns "<missing>" when the file cannot be opened, which no document equals.
std::string fileBytes(const char *name)
{
    QFile file(QString::fromLatin1(name));
    if (!file.open(QIODevice::ReadOnly))
        return "<missing>";
    return file.readAll().toStdString();
}

}  // namespace

TEST(LevelDocument, IsTheFixedHeaderThenBothNumbers)
{
    ASSERT_EQ(header.size(), 138u);
    const struct {
        std::int32_t q, l;
        const char *tail;
    } cases[] = {
        {57, 80, "57|L:80</wml>"},
        {-1, 0, "-1|L:0</wml>"},
        {INT_MIN, INT_MAX, "-2147483648|L:2147483647</wml>"},
        {100, -100, "100|L:-100</wml>"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(rules::levelDocument(c.q, c.l), header + c.tail) << c.q << " " << c.l;
    // 151 = 138 header bytes + the 13 bytes of "57|L:80</wml>".
    EXPECT_EQ(rules::levelDocument(57, 80).size(), 151u);
}

class LevelFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        QDir::setCurrent(dir_.path());
    }
    QTemporaryDir dir_;
};

TEST_F(LevelFile, WriterReplacesTheWholeFileAndLeavesNothingElse)
{
    QFile old(QStringLiteral("level.html"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // The old file, 500 bytes, is longer than any document, so any leftover bytes would show if
    // the writer only overwrote the start.
    old.write(std::string(500, 'x').c_str());
    old.close();

    meter::writeLevelDocument(57, 80);
    EXPECT_EQ(fileBytes("level.html"), rules::levelDocument(57, 80));
    meter::writeLevelDocument(-1, 0);
    EXPECT_EQ(fileBytes("level.html"), rules::levelDocument(-1, 0));
    // No temporary or backup file remains beside the document, hidden ones included.
    EXPECT_EQ(QDir().entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("level.html")});
}

TEST_F(LevelFile, AFailedWriteRaisesAndKeepsWhatWasThere)
{
    // A folder in the document's place: the replacement cannot happen,
    // even for root.
    ASSERT_TRUE(QDir().mkdir(QStringLiteral("level.html")));
    EXPECT_THROW(meter::writeLevelDocument(1, 2), platform::EInOutError);
    EXPECT_TRUE(QFileInfo(QStringLiteral("level.html")).isDir());
    // A failed write leaves no partial or temporary file behind.
    EXPECT_EQ(QDir().entryList(QDir::Files | QDir::Hidden), QStringList{});
}

TEST_F(LevelFile, AnswerIsTheFileOrTheOpenError)
{
    platform::HttpResponseInfo response;
    const std::string expectedError = "Cannot open file \"" + QDir::currentPath().toStdString() +
                                      "/level.html\". The system cannot find the file specified.";
    try {
        // Called with a default request: only the file decides the answer.
        meter::answerLevelRequest({}, response);
        ADD_FAILURE() << "answered without a document";
    } catch (const platform::EInOutError &error) {
        EXPECT_EQ(error.message().toStdString(), expectedError);
    }

    meter::writeLevelDocument(3, 4);
    meter::answerLevelRequest({}, response);
    EXPECT_EQ(response.ContentText, rules::levelDocument(3, 4));
}

TEST_F(LevelFile, AFolderOrFifoInTheDocumentsPlaceIsRefusedWithoutWaiting)
{
    // A FIFO is included because opening one for reading can block until a writer appears. Like
    // the folder, it must be refused at once with the access-denied text.
    for (const bool fifo : {false, true}) {
        SCOPED_TRACE(fifo ? "FIFO" : "folder");
        ASSERT_TRUE(fifo ? ::mkfifo("level.html", 0644) == 0 : QDir().mkdir(QStringLiteral("level.html")));
        platform::HttpResponseInfo response;
        try {
            meter::answerLevelRequest({}, response);
            ADD_FAILURE() << "answered with no document";
        } catch (const platform::EInOutError &error) {
            EXPECT_TRUE(error.message().endsWith(QStringLiteral("level.html\". Access is denied."))) << error.what();
        }
        // remove deletes both an empty folder and a FIFO, clearing the place for the next round.
        ASSERT_EQ(::remove("level.html"), 0);
    }
}
