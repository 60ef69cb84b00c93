// The only code that calls into the receiver library. Every call looks its
// entry up anew by decorated name in the module given (the main window's
// DeviceLib, or the blind search's own handle), keeps the address found in
// the unit-level entry variable, and, when the entry is missing, shows
// "Функция не найдена" and goes on as if the call had returned.
#pragma once

#include "platform/module.h"
#include "receiver/qzusbapi.h"

#include <cstdint>

namespace zorv {

// The receiver library's file name, as the windows load it.
inline constexpr const char *ReceiverLibraryName = "QZUSBAPI.dll";

// A load by bare name; below 32 means it failed.
platform::ModuleHandle loadReceiverLibrary();

void InitDevCtl(platform::ModuleHandle lib);
void ReleaseDevCtl(platform::ModuleHandle lib);
void SetSatPatRate(platform::ModuleHandle lib, std::uint8_t fecCode);
void TuneSatChannel(platform::ModuleHandle lib, int symbolRate, int *frequency, int polarization, int lofFrequency);
// Returns the entry it found (or none), so that further readings of the
// same transponder can reuse it through querySignalWith.
qzusbapi::QuerySignalFn QuerySignal(platform::ModuleHandle lib, int *quality, int *level, int *third);
void querySignalWith(qzusbapi::QuerySignalFn found, int *quality, int *level, int *third);

// The DiSEqC step: port 0 sends nothing and looks nothing up; a missing
// entry is skipped without a message; otherwise the port goes out three
// times in a row.
void sendDiSEqCPort(platform::ModuleHandle lib, int port);

}  // namespace zorv
