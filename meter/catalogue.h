// The satellite catalogue on disk: the Transponders folder of the current
// directory, one INI file per satellite. Folder and file names are kept as
// the bytes the system gives, whatever their encoding, and the files are
// read as bytes.
#pragma once

#include <QString>
#include <string>
#include <vector>

namespace zorv {

inline constexpr int MaxCatalogueFiles = 1000;

// The catalogue folder of a directory, with its trailing separator.
std::string transpondersDirOf(const std::string &currentDir);

// Entries of the folder whose names fit "*.ini*" (any kind, folders too),
// in name order without regard to letter case (names compared as they are
// shown), at most 1000. A missing folder lists nothing.
std::vector<std::string> listCatalogue(const std::string &transpondersDir);

// The satellite name of a catalogue file; raises EInOutError when the file
// cannot be opened or read. An entry that is no regular file is refused
// without being opened ("File access denied"), so that none can hold the
// start.
std::string ReadSatelliteName(const std::string &path);

struct TransponderValues {
    std::vector<std::string> values;  // in file order
    QString readError;                // empty, or why the read stopped part-way
};

// The transponder values of a catalogue file. A file that cannot be opened
// raises EInOutError; one that fails part-way gives the values of the lines
// read before the failure and the error.
TransponderValues readTransponderValues(const std::string &path);

}  // namespace zorv
