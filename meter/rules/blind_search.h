// Texts and steps of the blind search, apart from its window.
#pragma once

#include <optional>
#include <string>

namespace rules {

// "11766--27500--H": frequency, symbol rate and polarisation letter ("V"
// for 0, "H" for 1) of one try, as the window shows its current value.
std::string blindCurrentValue(int frequencyMhz, int symbolRate, int polarization);

// The list line of a try that caught a signal: the current value, then
// " качество сигнала : " and the quality (UTF-8).
std::string blindResultLine(int frequencyMhz, int symbolRate, int polarization, int quality);

// A list of symbol rates is consumed value by value, every value ended by
// a comma: true while a value is left to take.
bool holdsListedValue(const std::string &list);
// The text before the first comma; the list keeps what follows it.
// Without a comma nothing is taken: returns empty, list unchanged.
std::string takeListedValue(std::string &list);

// value + step, or nothing when that leaves the 32-bit signed range, so a
// loop up to a bound near the top ends instead of wrapping.
std::optional<int> nextStep(int value, int step);

}  // namespace rules
