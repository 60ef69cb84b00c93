// The FEC pick list's nineteen entries and the code byte each sends.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace rules {

inline constexpr int FecEntryCount = 19;

// The entries of the FEC pick list, in order (the first ends with a blank).
inline constexpr std::array<std::string_view, FecEntryCount> FecEntries = {
    "DVB-S 1/2 ",      "DVB-S 2/3",       "DVB-S 3/4",       "DVB-S 5/6",       "DVB-S 7/8",
    "DVB-S2 QPSK 1/2", "DVB-S2 QPSK 3/5", "DVB-S2 QPSK 2/3", "DVB-S2 QPSK 3/4", "DVB-S2 QPSK 4/5",
    "DVB-S2 QPSK 5/6", "DVB-S2 QPSK 8/9", "DVB-S2 QPSK 9/10", "DVB-S2 8PSK 3/5", "DVB-S2 8PSK 2/3",
    "DVB-S2 8PSK 3/4", "DVB-S2 8PSK 5/6", "DVB-S2 8PSK 8/9", "DVB-S2 8PSK 9/10",
};

// The code sent to the receiver for a pick-list index; 0 for any index
// outside the list, no selection (-1) included.
std::uint8_t fecCode(int index);

}  // namespace rules
