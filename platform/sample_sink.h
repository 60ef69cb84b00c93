// Where the wave player's samples go: the sound device (alsa_sink.h), or a
// recording in the tests. The player opens one stream per sound and feeds it
// from a thread of its own.
#pragma once

#include "wave_format.h"

#include <memory>

namespace platform {

// One sound's way out. Only the player's thread uses a stream once it is
// open; destroying it closes the output and drops what is still queued.
class SampleStream {
public:
    virtual ~SampleStream() = default;
    // Hands over up to `frames` whole frames without waiting: returns how
    // many the output took (0: it is full for now), or -1 when it has
    // failed for good and the sound ends.
    virtual long write(const char *samples, long frames) = 0;
    // Waits at most timeoutMs for room, returning early when the descriptor
    // `wake` becomes readable (the player wants the thread back).
    virtual void waitForRoom(int wake, int timeoutMs) = 0;
    // After the last write: starts the output if the sound was too short to
    // start it, and returns the frames still to be heard.
    virtual long finish() = 0;
};

class SampleSink {
public:
    virtual ~SampleSink() = default;
    // Whether the computer has an output device at all.
    virtual bool present() = 0;
    // Opens an output for the sound's format. Null when the device has gone
    // away meanwhile (as if there were none); raises PlatformError with the
    // system's message when the system refuses the sound.
    virtual std::unique_ptr<SampleStream> open(const WaveSound &sound) = 0;
};

}  // namespace platform
