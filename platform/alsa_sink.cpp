/*
 * Plays WaveSound data through ALSA's default playback device. AlsaSink opens it without blocking
 * and sets the sound's format, and the AlsaStream it returns owns the handle. write returns 0
 * while the device is full, waitForRoom blocks until there is room or the wake descriptor stirs,
 * and finish starts an idle device and reports the frames still queued.
 */
#include "alsa_sink.h"

#include "errors.h"

#include <alsa/asoundlib.h>
#include <poll.h>

#include <cerrno>
#include <vector>

namespace platform {
namespace {

// The system's wording goes into the raised error; ALSA's own prints to
// stderr would only repeat it.
void quietAlsa(const char *, int, const char *, int, const char *, ...) {}

// Bits per sample to ALSA's little-endian formats: 8 is unsigned, 16 signed, 24 packed three bytes
// a sample, any other value signed 32.
snd_pcm_format_t pcmFormat(int bits)
{
    switch (bits) {
    case 8: return SND_PCM_FORMAT_U8;
    case 16: return SND_PCM_FORMAT_S16_LE;
    case 24: return SND_PCM_FORMAT_S24_3LE;
    default: return SND_PCM_FORMAT_S32_LE;
    }
}

class AlsaStream : public SampleStream {
public:
    explicit AlsaStream(snd_pcm_t *pcm) : pcm_(pcm) {}
    // Drop discards what is still queued instead of letting it play, so destroying a stream cuts
    // the sound off.
    ~AlsaStream() override
    {
        snd_pcm_drop(pcm_);
        snd_pcm_close(pcm_);
    }
    AlsaStream(const AlsaStream &) = delete;
    AlsaStream &operator=(const AlsaStream &) = delete;

    // Returns the frames taken, 0 when the device is full (EAGAIN) or was just recovered, and -1
    // only when recovery fails.
    long write(const char *samples, long frames) override
    {
        const snd_pcm_sframes_t written = snd_pcm_writei(pcm_, samples, snd_pcm_uframes_t(frames));
        if (written >= 0)
            return long(written);
        if (written == -EAGAIN)
            return 0;
        // An underrun or a suspend: prepared again, the next write goes on.
        return snd_pcm_recover(pcm_, int(written), 1) < 0 ? -1 : 0;
    }

    // The wake descriptor goes first and the device's own after it, so input on wake ends the wait
    // early; timeoutMs bounds it otherwise.
    void waitForRoom(int wake, int timeoutMs) override
    {
        std::vector<pollfd> fds(1);
        fds[0] = {wake, POLLIN, 0};
        const int count = snd_pcm_poll_descriptors_count(pcm_);
        if (count > 0) {
            fds.resize(std::size_t(count) + 1);
            snd_pcm_poll_descriptors(pcm_, fds.data() + 1, unsigned(count));
        }
        poll(fds.data(), fds.size(), timeoutMs);
    }

    long finish() override
    {
        // A sound shorter than the device's start threshold starts here.
        if (snd_pcm_state(pcm_) == SND_PCM_STATE_PREPARED)
            snd_pcm_start(pcm_);
        snd_pcm_sframes_t queued = 0;
        if (snd_pcm_delay(pcm_, &queued) < 0 || queued < 0)
            queued = 0;
        return long(queued);
    }

private:
    snd_pcm_t *pcm_;
};

class AlsaSink : public SampleSink {
public:
    AlsaSink() { snd_lib_error_set_handler(quietAlsa); }

    bool present() override
    {
        int card = -1;
        return snd_card_next(&card) == 0 && card >= 0;
    }

    std::unique_ptr<SampleStream> open(const WaveSound &sound) override
    {
        snd_pcm_t *pcm = nullptr;
        int error = snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK);
        // No device behind the default name means no sound: nullptr, not an error.
        if (error == -ENOENT || error == -ENODEV || error == -ENXIO)
            return nullptr;
        if (error < 0)
            throw PlatformError(QString::fromLocal8Bit(snd_strerror(error)));
        // Owned before the parameters are set, so a throw below still closes the handle.
        auto stream = std::make_unique<AlsaStream>(pcm);
        error = snd_pcm_set_params(pcm, pcmFormat(sound.bitsPerSample), SND_PCM_ACCESS_RW_INTERLEAVED,
                                   unsigned(sound.channels), unsigned(sound.sampleRate), 1, 150000);
        if (error < 0)
            throw PlatformError(QString::fromLocal8Bit(snd_strerror(error)));
        return stream;
    }
};

}  // namespace

std::unique_ptr<SampleSink> makeAlsaSink() { return std::make_unique<AlsaSink>(); }

}  // namespace platform
