/*
 * Maps the converter list's shown text to a converter kind, and passes the typed value to the LOF
 * rule only for Другой.
 */
#include "tuning.h"

#include "platform/strtoint.h"

namespace zorv {

rules::Converter converterOf(const QString &shownText)
{
    if (shownText == QStringLiteral("Линейный"))
        return rules::Converter::Linear;
    if (shownText == QStringLiteral("Круговой"))
        return rules::Converter::Circular;
    if (shownText == QStringLiteral("Другой"))
        return rules::Converter::Other;
    // Any other text, such as an empty one with nothing chosen, gives Unknown, which lofFrequency
    // treats like Linear (9750 or 10600 by band, 5150 below 10000).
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

}  // namespace zorv
