#include "level_publishing.h"

#include "meter/rules/level_document.h"
#include "platform/errno_text.h"
#include "platform/errors.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <string>

namespace meter {
namespace {

constexpr const char *documentName = "level.html";

[[noreturn]] void throwWriteError(int error)
{
    throw platform::EInOutError(platform::inOutErrorText(error));
}

// The common reasons in the platform's short wording; anything else in the
// system's own words.
std::string openFailureReason(int error)
{
    switch (error) {
    case ENOENT:
        return "The system cannot find the file specified.";
    case ENOTDIR:
        return "The system cannot find the path specified.";
    case EACCES:
    case EPERM:
    case EISDIR:
        return "Access is denied.";
    default: {
        std::string text = platform::errnoText(error);
        if (!text.empty() && text.front() >= 'a' && text.front() <= 'z')
            text.front() = char(text.front() - 'a' + 'A');
        return text + '.';
    }
    }
}

std::string fullPath(const char *name)
{
    char directory[PATH_MAX];
    if (!::getcwd(directory, sizeof directory))
        return name;
    std::string path = directory;
    if (path.back() != '/')
        path += '/';
    return path + name;
}

[[noreturn]] void throwOpenError(int error, int openedFd)
{
    if (openedFd >= 0)
        ::close(openedFd);
    throw platform::EInOutError(QStringLiteral("Cannot open file \"%1\". %2")
                                    .arg(QString::fromStdString(fullPath(documentName)),
                                         QString::fromStdString(openFailureReason(error))));
}

}  // namespace

void writeLevelDocument(std::int32_t q, std::int32_t l)
{
    const std::string text = rules::levelDocument(q, l);
    // A name of its own per write, in the same directory, so the rename
    // below replaces level.html in one step.
    char temporary[] = "level.html.XXXXXX";
    const int fd = ::mkstemp(temporary);
    if (fd < 0)
        throwWriteError(errno);
    const auto fail = [&](int error) {
        ::close(fd);
        ::unlink(temporary);
        throwWriteError(error);
    };
    if (::fchmod(fd, 0644) != 0)
        fail(errno);
    std::string_view rest = text;
    while (!rest.empty()) {
        const ssize_t written = ::write(fd, rest.data(), rest.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            fail(written < 0 ? errno : ENOSPC);
        rest.remove_prefix(std::size_t(written));
    }
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary);
        throwWriteError(error);
    }
    if (::rename(temporary, documentName) != 0) {
        const int error = errno;
        ::unlink(temporary);
        throwWriteError(error);
    }
}

void answerLevelRequest(const platform::HttpRequest &, platform::HttpResponseInfo &response)
{
    const int fd = ::open(documentName, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throwOpenError(errno, -1);
    const auto fail = [&](int error) {
        ::close(fd);
        throw platform::EInOutError(platform::inOutErrorText(error));
    };
    std::string content;
    char chunk[4096];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && errno == EISDIR)
            throwOpenError(EISDIR, fd);  // a folder opens, but it is no document
        if (got < 0)
            fail(errno);
        if (got == 0)
            break;
        content.append(chunk, std::size_t(got));
        if (std::size_t(got) < sizeof chunk)
            break;  // a regular file reads short only at its end
    }
    ::close(fd);
    response.ContentText = std::move(content);
}

}  // namespace meter
