/*
 * Builds the log's header and reading lines, and strips the zone field from a time format in two
 * passes. The first pass drops unquoted t letters and the blanks before them. The second pass
 * drops any brackets left empty, and the outer blanks are then trimmed.
 */
#include "signal_log.h"

namespace rules {

std::array<std::string, 3> signalLogHeader(std::string_view frequencyText, std::string_view symbolRateText,
                                           std::string_view polarisationText)
{
    return {std::string("Частота ").append(frequencyText), std::string("Скорость ").append(symbolRateText),
            std::string("Поляризация ").append(polarisationText)};
}

std::string signalLogLine(std::string_view date, std::string_view time, std::int32_t level, std::int32_t quality)
{
    std::string line(date);
    line += ' ';
    line += time;
    line += " Уровень сигнала ";
    line += std::to_string(level);
    line += " Качество сигнала ";
    line += std::to_string(quality);
    return line;
}

std::string timeFormatWithoutZone(std::string_view format)
{
    std::string kept;
    bool quoted = false;
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        // Each quote flips the quoted state and is kept, so a t between quotes stays literal; a
        // doubled quote flips twice and changes nothing.
        if (c == '\'') {
            quoted = !quoted;
            kept += c;
        } else if (c == 't' && !quoted) {
            // The zone field and the blanks that set it apart.
            while (!kept.empty() && kept.back() == ' ')
                kept.pop_back();
            // A run such as tttt is one field and is skipped whole.
            while (i + 1 < format.size() && format[i + 1] == 't')
                ++i;
        } else {
            kept += c;
        }
    }
    // A zone set in brackets leaves them empty.
    for (std::size_t at; (at = kept.find("()")) != std::string::npos;) {
        std::size_t from = at;
        while (from > 0 && kept[from - 1] == ' ')
            --from;
        kept.erase(from, at + 2 - from);
    }
    const auto first = kept.find_first_not_of(' ');
    // A format that holds only the zone, such as t, yields an empty string.
    if (first == std::string::npos)
        return {};
    return kept.substr(first, kept.find_last_not_of(' ') - first + 1);
}

}  // namespace rules
