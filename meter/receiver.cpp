/*
 * Wraps the receiver library for one module handle. Every call looks its entry up again, stores
 * the address in its slot and reports a missing entry through the installed callback. tune chains
 * the FEC, tuning and query steps, and querySignalAgain reuses the slot that the last querySignal
 * filled.
 */
#include "receiver.h"

#include "platform/application.h"

namespace zorv {

void Receiver::setMissingEntryReport(MissingEntryReport report) { report_ = std::move(report); }

bool Receiver::load()
{
    handle_ = platform::LoadLibrary(ReceiverLibraryName);
    return loaded();
}

// Below 32 is the platform's "not loaded".
bool Receiver::loaded() const { return handle_ >= 32; }

template <class Fn>
Fn Receiver::lookUp(const char *decoratedName, Fn &slot)
{
    slot = reinterpret_cast<Fn>(platform::GetProcAddress(handle_, decoratedName));
    return slot;
}

bool Receiver::reportUnlessFound(bool found) const
{
    // With no report installed, a missing entry is silent and only the false return tells it.
    if (!found && report_)
        report_(EntryNotFoundMessage);
    return found;
}

bool Receiver::init()
{
    const auto fn = lookUp("?QZ_InitDevCtl@@YGHXZ", initFn_);
    if (fn)
        fn();
    return reportUnlessFound(fn != nullptr);
}

bool Receiver::release()
{
    const auto fn = lookUp("?QZ_ReleaseDevCtl@@YGXXZ", releaseFn_);
    if (fn)
        fn();
    return reportUnlessFound(fn != nullptr);
}

bool Receiver::setFecCode(std::uint8_t fecCode)
{
    const auto fn = lookUp("?QZ_SetSatPatRate@@YGHE@Z", setSatPatRateFn_);
    if (fn)
        fn(fecCode);
    return reportUnlessFound(fn != nullptr);
}

bool Receiver::tuneChannel(int symbolRate, int &frequency, int polarization, int lofFrequency)
{
    const auto fn = lookUp("?QZ_TuneSatChannel@@YGHJPAJHH@Z", tuneSatChannelFn_);
    if (fn)
        fn(symbolRate, &frequency, polarization, lofFrequency);
    return reportUnlessFound(fn != nullptr);
}

bool Receiver::querySignal(SignalReading &reading)
{
    // The lookup result is not checked here: querySignalAgain reads the slot just filled, so a
    // missing entry is reported there, once.
    lookUp("?QZ_QuerySignal@@YGHPAH00@Z", querySignalFn_);
    return querySignalAgain(reading);
}

bool Receiver::querySignalAgain(SignalReading &reading)
{
    const auto fn = querySignalFn_;
    if (fn)
        fn(&reading.quality, &reading.level, &reading.third);
    return reportUnlessFound(fn != nullptr);
}

void Receiver::sendDiSEqCPort(int port)
{
    // Port 0 returns before the lookup, so the DiSEqC slot keeps its earlier address.
    if (port == 0)
        return;
    const auto fn = lookUp("?QZ_SetDiSEqCSwitchPort@@YGHH@Z", setDiSEqCSwitchPortFn_);
    if (!fn)
        return;
    fn(port);
    fn(port);
    fn(port);
}

Tuned Receiver::tune(std::uint8_t fecCode, int symbolRate, int &frequency, int polarization, int lofFrequency,
                     int waitMilliseconds, SignalReading reading)
{
    Tuned result;
    result.entryMissing = !setFecCode(fecCode);
    // The call comes before the || on purpose: with result.entryMissing first, a miss would
    // short-circuit and skip tuning. Once it is true, the flag stays true.
    result.entryMissing = !tuneChannel(symbolRate, frequency, polarization, lofFrequency) || result.entryMissing;
    // Pending window messages are handled between tuning and the wait.
    platform::ProcessMessages();
    if (waitMilliseconds > 0)
        platform::Sleep(waitMilliseconds);
    result.entryMissing = !querySignal(reading) || result.entryMissing;
    // reading is the by-value copy, so a missing query leaves the caller's starting values.
    result.reading = reading;
    return result;
}

}  // namespace zorv
