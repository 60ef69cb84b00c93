#include "catalogue.h"

#include "meter/rules/catalogue_file.h"
#include "platform/errors.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zorv {
namespace {

// An open file that closes itself.
class FileReader {
public:
    explicit FileReader(const QString &path)
        : fd_(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC))
    {
        if (fd_ < 0)
            throw platform::EInOutError(platform::inOutErrorText(errno));
    }
    ~FileReader() { ::close(fd_); }
    FileReader(const FileReader &) = delete;
    FileReader &operator=(const FileReader &) = delete;

    // Reads to the end; returns 0 or the error number of a failed read.
    int readAll(std::string &bytes)
    {
        struct stat info {};
        if (::fstat(fd_, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0)
            bytes.reserve(static_cast<std::size_t>(info.st_size));
        char buffer[64 * 1024];
        for (;;) {
            const ssize_t got = ::read(fd_, buffer, sizeof buffer);
            if (got == 0)
                return 0;
            if (got < 0) {
                if (errno == EINTR)
                    continue;
                return errno;
            }
            bytes.append(buffer, static_cast<std::size_t>(got));
        }
    }

private:
    int fd_;
};

std::string readWhole(const QString &path)
{
    FileReader file(path);
    std::string bytes;
    if (const int error = file.readAll(bytes))
        throw platform::EInOutError(platform::inOutErrorText(error));
    return bytes;
}

}  // namespace

QString transpondersDirOf(const QString &currentDir) { return currentDir + QStringLiteral("/Transponders/"); }

QStringList listCatalogue(const QString &transpondersDir)
{
    const QDir dir(transpondersDir);
    const QStringList names = dir.entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    QStringList found;
    for (const QString &name : names) {
        if (found.size() == MaxCatalogueFiles)
            break;
        if (rules::matchesCatalogueMask(QFile::encodeName(name).toStdString()))
            found << name;
    }
    return found;
}

std::string ReadSatelliteName(const QString &path) { return rules::satelliteNameOfFile(readWhole(path)); }

TransponderValues readTransponderValues(const QString &path)
{
    FileReader file(path);
    std::string bytes;
    TransponderValues result;
    if (const int error = file.readAll(bytes)) {
        // Only the lines that ended before the failure count as read.
        const auto lastEnd = bytes.find_last_of('\n');
        bytes.resize(lastEnd == std::string::npos ? 0 : lastEnd + 1);
        result.readError = platform::inOutErrorText(error);
    }
    result.values = rules::transponderValuesOfFile(bytes);
    return result;
}

}  // namespace zorv
