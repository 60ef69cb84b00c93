#include "fec_code_table.h"

namespace rules {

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
