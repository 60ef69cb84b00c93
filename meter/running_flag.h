// Marks a long operation as running for as long as its handler runs, also
// when it ends by an error: a click on its button while it lets pending
// messages run starts no second run, and the next click after it works.
#pragma once

#include "platform/application.h"

class RunningFlag {
public:
    explicit RunningFlag(bool &flag) : flag_(flag) { flag_ = true; }
    // Input that came while the operation slept after its last run of
    // pending messages (a click during its last wait) is handled while it
    // still counts as running, so it starts nothing once the flag is down.
    ~RunningFlag()
    {
        platform::ProcessMessages();
        flag_ = false;
    }
    RunningFlag(const RunningFlag &) = delete;
    RunningFlag &operator=(const RunningFlag &) = delete;

private:
    bool &flag_;
};
