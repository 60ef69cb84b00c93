// A QZUSBAPI that answers every call at once: the receiver's own time is
// nil, so what a benchmark measures is the meter's. Every reading gives
// the quality set through QZInstant_SetQuality (0 until set).
#include "receiver/qzusbapi.h"

#define QZ_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
int quality = 0;
}

QZ_EXPORT void QZInstant_SetQuality(int value) { quality = value; }

QZ_EXPORT int QZ_InitDevCtl(void) { return 1; }
QZ_EXPORT void QZ_ReleaseDevCtl(void) {}
QZ_EXPORT int QZ_SetSatPatRate(unsigned char) { return 1; }
QZ_EXPORT int QZ_TuneSatChannel(int, int *, int, int) { return 1; }
QZ_EXPORT int QZ_SetDiSEqCSwitchPort(int) { return 1; }

QZ_EXPORT int QZ_QuerySignal(int *q, int *level, int *third)
{
    *q = quality;
    *level = 50;
    *third = 0;
    return 1;
}
