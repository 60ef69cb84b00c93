/*
 * Averages three readings for the accurate mode and formats one line of the scan list.
 */
#include "scan_results.h"

#include <cmath>

namespace rules {

std::int32_t truncatedMean(std::int32_t first, std::int32_t second, std::int32_t third)
{
    const std::int64_t sum = std::int64_t{first} + second + third;
    // std::trunc cuts toward zero, so -10, -11 and -11 give -10 rather than -11.
    return static_cast<std::int32_t>(std::trunc(static_cast<double>(sum) / 3.0));
}

std::string scanResultLine(std::string_view item, std::int32_t quality, std::int32_t level)
{
    std::string line = "Транспондер: ";
    line += item;
    line += "   |Качество сигнала-";
    line += std::to_string(quality);
    line += "   |Уровень сигнала-";
    line += std::to_string(level);
    return line;
}

}  // namespace rules
