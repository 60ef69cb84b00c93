// Reading catalogue files (the TransponderList format) as bytes.
#pragma once

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace rules {

// Calls onLine(std::string_view) for every line of the file bytes: LF or
// CR LF ends a line, a lone CR is left out, byte 26 ends the file, no
// line-length limit. A view is valid only during its call. Lines are cut
// in place; only a line holding a lone CR is copied.
template <class OnLine>
void forEachCatalogueLine(std::string_view bytes, OnLine &&onLine)
{
    if (bytes.empty())
        return;
    if (const void *eof = std::memchr(bytes.data(), 26, bytes.size()))
        bytes = bytes.substr(0, static_cast<std::size_t>(static_cast<const char *>(eof) - bytes.data()));
    std::string scratch;
    while (!bytes.empty()) {
        const std::size_t lf = bytes.find('\n');
        std::string_view line = bytes.substr(0, lf);
        bytes = lf == std::string_view::npos ? std::string_view() : bytes.substr(lf + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.find('\r') == std::string_view::npos) {
            onLine(line);
            continue;
        }
        scratch.clear();
        for (const char c : line)
            if (c != '\r')
                scratch.push_back(c);
        onLine(std::string_view(scratch));
    }
}

// The satellite name: the text after the first "2=" of the last line holding
// "2=" before the first line holding "DVB"; empty when there is none.
std::string satelliteNameOfFile(std::string_view bytes);

// The transponder values of the file, in file order (see the section rules:
// "DVB" opens, "[UPDATE]" closes, "0=" at the start of a line excludes it).
std::vector<std::string> transponderValuesOfFile(std::string_view bytes);

// Whether a directory entry name matches the catalogue mask "*.ini*",
// letter case not counting.
bool matchesCatalogueMask(std::string_view name);

}  // namespace rules
