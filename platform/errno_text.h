// What a system error number says, in each of the wordings the programs
// show. One table holds them all (errno_text.cpp). Every function here is
// safe to call from any thread.
#pragma once

#include <string>

namespace platform {

// The system's own description ("No such file or directory").
std::string errnoText(int errnoValue);

// The system's description as a sentence: capital first letter and a full
// stop ("No such file or directory.").
std::string errnoSentence(int errnoValue);

// The short text of an input/output error: "File not found", "Path not
// found", "File access denied", "Disk full", "Too many open files"; any
// other number gives "I/O error <number>".
std::string inOutWords(int errnoValue);

// Why a file could not be opened, as the sentence that ends a "Cannot open
// file" message: "The system cannot find the file specified.", "The system
// cannot find the path specified.", "Access is denied."; any other number
// gives errnoSentence.
std::string openFailureWords(int errnoValue);

}  // namespace platform
