/*
 * Wraps POSIX calls that read files, replace them as a whole and find the current directory, all
 * by raw path bytes. A read checks that the entry is a regular file both before and after a
 * non-blocking open. It then reads into a buffer sized from the file, grown if the file lengthens.
 * A replacement writes to a sibling made with O_EXCL and a random suffix, then renames it over the
 * target, and removes it on any failure.
 */
#include "whole_file.h"

#include "file_descriptor.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// 0 for a regular file; else the error that refuses to read it.
int kindRefusal(const struct stat &info)
{
    if (S_ISREG(info.st_mode))
        return 0;
    return S_ISDIR(info.st_mode) ? EISDIR : EACCES;
}

// Six letters or digits, different at every call.
std::string randomSuffix()
{
    static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static std::atomic<unsigned> counter{0};
    unsigned char noise[6] = {};
    // sizeof letters counts the closing NUL, so each byte is reduced modulo the 62 characters.
    if (::getrandom(noise, sizeof noise, GRND_NONBLOCK) != ssize_t(sizeof noise)) {
        // Only before the system has gathered its entropy: then the clock
        // and a count, which the exclusive create below makes safe enough.
        const auto mixed = std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()) ^ ++counter;
        for (std::size_t i = 0; i < sizeof noise; ++i)
            noise[i] = static_cast<unsigned char>(mixed >> (i * 8));
    }
    std::string suffix;
    for (const unsigned char n : noise)
        suffix += letters[n % (sizeof letters - 1)];
    return suffix;
}

// Creates a new file beside target, named after it ("<name>.XXXXXX", the
// name shortened where the whole would be too long for the folder).
int createBeside(const std::string &target, std::string &created)
{
    const std::size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    // Leaves room for the dot and six suffix letters: with a NAME_MAX of 255, the name keeps 248
    // bytes.
    if (name.size() > NAME_MAX - 7)
        name.resize(NAME_MAX - 7);
    for (int attempt = 0; attempt < 100; ++attempt) {
        created = folder + name + '.' + randomSuffix();
        // O_EXCL fails rather than reuse an existing name, and O_NOFOLLOW refuses a link at that
        // name. The mode 0644 is reduced by the umask.
        const int fd = ::open(created.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        // Only a name collision leads to another try; after 100 collisions, -1 comes back with
        // errno left at EEXIST.
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

int writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return errno;
        // A write that moves nothing would loop forever, so it is reported as a full disk.
        if (written == 0)
            return ENOSPC;
        bytes.remove_prefix(std::size_t(written));
    }
    return 0;
}

}  // namespace

FileContents readWholeFile(const std::string &path)
{
    FileContents result;
    const auto refused = [&](int error) {
        result.error = error;
        return result;
    };
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return refused(errno);
    if (const int error = kindRefusal(info))
        return refused(error);
    // Without waiting, should the entry have turned into a FIFO since.
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.get() < 0)
        return refused(errno);
    // The entry is checked again on the opened descriptor, since it may have been replaced between
    // the stat and the open.
    if (::fstat(file.get(), &info) != 0)
        return refused(errno);
    if (const int error = kindRefusal(info))
        return refused(error);
    result.opened = true;

    std::string &bytes = result.bytes;
    // One byte beyond the expected size lets an unchanged file end on a read of 0 without a
    // resize: a 10000-byte file reads 10000, then 0.
    bytes.resize(std::max<std::size_t>(std::size_t(info.st_size) + 1, 4096));
    std::size_t done = 0;
    for (;;) {
        if (done == bytes.size())
            bytes.resize(bytes.size() * 2);  // it grew while being read
        const ssize_t got = ::read(file.get(), bytes.data() + done, bytes.size() - done);
        if (got < 0 && errno == EINTR)
            continue;
        // A failed read keeps the bytes that came before it, with opened true and the error set.
        if (got < 0) {
            result.error = errno;
            break;
        }
        if (got == 0)
            break;
        done += std::size_t(got);
    }
    bytes.resize(done);
    return result;
}

ReplaceFailure replaceWholeFile(const std::string &path, std::string_view bytes, const ReplaceOptions &options)
{
    const auto failed = [](ReplaceFailure::Step step, int error) { return ReplaceFailure{error, step}; };

    std::string target = path;
    struct stat info {};
    // If realpath fails, target stays the link's own path, and the rename below replaces the link.
    if (options.followLink && ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        if (char *resolved = ::realpath(path.c_str(), nullptr)) {
            target = resolved;
            std::free(resolved);
        }
    }
    const bool exists = ::stat(target.c_str(), &info) == 0;
    // AT_EACCESS checks with the effective ids, as an open would; the refusal is reported as the
    // Create step.
    if (exists && S_ISREG(info.st_mode) && options.refuseReadOnly
        && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
        return failed(ReplaceFailure::Step::Create, errno);

    std::string temporary;
    FileDescriptor file(createBeside(target, temporary));
    if (file.get() < 0)
        return failed(ReplaceFailure::Step::Create, errno);
    const auto discard = [&](ReplaceFailure::Step step, int error) {
        if (file.get() >= 0)
            file.close();
        ::unlink(temporary.c_str());
        return failed(step, error);
    };

    // An explicit mode wins, then the permission bits of a replaced regular file. With neither,
    // the file keeps the mode its open gave it. fchmod is not reduced by the umask.
    const std::optional<mode_t> mode =
        options.mode ? options.mode : exists && S_ISREG(info.st_mode) ? std::optional<mode_t>(info.st_mode & 0777) : std::nullopt;
    if (mode && ::fchmod(file.get(), *mode) != 0)
        return discard(ReplaceFailure::Step::Create, errno);
    if (const int error = writeAll(file.get(), bytes))
        return discard(ReplaceFailure::Step::Write, error);
    // Flushing before the rename puts the new contents on disk before they take the name.
    if (options.durable && ::fsync(file.get()) != 0)
        return discard(ReplaceFailure::Step::Write, errno);
    if (const int error = file.close())
        return discard(ReplaceFailure::Step::Write, error);
    // rename replaces the target in one step; if it fails, the temporary is removed and the target
    // stays as it was.
    if (::rename(temporary.c_str(), target.c_str()) != 0)
        return discard(ReplaceFailure::Step::Create, errno);
    return {};
}

std::string currentDirectory()
{
    std::string directory(PATH_MAX, '\0');
    // getcwd fails with ERANGE while the buffer is too short, so the buffer doubles until the path
    // fits. Any other error gives an empty string.
    while (!::getcwd(directory.data(), directory.size())) {
        if (errno != ERANGE)
            return {};
        directory.resize(directory.size() * 2);
    }
    // Trims the string to the first NUL, which ends the path getcwd wrote.
    directory.resize(std::char_traits<char>::length(directory.c_str()));
    return directory;
}

}  // namespace platform
