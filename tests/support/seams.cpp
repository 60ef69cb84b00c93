#include "seams.h"

#include "platform/application.h"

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
}  // namespace

void installSeams()
{
    platform::setMessageHook([](const platform::MessageRecord &record) { boxes().push_back(record); });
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
}

}  // namespace testsupport
