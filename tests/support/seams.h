// The test side of the platform's seams: message boxes and sleeps are
// recorded and return at once.
#pragma once

#include "platform/messages.h"

#include <QStringList>
#include <functional>
#include <ostream>
#include <vector>

// Readable QString in test failures.
inline void PrintTo(const QString &text, std::ostream *out) { *out << '"' << text.toStdString() << '"'; }

namespace testsupport {

// Installed once by the test main for every test program.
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

}  // namespace testsupport
