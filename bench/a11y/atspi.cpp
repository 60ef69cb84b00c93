/*
 * Reads accessible objects with blocking calls on the accessibility bus, each waiting at most
 * CallTimeoutMs. A walk starts at walk and goes through walkFrom, which asks each object for its
 * role name and its Name and ChildCount properties. It then reads the whole child list or only the
 * first children, and recurses depth first. Every reply goes through failed, which turns an error
 * or an unexpected signature into text. The first such text ends the walk. The exported helpers
 * share call, property and refFrom.
 */
#include "atspi.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QVariant>

namespace atspi {

namespace {

constexpr char AccessibleInterface[] = "org.a11y.atspi.Accessible";
constexpr char PropertiesInterface[] = "org.freedesktop.DBus.Properties";

// Long enough for an application that is busy adding 100 000 lines, short
// enough that a hung one does not hold the run.
constexpr int CallTimeoutMs = 20000;

// Blocks the calling thread until the reply arrives or CallTimeoutMs passes, so an application
// that does not answer stalls the caller for up to 20 seconds per call.
QDBusMessage call(const QDBusConnection &bus, const Ref &object, const char *interface, const char *method,
                  const QVariantList &arguments = {})
{
    QDBusMessage message = QDBusMessage::createMethodCall(object.service, object.path, QString::fromLatin1(interface),
                                                          QString::fromLatin1(method));
    message.setArguments(arguments);
    return bus.call(message, QDBus::Block, CallTimeoutMs);
}

// A reply of the right type but the wrong signature also counts as a failure. Error is written
// only when it returns true, so a text left from an earlier failure survives later successes.
bool failed(const QDBusMessage &reply, const char *expectedSignature, QString *error)
{
    if (reply.type() == QDBusMessage::ReplyMessage && reply.signature() == QLatin1String(expectedSignature))
        return false;
    *error = reply.type() == QDBusMessage::ErrorMessage
                 ? reply.errorName() + QStringLiteral(": ") + reply.errorMessage()
                 : QStringLiteral("%1 answered with \"%2\"").arg(reply.member(), reply.signature());
    return true;
}

// Uses Properties.Get on the Accessible interface and unwraps the returned variant. On failure it
// gives an invalid QVariant, so toString yields empty and toInt yields 0.
QVariant property(const QDBusConnection &bus, const Ref &object, const char *name, QString *error)
{
    const QDBusMessage reply = call(bus, object, PropertiesInterface, "Get",
                                    {QString::fromLatin1(AccessibleInterface), QString::fromLatin1(name)});
    if (failed(reply, "v", error))
        return {};
    return reply.arguments().constFirst().value<QDBusVariant>().variant();
}

// One GetChildren call returns every child as an array of (so). A single element that is not a
// reference discards the whole list.
std::vector<Ref> childrenOf(const QDBusConnection &bus, const Ref &object, QString *error)
{
    const QDBusMessage reply = call(bus, object, AccessibleInterface, "GetChildren");
    if (failed(reply, "a(so)", error))
        return {};
    const auto argument = reply.arguments().constFirst().value<QDBusArgument>();
    std::vector<Ref> children;
    argument.beginArray();
    while (!argument.atEnd()) {
        const std::optional<Ref> child = refFrom(argument);
        if (!child) {
            *error = QStringLiteral("GetChildren answered with a child that is no reference");
            return {};
        }
        children.push_back(*child);
    }
    argument.endArray();
    return children;
}

// Makes one GetChildAtIndex call per index from 0 to count-1. At the first failing call it returns
// the children read so far with error set, and walkFrom then gives up on the node.
std::vector<Ref> firstChildrenOf(const QDBusConnection &bus, const Ref &object, int count, QString *error)
{
    std::vector<Ref> children;
    for (int i = 0; i < count; ++i) {
        const QDBusMessage reply = call(bus, object, AccessibleInterface, "GetChildAtIndex", {i});
        if (failed(reply, "(so)", error))
            return children;
        // The failed check has already established that the reply is a (so) struct, so refFrom
        // yields a reference here.
        children.push_back(*refFrom(reply.arguments().constFirst().value<QDBusArgument>()));
    }
    return children;
}

QString walkFrom(const QDBusConnection &bus, const Ref &object, int depth, const WalkLimits &limits,
                 const std::function<void(const Node &)> &visit)
{
    QString error;
    const QDBusMessage roleReply = call(bus, object, AccessibleInterface, "GetRoleName");
    if (failed(roleReply, "s", &error))
        return error;
    // Name and counts start empty and zero, and are filled in by the two property reads below.
    Node node{depth, roleReply.arguments().constFirst().toString(), {}, 0, 0};
    node.name = property(bus, object, "Name", &error).toString();
    node.childCount = property(bus, object, "ChildCount", &error).toInt();
    // Both reads share error, so a failure in either one, not only the last, ends the walk.
    if (!error.isEmpty())
        return error;

    // A whole list of children only when it is short: a long one costs the
    // application an interface per row, which no reader asks for at once.
    std::vector<Ref> children;
    // The root has depth 0. With the default depth of 40, nodes at depth 40 are visited but their
    // children are not read. For example, a list reporting 100 000 children with childrenPerNode
    // 50 costs 50 GetChildAtIndex calls instead of one GetChildren answer with 100 000 entries.
    if (depth < limits.depth && node.childCount > 0) {
        children = node.childCount <= limits.childrenPerNode
                       ? childrenOf(bus, object, &error)
                       : firstChildrenOf(bus, object, limits.childrenPerNode, &error);
        if (!error.isEmpty())
            return error;
    }
    // Counts null references as read too, so treeLine's figure includes children that are skipped
    // below.
    node.childrenRead = static_cast<int>(children.size());
    // Visiting before recursing is what puts parents before their children.
    visit(node);
    for (const Ref &child : children) {
        // A null reference stands for a child the application could not give.
        if (child.path == QLatin1String("/org/a11y/atspi/null"))
            continue;
        error = walkFrom(bus, child, depth + 1, limits, visit);
        if (!error.isEmpty())
            return error;
    }
    return {};
}

}  // namespace

std::optional<Ref> refFrom(const QDBusArgument &argument)
{
    // Checking the signature before reading leaves a non-reference argument untouched. A
    // default-constructed QDBusArgument, as from a failed property read, also yields nothing.
    if (argument.currentSignature() != QLatin1String("(so)"))
        return std::nullopt;
    Ref ref;
    QDBusObjectPath path;
    argument.beginStructure();
    argument >> ref.service >> path;
    argument.endStructure();
    ref.path = path.path();
    return ref;
}

QDBusConnection connectToAccessibilityBus(const QString &connectionName, QString *error)
{
    // A set AT_SPI_BUS_ADDRESS takes precedence, and the session bus is not asked at all.
    QString address = qEnvironmentVariable("AT_SPI_BUS_ADDRESS");
    if (address.isEmpty()) {
        const QDBusMessage reply = QDBusConnection::sessionBus().call(
            QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                           QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress")),
            QDBus::Block, CallTimeoutMs);
        if (failed(reply, "s", error))
            return QDBusConnection(connectionName);
        address = reply.arguments().constFirst().toString();
    }
    QDBusConnection bus = QDBusConnection::connectToBus(address, connectionName);
    if (!bus.isConnected())
        *error = address + QStringLiteral(": ") + bus.lastError().message();
    return bus;
}

std::vector<Ref> applications(const QDBusConnection &bus, QString *error)
{
    return childrenOf(bus, {QString::fromLatin1(RegistryService), QString::fromLatin1(RootPath)}, error);
}

QString nameOf(const QDBusConnection &bus, const Ref &object)
{
    QString error;
    return property(bus, object, "Name", &error).toString();
}

bool isWindow(const QDBusConnection &bus, const Ref &object)
{
    QString error;
    // A failed read gives an empty argument, which refFrom rejects, so an unreadable parent means
    // not a window. Only the parent's path is compared, not its service.
    const std::optional<Ref> parent = refFrom(property(bus, object, "Parent", &error).value<QDBusArgument>());
    return parent && parent->path == QLatin1String(RootPath);
}

QString walk(const QDBusConnection &bus, const Ref &root, const WalkLimits &limits,
             const std::function<void(const Node &)> &visit)
{
    return walkFrom(bus, root, 0, limits, visit);
}

QString treeLine(const Node &node)
{
    // Indents two spaces per level, so depth 3 gets six spaces. A list with 100 000 children of
    // which 50 were read ends in "  (100000 children, 50 read)".
    QString line = QString(node.depth * 2, QLatin1Char(' ')) + node.role;
    if (!node.name.isEmpty())
        line += QStringLiteral(" \"%1\"").arg(node.name);
    if (node.childrenRead < node.childCount)
        line += QStringLiteral("  (%1 children, %2 read)").arg(node.childCount).arg(node.childrenRead);
    return line;
}

}  // namespace atspi
