// Test main for every test program: a QApplication (offscreen in ctest)
// and the recording seams, put back after every test case.
#include "seams.h"

#include <QApplication>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <gtest/gtest.h>

namespace {
// Runs after each test case's own tear-down. A window still there would meet
// the next case: the case that left it fails, naming it.
class SeamReset : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo &info) override
    {
        testsupport::resetSeams();
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (reported_.contains(window))
                continue;
            reported_.append(window);
            ADD_FAILURE() << "window " << window->metaObject()->className() << " \""
                          << window->objectName().toStdString() << "\" outlived " << info.test_suite_name() << "."
                          << info.name();
        }
    }
    QList<QPointer<QWidget>> reported_;  // each stray window once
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
