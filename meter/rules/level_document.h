// The level document: one line of WML that carries the current quality and
// level, byte for byte what the viewer and other clients read.
#pragma once

#include <cstdint>
#include <string>

namespace rules {

// The whole document for quality q and level l, with no line end.
std::string levelDocument(std::int32_t q, std::int32_t l);

// Length of the fixed part before the quality's digits.
inline constexpr std::size_t LevelDocumentHeaderLength = 138;

}  // namespace rules
