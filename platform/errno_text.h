// The system's description of an error number, safe to call from any thread.
#pragma once

#include <string>

namespace platform {

std::string errnoText(int errnoValue);

}  // namespace platform
