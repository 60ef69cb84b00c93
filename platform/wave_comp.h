// TLMDWaveComp: one wave sound held in memory, played without blocking the
// caller. The program has one player: starting any sound cuts off the one
// still playing.
#pragma once

#include "sample_sink.h"

#include <QByteArray>
#include <QObject>
#include <functional>
#include <memory>

namespace platform {

class TLMDWaveComp : public QObject {
    Q_OBJECT
public:
    TLMDWaveComp(QObject *parent, const char *name);

    // The complete RIFF WAVE file this component plays; empty: none held.
    const QByteArray &Wave() const { return wave_; }
    void setWave(const QByteArray &file) { wave_ = file; }

    // Starts the held sound and returns at once. With no sound held or no
    // audio output device nothing happens; a sound the system refuses (an
    // unplayable file, a device that cannot take it) raises PlatformError
    // with the system's message.
    void Play();

    // Test seam: when set, Play hands the component here instead of
    // playing, whether or not it holds a sound.
    static void setPlayHook(std::function<void(const TLMDWaveComp &)> hook);
    // Test seam: the program's player sends its samples here instead of to
    // the sound device (null: the sound device again). The sound playing
    // is stopped first.
    static void setSampleSinkForTests(std::shared_ptr<SampleSink> sink);

private:
    QByteArray wave_;
};

}  // namespace platform
