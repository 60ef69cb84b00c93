#include "wave_comp.h"

#include "alsa_sink.h"
#include "errors.h"
#include "wave_format.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace platform {
namespace {

std::function<void(const TLMDWaveComp &)> &playHook()
{
    static std::function<void(const TLMDWaveComp &)> hook;
    return hook;
}

// The program's one player. The caller's thread opens the output, so that
// a refusal reaches Play as an error; a thread of ours feeds the samples
// and closes the output, so Play never waits for the sound. A new sound
// first stops the one before and waits until its output is closed: two
// sounds never play at once.
class Player {
public:
    Player() : sink_(makeAlsaSink())
    {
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
        std::lock_guard playing(playMutex_);
        if (!sink_->present())
            return;
        std::optional<WaveSound> sound = parseWave(file);
        if (!sound)
            throw PlatformError(QStringLiteral("The sound is not a playable wave file."));
        stopCurrent();
        if (sound->samples.isEmpty())
            return;
        std::unique_ptr<SampleStream> stream = sink_->open(*sound);
        if (!stream)
            return;

        std::lock_guard lock(mutex_);
        next_ = std::move(stream);
        nextSound_ = std::move(*sound);
        busy_ = true;
        if (!worker_.joinable())
            worker_ = std::thread([this] { run(); });
        changed_.notify_all();
    }

    void useSink(std::shared_ptr<SampleSink> sink)
    {
        std::lock_guard playing(playMutex_);
        stopCurrent();
        sink_ = sink ? std::move(sink) : std::shared_ptr<SampleSink>(makeAlsaSink());
    }

private:
    void wake()
    {
        const char byte = 1;
        // A full pipe wakes the player all the same.
        if (wake_[1] >= 0 && write(wake_[1], &byte, 1) < 0) {
        }
    }

    // Waits at most timeoutMs for a wake, and empties the pipe: the stop
    // flag, not the byte, says what the wake was for.
    void sleepUnlessWoken(int timeoutMs)
    {
        pollfd fd{wake_[0], POLLIN, 0};
        if (poll(&fd, 1, timeoutMs) > 0) {
            char drain[64];
            while (read(wake_[0], drain, sizeof drain) > 0) {
            }
        }
    }

    // Returns once the output of the sound before is closed again.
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
            std::unique_ptr<SampleStream> stream;
            WaveSound sound;
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [this] { return next_ || quit_; });
                if (!next_)
                    return;
                stream = std::move(next_);
                sound = std::move(nextSound_);
            }
            feed(*stream, sound);
            stream.reset();
            std::lock_guard lock(mutex_);
            busy_ = false;
            changed_.notify_all();
        }
    }

    // Writes the samples as the output takes them, then waits until they
    // have been heard; a stop ends either at once.
    void feed(SampleStream &stream, const WaveSound &sound)
    {
        const char *data = sound.samples.constData();
        long left = long(sound.samples.size() / sound.frameBytes());
        while (left > 0) {
            if (stop_)
                return;
            const long taken = stream.write(data, left);
            if (taken < 0)
                return;
            if (taken == 0) {
                stream.waitForRoom(wake_[0], 50);
                continue;
            }
            data += taken * sound.frameBytes();
            left -= taken;
        }
        using Clock = std::chrono::steady_clock;
        const long queued = stream.finish();
        const auto end = Clock::now() + std::chrono::milliseconds(queued * 1000LL / sound.sampleRate + 20);
        while (!stop_ && Clock::now() < end)
            sleepUnlessWoken(int(std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count()) + 1);
    }

    std::mutex playMutex_;  // one start (or change of sink) at a time
    std::shared_ptr<SampleSink> sink_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::unique_ptr<SampleStream> next_;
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

void TLMDWaveComp::setSampleSinkForTests(std::shared_ptr<SampleSink> sink) { player().useSink(std::move(sink)); }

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
