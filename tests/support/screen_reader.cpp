/*
 * Stands in for an active screen reader during a test by collecting Qt accessibility update
 * events. Constructing a ScreenReader clears earlier notices, routes every update through record,
 * and marks the platform accessibility active; the destructor undoes these steps in reverse order.
 * All notices sit in one process-wide list, so two readers alive at once would share and clear the
 * same list. noticesFrom picks out the notices sent by one object.
 */
#include "screen_reader.h"

#include <QtGui/private/qaccessiblecache_p.h>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>

namespace testsupport {
namespace {

std::vector<ScreenReader::Notice> &notices()
{
    static std::vector<ScreenReader::Notice> recorded;
    return recorded;
}

void record(QAccessibleEvent *event)
{
    QAccessibleInterface *sender = event->accessibleInterface();
    // The sender's name is read when the event arrives, so a notice keeps the name as it was then;
    // a null interface gives an empty name.
    notices().push_back({event->object(), event->type(), sender ? sender->text(QAccessible::Name) : QString()});
}

QPlatformAccessibility *platformAccessibility()
{
    QPlatformIntegration *integration = QGuiApplicationPrivate::platformIntegration();
    return integration ? integration->accessibility() : nullptr;
}

}  // namespace

ScreenReader::ScreenReader()
{
    notices().clear();
    QAccessible::installUpdateHandler(record);
    // Marking it active makes Qt treat accessibility as in use, as it would with a reader
    // listening; without a platform integration this step is skipped.
    if (QPlatformAccessibility *accessibility = platformAccessibility())
        accessibility->setActive(true);
}

ScreenReader::~ScreenReader()
{
    if (QPlatformAccessibility *accessibility = platformAccessibility())
        accessibility->setActive(false);
    QAccessible::installUpdateHandler(nullptr);
    notices().clear();
}

std::vector<ScreenReader::Notice> ScreenReader::noticesFrom(const QObject *object) const
{
    std::vector<Notice> from;
    for (const Notice &notice : notices())
        if (notice.object == object)
            from.push_back(notice);
    return from;
}

void ScreenReader::clear() { notices().clear(); }

QAccessible::Role accessibleRole(QObject *object)
{
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(object);
    return face ? face->role() : QAccessible::NoRole;
}

QString accessibleName(QObject *object)
{
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(object);
    return face ? face->text(QAccessible::Name) : QString();
}

// Checks only the cache and creates no interface, unlike queryAccessibleInterface, so it tells
// whether one has already been made.
bool hasAccessibleInterface(QObject *object) { return QAccessibleCache::instance()->containsObject(object); }

}  // namespace testsupport
