/*
 * Records what the platform would show or do in place of message boxes, sleeps and save dialogs,
 * in function-local statics that persist across tests until cleared. installSeams routes the
 * platform hooks into those records, and clearSeams empties them and drops any pending action. A
 * test arms one action for the next box or for the wait numbered N, and the hook runs it from
 * inside the platform call. resetSeams clears, reinstalls, resets the receivers and returns to the
 * starting folder, in that order.
 */
#include "seams.h"

#include "platform/application.h"
#include "platform/save_dialog.h"
#include "receivers.h"

#include <QDir>
#include <gtest/gtest.h>
#include <optional>

#include <utility>

namespace testsupport {
namespace {
std::vector<platform::MessageRecord> &boxes()
{
    static std::vector<platform::MessageRecord> value;
    return value;
}
std::vector<int> &sleeps()
{
    static std::vector<int> value;
    return value;
}
std::function<void()> &insideNextBox()
{
    static std::function<void()> action;
    return action;
}
struct WaitAction {
    std::size_t number = 0;
    std::function<void()> action;
};
WaitAction &insideWait()
{
    static WaitAction action;
    return action;
}
// The folder the program started in; tests move into folders of their own.
const QString &startFolder()
{
    static const QString folder = QDir::currentPath();
    return folder;
}
}  // namespace

void installSeams()
{
    // The first call fixes the starting folder, so this call must come before any test changes the
    // current directory.
    startFolder();
    platform::setMessageHook([](const platform::MessageRecord &record) {
        boxes().push_back(record);
        // The action is taken out before it runs, so it runs once, and a box opened inside it does
        // not run it again.
        if (auto action = std::exchange(insideNextBox(), nullptr))
            action();
    });
    platform::setSleepHook([](int ms) {
        sleeps().push_back(ms);
        // Sizes are counted after the push, so number 1 fires inside the first wait since the last
        // clear.
        if (insideWait().action && sleeps().size() == insideWait().number)
            std::exchange(insideWait(), {}).action();
    });
    // A real dialog would wait for a user who never comes.
    platform::TSaveDialog::setAnswerHook([](const platform::TSaveDialog &dialog) -> std::optional<QString> {
        ADD_FAILURE() << "save dialog " << dialog.objectName().toStdString() << " opened with no answer set";
        return std::nullopt;
    });
}

QStringList shownTexts()
{
    QStringList texts;
    for (const auto &box : boxes())
        texts << box.text;
    return texts;
}

const std::vector<platform::MessageRecord> &shownBoxes() { return boxes(); }
const std::vector<int> &requestedSleeps() { return sleeps(); }

void clearSeams()
{
    boxes().clear();
    sleeps().clear();
    insideNextBox() = nullptr;
    insideWait() = {};
}

void whileTheNextBoxIsOpen(std::function<void()> action) { insideNextBox() = std::move(action); }

void duringWait(std::size_t number, std::function<void()> action) { insideWait() = {number, std::move(action)}; }

void resetSeams()
{
    clearSeams();
    installSeams();
    resetReceivers();
    QDir::setCurrent(startFolder());
}

}  // namespace testsupport
