// 8-bit texts: catalogue bytes for display, and the ANSI code page (1251)
// in which reports are saved.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace platform {

// Catalogue bytes as shown: UTF-8 when the bytes are valid UTF-8, else
// code page 1251.
QString decodeCatalogueText(std::string_view bytes);

// A text in code page 1251; characters it lacks become '?'.
std::string encodeAnsi(const QString &text);
QString decodeAnsi(std::string_view bytes);

}  // namespace platform
