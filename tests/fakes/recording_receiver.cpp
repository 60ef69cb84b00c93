// A QZUSBAPI that records. Built in variants that leave out chosen entries
// (QZREC_NO_INIT, QZREC_NO_RELEASE, QZREC_NO_DISEQC, QZREC_NO_QUERY), to reach the meter's
// paths for an incomplete library.
#include "receiver/qzusbapi.h"
#include "recording_receiver.h"

#include <deque>
#include <string>
#include <utility>

// Gives every entry C linkage and default visibility, so a loader looking the names up in the
// shared library finds them unmangled.
#define QZ_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
// One state per process, shared by every entry: readings are answered front first, and last keeps
// the reading most recently answered.
struct Recorder {
    std::string log;
    std::deque<std::pair<int, int>> readings;
    std::pair<int, int> last{0, 0};
    int writeBack = 0;
    void (*hook)(const char *) = nullptr;

    // Appends the entry name, then a space and the arguments only when there are any, then a
    // newline; the hook runs after this, so it already sees this call in the log.
    void record(const char *entry, const std::string &arguments)
    {
        log += entry;
        if (!arguments.empty())
            log += " " + arguments;
        log += "\n";
        if (hook)
            hook(entry);
    }
};

Recorder &recorder()
{
    static Recorder value;
    return value;
}

// For {27500, 11766, 0, 10600} this gives "27500 11766 0 10600"; an empty list gives "".
std::string join(std::initializer_list<int> values)
{
    std::string text;
    for (int v : values) {
        if (!text.empty())
            text += " ";
        text += std::to_string(v);
    }
    return text;
}
}  // namespace

// Replaces the whole state, so the hook and the write-back frequency are cleared too.
QZ_EXPORT void QZRec_Reset(void) { recorder() = Recorder{}; }
// The pointer stays valid only until the next call that changes or resets the log.
QZ_EXPORT const char *QZRec_Log(void) { return recorder().log.c_str(); }
QZ_EXPORT void QZRec_PushReading(int quality, int level) { recorder().readings.emplace_back(quality, level); }
QZ_EXPORT void QZRec_SetFrequencyWriteBack(int frequencyMhz) { recorder().writeBack = frequencyMhz; }
QZ_EXPORT void QZRec_SetCallHook(void (*hook)(const char *)) { recorder().hook = hook; }

#ifndef QZREC_NO_INIT
QZ_EXPORT int QZ_InitDevCtl(void)
{
    recorder().record("QZ_InitDevCtl", "");
    return 1;
}
#endif

#ifndef QZREC_NO_RELEASE
QZ_EXPORT void QZ_ReleaseDevCtl(void) { recorder().record("QZ_ReleaseDevCtl", ""); }
#endif

QZ_EXPORT int QZ_SetSatPatRate(unsigned char fecCode)
{
    // fecCode goes in as an int, so it is logged as a number such as "34", not as a character.
    recorder().record("QZ_SetSatPatRate", join({fecCode}));
    return 1;
}

QZ_EXPORT int QZ_TuneSatChannel(int symbolRate, int *frequency, int polarization, int lof)
{
    Recorder &r = recorder();
    // The value is taken before any write-back, so the log shows what the meter passed; a null
    // frequency logs -1 and gets nothing written.
    const int passed = frequency ? *frequency : -1;
    if (frequency && r.writeBack != 0)
        *frequency = r.writeBack;
    r.record("QZ_TuneSatChannel", join({symbolRate, passed, polarization, lof}));
    return 1;
}

#ifndef QZREC_NO_QUERY
QZ_EXPORT int QZ_QuerySignal(int *quality, int *level, int *third)
{
    Recorder &r = recorder();
    // With (5, 60) then (6, 70) queued, the first query answers 5 and 60, and the second and every
    // later one answer 6 and 70.
    if (!r.readings.empty()) {
        r.last = r.readings.front();
        r.readings.pop_front();
    }
    if (quality)
        *quality = r.last.first;
    if (level)
        *level = r.last.second;
    if (third)
        *third = 7;
    r.record("QZ_QuerySignal", "");
    return 1;
}
#endif

#ifndef QZREC_NO_DISEQC
QZ_EXPORT int QZ_SetDiSEqCSwitchPort(int port)
{
    recorder().record("QZ_SetDiSEqCSwitchPort", join({port}));
    return 1;
}
#endif
