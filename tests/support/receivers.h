// Choosing which receiver build the meter loads in a test, and reaching
// the recording build's log and script.
#pragma once

#include <string>
#include <vector>

namespace testsupport {

// Makes the meter load the receiver of this folder: "recording",
// "no_init", "no_release", "no_diseqc", "no_query", or "none" (no library
// at all).
void useReceiver(const std::string &variant);

// Every recording build still loaded in the process forgets its calls,
// readings and hook, and the meter loads from its own folder again.
void resetReceivers();

// The recording receiver that the meter loaded (the same module).
struct Recording {
    static std::vector<std::string> calls();
    static void clear();
    static void pushReading(int quality, int level);
    static void setFrequencyWriteBack(int frequencyMhz);
    static void setCallHook(void (*hook)(const char *entry));
};

}  // namespace testsupport
