#include "transponder_line.h"

namespace rules {

namespace {

std::string_view before(std::string_view text, char mark)
{
    return text.substr(0, text.find(mark));
}

// Text after the first mark; the whole text when there is none.
std::string_view afterOrAll(std::string_view text, char mark)
{
    const std::size_t at = text.find(mark);
    return at == std::string_view::npos ? text : text.substr(at + 1);
}

// The part before the first mark, empty when the mark is missing.
std::string_view beforeOrEmpty(std::string_view text, char mark)
{
    const std::size_t at = text.find(mark);
    return at == std::string_view::npos ? std::string_view() : text.substr(0, at);
}

}  // namespace

TransponderFields cutTransponderLine(std::string_view line)
{
    TransponderFields fields;
    fields.freq = beforeOrEmpty(line, ',');
    const std::string_view rest1 = afterOrAll(line, ',');
    fields.pol = beforeOrEmpty(rest1, ',');
    // Two characters go, whatever the polarisation field holds: one letter
    // and its comma in a well-formed line.
    const std::string_view rest2 = rest1.size() > 2 ? rest1.substr(2) : std::string_view();
    if (rest2.find(';') != std::string_view::npos) {
        fields.rate = before(rest2, ';');
        return fields;
    }
    const std::size_t comma = rest2.find(',');
    if (comma == std::string_view::npos) {
        fields.rate = rest2;
        return fields;
    }
    fields.rate = rest2.substr(0, comma);
    const std::string_view tail = rest2.substr(comma + 1);
    fields.fec = beforeOrEmpty(tail, ',');
    fields.system = afterOrAll(tail, ',');
    return fields;
}

std::optional<PolarisationChoice> polarisationChoice(std::string_view pol)
{
    if (pol == "V")
        return PolarisationChoice{0, 0};
    if (pol == "H")
        return PolarisationChoice{1, 0};
    if (pol == "R")
        return PolarisationChoice{0, 1};
    if (pol == "L")
        return PolarisationChoice{1, 1};
    return std::nullopt;
}

int scanPolarisation(std::string_view pol) { return pol == "H" || pol == "L" ? 1 : 0; }

int fecIndexForLine(std::string_view fec, std::string_view system, int currentIndex)
{
    struct Row {
        std::string_view fec;
        int s2;    // index for "S2"/"s2", -1: unchanged
        int dvbS;  // index for "DVB-S"
    };
    // "91" stands for 9/10. DVB-S2 lines reach only the 8PSK settings; the
    // QPSK rates that DVB-S lacks are reached through "DVB-S".
    static constexpr Row rows[] = {
        {"12", -1, 0}, {"23", 14, 1}, {"34", 15, 2}, {"56", 16, 3}, {"78", -1, 4},
        {"35", 13, 6}, {"45", -1, 9}, {"89", 17, 11}, {"91", 18, 12},
    };
    static constexpr int dvbSDefault = 2;  // "DVB-S 3/4"
    if (fec.empty())
        return currentIndex;
    const bool s2 = system == "S2" || system == "s2";
    const bool dvbS = system == "DVB-S";
    if (!s2 && !dvbS)
        return currentIndex;
    for (const Row &row : rows) {
        if (row.fec != fec)
            continue;
        const int index = s2 ? row.s2 : row.dvbS;
        return index >= 0 ? index : currentIndex;
    }
    return dvbS ? dvbSDefault : currentIndex;
}

}  // namespace rules
