// The one tuning sequence of every operation that points the receiver at
// a transponder: FEC code, tune, let pending messages run, the operation's
// wait, read the signal.
#pragma once

#include "meter/rules/lof_rule.h"
#include "platform/module.h"
#include "receiver/qzusbapi.h"

#include <QString>
#include <cstdint>

namespace zorv {

// What the signal query fills: quality, level, and a third value that
// nothing reads. Each operation starts it at 0.
struct SignalReading {
    std::int32_t quality = 0;
    std::int32_t level = 0;
    std::int32_t third = 0;
};

// The converter kind for the text the converter pick list shows.
rules::Converter converterOf(const QString &shownText);

// LofRule in its full form on the main window's converter choice: the
// typed value of "Другой" is converted only when that converter is chosen
// and the field is not empty (raising the conversion error).
int lofFrequencyFor(int frequencyMhz, const QString &converterText, const QString &otherText);

// One tuning: QZ_SetSatPatRate, QZ_TuneSatChannel with the frequency by
// address, one run of pending messages, the wait, QZ_QuerySignal into the
// reading. Returns the query entry found, for further readings.
qzusbapi::QuerySignalFn tuneOnce(platform::ModuleHandle lib, std::uint8_t fecCode, int symbolRate, int *frequency,
                                 int polarization, int lofFrequency, int waitMilliseconds, SignalReading &reading);

}  // namespace zorv
