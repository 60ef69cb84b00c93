#include "wave_comp.h"

#include "errors.h"
#include "wave_format.h"

#include <alsa/asoundlib.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {
namespace {

std::function<void(const TLMDWaveComp &)> &playHook()
{
    static std::function<void(const TLMDWaveComp &)> hook;
    return hook;
}

// The system's wording goes into the raised error; ALSA's own prints to
// stderr would only repeat it.
void quietAlsa(const char *, int, const char *, int, const char *, ...) {}

bool hasOutputDevice()
{
    int card = -1;
    return snd_card_next(&card) == 0 && card >= 0;
}

snd_pcm_format_t pcmFormat(int bits)
{
    switch (bits) {
    case 8: return SND_PCM_FORMAT_U8;
    case 16: return SND_PCM_FORMAT_S16_LE;
    case 24: return SND_PCM_FORMAT_S24_3LE;
    default: return SND_PCM_FORMAT_S32_LE;
    }
}

// The program's one player. The caller's thread opens the device, so that
// a refusal reaches Play as an error; a thread of ours feeds the samples
// and closes the device, so Play never waits for the sound.
class Player {
public:
    Player()
    {
        snd_lib_error_set_handler(quietAlsa);
        if (pipe2(wake_, O_NONBLOCK | O_CLOEXEC) != 0)
            wake_[0] = wake_[1] = -1;
    }

    ~Player()
    {
        {
            std::lock_guard lock(mutex_);
            quit_ = true;
        }
        stop_ = true;
        wake();
        changed_.notify_all();
        if (worker_.joinable())
            worker_.join();
        for (int fd : wake_)
            if (fd >= 0)
                close(fd);
    }

    void play(const QByteArray &file)
    {
        if (!hasOutputDevice())
            return;
        std::optional<WaveSound> sound = parseWave(file);
        if (!sound)
            throw PlatformError(QStringLiteral("The sound is not a playable wave file."));
        stopCurrent();
        if (sound->samples.isEmpty())
            return;

        snd_pcm_t *pcm = nullptr;
        int error = snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK);
        if (error == -ENOENT || error == -ENODEV || error == -ENXIO)
            return;  // the device went away: as if there were none
        if (error < 0)
            throw PlatformError(QString::fromLocal8Bit(snd_strerror(error)));
        error = snd_pcm_set_params(pcm, pcmFormat(sound->bitsPerSample), SND_PCM_ACCESS_RW_INTERLEAVED,
                                   unsigned(sound->channels), unsigned(sound->sampleRate), 1, 150000);
        if (error < 0) {
            snd_pcm_close(pcm);
            throw PlatformError(QString::fromLocal8Bit(snd_strerror(error)));
        }

        std::lock_guard lock(mutex_);
        next_ = pcm;
        nextSound_ = std::move(*sound);
        busy_ = true;
        if (!worker_.joinable())
            worker_ = std::thread([this] { run(); });
        changed_.notify_all();
    }

private:
    void wake()
    {
        const char byte = 1;
        // A full pipe wakes the player all the same.
        if (wake_[1] >= 0 && write(wake_[1], &byte, 1) < 0) {
        }
    }

    // Returns once the device of the sound before is closed again.
    void stopCurrent()
    {
        std::unique_lock lock(mutex_);
        if (!busy_)
            return;
        stop_ = true;
        wake();
        changed_.wait(lock, [this] { return !busy_; });
        stop_ = false;
    }

    void run()
    {
        for (;;) {
            snd_pcm_t *pcm;
            WaveSound sound;
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [this] { return next_ || quit_; });
                if (!next_)
                    return;
                pcm = std::exchange(next_, nullptr);
                sound = std::move(nextSound_);
            }
            stream(pcm, sound);
            snd_pcm_drop(pcm);
            snd_pcm_close(pcm);
            char drain[64];
            while (wake_[0] >= 0 && read(wake_[0], drain, sizeof drain) > 0) {
            }
            std::lock_guard lock(mutex_);
            busy_ = false;
            changed_.notify_all();
        }
    }

    // Waits for the device or for a stop, at most timeoutMs.
    void waitFor(snd_pcm_t *pcm, int timeoutMs)
    {
        std::vector<pollfd> fds(1);
        fds[0] = {wake_[0], POLLIN, 0};
        if (pcm) {
            const int count = snd_pcm_poll_descriptors_count(pcm);
            if (count > 0) {
                fds.resize(std::size_t(count) + 1);
                snd_pcm_poll_descriptors(pcm, fds.data() + 1, unsigned(count));
            }
        }
        poll(fds.data(), fds.size(), timeoutMs);
    }

    void stream(snd_pcm_t *pcm, const WaveSound &sound)
    {
        const char *data = sound.samples.constData();
        snd_pcm_uframes_t left = snd_pcm_uframes_t(sound.samples.size() / sound.frameBytes());
        while (left > 0) {
            if (stop_)
                return;
            const snd_pcm_sframes_t written = snd_pcm_writei(pcm, data, left);
            if (written >= 0) {
                data += written * sound.frameBytes();
                left -= snd_pcm_uframes_t(written);
            } else if (written == -EAGAIN) {
                waitFor(pcm, 50);
            } else if (snd_pcm_recover(pcm, int(written), 1) < 0) {
                return;
            }
        }
        // A sound shorter than the device's start threshold starts here.
        if (snd_pcm_state(pcm) == SND_PCM_STATE_PREPARED)
            snd_pcm_start(pcm);
        snd_pcm_sframes_t queued = 0;
        if (snd_pcm_delay(pcm, &queued) < 0 || queued < 0)
            queued = 0;
        using Clock = std::chrono::steady_clock;
        const auto end = Clock::now() + std::chrono::milliseconds(queued * 1000 / sound.sampleRate + 20);
        while (!stop_ && Clock::now() < end)
            waitFor(nullptr, int(std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count()) + 1);
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    snd_pcm_t *next_ = nullptr;
    WaveSound nextSound_;
    bool busy_ = false;  // a sound is handed over or playing
    bool quit_ = false;
    std::atomic<bool> stop_ = false;
    int wake_[2] = {-1, -1};
    std::thread worker_;
};

Player &player()
{
    static Player one;
    return one;
}

}  // namespace

TLMDWaveComp::TLMDWaveComp(QObject *parent, const char *name) : QObject(parent)
{
    setObjectName(QString::fromLatin1(name));
}

void TLMDWaveComp::setPlayHook(std::function<void(const TLMDWaveComp &)> hook) { playHook() = std::move(hook); }

void TLMDWaveComp::Play()
{
    if (playHook()) {
        playHook()(*this);
        return;
    }
    if (wave_.isEmpty())
        return;
    player().play(wave_);
}

}  // namespace platform
