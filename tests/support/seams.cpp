#include "seams.h"

#include "platform/application.h"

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
}  // namespace

void installSeams()
{
    platform::setMessageHook([](const platform::MessageRecord &record) {
        boxes().push_back(record);
        if (auto action = std::exchange(insideNextBox(), nullptr))
            action();
    });
    platform::setSleepHook([](int ms) { sleeps().push_back(ms); });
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
}

void whileTheNextBoxIsOpen(std::function<void()> action) { insideNextBox() = std::move(action); }

}  // namespace testsupport
