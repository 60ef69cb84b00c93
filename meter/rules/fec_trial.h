// The FEC trial's texts: the header of its list and one line per FEC
// setting tried. Texts are UTF-8.
#pragma once

#include "fec_code_table.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace rules {

// The name each pass writes; the code it sends is fecCode(pass). For the
// DVB-S passes the name is not the pick list's entry.
extern const std::array<std::string_view, FecEntryCount> FecTrialNames;

// The four header lines, from the fields' texts as typed.
std::array<std::string, 4> fecTrialHeader(std::string_view frequencyText, std::string_view symbolRateText,
                                          std::string_view polarisationText);

// One pass's result; a quality above 0 adds the mark that draws the eye.
std::string fecTrialLine(std::string_view name, std::int32_t level, std::int32_t quality);

}  // namespace rules
