// The LNB local-oscillator frequency for a transponder frequency (MHz).
#pragma once

#include <optional>

namespace rules {

// The converter kinds of the "Конвертор" pick list, by its shown text.
enum class Converter { Linear, Circular, Other, Unknown };

// Full form: 10600 above 11700 MHz, else 9750; 5150 below 10000; 10750 for
// a circular converter; for "Другой" the typed value, when one was typed.
// otherValue is that typed value already converted (nullopt: field empty).
int lofFrequency(int frequencyMhz, Converter converter, std::optional<int> otherValue);

// One-step form, used by the blind search: 10600 above 11700, else 9750.
int lofFrequencyOneStep(int frequencyMhz);

}  // namespace rules
