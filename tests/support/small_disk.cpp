/*
 * Gives a test a tmpfs mounted on its own temporary folder, capped at the given byte count; a
 * failed mount is recorded as a refusal instead of throwing.
 */
#include "small_disk.h"

#include <QDir>
#include <cerrno>
#include <cstring>
#include <cstdio>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace testsupport {

SmallDisk::SmallDisk(std::size_t bytes)
{
    if (!mountPoint_.isValid()) {
        refusal_ = "no temporary folder";
        return;
    }
    // For example, 4096 bytes becomes "size=4096,mode=0755", so writes beyond that fail as on a
    // full disk.
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
    if (::mount("velmora-test", QFile::encodeName(mountPoint_.path()).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                options.c_str()) != 0) {
        refusal_ = std::string("mount: ") + std::strerror(errno);
        return;
    }
    mounted_ = true;
}

SmallDisk::~SmallDisk()
{
    if (mounted_)
        ::umount2(QFile::encodeName(mountPoint_.path()).constData(), MNT_DETACH);
}

QStringList SmallDisk::entries() const
{
    // Hidden and system entries are included, so sockets and dot files also count among the names.
    return QDir(mountPoint_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

std::string SmallDisk::makeReadOnly()
{
    // A remount repeats the mount's flags alongside MS_RDONLY.
    if (::mount(nullptr, QFile::encodeName(mountPoint_.path()).constData(), nullptr, MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV,
                nullptr) != 0)
        return std::string("remount read-only: ") + std::strerror(errno);
    return {};
}

bool makeSocketEntry(const std::string &path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path needs room for the terminating zero, so a path of exactly its size is refused.
    if (path.size() >= sizeof address.sun_path)
        return false;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Binding creates the entry in the file system, and it remains after the descriptor is closed.
    const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    if (fd >= 0)
        ::close(fd);
    return bound;
}

}  // namespace testsupport
