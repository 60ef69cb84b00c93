// The six entries of the QZUSBAPI receiver library, as the meter calls them.
// A Linux build exports them as plain C symbols under these names.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

int QZ_InitDevCtl(void);
void QZ_ReleaseDevCtl(void);
// fecCode: a FecCodeTable byte (12..78 DVB-S, 101..114 DVB-S2, 0 none).
int QZ_SetSatPatRate(unsigned char fecCode);
// frequency goes by address: the library may leave another value in it.
int QZ_TuneSatChannel(int symbolRateKsps, int *frequencyMhz, int polarization, int lofFrequencyMhz);
// Fills quality, then level; the third value is the library's own.
int QZ_QuerySignal(int *quality, int *level, int *third);
int QZ_SetDiSEqCSwitchPort(int port);

#ifdef __cplusplus
}
#endif

#ifdef __cplusplus
namespace qzusbapi {
using InitDevCtlFn = int (*)();
using ReleaseDevCtlFn = void (*)();
using SetSatPatRateFn = int (*)(unsigned char);
using TuneSatChannelFn = int (*)(int, int *, int, int);
using QuerySignalFn = int (*)(int *, int *, int *);
using SetDiSEqCSwitchPortFn = int (*)(int);
}  // namespace qzusbapi
#endif
