#include "fec_trial.h"

namespace rules {

std::array<std::string, 4> fecTrialHeader(std::string_view frequencyText, std::string_view symbolRateText,
                                          std::string_view polarisationText)
{
    // The frequency's line has no blank after its colon; the other two have one.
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
