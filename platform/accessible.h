// Accessible interfaces for the widgets we paint ourselves, which Qt would
// otherwise show a screen reader as anonymous panes: a graphic label reads
// as static text, a chart by its title and its bars.
#pragma once

class QObject;

namespace platform {

// Lets QAccessible::queryAccessibleInterface build our interfaces for the
// painted widgets; their constructors call it, and calls after the first
// change nothing.
void installAccessibleInterfaces();

// Tells assistive technology that the object's accessible name changed.
// Without a screen reader it does nothing at all, so a caller that runs
// at every tick pays for the check alone.
void notifyNameChanged(QObject *object);

}  // namespace platform
