/*
 * Picks the local oscillator through overriding steps: each later test that holds replaces the
 * value set before it.
 */
#include "lof_rule.h"

namespace rules {

int lofFrequencyOneStep(int frequencyMhz) { return frequencyMhz > 11700 ? 10600 : 9750; }

int lofFrequency(int frequencyMhz, Converter converter, std::optional<int> otherValue)
{
    int lof = lofFrequencyOneStep(frequencyMhz);
    if (frequencyMhz < 10000)
        lof = 5150;
    // This test comes after the low band, so a circular converter at 9500 MHz still gives 10750.
    if (converter == Converter::Circular)
        lof = 10750;
    if (converter == Converter::Other && otherValue)
        lof = *otherValue;
    return lof;
}

}  // namespace rules
