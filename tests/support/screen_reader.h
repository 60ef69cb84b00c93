// Accessibility as a screen reader sees it, for the tests of the painted
// widgets. On the offscreen platform nothing listens and Qt's accessibility
// stays inactive; a ScreenReader switches it on as a reader would.
#pragma once

#include <QAccessible>
#include <QString>
#include <vector>

namespace testsupport {

// While it lives accessibility is active, and every notification sent is
// recorded, with the sender's name as a reader would read it then.
class ScreenReader {
public:
    struct Notice {
        const QObject *object;
        QAccessible::Event type;
        QString name;
    };

    ScreenReader();
    ~ScreenReader();
    ScreenReader(const ScreenReader &) = delete;
    ScreenReader &operator=(const ScreenReader &) = delete;

    // The notifications from the object since the reader started or was
    // cleared, in order.
    std::vector<Notice> noticesFrom(const QObject *object) const;
    void clear();
};

// The role and name a reader gets for the object.
QAccessible::Role accessibleRole(QObject *object);
QString accessibleName(QObject *object);

// Whether Qt has built an accessible interface for the object yet.
bool hasAccessibleInterface(QObject *object);

}  // namespace testsupport
