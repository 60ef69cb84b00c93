// Test main for every test program: a QApplication (offscreen in ctest)
// and the recording seams.
#include "seams.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    // ctest sets the offscreen platform; test discovery runs without it.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    testsupport::installSeams();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
