// Reading a RIFF WAVE file held in memory: the PCM format and the samples.
#pragma once

#include <QByteArray>
#include <optional>

namespace platform {

struct WaveSound {
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;  // 8 (unsigned), 16, 24 or 32 (signed)
    QByteArray samples;     // whole frames only

    int frameBytes() const { return channels * bitsPerSample / 8; }
};

// nullopt when the bytes are not a RIFF WAVE file of uncompressed PCM with
// a format chunk and a data chunk. A data chunk cut short by the end of the
// file gives the whole frames that are there.
std::optional<WaveSound> parseWave(const QByteArray &file);

}  // namespace platform
