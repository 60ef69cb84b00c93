/*
 * Cuts the level and quality out of a reply by 1-based marker positions and picks each figure's
 * left edge by whether the value reaches 100. For example, in "Q:57|L:80</wml>", "L:" sits at 6,
 * so the cut starts at 8; "</wml>" sits at 10, giving a count of 2 and "80".
 */
#include "reply_figures.h"

namespace viewer {
namespace {
// 1-based position of the first occurrence, 0 when absent.
long position(std::string_view text, std::string_view marker)
{
    const std::size_t at = text.find(marker);
    return at == std::string_view::npos ? 0 : long(at) + 1;
}
}  // namespace

std::string cutFigure(std::string_view reply, std::string_view opening, std::string_view closing)
{
    const long first = position(reply, opening) + 2;
    const long count = position(reply, closing) - first;
    // A closing marker before or missing from the range gives a count of zero or less, and the
    // reply is then not read.
    if (count <= 0 || first > long(reply.size()))
        return {};
    return std::string(reply.substr(std::size_t(first - 1), std::size_t(count)));
}

std::string levelText(std::string_view reply) { return cutFigure(reply, "L:", "</wml>"); }

std::string qualityText(std::string_view reply) { return cutFigure(reply, "Q:", "|"); }

int levelLeft(int level) { return level >= 100 ? 10 : 71; }

int qualityLeft(int quality) { return quality >= 100 ? 517 : 580; }

}  // namespace viewer
