/*
 * Parses a decimal integer by hand, so any character other than leading spaces, one sign and
 * digits raises EConvertError.
 */
#include "strtoint.h"

#include "errors.h"

#include <cstdint>

namespace platform {

int StrToInt(const QString &text)
{
    const auto fail = [&] {
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    };
    qsizetype i = 0;
    while (i < text.size() && text[i] == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    // Empty text, text of only spaces, or a lone sign has no digits, so it fails.
    if (i == text.size())
        fail();
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            fail();
        value = value * 10 + (c - u'0');
        // The magnitude may reach INT32_MAX + 1 so that "-2147483648" parses; "2147483648" passes
        // this check and then fails the range check after the sign is applied.
        if (value > std::int64_t{INT32_MAX} + 1)
            fail();
    }
    if (negative)
        value = -value;
    if (value > INT32_MAX || value < INT32_MIN)
        fail();
    return static_cast<int>(value);
}

QString IntToStr(int value) { return QString::number(value); }

}  // namespace platform
