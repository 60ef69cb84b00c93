// The simulated sky of the stand-in receiver: satellites behind DiSEqC
// ports, their transponders, when a tuning locks and what the dish sees.
#pragma once

#include "receiver/bundled_catalogue.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace sky {

struct Transponder {
    int frequencyMhz;
    int polarization;    // 0: V or R, 1: H or L, as the meter tunes them
    int symbolRateKsps;
    int fecCode;         // the receiver's code for the line's FEC, 0 when it names none
    bool anyDvbSCode;    // any DVB-S code fits: a line without FEC fields
};

struct Satellite {
    std::string name;
    std::vector<Transponder> transponders;
};

inline constexpr int PortCount = 4;

// The satellites in front of DiSEqC ports 1..4: the first four files of the
// catalogue, in the order given, as satelliteOfFile reads them.
std::vector<Satellite> satellitesFromCatalogue(std::span<const BundledFile> files);

// One tuning as the receiver gets it.
struct Tuning {
    int frequencyMhz;
    int polarization;
    int symbolRateKsps;
    int lofFrequencyMhz;
    int fecCode;
};

// The transponder a tuning locks on, nullptr when none: the nearest one in
// frequency (within a quarter of the symbol rate, at least 1 MHz) with the
// same polarisation, a symbol rate within 2 %, a fitting FEC code, and an
// intermediate frequency in the receiver input band 950..2150 MHz.
const Transponder *lockedTransponder(const Satellite &satellite, const Tuning &tuning);

// Whether a FEC code sent to the receiver fits a transponder: the same code;
// code 0 fits a DVB-S transponder.
bool fecFits(const Transponder &transponder, int fecCode);

struct Signal {
    int quality;
    int level;
};

// What the dish sees at a moment (seconds since the receiver started):
// locked, a quality of 45..85 by transponder with a slow drift, as on a dish
// being turned; unlocked (nullptr), quality 0 and a noise level of 5..20.
Signal signalAt(const Transponder *locked, double seconds);

}  // namespace sky
