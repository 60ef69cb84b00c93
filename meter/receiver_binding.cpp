/*
 * Free-function form of the receiver calls. Each call looks its entry up in the module handle it
 * is given, stores the address in the shared state() entry variables and shows a message box when
 * the entry is missing. QuerySignal returns what it found, so that querySignalWith can take
 * further readings without a new lookup.
 */
#include "receiver_binding.h"

#include "platform/messages.h"
#include "zorv_state.h"

namespace zorv {
namespace {

const QString EntryNotFound = QStringLiteral("Функция не найдена");

// Looks the entry up by its decorated name and keeps what was found.
template <class Fn>
Fn lookUp(platform::ModuleHandle lib, const char *decoratedName, Fn &slot)
{
    // Null is stored too, so a failed lookup clears the shared entry variable.
    slot = reinterpret_cast<Fn>(platform::GetProcAddress(lib, decoratedName));
    return slot;
}

}  // namespace

platform::ModuleHandle loadReceiverLibrary() { return platform::LoadLibrary(ReceiverLibraryName); }

void InitDevCtl(platform::ModuleHandle lib)
{
    if (auto fn = lookUp(lib, "?QZ_InitDevCtl@@YGHXZ", state().InitDevCtlFn))
        fn();
    else
        platform::ShowMessage(EntryNotFound);
}

void ReleaseDevCtl(platform::ModuleHandle lib)
{
    if (auto fn = lookUp(lib, "?QZ_ReleaseDevCtl@@YGXXZ", state().ReleaseDevCtlFn))
        fn();
    else
        platform::ShowMessage(EntryNotFound);
}

void SetSatPatRate(platform::ModuleHandle lib, std::uint8_t fecCode)
{
    if (auto fn = lookUp(lib, "?QZ_SetSatPatRate@@YGHE@Z", state().SetSatPatRateFn))
        fn(fecCode);
    else
        platform::ShowMessage(EntryNotFound);
}

void TuneSatChannel(platform::ModuleHandle lib, int symbolRate, int *frequency, int polarization, int lofFrequency)
{
    if (auto fn = lookUp(lib, "?QZ_TuneSatChannel@@YGHJPAJHH@Z", state().TuneSatChannelFn))
        fn(symbolRate, frequency, polarization, lofFrequency);
    else
        platform::ShowMessage(EntryNotFound);
}

qzusbapi::QuerySignalFn QuerySignal(platform::ModuleHandle lib, int *quality, int *level, int *third)
{
    auto fn = lookUp(lib, "?QZ_QuerySignal@@YGHPAH00@Z", state().QuerySignalFn);
    // A null fn is passed on, so the missing-entry message comes from querySignalWith, once.
    querySignalWith(fn, quality, level, third);
    return fn;
}

void querySignalWith(qzusbapi::QuerySignalFn found, int *quality, int *level, int *third)
{
    if (found)
        found(quality, level, third);
    else
        platform::ShowMessage(EntryNotFound);
}

void sendDiSEqCPort(platform::ModuleHandle lib, int port)
{
    // Port 0 returns before any lookup, leaving SetDiSEqCSwitchPortFn as it was.
    if (port == 0)
        return;
    auto fn = lookUp(lib, "?QZ_SetDiSEqCSwitchPort@@YGHH@Z", state().SetDiSEqCSwitchPortFn);
    // Unlike the other entries, a missing switch entry shows no message.
    if (!fn)
        return;
    fn(port);
    fn(port);
    fn(port);
}

}  // namespace zorv
