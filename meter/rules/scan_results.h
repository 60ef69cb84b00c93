// What the transponder scan makes of one reading: the averaged reading of
// the accurate mode and the result line of the scan list.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace rules {

// The accurate mode's mean of three readings: the integer sum divided in
// floating point, the fraction cut off toward zero (10, 11, 11 give 10).
// The sum is taken wide, so extreme readings cannot overflow.
std::int32_t truncatedMean(std::int32_t first, std::int32_t second, std::int32_t third);

// "Транспондер: <item>   |Качество сигнала-<q>   |Уровень сигнала-<l>",
// UTF-8; the item is the catalogue value as the list shows it.
std::string scanResultLine(std::string_view item, std::int32_t quality, std::int32_t level);

}  // namespace rules
