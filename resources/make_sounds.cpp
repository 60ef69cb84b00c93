// Writes the meter's two signal sounds as RIFF WAVE files of fixed sizes:
//   sound1.wav  "some signal": a short lower tone, 8-bit mono 11025 Hz,
//               5167 bytes of samples (odd, so the data chunk takes a pad
//               byte), 5212 bytes in all;
//   sound2.wav  "good signal": a brighter two-note chime, 16-bit stereo
//               22050 Hz, 55684 bytes of samples and a LIST/INFO chunk,
//               55776 bytes in all.
// Not part of the build; the files it wrote are kept in this folder:
//   g++ -std=c++20 -O2 resources/make_sounds.cpp -o /tmp/make_sounds && /tmp/make_sounds resources
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr double Pi = 3.14159265358979323846;

using Bytes = std::vector<std::uint8_t>;

void put16(Bytes &out, std::uint16_t value)
{
    out.push_back(std::uint8_t(value & 0xff));
    out.push_back(std::uint8_t(value >> 8));
}

void put32(Bytes &out, std::uint32_t value)
{
    put16(out, std::uint16_t(value & 0xffff));
    put16(out, std::uint16_t(value >> 16));
}

void putTag(Bytes &out, const char *tag) { out.insert(out.end(), tag, tag + 4); }

// A chunk with its pad byte when the body is odd.
void putChunk(Bytes &out, const char *tag, const Bytes &body)
{
    putTag(out, tag);
    put32(out, std::uint32_t(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    if (body.size() % 2)
        out.push_back(0);
}

Bytes wave(int channels, int rate, int bits, const Bytes &samples, const Bytes &extraChunks)
{
    Bytes format;
    const int align = channels * bits / 8;
    put16(format, 1);  // PCM
    put16(format, std::uint16_t(channels));
    put32(format, std::uint32_t(rate));
    put32(format, std::uint32_t(rate * align));
    put16(format, std::uint16_t(align));
    put16(format, std::uint16_t(bits));

    Bytes body;
    putTag(body, "WAVE");
    putChunk(body, "fmt ", format);
    body.insert(body.end(), extraChunks.begin(), extraChunks.end());
    putChunk(body, "data", samples);

    Bytes file;
    putChunk(file, "RIFF", body);
    return file;
}

// A struck note: quick rise, exponential fall, a few soft overtones.
double note(double t, double frequency, double decay, const std::vector<double> &overtones)
{
    if (t < 0)
        return 0;
    const double rise = std::min(1.0, t / 0.005);
    double sum = 0;
    for (std::size_t k = 0; k < overtones.size(); ++k)
        sum += overtones[k] * std::sin(2 * Pi * frequency * double(k + 1) * t);
    return rise * std::exp(-t / decay) * sum;
}

// Ends every sound in silence, without a click.
double fadeOut(double t, double length) { return std::clamp((length - t) / 0.02, 0.0, 1.0); }

Bytes someSignal()
{
    constexpr int Rate = 11025, Count = 5167;
    const double length = double(Count) / Rate;
    Bytes samples;
    for (int i = 0; i < Count; ++i) {
        const double t = double(i) / Rate;
        const double v = 0.6 * note(t, 587.33, 0.14, {1.0, 0.25, 0.08}) * fadeOut(t, length);
        samples.push_back(std::uint8_t(std::lround(128 + 127 * std::clamp(v, -1.0, 1.0))));
    }
    return samples;
}

Bytes goodSignal()
{
    constexpr int Rate = 22050, Frames = 55684 / 4;
    const double length = double(Frames) / Rate;
    Bytes samples;
    for (int i = 0; i < Frames; ++i) {
        const double t = double(i) / Rate;
        const double first = note(t, 880.0, 0.16, {1.0, 0.3, 0.1}) * 0.45;
        const double second = note(t - 0.14, 1318.51, 0.22, {1.0, 0.3, 0.1}) * 0.45;
        const double fade = fadeOut(t, length);
        // The first note a little to the left, the second to the right.
        const double left = (first + 0.75 * second) * fade;
        const double right = (0.75 * first + second) * fade;
        for (double v : {left, right})
            put16(samples, std::uint16_t(std::int16_t(std::lround(32767 * std::clamp(v, -1.0, 1.0)))));
    }
    return samples;
}

// LIST/INFO with the sound's name, padded with zeros to the size that
// makes the file come out at its fixed length.
Bytes nameChunk(const std::string &name, std::size_t textBytes)
{
    Bytes text(name.begin(), name.end());
    text.resize(textBytes, 0);
    Bytes info;
    putTag(info, "INFO");
    putChunk(info, "INAM", text);
    Bytes list;
    putChunk(list, "LIST", info);
    return list;
}

bool write(const std::string &path, const Bytes &bytes, std::size_t expected)
{
    if (bytes.size() != expected) {
        std::fprintf(stderr, "%s: %zu bytes, expected %zu\n", path.c_str(), bytes.size(), expected);
        return false;
    }
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

}  // namespace

int main(int argc, char **argv)
{
    const std::string folder = argc > 1 ? argv[1] : ".";
    const bool ok = write(folder + "/sound1.wav", wave(1, 11025, 8, someSignal(), {}), 5212)
                    && write(folder + "/sound2.wav", wave(2, 22050, 16, goodSignal(), nameChunk("Good signal", 28)), 55776);
    return ok ? 0 : 1;
}
