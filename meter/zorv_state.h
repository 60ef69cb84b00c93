// Unit-level state of the main window's unit, shared by its handlers and
// by the other windows of the meter, in one place.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <string>
#include <vector>

namespace zorv {

// What LevelWindowState holds. Only the monitoring tick reads it, and only
// ClosedByUser ends monitoring there.
enum class LevelWindow : std::int32_t {
    NotOpened = 0,         // at start
    OperationStarted = 1,  // a lock, log start or FEC trial started
    ClosedByUser = 5,      // the user closed the level window
};

struct UnitState {
    // Tuning parameters: 0 at start, each keeps the last value written.
    std::int32_t Frequency = 0;
    std::int32_t SymbolRate = 0;
    std::int32_t Polarization = 0;
    std::int32_t LofFrequency = 0;
    std::uint8_t FecCode = 0;

    // Catalogue: the current directory and its catalogue folder as last
    // read, and the catalogue entries listed at start; all as the bytes of
    // their names.
    std::string CurDir;
    std::string TranspondersDir;
    std::vector<std::string> TransponderFiles;  // at most 1000; FileCount is its size

    // Set by the operations that may show the level window and by its close.
    LevelWindow LevelWindowState = LevelWindow::NotOpened;
    // Advanced by every handler that switches monitoring off (the stop, the
    // main window's close, the log start), so that a lock or tick that let
    // pending messages run learns it must not enable its timer again.
    std::uint32_t MonitoringGeneration = 0;
    // The same for the signal log (the stop and the main window's close).
    std::uint32_t LogGeneration = 0;

    // Set when the main window closes: the program is ending, and a blind
    // search still running in its hidden window stops at its next test
    // instead of holding the program open for its millions of tries.
    bool MainWindowClosed = false;

    // Transponders caught by the last scan.
    std::int32_t CaughtCount = 0;
};

UnitState &state();

// Puts the state back as it is when the program starts, for a program that
// builds its windows afresh in the same process (the tests).
void resetState();

}  // namespace zorv
