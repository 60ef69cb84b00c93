// The FEC pick list's nineteen entries and the code byte each sends.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace rules {

inline constexpr int FecEntryCount = 19;

// The entries of the FEC pick list, in order (the first ends with a blank).
extern const std::array<std::string_view, FecEntryCount> FecEntries;

// The code sent to the receiver for a pick-list index; 0 for any index
// outside the list, no selection (-1) included.
std::uint8_t fecCode(int index);

}  // namespace rules
