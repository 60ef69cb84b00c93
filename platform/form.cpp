/*
 * Builds a top-level window from a Border style, runs the user's close through the guard, and
 * centres the window once. The constructor turns the Border into window flags and either a fixed
 * or a resizable size. `closeEvent` runs OnClose, accepts the close and, for the main form, quits
 * the application. `showEvent` centres the frame on its screen's free area the first time only.
 */
#include "form.h"

#include "guard.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QScreen>

namespace platform {

TForm::TForm(const char *name, const QString &caption, Border border, QSize clientSize)
{
    setObjectName(QString::fromLatin1(name));
    setWindowTitle(caption);
    // CustomizeWindowHint makes the system show only the decorations listed here.
    Qt::WindowFlags flags = Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    switch (border) {
    case Border::FixedSingle:
        flags |= Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint;
        setFixedSize(clientSize);
        break;
    case Border::SizeableToolWindow:
        flags |= Qt::Tool;
        // resize, unlike setFixedSize, leaves the user free to change the size.
        resize(clientSize);
        break;
    case Border::FixedToolWindow:
        flags |= Qt::Tool;
        setFixedSize(clientSize);
        break;
    }
    setWindowFlags(flags);
}

void TForm::setStayOnTop(bool stayOnTop) { setWindowFlag(Qt::WindowStaysOnTopHint, stayOnTop); }

void TForm::closeEvent(QCloseEvent *event)
{
    if (OnClose)
        guarded(OnClose);
    event->accept();
    if (mainForm_)
        QCoreApplication::quit();
}

void TForm::showEvent(QShowEvent *event)
{
    // Only the first show centres, so a window the user moved and later reopens keeps its place.
    if (!centred_) {
        centred_ = true;
        if (const QScreen *desk = screen()) {
            // frameGeometry includes the title bar, so the whole window, not just its client area,
            // ends up centred.
            QRect frame = frameGeometry();
            frame.moveCenter(desk->availableGeometry().center());
            move(frame.topLeft());
        }
    }
    QWidget::showEvent(event);
}

}  // namespace platform
