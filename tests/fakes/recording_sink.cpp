/*
 * Records how the wave player uses a sound device. open appends a Stream entry and an "open"
 * event, then returns a RecordedStream bound to that entry's index; its writes, finish and
 * destruction change the entry under the sink's one mutex. Each change notifies changed_, which is
 * what lets waitUntil wake. The setters affect only calls made after them.
 */
#include "recording_sink.h"

#include "platform/errors.h"

#include <poll.h>

#include <algorithm>
#include <chrono>

namespace testsupport {

class RecordingSink::RecordedStream : public platform::SampleStream {
public:
    RecordedStream(RecordingSink &sink, std::size_t index, int frameBytes)
        : sink_(sink), index_(index), frameBytes_(frameBytes) {}
    ~RecordedStream() override
    {
        // Takes the sink's mutex, so the sink must outlive every stream it opened.
        std::lock_guard lock(sink_.mutex_);
        sink_.streams_[index_].closed = true;
        sink_.events_.push_back("close " + std::to_string(index_));
        sink_.changed_.notify_all();
    }

    long write(const char *samples, long frames) override
    {
        std::lock_guard lock(sink_.mutex_);
        // A held write takes no frames and records no bytes.
        if (sink_.held_)
            return 0;
        // With framesPerWrite_ at 3 and 10 frames offered, 3 are taken and 3 × frameBytes_ bytes
        // are appended.
        const long taken = sink_.framesPerWrite_ > 0 ? std::min(frames, sink_.framesPerWrite_) : frames;
        sink_.streams_[index_].taken.append(samples, qsizetype(taken) * frameBytes_);
        sink_.changed_.notify_all();
        return taken;
    }

    // A full device frees room a little later: the player waits for it, or
    // for its own wake.
    void waitForRoom(int wake, int timeoutMs) override
    {
        // Waits at most 2 ms, or until the wake descriptor is readable, whatever timeoutMs allows.
        pollfd fd{wake, POLLIN, 0};
        poll(&fd, 1, std::min(timeoutMs, 2));
    }

    long finish() override
    {
        std::lock_guard lock(sink_.mutex_);
        sink_.streams_[index_].finished = true;
        sink_.changed_.notify_all();
        return sink_.queuedAtFinish_;
    }

private:
    RecordingSink &sink_;
    std::size_t index_;
    int frameBytes_;
};

bool RecordingSink::present()
{
    std::lock_guard lock(mutex_);
    return present_;
}

std::unique_ptr<platform::SampleStream> RecordingSink::open(const platform::WaveSound &sound)
{
    std::lock_guard lock(mutex_);
    // Throws before anything is recorded, so a refused open leaves no stream and no event.
    if (refusal_)
        throw platform::PlatformError(*refusal_);
    streams_.push_back({sound.channels, sound.sampleRate, sound.bitsPerSample, {}});
    events_.push_back("open " + std::to_string(sound.channels) + " " + std::to_string(sound.sampleRate) + " " +
                      std::to_string(sound.bitsPerSample));
    // streams_ only grows, so this index keeps naming the same entry.
    return std::make_unique<RecordedStream>(*this, streams_.size() - 1, sound.frameBytes());
}

void RecordingSink::setPresent(bool present)
{
    std::lock_guard lock(mutex_);
    present_ = present;
}

void RecordingSink::setRefusal(std::optional<QString> message)
{
    std::lock_guard lock(mutex_);
    refusal_ = std::move(message);
}

void RecordingSink::setFramesPerWrite(long frames)
{
    std::lock_guard lock(mutex_);
    framesPerWrite_ = frames;
}

void RecordingSink::setQueuedAtFinish(long frames)
{
    std::lock_guard lock(mutex_);
    queuedAtFinish_ = frames;
}

void RecordingSink::hold(bool held)
{
    std::lock_guard lock(mutex_);
    held_ = held;
}

std::vector<RecordingSink::Stream> RecordingSink::streams() const
{
    std::lock_guard lock(mutex_);
    return streams_;
}

std::vector<std::string> RecordingSink::events() const
{
    std::lock_guard lock(mutex_);
    return events_;
}

// The predicate is checked under the lock at once and after each notify; false means the bound
// passed first, and an index not yet opened just keeps it waiting.
bool RecordingSink::waitUntil(std::size_t index, const std::function<bool(const Stream &)> &done, int boundMs) const
{
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(boundMs),
                             [&] { return index < streams_.size() && done(streams_[index]); });
}

}  // namespace testsupport
