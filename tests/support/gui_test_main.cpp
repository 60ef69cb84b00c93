// Test main for every test program: a QApplication (offscreen in ctest)
// and the recording seams, put back after every test case.
#include "seams.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {
// Runs after each test case's own tear-down.
class SeamReset : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo &) override { testsupport::resetSeams(); }
};
}  // namespace

int main(int argc, char **argv)
{
    // ctest sets the offscreen platform; test discovery runs without it.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    testsupport::installSeams();
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new SeamReset);
    return RUN_ALL_TESTS();
}
