// The satellite catalogue on disk: the Transponders folder of the current
// directory, one INI file per satellite, read as bytes.
#pragma once

#include <QString>
#include <QStringList>
#include <string>
#include <vector>

namespace zorv {

inline constexpr int MaxCatalogueFiles = 1000;

// The catalogue folder of a directory, with its trailing separator.
QString transpondersDirOf(const QString &currentDir);

// Entries of the folder whose names fit "*.ini*" (any kind, folders too),
// in name order without regard to letter case, at most 1000. A missing
// folder lists nothing.
QStringList listCatalogue(const QString &transpondersDir);

// The satellite name of a catalogue file; raises EInOutError when the file
// cannot be opened or read.
std::string ReadSatelliteName(const QString &path);

struct TransponderValues {
    std::vector<std::string> values;  // in file order
    QString readError;                // empty, or why the read stopped part-way
};

// The transponder values of a catalogue file. A file that cannot be opened
// raises EInOutError; one that fails part-way gives the values of the lines
// read before the failure and the error.
TransponderValues readTransponderValues(const QString &path);

}  // namespace zorv
