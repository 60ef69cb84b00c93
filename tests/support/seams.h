// The test side of the platform's seams: message boxes and sleeps are
// recorded and return at once; a save dialog nobody answers fails the test.
#pragma once

#include "platform/messages.h"

#include <QStringList>
#include <functional>
#include <ostream>
#include <vector>

// Readable QString in test failures.
inline void PrintTo(const QString &text, std::ostream *out) { *out << '"' << text.toStdString() << '"'; }

namespace testsupport {

// Installed by the test main for every test program, and again after every
// test case (resetSeams).
void installSeams();

// Texts of the boxes shown since the last clear, in order.
QStringList shownTexts();
const std::vector<platform::MessageRecord> &shownBoxes();
// Waits requested from Sleep since the last clear, in order.
const std::vector<int> &requestedSleeps();
void clearSeams();

// Runs the action while the next box is open, as a user acting before
// closing it (a modal box lets messages run); clearSeams forgets it.
void whileTheNextBoxIsOpen(std::function<void()> action);

// Runs the action inside the wait numbered `number` (1 for the first since
// the last clear), as a user acting while the main thread sleeps: what the
// action queues is handled only after the wait; clearSeams forgets it.
void duringWait(std::size_t number, std::function<void()> action);

// Everything a test case may have changed in the process, back as it was
// when the program started: the seams installed afresh with nothing
// recorded, the receiver builds forgotten (receivers.h), the current
// directory where the program started. The test main runs it after every
// test case, so that each program passes as one process too.
void resetSeams();

}  // namespace testsupport
