// A sample sink that records what the wave player does with it: which
// sounds it opened, the samples each stream took, when each closed. Its
// streams can be held full, as a busy device is, until let go.
#pragma once

#include "platform/sample_sink.h"

#include <QByteArray>
#include <QString>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

class RecordingSink : public platform::SampleSink {
public:
    // One stream as the player used it.
    struct Stream {
        int channels, sampleRate, bitsPerSample;
        QByteArray taken;  // every sample byte written, in order
        bool finished = false;
        bool closed = false;
    };

    bool present() override;
    std::unique_ptr<platform::SampleStream> open(const platform::WaveSound &sound) override;

    // What the sink answers from now on: whether a device is there, the
    // system's refusal of the next opens (nullopt: none), the most frames a
    // write takes (0: all it is given), the frames finish says are still
    // to be heard.
    void setPresent(bool present);
    void setRefusal(std::optional<QString> message);
    void setFramesPerWrite(long frames);
    void setQueuedAtFinish(long frames);
    // While held, every write takes nothing, as a device whose buffer is full.
    void hold(bool held);

    // The streams opened so far, in order.
    std::vector<Stream> streams() const;
    // The events in order: "open 2 22050 16", "close 0" (the stream's index).
    std::vector<std::string> events() const;
    // Waits until the stream of this index exists and `done` holds for it,
    // or the bound passes.
    bool waitUntil(std::size_t index, const std::function<bool(const Stream &)> &done, int boundMs = 5000) const;
    bool waitUntilClosed(std::size_t index) const
    {
        return waitUntil(index, [](const Stream &stream) { return stream.closed; });
    }

private:
    class RecordedStream;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    bool present_ = true;
    std::optional<QString> refusal_;
    long framesPerWrite_ = 0;
    long queuedAtFinish_ = 0;
    bool held_ = false;
    std::vector<Stream> streams_;
    std::vector<std::string> events_;
};

}  // namespace testsupport
