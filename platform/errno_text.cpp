#include "errno_text.h"

#include <cstring>

namespace platform {

std::string errnoText(int errnoValue)
{
    char buffer[256];
    // The GNU strerror_r: returns the text, which may or may not be buffer.
    return ::strerror_r(errnoValue, buffer, sizeof buffer);
}

}  // namespace platform
