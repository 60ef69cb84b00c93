// The catalogue files built into the stand-in receiver, its default sky.
#pragma once

#include <span>
#include <string_view>

namespace sky {

struct BundledFile {
    std::string_view name;   // file name, such as "0192.ini"
    std::string_view bytes;  // the file as stored
};

// Every bundled file, in file-name order (which is orbital-position order).
std::span<const BundledFile> bundledCatalogue();

}  // namespace sky
