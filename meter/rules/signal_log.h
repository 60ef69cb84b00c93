// The signal log's lines: three header lines per log start and one dated
// reading line per tick. Texts are UTF-8.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace rules {

// The header of one log start, from the fields' texts as typed.
std::array<std::string, 3> signalLogHeader(std::string_view frequencyText, std::string_view symbolRateText,
                                           std::string_view polarisationText);

// One reading: the date and time texts, then level before quality.
std::string signalLogLine(std::string_view date, std::string_view time, std::int32_t level, std::int32_t quality);

// A regional long time format (Qt's pattern letters) without its time-zone
// field: the log shows the wall clock, and a zone name would only lengthen
// every line. Quoted literal text is kept as it stands.
std::string timeFormatWithoutZone(std::string_view format);

}  // namespace rules
