// The local oscillator of a tuning from the main window's converter choice.
#pragma once

#include "meter/rules/lof_rule.h"

#include <QString>

namespace zorv {

// The converter kind for the text the converter pick list shows.
rules::Converter converterOf(const QString &shownText);

// LofRule in its full form on the main window's converter choice: the
// typed value of "Другой" is converted only when that converter is chosen
// and the field is not empty (raising the conversion error).
int lofFrequencyFor(int frequencyMhz, const QString &converterText, const QString &otherText);

}  // namespace zorv
