// Reading the two figures out of a fetched level document, and where each
// figure stands. Plain C++: no window, no socket.
#pragma once

#include <string>
#include <string_view>

namespace viewer {

// The text from 2 characters after the first `opening` up to the first
// `closing`, with positions counted from 1 and an absent marker at 0, so a
// reply that lacks `opening` is cut from its second character; empty when
// that range is empty or outside the reply.
std::string cutFigure(std::string_view reply, std::string_view opening, std::string_view closing);

// Between "L:" and "</wml>".
std::string levelText(std::string_view reply);
// Between "Q:" and "|".
std::string qualityText(std::string_view reply);

// Left edges that keep one, two and three digits in their half.
int levelLeft(int level);
int qualityLeft(int quality);

}  // namespace viewer
