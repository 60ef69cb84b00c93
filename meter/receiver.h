// The receiver library as the meter drives it: the only code that calls
// into it. One object owns a module handle and the address each of the six
// entries' latest lookup found; the main window holds one, the blind search
// its own. A missing entry is told to the report the window layer installs
// (this layer shows nothing itself), and the call goes on as if it had
// returned.
#pragma once

#include "platform/module.h"
#include "receiver/qzusbapi.h"

#include <QString>
#include <cstdint>
#include <functional>

namespace zorv {

// The receiver library's file name, as the windows load it.
inline constexpr const char *ReceiverLibraryName = "QZUSBAPI.dll";

// What the report is told for an entry the library lacks.
inline const QString EntryNotFoundMessage = QStringLiteral("Функция не найдена");

// What the signal query fills: quality, level, and a third value that
// nothing reads.
struct SignalReading {
    std::int32_t quality = 0;
    std::int32_t level = 0;
    std::int32_t third = 0;
};

// What one tuning gives: the reading, and whether the FEC, tuning or query
// entry was missing.
struct Tuned {
    SignalReading reading;
    bool entryMissing = false;
};

class Receiver {
public:
    using MissingEntryReport = std::function<void(const QString &message)>;

    Receiver() = default;
    Receiver(const Receiver &) = delete;
    Receiver &operator=(const Receiver &) = delete;

    // Called with EntryNotFoundMessage for every missing entry but the
    // DiSEqC switch; nothing is reported before one is installed.
    void setMissingEntryReport(MissingEntryReport report);

    // Loads the library by its bare name into this object's handle (the
    // library is never unloaded). Returns loaded().
    bool load();
    // Whether the last load succeeded; false before any load.
    bool loaded() const;

    // Each call looks its entry up anew by decorated name, keeps the address
    // found and returns whether it was found. In a library that is not
    // loaded nothing is found.
    bool init();
    bool release();
    bool setFecCode(std::uint8_t fecCode);
    // The frequency goes by address: the library may leave another value.
    bool tuneChannel(int symbolRate, int &frequency, int polarization, int lofFrequency);
    bool querySignal(SignalReading &reading);
    // A further reading of the same transponder through the query entry
    // the last lookup found, without looking it up again.
    bool querySignalAgain(SignalReading &reading);
    // Port 0 sends nothing and looks nothing up; a missing entry is skipped
    // without a report; otherwise the port goes out three times in a row.
    void sendDiSEqCPort(int port);

    // The one tuning of every operation that points the receiver at a
    // transponder: FEC code, tune, one run of pending messages, the wait
    // (none for 0), the query. The query fills a copy of `reading`, so a
    // missing query entry leaves the values given.
    Tuned tune(std::uint8_t fecCode, int symbolRate, int &frequency, int polarization, int lofFrequency,
               int waitMilliseconds, SignalReading reading = {});

private:
    // The entry's address by decorated name, kept in its slot.
    template <class Fn>
    Fn lookUp(const char *decoratedName, Fn &slot);
    // Reports when not found; returns found.
    bool reportUnlessFound(bool found) const;

    // 0 until the first load, then what the load returned.
    platform::ModuleHandle handle_ = 0;
    qzusbapi::InitDevCtlFn initFn_ = nullptr;
    qzusbapi::ReleaseDevCtlFn releaseFn_ = nullptr;
    qzusbapi::SetSatPatRateFn setSatPatRateFn_ = nullptr;
    qzusbapi::TuneSatChannelFn tuneSatChannelFn_ = nullptr;
    qzusbapi::QuerySignalFn querySignalFn_ = nullptr;
    qzusbapi::SetDiSEqCSwitchPortFn setDiSEqCSwitchPortFn_ = nullptr;
    MissingEntryReport report_;
};

}  // namespace zorv
