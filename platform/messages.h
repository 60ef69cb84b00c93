// Modal message boxes: ShowMessage, and the error box for an error that
// leaves a handler. Both carry the application title and one OK button.
#pragma once

#include <QString>
#include <functional>

namespace platform {

struct MessageRecord {
    enum class Kind { Message, Error };
    Kind kind;
    QString caption;
    QString text;
};

void ShowMessage(const QString &text);
void ShowErrorBox(const QString &text);

// Test seam: when set, boxes are recorded here and return at once.
void setMessageHook(std::function<void(const MessageRecord &)> hook);

}  // namespace platform
