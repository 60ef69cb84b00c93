/*
 * Parses catalogue files line by line, taking the satellite name from [SATTYPE] and each numbered
 * [DVB] entry as a transponder. A value loses its ';' comment and is split on commas into
 * frequency, polarisation and symbol rate. Optional FEC digits and a delivery system follow, which
 * the Rates table maps to the receiver's code. Fields are taken exactly as written, with no spaces
 * trimmed.
 */
#include "sky_reader.h"

#include <array>
#include <charconv>
#include <vector>

namespace sky {

namespace {

// The code rates as catalogue lines write them, and the receiver's code for
// each in the three modes (0: the mode has no such rate).
struct Rate {
    std::string_view digits;
    int dvbS;
    int qpskS2;
    int psk8S2;
};
constexpr std::array<Rate, 9> Rates = {{
    {"12", 12, 101, 0},
    {"35", 0, 102, 109},
    {"23", 23, 103, 110},
    {"34", 34, 104, 111},
    {"45", 0, 105, 0},
    {"56", 56, 106, 112},
    {"78", 78, 0, 0},
    {"89", 0, 107, 113},
    {"91", 0, 108, 114},
}};

std::optional<int> wholePositive(std::string_view text)
{
    int value = 0;
    const char *end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    // The whole text must be digits of a value above zero: "27500" passes, but " 27500", "+5", "0"
    // and "12a" do not.
    if (error != std::errc() || at != end || value <= 0)
        return std::nullopt;
    return value;
}

std::optional<int> polarisationOf(std::string_view letter)
{
    if (letter == "V" || letter == "R")
        return 0;
    if (letter == "H" || letter == "L")
        return 1;
    return std::nullopt;
}

std::vector<std::string_view> split(std::string_view text, char mark)
{
    std::vector<std::string_view> parts;
    // Empty parts are kept: "a,,b" gives three parts, and an empty text gives one.
    for (std::size_t at; (at = text.find(mark)) != std::string_view::npos; text.remove_prefix(at + 1))
        parts.push_back(text.substr(0, at));
    parts.push_back(text);
    return parts;
}

bool isS2(std::string_view system) { return system == "S2" || system == "s2"; }

}  // namespace

std::optional<int> fecCodeOf(std::string_view digits, std::string_view system)
{
    const bool dvbS = system == "DVB-S";
    if (!dvbS && !isS2(system))
        return std::nullopt;
    for (const Rate &rate : Rates) {
        if (rate.digits != digits)
            continue;
        // DVB-S falls back to the QPSK S2 code, and S2 prefers 8PSK: "35" gives 102 for DVB-S and
        // 109 for S2, while "78" with S2 gives nothing.
        const int code = dvbS ? (rate.dvbS ? rate.dvbS : rate.qpskS2) : (rate.psk8S2 ? rate.psk8S2 : rate.qpskS2);
        return code ? std::optional<int>(code) : std::nullopt;
    }
    return std::nullopt;
}

bool isDvbSCode(int code)
{
    for (const Rate &rate : Rates)
        if (rate.dvbS && rate.dvbS == code)
            return true;
    return false;
}

std::optional<Transponder> transponderOfValue(std::string_view value)
{
    const std::vector<std::string_view> fields = split(value.substr(0, value.find(';')), ',');
    // "11766,V,27500,34,DVB-S" gives frequency 11766, polarisation 0, rate 27500 and code 34.
    if (fields.size() != 3 && fields.size() != 5)
        return std::nullopt;
    const auto frequency = wholePositive(fields[0]);
    const auto polarization = polarisationOf(fields[1]);
    const auto rate = wholePositive(fields[2]);
    if (!frequency || !polarization || !rate)
        return std::nullopt;
    // Starts as a transponder that any DVB-S code fits, which the three-field form keeps.
    Transponder transponder{*frequency, *polarization, *rate, 0, true};
    if (fields.size() == 3)
        return transponder;
    if (const auto code = fecCodeOf(fields[3], fields[4])) {
        transponder.fecCode = *code;
        transponder.anyDvbSCode = false;
        return transponder;
    }
    // A DVB-S demodulator finds a rate it was not told by itself.
    return fields[4] == "DVB-S" ? std::optional<Transponder>(transponder) : std::nullopt;
}

Satellite satelliteOfFile(std::string_view bytes)
{
    Satellite satellite;
    std::string_view section;
    for (std::string_view line : split(bytes, '\n')) {
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // The whole line, brackets included, becomes the section, so trailing spaces stop it from
        // matching.
        if (line.starts_with('[')) {
            section = line;
            continue;
        }
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos)
            continue;
        const std::string_view key = line.substr(0, equals);
        const std::string_view value = line.substr(equals + 1);
        if (section == "[SATTYPE]" && key == "2")
            satellite.name = std::string(value);
        else if (section == "[DVB]" && key != "0" && wholePositive(key)) {
            if (const auto transponder = transponderOfValue(value))
                satellite.transponders.push_back(*transponder);
        }
    }
    return satellite;
}

}  // namespace sky
