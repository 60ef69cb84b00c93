#include "fec_trial.h"

namespace rules {

const std::array<std::string_view, FecEntryCount> FecTrialNames = {
    "DVB-S QPSK 1/2",  "DVB-S QPSK 2/3",  "DVB-S QPSK 3/4",   "DVB-S QPSK 5/6",  "DVB-S QPSK 7/8",
    "DVB-S2 QPSK 1/2", "DVB-S2 QPSK 3/5", "DVB-S2 QPSK 2/3",  "DVB-S2 QPSK 3/4", "DVB-S2 QPSK 4/5",
    "DVB-S2 QPSK 5/6", "DVB-S2 QPSK 8/9", "DVB-S2 QPSK 9/10", "DVB-S2 8PSK 3/5", "DVB-S2 8PSK 2/3",
    "DVB-S2 8PSK 3/4", "DVB-S2 8PSK 5/6", "DVB-S2 8PSK 8/9",  "DVB-S2 8PSK 9/10",
};

std::array<std::string, 4> fecTrialHeader(std::string_view frequencyText, std::string_view symbolRateText,
                                          std::string_view polarisationText)
{
    // No blank after the frequency's colon: the list has always read so.
    return {"поиск fec для DVB-S2", std::string("Заданная частота:").append(frequencyText),
            std::string("Заданная скорость: ").append(symbolRateText),
            std::string("Заданная поляризация: ").append(polarisationText)};
}

std::string fecTrialLine(std::string_view name, std::int32_t level, std::int32_t quality)
{
    // "Cигнал" begins with a Latin C (0x43 in code page 1251), as users'
    // saved lists and their searches expect.
    std::string line("FEC: ");
    line += name;
    line += " | C\u0438\u0433\u043d\u0430\u043b: ";
    line += std::to_string(level);
    line += " | Качество: ";
    line += std::to_string(quality);
    if (quality > 0)
        line += " !!!! Внимание! Есть сигнал!!!";
    return line;
}

}  // namespace rules
