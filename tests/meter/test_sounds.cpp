/*
 * Tests the two built-in sounds, the WAV parser and the TLMDWaveComp player. Small helpers build
 * RIFF files byte by byte, so the parser can be fed chunks in any order, odd sizes, bad formats
 * and sizes that run past the end. The WavePlayer fixture sends the player's output to a
 * RecordingSink. Its event list shows the order of opens and closes, and each stream's taken bytes
 * show which samples reached the device. Holding the sink keeps a stream busy while a test starts
 * another sound.
 */
#include "platform/errors.h"
#include "platform/wave_comp.h"
#include "platform/wave_format.h"
#include "tests/fakes/recording_sink.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <cstdint>
#include <cstring>
#include <future>
#include <gtest/gtest.h>

using namespace platform;
using testsupport::RecordingSink;

namespace {

// An unreadable resource gives an empty array, which the size check below then catches.
QByteArray resource(const char *path)
{
    QFile file(QString::fromLatin1(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Reads width bytes at offset at as little-endian by walking from the last byte back, so the first
// byte ends up lowest: bytes 0x10 0x27 give 0x2710.
std::uint32_t le(const QByteArray &bytes, int at, int width)
{
    std::uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = (value << 8) | std::uint8_t(bytes[at + i]);
    return value;
}

// Builds a RIFF chunk: a four-byte tag, the body size as four little-endian bytes, the body, and a
// pad byte when the size is odd. The size field does not count the pad.
QByteArray chunk(const char *tag, const QByteArray &body)
{
    QByteArray out(tag, 4);
    for (int i = 0; i < 4; ++i)
        out.append(char((body.size() >> (8 * i)) & 0xff));
    out.append(body);
    if (body.size() % 2)
        out.append('\0');
    return out;
}

// Fills the 16-byte fmt body from rows of offset, width and value. Block align is channels × bits
// / 8, and bytes per second is rate × align: 2 channels at 16 bits give align 4, and 8000 Hz then
// gives 32000.
QByteArray pcmFormat(int tag, int channels, int rate, int bits)
{
    QByteArray body(16, '\0');
    const int align = channels * bits / 8;
    const std::uint32_t fields[][3] = {{0, 2, std::uint32_t(tag)}, {2, 2, std::uint32_t(channels)}, {4, 4, std::uint32_t(rate)},
                                       {8, 4, std::uint32_t(rate * align)}, {12, 2, std::uint32_t(align)}, {14, 2, std::uint32_t(bits)}};
    for (const auto &[at, width, value] : fields)
        for (std::uint32_t i = 0; i < width; ++i)
            body[at + i] = char((value >> (8 * i)) & 0xff);
    return chunk("fmt ", body);
}

// The RIFF size counts "WAVE" and the chunks, but not the eight-byte RIFF header itself.
QByteArray riff(const QByteArray &chunks) { return chunk("RIFF", QByteArray("WAVE") + chunks); }

}  // namespace

// The two sounds compiled into the meter: exact sizes and every header
// field, the chunk layout included.
TEST(Sounds, CompiledInWithTheirExactLayout)
{
    const struct {
        const char *path;
        int size, channels, rate, bytesPerSecond, align, bits, dataAt, dataSize;
    } sounds[] = {
        {":/sounds/sound1.wav", 5212, 1, 11025, 11025, 1, 8, 36, 5167},
        {":/sounds/sound2.wav", 55776, 2, 22050, 88200, 4, 16, 84, 55684},
    };
    for (const auto &s : sounds) {
        const QByteArray file = resource(s.path);
        ASSERT_EQ(file.size(), s.size) << s.path;
        EXPECT_EQ(file.left(4), "RIFF");
        // The RIFF size field is the file size less its own eight-byte header.
        EXPECT_EQ(le(file, 4, 4), std::uint32_t(s.size - 8));
        EXPECT_EQ(file.mid(8, 8), "WAVEfmt ");
        EXPECT_EQ(le(file, 16, 4), 16u);
        EXPECT_EQ(le(file, 20, 2), 1u);  // PCM
        EXPECT_EQ(le(file, 22, 2), std::uint32_t(s.channels));
        EXPECT_EQ(le(file, 24, 4), std::uint32_t(s.rate));
        EXPECT_EQ(le(file, 28, 4), std::uint32_t(s.bytesPerSecond));
        EXPECT_EQ(le(file, 32, 2), std::uint32_t(s.align));
        EXPECT_EQ(le(file, 34, 2), std::uint32_t(s.bits));
        EXPECT_EQ(file.mid(s.dataAt, 4), "data");
        EXPECT_EQ(le(file, s.dataAt + 4, 4), std::uint32_t(s.dataSize));
        // The data chunk and its pad byte end the file.
        EXPECT_EQ(s.dataAt + 8 + s.dataSize + s.dataSize % 2, s.size);

        const std::optional<WaveSound> sound = parseWave(file);
        ASSERT_TRUE(sound) << s.path;
        EXPECT_EQ(sound->channels, s.channels);
        EXPECT_EQ(sound->sampleRate, s.rate);
        EXPECT_EQ(sound->bitsPerSample, s.bits);
        EXPECT_EQ(sound->samples.size(), s.dataSize);
        // Not silence.
        EXPECT_GT(sound->samples.count(sound->samples.at(0)), 0);
        EXPECT_LT(sound->samples.count(sound->samples.at(0)), s.dataSize / 2);
    }
    // The second sound's extra chunk is a well-formed LIST chunk.
    const QByteArray second = resource(":/sounds/sound2.wav");
    EXPECT_EQ(second.mid(36, 4), "LIST");
    // A LIST chunk of size 40 starting at 36 ends at 36 + 8 + 40 = 84, exactly where the data
    // chunk of the second sound begins.
    EXPECT_EQ(le(second, 40, 4), 40u);
    EXPECT_EQ(second.mid(44, 4), "INFO");
}

TEST(WaveFormat, ReadsChunksInAnyOrderAndSkipsOthers)
{
    const QByteArray samples("\x01\x02\x03\x04\x05\x06\x07", 7);
    // An odd unknown chunk with its pad byte, data before format.
    const QByteArray file = riff(chunk("junk", "abc") + chunk("data", samples) + pcmFormat(1, 2, 8000, 16));
    // Seven bytes of 2-channel 16-bit audio hold one whole 4-byte frame, and the 3 bytes left over
    // are dropped.
    const std::optional<WaveSound> sound = parseWave(file);
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->channels, 2);
    EXPECT_EQ(sound->sampleRate, 8000);
    // Whole frames of four bytes only.
    EXPECT_EQ(sound->samples, samples.left(4));
}

TEST(WaveFormat, RejectsWhatIsNotPcmWaveWithoutReadingPastTheEnd)
{
    const QByteArray data = chunk("data", QByteArray(100, '\x80'));
    const QByteArray format = pcmFormat(1, 1, 11025, 8);
    QByteArray hugeChunk = riff(format);
    hugeChunk.append("data\xff\xff\xff\xff", 8);  // claims 4 GB, holds nothing
    QByteArray hugeFirst = riff(QByteArray());
    // An unknown chunk that claims 4 GB before any data: skipping it would pass the end, and the
    // test expects rejection.
    hugeFirst.append("junk\xff\xff\xff\xff" "data", 12);
    const QByteArray cases[] = {
        {},
        "RIFF",
        QByteArray("RIFX\0\0\0\0WAVE", 12) + format + data,
        QByteArray("RIFF\0\0\0\0AVI ", 12) + format + data,
        riff(data),                                 // no format
        riff(format),                               // no data
        riff(pcmFormat(3, 1, 11025, 32) + data),    // floating point
        riff(pcmFormat(1, 0, 11025, 8) + data),     // no channels
        riff(pcmFormat(1, 1, 0, 8) + data),         // no rate
        riff(pcmFormat(1, 1, 11025, 12) + data),    // odd sample width
        riff(chunk("fmt ", QByteArray(10, '\1')) + data),
        hugeFirst,
    };
    for (const QByteArray &file : cases)
        EXPECT_FALSE(parseWave(file)) << file.toHex().toStdString();
    // A data chunk cut short plays what is there.
    const std::optional<WaveSound> cut = parseWave(hugeChunk + QByteArray(3, '\x80'));
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->samples.size(), 3);
}

TEST(WaveComp, TheHookRecordsWhatWasPlayedInOrder)
{
    TLMDWaveComp first(nullptr, "LMDWaveComp1"), second(nullptr, "LMDWaveComp2");
    first.setWave(resource(":/sounds/sound1.wav"));
    QStringList played;
    // While a play hook is set, Play reports each component to it in call order, including the one
    // that holds no wave.
    TLMDWaveComp::setPlayHook([&](const TLMDWaveComp &comp) { played << comp.objectName(); });
    first.Play();
    second.Play();
    TLMDWaveComp::setPlayHook(nullptr);
    EXPECT_EQ(played, QStringList({"LMDWaveComp1", "LMDWaveComp2"}));
}

// As on a build machine: no sound card, so nothing plays and nothing fails,
// whatever the component holds.
TEST(WaveComp, WithoutAnOutputDeviceNothingHappens)
{
    if (QDir(QStringLiteral("/dev/snd")).exists())
        GTEST_SKIP() << "this machine has sound devices";
    for (const QByteArray &wave : {QByteArray(), resource(":/sounds/sound1.wav"), resource(":/sounds/sound2.wav"), QByteArray("junk")}) {
        TLMDWaveComp comp(nullptr, "LMDWaveComp1");
        comp.setWave(wave);
        EXPECT_NO_THROW(comp.Play());
    }
}

namespace {

// The program's player with its samples going to a recording sink, and the
// meter's two sounds in two components.
class WavePlayer : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The sink is given to the player for every test and taken away in TearDown, so other
        // tests do not write into it.
        TLMDWaveComp::setSampleSinkForTests(sink);
        first.setWave(resource(":/sounds/sound1.wav"));
        second.setWave(resource(":/sounds/sound2.wav"));
    }
    void TearDown() override { TLMDWaveComp::setSampleSinkForTests(nullptr); }

    // The samples the player should write, parsed from the component's own wave.
    static QByteArray samplesOf(const TLMDWaveComp &comp) { return parseWave(comp.Wave())->samples; }

    std::shared_ptr<RecordingSink> sink = std::make_shared<RecordingSink>();
    TLMDWaveComp first{nullptr, "LMDWaveComp1"};
    TLMDWaveComp second{nullptr, "LMDWaveComp2"};
};

// The event texts carry the channels, rate and bits from each sound's header.
const std::string OpenFirst = "open 1 11025 8";
const std::string OpenSecond = "open 2 22050 16";

}  // namespace

TEST_F(WavePlayer, PlayReturnsAtOnceAndTheSoundRunsOnByItself)
{
    // A device that is busy: Play hands the sound over and does not wait.
    sink->hold(true);
    // 100 frames per write makes the sound go out in pieces, which must join back into every
    // sample once the hold is released.
    sink->setFramesPerWrite(100);
    first.Play();
    ASSERT_EQ(sink->events(), std::vector<std::string>{OpenFirst});
    EXPECT_TRUE(sink->streams()[0].taken.isEmpty());

    sink->hold(false);
    ASSERT_TRUE(sink->waitUntilClosed(0));
    const RecordingSink::Stream played = sink->streams()[0];
    EXPECT_EQ(played.taken, samplesOf(first)) << "every sample, in order, in pieces of 100 frames";
    EXPECT_TRUE(played.finished);
    EXPECT_EQ(sink->events(), (std::vector<std::string>{OpenFirst, "close 0"}));
}

// The two sounds never play at once: a start closes the output of the sound
// before, whether it is still being written or only still being heard,
// before it opens its own.
TEST_F(WavePlayer, StartingOneSoundCutsTheOtherOffAtOnce)
{
    sink->hold(true);
    first.Play();
    second.Play();
    // The second Play closes stream 0 before it opens stream 1, so the held first stream took
    // nothing.
    EXPECT_EQ(sink->events(), (std::vector<std::string>{OpenFirst, "close 0", OpenSecond}));
    sink->hold(false);
    ASSERT_TRUE(sink->waitUntilClosed(1));
    EXPECT_TRUE(sink->streams()[0].taken.isEmpty());
    EXPECT_EQ(sink->streams()[1].taken, samplesOf(second));

    // Written out and twenty seconds still to be heard: the next start does
    // not wait for them.
    sink->setQueuedAtFinish(20 * 22050);
    second.Play();
    ASSERT_TRUE(sink->waitUntil(2, [](const RecordingSink::Stream &stream) { return stream.finished; }));
    sink->setQueuedAtFinish(0);
    // The start runs on another thread, so a start that waits shows up as a timeout instead of a
    // hung test.
    auto start = std::async(std::launch::async, [&] { first.Play(); });
    ASSERT_EQ(start.wait_for(std::chrono::seconds(5)), std::future_status::ready) << "the start waited for the sound before";
    start.get();
    ASSERT_TRUE(sink->waitUntilClosed(3));
    EXPECT_EQ(sink->events(), (std::vector<std::string>{OpenFirst, "close 0", OpenSecond, "close 1", OpenSecond,
                                                        "close 2", OpenFirst, "close 3"}));
    EXPECT_EQ(sink->streams()[3].taken, samplesOf(first));
}

// What a start does to the sound still playing, by what the component holds.
TEST_F(WavePlayer, OnlyASoundThatCanStartStopsTheOneBefore)
{
    // A valid header followed by an empty data chunk.
    QByteArray silent = riff(pcmFormat(1, 1, 11025, 8) + chunk("data", {}));
    const struct {
        const char *what;
        QByteArray wave;
        bool raises, stopsTheOther;
    } cases[] = {
        {"nothing held", {}, false, false},
        {"not a wave file", "junk", true, false},
        {"a wave without samples", silent, false, true},
        {"the same sound again", resource(":/sounds/sound1.wav"), false, true},
    };
    // index counts the streams opened so far: each round opens one for first and possibly one for
    // other.
    std::size_t index = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        sink->hold(true);
        first.Play();
        const std::size_t playing = index++;
        TLMDWaveComp other(nullptr, "other");
        other.setWave(c.wave);
        if (c.raises) {
            try {
                other.Play();
                ADD_FAILURE() << "no error";
            } catch (const PlatformError &error) {
                EXPECT_EQ(error.message(), QStringLiteral("The sound is not a playable wave file."));
            }
        } else {
            other.Play();
        }
        // Only a wave that parses stops the stream in progress; nothing held or junk leaves it
        // running.
        EXPECT_EQ(sink->streams()[playing].closed, c.stopsTheOther);
        // A new stream exists only when other opened an output of its own.
        if (sink->streams().size() > index) {
            ASSERT_EQ(sink->streams().size(), index + 1);
            ++index;  // the same sound again: a new output from the start
        }
        sink->hold(false);
        ASSERT_TRUE(sink->waitUntilClosed(index - 1));
    }
    EXPECT_EQ(sink->streams().back().taken, samplesOf(first));
}

TEST_F(WavePlayer, ARefusalRaisesTheSystemsMessageAndTheNextStartPlays)
{
    // The refused open raises the message as given and records no event. Once the refusal is
    // cleared, the next start opens stream 0.
    sink->setRefusal(QStringLiteral("Device or resource busy"));
    try {
        first.Play();
        ADD_FAILURE() << "no error";
    } catch (const PlatformError &error) {
        EXPECT_EQ(error.message(), QStringLiteral("Device or resource busy"));
    }
    EXPECT_TRUE(sink->events().empty());
    sink->setRefusal(std::nullopt);
    second.Play();
    ASSERT_TRUE(sink->waitUntilClosed(0));
    EXPECT_EQ(sink->streams()[0].taken, samplesOf(second));
}

TEST_F(WavePlayer, WithoutAnOutputDeviceNothingHappensWhateverIsHeld)
{
    // With no device present, Play neither raises, even for junk, nor opens any output.
    sink->setPresent(false);
    for (const QByteArray &wave : {QByteArray(), resource(":/sounds/sound1.wav"), QByteArray("junk")}) {
        TLMDWaveComp comp(nullptr, "LMDWaveComp1");
        comp.setWave(wave);
        EXPECT_NO_THROW(comp.Play());
    }
    EXPECT_TRUE(sink->events().empty());
}
