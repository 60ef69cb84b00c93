// The six entries of the stand-in receiver. Every entry takes any argument:
// null addresses are skipped, numbers out of range lock nothing. Results:
// 1 when the receiver did what was asked (a tune: it locked), else 0.
#include "receiver/sky.h"

#pragma GCC visibility push(default)
#include "receiver/qzusbapi.h"
#pragma GCC visibility pop

#include <chrono>
#include <mutex>
#include <optional>

namespace {

struct Receiver {
    std::mutex mutex;
    std::optional<std::vector<sky::Satellite>> satellites;  // parsed at the first init
    bool initialised = false;
    // The switch stays where it was last set, through a release and a new
    // init, as a real one does; port 1 faces the dish until told otherwise.
    int port = 1;
    int fecCode = 0;
    const sky::Transponder *locked = nullptr;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();

    const sky::Satellite *inFront() const
    {
        const auto index = static_cast<std::size_t>(port - 1);
        return satellites && index < satellites->size() ? &(*satellites)[index] : nullptr;
    }
};

Receiver &receiver()
{
    static Receiver instance;
    return instance;
}

}  // namespace

int QZ_InitDevCtl(void)
{
    Receiver &r = receiver();
    const std::lock_guard lock(r.mutex);
    if (!r.satellites)
        r.satellites = sky::satellitesFromCatalogue(sky::bundledCatalogue());
    r.initialised = true;
    r.fecCode = 0;
    r.locked = nullptr;
    return 1;
}

void QZ_ReleaseDevCtl(void)
{
    Receiver &r = receiver();
    const std::lock_guard lock(r.mutex);
    r.initialised = false;
    r.locked = nullptr;
}

int QZ_SetSatPatRate(unsigned char fecCode)
{
    Receiver &r = receiver();
    const std::lock_guard lock(r.mutex);
    if (!r.initialised)
        return 0;
    r.fecCode = fecCode;
    return 1;
}

int QZ_TuneSatChannel(int symbolRateKsps, int *frequencyMhz, int polarization, int lofFrequencyMhz)
{
    Receiver &r = receiver();
    const std::lock_guard lock(r.mutex);
    r.locked = nullptr;
    const sky::Satellite *satellite = r.inFront();
    if (!r.initialised || !frequencyMhz || !satellite)
        return 0;
    r.locked = sky::lockedTransponder(
        *satellite, {*frequencyMhz, polarization, symbolRateKsps, lofFrequencyMhz, r.fecCode});
    if (!r.locked)
        return 0;
    *frequencyMhz = r.locked->frequencyMhz;
    return 1;
}

int QZ_QuerySignal(int *quality, int *level, int *third)
{
    Receiver &r = receiver();
    const std::lock_guard lock(r.mutex);
    sky::Signal signal{0, 0};
    if (r.initialised) {
        const std::chrono::duration<double> since = std::chrono::steady_clock::now() - r.start;
        signal = sky::signalAt(r.locked, since.count());
    }
    if (quality)
        *quality = signal.quality;
    if (level)
        *level = signal.level;
    if (third)
        *third = r.locked ? 1 : 0;  // our own: whether the tuner holds a lock
    return r.initialised ? 1 : 0;
}

int QZ_SetDiSEqCSwitchPort(int port)
{
    Receiver &r = receiver();
    const std::lock_guard lock(r.mutex);
    if (!r.initialised || port < 1 || port > sky::PortCount)
        return 0;
    if (port != r.port)
        r.locked = nullptr;  // another satellite faces the dish
    r.port = port;
    return 1;
}
