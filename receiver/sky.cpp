/*
 * Builds the simulated sky, one satellite per DiSEqC port, from up to four catalogue files. It
 * decides which transponder a tuning locks on and gives the signal seen at a moment. Signal values
 * come from a hash of the locked transponder and from slow sine waves of time. Each transponder
 * thus has a base level set by its hash, with a smooth drift around it.
 */
#include "sky.h"

#include "sky_reader.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sky {

namespace {

// A stable number per transponder, so each one has its own strength.
std::uint32_t mix(const Transponder &t)
{
    std::uint32_t h = 2166136261u;
    for (const int v : {t.frequencyMhz, t.polarization, t.symbolRateKsps}) {
        h ^= static_cast<std::uint32_t>(v);
        h *= 16777619u;
        h ^= h >> 15;
    }
    return h;
}

double wave(double seconds, double periodSeconds, double phase)
{
    return std::sin(2 * std::numbers::pi * seconds / periodSeconds + phase);
}

}  // namespace

std::vector<Satellite> satellitesFromCatalogue(std::span<const BundledFile> files)
{
    std::vector<Satellite> satellites;
    // Files beyond the fourth are ignored; fewer files leave the later ports facing nothing.
    for (const BundledFile &file : files.first(std::min<std::size_t>(files.size(), PortCount)))
        satellites.push_back(satelliteOfFile(file.bytes));
    return satellites;
}

bool fecFits(const Transponder &transponder, int fecCode)
{
    if (fecCode == transponder.fecCode)
        return true;
    const bool dvbS = transponder.anyDvbSCode || isDvbSCode(transponder.fecCode);
    // A DVB-S transponder with code 34 fits 34 and 0 but not 23; a DVB-S2 one fits only its own
    // code.
    return dvbS && (fecCode == 0 || (transponder.anyDvbSCode && isDvbSCode(fecCode)));
}

const Transponder *lockedTransponder(const Satellite &satellite, const Tuning &tuning)
{
    // 64-bit differences: the arguments may be any int.
    const std::int64_t intermediate = std::int64_t{tuning.frequencyMhz} - tuning.lofFrequencyMhz;
    // With a LOF of 9750, a frequency of 11766 MHz gives 2016 and passes.
    if (intermediate < 950 || intermediate > 2150)
        return nullptr;
    const Transponder *best = nullptr;
    std::int64_t bestOffset = 0;
    for (const Transponder &t : satellite.transponders) {
        const std::int64_t offset = std::abs(std::int64_t{tuning.frequencyMhz} - t.frequencyMhz);
        const std::int64_t rateOffset = std::abs(std::int64_t{tuning.symbolRateKsps} - t.symbolRateKsps);
        // At 27500 ksps the frequency may be off by 6 MHz and the rate by 550; at 2000 ksps, by 1
        // MHz and 40.
        if (t.polarization != tuning.polarization || offset > std::max(1, t.symbolRateKsps / 4000) ||
            rateOffset * 50 > t.symbolRateKsps || !fecFits(t, tuning.fecCode))
            continue;
        // Only a strictly nearer transponder replaces the best, so among equally near ones the
        // first in file order wins.
        if (!best || offset < bestOffset) {
            best = &t;
            bestOffset = offset;
        }
    }
    return best;
}

Signal signalAt(const Transponder *locked, double seconds)
{
    if (!locked) {
        const double noise = 12.5 + 7 * wave(seconds, 11, 0);
        return {0, std::clamp(static_cast<int>(std::lround(noise)), 5, 20)};
    }
    const std::uint32_t h = mix(*locked);
    const int base = 45 + static_cast<int>(h % 41);
    const double phase = (h >> 8) % 628 / 100.0;
    // A slow swing and a slower wander: a dish being turned, never a jump.
    const double drift = 6 * wave(seconds, 40, phase) + 3 * wave(seconds, 97, 2 * phase);
    const int quality = std::clamp(static_cast<int>(std::lround(base + drift)), 1, 100);
    // Drift stays within ±9, so a base of 85 can give a level of 101, which is clamped to 100.
    const int level = std::clamp(static_cast<int>(std::lround(base + 10 + 0.7 * drift)), 1, 100);
    return {quality, level};
}

}  // namespace sky
