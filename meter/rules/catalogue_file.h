// Reading catalogue files (the TransponderList format) as bytes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rules {

// Splits file bytes into lines: LF or CR LF ends a line, a lone CR is left
// out, byte 26 ends the file. No line-length limit.
std::vector<std::string> catalogueLines(std::string_view bytes);

// The satellite name: the text after the first "2=" of the last line holding
// "2=" before the first line holding "DVB"; empty when there is none.
std::string satelliteName(const std::vector<std::string> &lines);

// The transponder values of the file, in file order (see the section rules:
// "DVB" opens, "[UPDATE]" closes, "0=" at the start of a line excludes it).
std::vector<std::string> transponderValues(const std::vector<std::string> &lines);

// Whether a directory entry name matches the catalogue mask "*.ini*",
// letter case not counting.
bool matchesCatalogueMask(std::string_view name);

}  // namespace rules
