// Marks a long operation as running for as long as its handler runs, also
// when it ends by an error: a click on its button while it lets pending
// messages run starts no second run, and the next click after it works.
#pragma once

class RunningFlag {
public:
    explicit RunningFlag(bool &flag) : flag_(flag) { flag_ = true; }
    ~RunningFlag() { flag_ = false; }
    RunningFlag(const RunningFlag &) = delete;
    RunningFlag &operator=(const RunningFlag &) = delete;

private:
    bool &flag_;
};
