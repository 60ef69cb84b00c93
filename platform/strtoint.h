// Text to a 32-bit signed whole number; blanks before the digits are
// allowed, anything else raises EConvertError.
#pragma once

#include <QString>

namespace platform {

int StrToInt(const QString &text);

// The number as decimal digits, with a leading '-' when negative.
QString IntToStr(int value);

}  // namespace platform
