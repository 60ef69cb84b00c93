/*
 * Builds the WML level document: a fixed header, then "Q:", the quality, "|L:", the level and the
 * closing tag.
 */
#include "level_document.h"

#include <string_view>

namespace rules {
namespace {
constexpr std::string_view header =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
    "<!DOCTYPE wml PUBLIC \"-//WAPFORUM//DTD WML 1.2//EN\" "
    "\"http://www.wapforum.org/DTD/wml1.2.dtd\""
    ">"
    "<wml>Q:";
// Editing the header text breaks the build until LevelDocumentHeaderLength matches it.
static_assert(header.size() == LevelDocumentHeaderLength);
}  // namespace

// For example, q=45 and l=80 end the document with "<wml>Q:45|L:80</wml>".
std::string levelDocument(std::int32_t q, std::int32_t l)
{
    std::string text(header);
    text += std::to_string(q);
    text += "|L:";
    text += std::to_string(l);
    text += "</wml>";
    return text;
}

}  // namespace rules
