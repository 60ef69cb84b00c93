// The test side of the recording receiver: a build of QZUSBAPI that records
// each call with its arguments and answers with readings a test scripts.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

// Forgets calls and script.
void QZRec_Reset(void);
// The calls so far, one line each: "QZ_SetSatPatRate 34",
// "QZ_TuneSatChannel 27500 11766 0 10600", "QZ_QuerySignal".
const char *QZRec_Log(void);
// Queues a reading; readings are answered in order, the last repeating
// (0, 0 before any is queued).
void QZRec_PushReading(int quality, int level);
// A frequency the tuning leaves in its frequency variable; 0 leaves it.
void QZRec_SetFrequencyWriteBack(int frequencyMhz);
// Called inside every entry, after the call is recorded, with its name.
void QZRec_SetCallHook(void (*hook)(const char *entry));

#ifdef __cplusplus
}
#endif
