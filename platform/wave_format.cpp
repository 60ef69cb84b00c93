/*
 * Recognises a RIFF WAVE file held in memory and walks its chunks from offset 12, each a tag, a
 * little-endian size and a body padded to an even length. A fmt chunk must describe PCM with a
 * block alignment that matches its channels and bits. A data chunk gives the samples, cut short at
 * the end of the file. The walk ends once both are seen, and the samples are then trimmed to whole
 * frames.
 */
#include "wave_format.h"

#include <cstdint>
#include <cstring>

namespace platform {
namespace {

// Reads the highest byte first, so bytes 10 27 with width 2 give 0x2710.
std::uint32_t le(const QByteArray &bytes, qsizetype at, int width)
{
    std::uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = (value << 8) | std::uint8_t(bytes[at + i]);
    return value;
}

bool tagAt(const QByteArray &bytes, qsizetype at, const char *tag) { return std::memcmp(bytes.constData() + at, tag, 4) == 0; }

}  // namespace

std::optional<WaveSound> parseWave(const QByteArray &file)
{
    if (file.size() < 12 || !tagAt(file, 0, "RIFF") || !tagAt(file, 8, "WAVE"))
        return std::nullopt;
    WaveSound sound;
    bool haveFormat = false, haveData = false;
    // Chunk sizes are 32-bit and untrusted: positions are kept in 64 bits
    // and every chunk moves forward, so the walk always ends.
    qint64 at = 12;
    while (at + 8 <= file.size() && !(haveFormat && haveData)) {
        const qint64 size = le(file, at + 4, 4);
        const qint64 body = at + 8;
        const qint64 available = std::min<qint64>(size, file.size() - body);
        if (tagAt(file, at, "fmt ")) {
            if (available < 16 || le(file, body, 2) != 1)
                return std::nullopt;
            sound.channels = int(le(file, body + 2, 2));
            sound.sampleRate = int(le(file, body + 4, 4));
            sound.bitsPerSample = int(le(file, body + 14, 2));
            const int blockAlign = int(le(file, body + 12, 2));
            const int bits = sound.bitsPerSample;
            if (sound.channels < 1 || sound.channels > 8 || sound.sampleRate < 1 || sound.sampleRate > 768000
                || (bits != 8 && bits != 16 && bits != 24 && bits != 32) || blockAlign != sound.frameBytes())
                return std::nullopt;
            haveFormat = true;
        } else if (tagAt(file, at, "data")) {
            sound.samples = file.mid(body, available);
            haveData = true;
        }
        // An odd size skips its pad byte: a 5167-byte chunk at 12 leads on to 5188.
        at = body + size + (size & 1);
    }
    if (!haveFormat || !haveData)
        return std::nullopt;
    sound.samples.truncate(sound.samples.size() - sound.samples.size() % sound.frameBytes());
    return sound;
}

}  // namespace platform
