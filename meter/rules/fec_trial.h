// The FEC trial's texts: the header of its list and one line per FEC
// setting tried. Texts are UTF-8.
#pragma once

#include "fec_code_table.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace rules {

// The name each pass writes; the code it sends is fecCode(pass). The DVB-S
// passes name their modulation, where the pick list does not; the DVB-S2
// passes use the pick list's own entries.
inline constexpr std::array<std::string_view, FecEntryCount> FecTrialNames = [] {
    std::array<std::string_view, FecEntryCount> names = FecEntries;
    names[0] = "DVB-S QPSK 1/2";
    names[1] = "DVB-S QPSK 2/3";
    names[2] = "DVB-S QPSK 3/4";
    names[3] = "DVB-S QPSK 5/6";
    names[4] = "DVB-S QPSK 7/8";
    return names;
}();

// The four header lines, from the fields' texts as typed.
std::array<std::string, 4> fecTrialHeader(std::string_view frequencyText, std::string_view symbolRateText,
                                          std::string_view polarisationText);

// One pass's result; a quality above 0 adds the mark that draws the eye.
std::string fecTrialLine(std::string_view name, std::int32_t level, std::int32_t quality);

}  // namespace rules
