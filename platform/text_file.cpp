#include "text_file.h"

#include "errors.h"
#include "text_codec.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace platform {
namespace {

[[noreturn]] void fail(const QString &path, int error, SaveErrorStyle style)
{
    if (style == SaveErrorStyle::Create) {
        QString reason = QString::fromLocal8Bit(std::strerror(error));
        if (!reason.isEmpty())
            reason[0] = reason[0].toUpper();
        throw EInOutError(QStringLiteral("Cannot create file \"%1\". %2.").arg(path, reason));
    }
    throw EInOutError(inOutErrorText(error));
}

}  // namespace

void saveLinesAnsi(const QString &path, const QStringList &lines, SaveErrorStyle style)
{
    std::string bytes;
    for (const QString &line : lines) {
        bytes += encodeAnsi(line);
        bytes += "\r\n";
    }
    saveBytes(path, bytes, style);
}

void saveBytes(const QString &path, std::string_view bytes, SaveErrorStyle style)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        fail(path, errno, style);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0) {
            if (errno == EINTR)
                continue;
            const int error = errno;
            ::close(fd);
            fail(path, error, SaveErrorStyle::InOut);
        }
        done += static_cast<std::size_t>(wrote);
    }
    if (::close(fd) != 0)
        fail(path, errno, SaveErrorStyle::InOut);
}

}  // namespace platform
