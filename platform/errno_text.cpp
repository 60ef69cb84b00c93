#include "errno_text.h"

#include <cerrno>
#include <cstring>

namespace platform {
namespace {

struct Wording {
    int number;
    const char *inOut;        // the short input/output text
    const char *openFailure;  // the reason a file did not open; null: the system's sentence
};

// The wordings the meter's users read in its error boxes and in the level
// server's 500 answer. A folder opened as a file counts as access denied.
constexpr Wording wordings[] = {
    {ENOENT, "File not found", "The system cannot find the file specified."},
    {ENOTDIR, "Path not found", "The system cannot find the path specified."},
    {EACCES, "File access denied", "Access is denied."},
    {EPERM, "File access denied", "Access is denied."},
    {EISDIR, "File access denied", "Access is denied."},
    {EROFS, "File access denied", nullptr},
    {ENOSPC, "Disk full", nullptr},
    {EMFILE, "Too many open files", nullptr},
    {ENFILE, "Too many open files", nullptr},
};

const Wording *wordingOf(int errnoValue)
{
    for (const Wording &wording : wordings)
        if (wording.number == errnoValue)
            return &wording;
    return nullptr;
}

}  // namespace

std::string errnoText(int errnoValue)
{
    char buffer[256];
    // The GNU strerror_r: returns the text, which may or may not be buffer.
    return ::strerror_r(errnoValue, buffer, sizeof buffer);
}

std::string errnoSentence(int errnoValue)
{
    std::string text = errnoText(errnoValue);
    if (!text.empty() && text.front() >= 'a' && text.front() <= 'z')
        text.front() = char(text.front() - 'a' + 'A');
    return text + '.';
}

std::string inOutWords(int errnoValue)
{
    if (const Wording *wording = wordingOf(errnoValue))
        return wording->inOut;
    return "I/O error " + std::to_string(errnoValue);
}

std::string openFailureWords(int errnoValue)
{
    const Wording *wording = wordingOf(errnoValue);
    return wording && wording->openFailure ? wording->openFailure : errnoSentence(errnoValue);
}

}  // namespace platform
