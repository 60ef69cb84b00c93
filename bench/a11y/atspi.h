// Reading applications' accessible objects over the AT-SPI bus as a screen
// reader does: finding the bus, an object's role, name and children, and a
// bounded walk over a tree (a list of 100 000 rows is read in part).
#pragma once

#include <QDBusArgument>
#include <QDBusConnection>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace atspi {

inline constexpr char RegistryService[] = "org.a11y.atspi.Registry";
inline constexpr char RootPath[] = "/org/a11y/atspi/accessible/root";

// An accessible object: the bus name of its application and its path there.
struct Ref {
    QString service;
    QString path;
};

// The object that a reference, (so), names: in a reply, or in an event's
// variant. Nothing when the argument is not a reference.
std::optional<Ref> refFrom(const QDBusArgument &argument);

// The session's accessibility bus: AT_SPI_BUS_ADDRESS when set, else the
// address that org.a11y.Bus on the session bus hands out. On failure the
// connection returned is not connected and error says why.
QDBusConnection connectToAccessibilityBus(const QString &connectionName, QString *error);

// The applications embedded in the registry's desktop.
std::vector<Ref> applications(const QDBusConnection &bus, QString *error);

// An object's accessible name, or an empty string when it cannot be read.
QString nameOf(const QDBusConnection &bus, const Ref &object);

// Whether an object is one of its application's windows: a child of the
// application's root.
bool isWindow(const QDBusConnection &bus, const Ref &object);

struct Node {
    int depth;
    QString role;
    QString name;
    int childCount;    // all its children, as the object reports them
    int childrenRead;  // those the walk goes into
};

struct WalkLimits {
    int childrenPerNode = 50;
    int depth = 40;
};

// Reads the tree under root depth first, parents before their children,
// handing every node to visit. Stops at the first call that fails (the
// application has gone, or does not answer) and returns its message; an
// empty string when the walk was whole.
QString walk(const QDBusConnection &bus, const Ref &root, const WalkLimits &limits,
             const std::function<void(const Node &)> &visit);

// One line of an indented tree: role and quoted name, and how many
// children were left unread.
QString treeLine(const Node &node);

}  // namespace atspi
