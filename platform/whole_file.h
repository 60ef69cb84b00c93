// Whole files on POSIX, named by the bytes of their paths, so that a name
// in any encoding reads and writes as it stands. Failures come back as
// error numbers for the caller to word (errno_text.h). Safe to call from
// any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace platform {

// What a whole-file read gave.
struct FileContents {
    std::string bytes;    // everything read, up to a failure
    int error = 0;        // 0: read to its end
    bool opened = false;  // false: error tells why it was not opened
};

// Reads the regular file at path, following a symbolic link. Anything else
// is refused before it is opened, so that a FIFO, socket or device never
// makes the caller wait: a folder with EISDIR, the rest with EACCES.
FileContents readWholeFile(const std::string &path);

struct ReplaceOptions {
    // Flush the new contents to the disk before they replace the old.
    bool durable = true;
    // A symbolic link at path: replace the file it names, not the link.
    bool followLink = true;
    // An existing file that may not be written is refused, as an open for
    // writing would refuse it, instead of being renamed over.
    bool refuseReadOnly = true;
    // The permissions of the new file; unset: those of the file replaced,
    // or 0644 less the umask for a new one.
    std::optional<mode_t> mode;
};

// Why a replacement failed.
struct ReplaceFailure {
    enum class Step {
        Create,  // the file could not be created or put in place
        Write,   // its contents could not be written whole
    };
    int error = 0;  // 0: it did not fail
    Step step = Step::Create;
    explicit operator bool() const { return error != 0; }
};

// Makes bytes the whole content of path: they are written to a new file
// beside it, and that file is renamed over path in one step. On a failure
// the new file is removed and whatever path held stays as it was.
ReplaceFailure replaceWholeFile(const std::string &path, std::string_view bytes, const ReplaceOptions &options = {});

// The process's current directory as bytes; empty when it cannot be told.
std::string currentDirectory();

}  // namespace platform
