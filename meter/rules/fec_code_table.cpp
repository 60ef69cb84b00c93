#include "fec_code_table.h"

namespace rules {

const std::array<std::string_view, FecEntryCount> FecEntries = {
    "DVB-S 1/2 ",      "DVB-S 2/3",       "DVB-S 3/4",       "DVB-S 5/6",       "DVB-S 7/8",
    "DVB-S2 QPSK 1/2", "DVB-S2 QPSK 3/5", "DVB-S2 QPSK 2/3", "DVB-S2 QPSK 3/4", "DVB-S2 QPSK 4/5",
    "DVB-S2 QPSK 5/6", "DVB-S2 QPSK 8/9", "DVB-S2 QPSK 9/10", "DVB-S2 8PSK 3/5", "DVB-S2 8PSK 2/3",
    "DVB-S2 8PSK 3/4", "DVB-S2 8PSK 5/6", "DVB-S2 8PSK 8/9", "DVB-S2 8PSK 9/10",
};

std::uint8_t fecCode(int index)
{
    // DVB-S codes are the two digits of the code rate; DVB-S2 codes count
    // from 101 in list order.
    static constexpr std::array<std::uint8_t, 5> dvbS = {12, 23, 34, 56, 78};
    if (index < 0 || index >= FecEntryCount)
        return 0;
    if (index < 5)
        return dvbS[static_cast<std::size_t>(index)];
    return static_cast<std::uint8_t>(101 + (index - 5));
}

}  // namespace rules
