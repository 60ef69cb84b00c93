#include "tuning.h"

#include "platform/application.h"
#include "platform/strtoint.h"
#include "receiver_binding.h"

namespace zorv {

rules::Converter converterOf(const QString &shownText)
{
    if (shownText == QStringLiteral("Линейный"))
        return rules::Converter::Linear;
    if (shownText == QStringLiteral("Круговой"))
        return rules::Converter::Circular;
    if (shownText == QStringLiteral("Другой"))
        return rules::Converter::Other;
    return rules::Converter::Unknown;
}

int lofFrequencyFor(int frequencyMhz, const QString &converterText, const QString &otherText)
{
    const rules::Converter converter = converterOf(converterText);
    std::optional<int> other;
    if (converter == rules::Converter::Other && !otherText.isEmpty())
        other = platform::StrToInt(otherText);
    return rules::lofFrequency(frequencyMhz, converter, other);
}

qzusbapi::QuerySignalFn tuneOnce(platform::ModuleHandle lib, std::uint8_t fecCode, int symbolRate, int *frequency,
                                 int polarization, int lofFrequency, int waitMilliseconds, SignalReading &reading)
{
    SetSatPatRate(lib, fecCode);
    TuneSatChannel(lib, symbolRate, frequency, polarization, lofFrequency);
    platform::ProcessMessages();
    if (waitMilliseconds > 0)
        platform::Sleep(waitMilliseconds);
    return QuerySignal(lib, &reading.quality, &reading.level, &reading.third);
}

}  // namespace zorv
