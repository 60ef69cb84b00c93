/*
 * Builds the blind search's display strings and steps through its comma-ended list of symbol
 * rates. nextStep guards the frequency and rate loops against wrapping.
 */
#include "blind_search.h"

namespace rules {

std::string blindCurrentValue(int frequencyMhz, int symbolRate, int polarization)
{
    // Every polarization other than 0 gives "H".
    return std::to_string(frequencyMhz) + "--" + std::to_string(symbolRate) + "--" + (polarization == 0 ? "V" : "H");
}

std::string blindResultLine(int frequencyMhz, int symbolRate, int polarization, int quality)
{
    return blindCurrentValue(frequencyMhz, symbolRate, polarization) + " качество сигнала : " + std::to_string(quality);
}

bool holdsListedValue(const std::string &list) { return list.find(',') != std::string::npos; }

std::string takeListedValue(std::string &list)
{
    const auto comma = list.find(',');
    if (comma == std::string::npos)
        return {};
    std::string value = list.substr(0, comma);
    // The comma is erased too: "27500,22000," yields "27500" and leaves "22000,".
    list.erase(0, comma + 1);
    return value;
}

std::optional<int> nextStep(int value, int step)
{
    int next = 0;
    // The GCC/Clang builtin reports overflow; for example, INT_MAX - 5 plus a step of 10 gives
    // nullopt.
    if (__builtin_add_overflow(value, step, &next))
        return std::nullopt;
    return next;
}

}  // namespace rules
