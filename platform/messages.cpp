/*
 * Shows a modal message or error box titled with the application title; when a hook is set, it
 * hands the record to the hook and shows nothing.
 */
#include "messages.h"

#include "application.h"

#include <QApplication>
#include <QMessageBox>

namespace platform {
namespace {
// A single hook for the whole program, held in a function-local static so it exists before its
// first use; it stays empty until setMessageHook is called.
std::function<void(const MessageRecord &)> &messageHook()
{
    static std::function<void(const MessageRecord &)> hook;
    return hook;
}

void show(MessageRecord::Kind kind, const QString &text)
{
    const MessageRecord record{kind, applicationTitle(), text};
    if (messageHook()) {
        messageHook()(record);
        return;
    }
    QMessageBox box(kind == MessageRecord::Kind::Error ? QMessageBox::Critical : QMessageBox::NoIcon,
                    record.caption, text, QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}
}  // namespace

void ShowMessage(const QString &text) { show(MessageRecord::Kind::Message, text); }
void ShowErrorBox(const QString &text) { show(MessageRecord::Kind::Error, text); }

void setMessageHook(std::function<void(const MessageRecord &)> hook) { messageHook() = std::move(hook); }

}  // namespace platform
