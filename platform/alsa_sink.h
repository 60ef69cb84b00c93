// The sound device as a sample sink: ALSA's default PCM output.
#pragma once

#include "sample_sink.h"

namespace platform {

std::unique_ptr<SampleSink> makeAlsaSink();

}  // namespace platform
