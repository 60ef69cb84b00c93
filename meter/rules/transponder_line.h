// Cutting one catalogue value ("11766,V,27500,34,DVB-S") into its fields.
// The cutting never fails: any text yields fields, malformed ones included.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace rules {

struct TransponderFields {
    std::string freq;    // text before the first ','
    std::string pol;     // polarisation field
    std::string rate;    // symbol-rate text
    std::string fec;     // FEC digits, empty when the line names none
    std::string system;  // delivery system, empty when the line names none
};

TransponderFields cutTransponderLine(std::string_view line);

// What a polarisation field sets on the main window: the ComboBox1 index
// (0 vertical, 1 horizontal) and the ComboBox5 index (0 linear, 1 circular).
struct PolarisationChoice {
    int polarisationIndex;
    int converterIndex;
};
std::optional<PolarisationChoice> polarisationChoice(std::string_view pol);

// The polarisation the scan tunes with: V and R give 0, H and L give 1,
// anything else 0.
int scanPolarisation(std::string_view pol);

// The FEC pick-list index a line selects, given the index selected before:
// unchanged without FEC digits or for a system other than "DVB-S", "S2" and
// "s2"; a "DVB-S" line with digits it does not know selects "DVB-S 3/4".
int fecIndexForLine(std::string_view fec, std::string_view system, int currentIndex);

}  // namespace rules
