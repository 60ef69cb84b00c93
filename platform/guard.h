// The one way events reach handlers. Qt never sees an exception: an error
// that leaves a button, pick-list or close handler shows the error box; an
// error that leaves a timer tick ends the tick silently.
#pragma once

#include "errors.h"
#include "messages.h"

#include <QAbstractButton>
#include <QComboBox>
#include <exception>
#include <utility>

namespace platform {

template <class Handler>
void guarded(Handler &&handler) noexcept
{
    try {
        std::forward<Handler>(handler)();
    } catch (const PlatformError &error) {
        ShowErrorBox(error.message());
    } catch (const std::exception &error) {
        ShowErrorBox(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        ShowErrorBox(QStringLiteral("Unknown error"));
    }
}

// Returns false when the handler raised.
template <class Handler>
bool guardedSilently(Handler &&handler) noexcept
{
    try {
        std::forward<Handler>(handler)();
        return true;
    } catch (...) {
        return false;
    }
}

// A click on button runs (window->*handler)() through the guard.
template <class Window>
void onClick(QAbstractButton *button, Window *window, void (Window::*handler)())
{
    QObject::connect(button, &QAbstractButton::clicked, window,
                     [window, handler] { guarded([&] { (window->*handler)(); }); });
}

// A user's pick in the list runs the handler; picks made from code do not.
template <class Window>
void onPick(QComboBox *list, Window *window, void (Window::*handler)())
{
    QObject::connect(list, &QComboBox::activated, window,
                     [window, handler](int) { guarded([&] { (window->*handler)(); }); });
}

}  // namespace platform
