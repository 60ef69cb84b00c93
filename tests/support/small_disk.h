// Scratch places for tests of files: a folder on a small file system of
// its own (a tmpfs mounted on a new temporary folder), for saves onto a
// full disk or into a read-only folder; entries that are no files. Mounting needs the right to mount (root in CI); where it is
// refused the test skips, saying why.
#pragma once

#include <QString>
#include <QTemporaryDir>
#include <cstddef>
#include <string>

namespace testsupport {

class SmallDisk {
public:
    explicit SmallDisk(std::size_t bytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    // Empty once mounted; else why it could not be.
    const std::string &refusal() const { return refusal_; }
    QString filePath(const QString &name) const { return mountPoint_.filePath(name); }
    // The names in the folder, sorted.
    QStringList entries() const;
    // Remounts it read-only: every write is refused, root's too, which
    // permission bits would not do. Empty on success, else why not.
    std::string makeReadOnly();

private:
    QTemporaryDir mountPoint_;
    bool mounted_ = false;
    std::string refusal_;
};

}  // namespace testsupport

// Skips the running test when the disk could not be mounted.
#define SKIP_WITHOUT_SMALL_DISK(disk)                                                        \
    do {                                                                                     \
        if (!(disk).refusal().empty())                                                       \
            GTEST_SKIP() << "cannot mount a small tmpfs here: " << (disk).refusal();          \
    } while (false)

namespace testsupport {

// Leaves a Unix socket's entry at path (the socket itself is closed), as
// a program that serves on it would; false when it cannot be bound.
bool makeSocketEntry(const std::string &path);

}  // namespace testsupport
