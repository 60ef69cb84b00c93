// Exceptions that handlers raise. Every one reaches the user, if at all,
// through the handler guard (guard.h), never through Qt.
#pragma once

#include <QString>
#include <stdexcept>

namespace platform {

class PlatformError : public std::runtime_error {
public:
    explicit PlatformError(const QString &message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString &message() const { return message_; }

private:
    QString message_;
};

// A text that is not a whole number ("'%s' is not a valid integer value").
class EConvertError : public PlatformError {
    using PlatformError::PlatformError;
};

// A file that cannot be opened, read or written ("File not found", ...).
class EInOutError : public PlatformError {
    using PlatformError::PlatformError;
};

// A socket that cannot be bound, connected or read.
class ESocketError : public PlatformError {
    using PlatformError::PlatformError;
};

// The text of an input/output error for a system error number, in the
// platform's short wording ("File not found", "File access denied").
QString inOutErrorText(int errnoValue);

}  // namespace platform
