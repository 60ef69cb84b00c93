// An accessibility client for the benchmarks, on the session's AT-SPI bus.
//
//   bench_a11y_client listen [--tree FILE] [--read-after S] [--children N]
//     Registers with the registry for "object:", "window:" and "focus:",
//     every event of each kind: Qt's bridge asks the registry which kinds
//     clients want and sends only those. Prints "ready", then counts the
//     events the applications send. It reads each application's tree once
//     when it embeds, and each window's once when it is first activated or
//     shown (without a window manager, as under Xvfb, windows show but are
//     not activated), as a screen reader does on meeting it, so that the
//     application builds the interfaces a reader would. On SIGTERM or SIGINT
//     it waits (a few seconds at most) for the applications to leave, so that
//     none of their events is still on the way, and prints what it received;
//     it exits with 3 when no application sent an event. --tree writes the
//     trees it read to FILE; --read-after reads each application's tree once
//     more S seconds after it embedded.
//
//   bench_a11y_client tree [NAME] [--children N]
//     Prints the tree of every application whose name contains NAME: role
//     and name per node, indented.
#include "atspi.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QSocketNotifier>
#include <QTextStream>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <map>
#include <unistd.h>

namespace {

// Setup failures return 1 and bad arguments 2 through showHelp, so 3 distinguishes a run where
// everything worked but no application sent an event.
constexpr int ExitNoEvents = 3;
// Upper bound after stop: report fires then even if applications are still embedded, and reports
// how many remain.
constexpr int LeaveWaitMs = 5000;

// "org.a11y.atspi.Event.Object" + "StateChanged" + "focused" gives
// "object:state-changed:focused", the names screen readers register with.
QString eventKind(const QDBusMessage &message)
{
    // The last dot-separated part of the interface, lowercased, gives the prefix. The member gets
    // a dash before each capital after the first, so "PropertyChange" becomes "property-change".
    // The first argument is appended as detail only when it is a non-empty string.
    QString kind = message.interface().section(QLatin1Char('.'), -1).toLower() + QLatin1Char(':');
    const QString member = message.member();
    for (qsizetype i = 0; i < member.size(); ++i) {
        if (member[i].isUpper() && i > 0)
            kind += QLatin1Char('-');
        kind += member[i].toLower();
    }
    const QString detail = message.arguments().value(0).toString();
    if (!detail.isEmpty())
        kind += QLatin1Char(':') + detail;
    return kind;
}

// Self-pipe: the signal handler only writes to the write end, and a notifier on the read end in
// listen runs stop inside the event loop. Both ends stay -1 until listen calls pipe.
int signalPipe[2] = {-1, -1};

void onStopSignal(int)
{
    const char byte = 1;
    // write is allowed in a signal handler, unlike Qt calls. The result is discarded because the
    // notifier disables itself after the first byte, so later bytes are never read.
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
}

// Counts application events by kind, tracks which applications are embedded, reads trees as they
// appear, and prints one report. That report comes when all applications have left after stop, or
// when the LeaveWaitMs timer fires.
class Listener : public QObject {
    Q_OBJECT

public:
    Listener(QDBusConnection bus, const atspi::WalkLimits &limits, const QString &treeFile, int readAfterMs)
        : bus_(std::move(bus)), limits_(limits), readAfterMs_(readAfterMs)
    {
        // With no file named, tree_ stays closed and readTree writes nothing. A file that cannot
        // be opened only warns, and the run continues without it.
        if (!treeFile.isEmpty()) {
            tree_.setFileName(treeFile);
            if (!tree_.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
                std::fprintf(stderr, "bench_a11y_client: cannot write %s\n", qPrintable(treeFile));
        }
    }

    bool start(QString *error)
    {
        // Incoming signals carry the sender's unique name, not the well-known one. onEvent
        // compares against this resolved owner to tell the registry's desktop events from
        // application events.
        const QDBusMessage owner = bus_.call(QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetNameOwner")) << QString::fromLatin1(atspi::RegistryService));
        if (owner.type() != QDBusMessage::ReplyMessage) {
            *error = QStringLiteral("no accessibility registry: ") + owner.errorMessage();
            return false;
        }
        registry_ = owner.arguments().value(0).toString();

        for (const char *interface : {"org.a11y.atspi.Event.Object", "org.a11y.atspi.Event.Window",
                                      "org.a11y.atspi.Event.Focus"}) {
            // Empty service, path and name match these interfaces from every sender. Connecting
            // before RegisterEvent puts the match in place before applications start sending.
            if (!bus_.connect(QString(), QString(), QString::fromLatin1(interface), QString(), this,
                              SLOT(onEvent(QDBusMessage)))) {
                *error = QStringLiteral("cannot listen to ") + QString::fromLatin1(interface);
                return false;
            }
        }
        for (const char *event : {"object:", "window:", "focus:"}) {
            QDBusMessage registration = QDBusMessage::createMethodCall(
                QString::fromLatin1(atspi::RegistryService), QStringLiteral("/org/a11y/atspi/registry"),
                QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("RegisterEvent"));
            registration << QString::fromLatin1(event) << QStringList() << QString();
            const QDBusMessage reply = bus_.call(registration);
            if (reply.type() != QDBusMessage::ReplyMessage) {
                *error = QStringLiteral("RegisterEvent %1: %2").arg(QString::fromLatin1(event), reply.errorMessage());
                return false;
            }
        }
        return true;
    }

    void stop()
    {
        // Setting stopping_ ends tree reads and makes finishWhenAllLeft able to report. clock_
        // times the wait that report prints when applications remain. Whichever of the timer and
        // the last removal comes first reports, and reported_ makes the other a no-op.
        stopping_ = true;
        clock_.start();
        QTimer::singleShot(LeaveWaitMs, this, &Listener::report);
        finishWhenAllLeft();
    }

private slots:
    void onEvent(const QDBusMessage &message)
    {
        // Registry events are handled apart and never counted among application events.
        if (message.service() == registry_) {
            onRegistryEvent(message);
            return;
        }
        ++appEvents_;
        ++kinds_[eventKind(message)];
        apps_.insert(message.service());
        // Service and path concatenated form the key, so each window object is read at most once
        // however often it is shown or activated.
        if (announcesWindow(message) && !walkedWindows_.contains(message.service() + message.path())) {
            walkedWindows_.insert(message.service() + message.path());
            readTree({message.service(), message.path()}, QStringLiteral("window"));
        }
    }

private:
    bool announcesWindow(const QDBusMessage &message)
    {
        // Window Activate and Create count at once. Every other event must be StateChanged with
        // detail "showing" and value 1 to be considered.
        if (message.interface().endsWith(QLatin1String(".Window")))
            return message.member() == QLatin1String("Activate") || message.member() == QLatin1String("Create");
        if (message.member() != QLatin1String("StateChanged")
            || message.arguments().value(0).toString() != QLatin1String("showing")
            || message.arguments().value(1).toInt() != 1)
            return false;
        const QString key = message.service() + message.path();
        auto known = isWindow_.find(key);
        // The parent lookup is a bus call, so its answer is cached per object and a repeatedly
        // shown non-window costs one call only.
        if (known == isWindow_.end())
            known = isWindow_.insert(key, atspi::isWindow(bus_, {message.service(), message.path()}));
        return *known;
    }

    // The registry announces each application that embeds or leaves as a
    // child added to or removed from its desktop.
    void onRegistryEvent(const QDBusMessage &message)
    {
        // Argument 0 holds the change ("add" or "remove") and argument 3 holds the child as a
        // variant. Other desktop events are ignored, as is a child that is no reference.
        if (message.member() != QLatin1String("ChildrenChanged"))
            return;
        const std::optional<atspi::Ref> embedded =
            atspi::refFrom(message.arguments().value(3).value<QDBusVariant>().variant().value<QDBusArgument>());
        if (!embedded)
            return;
        const atspi::Ref app = *embedded;
        const QString change = message.arguments().value(0).toString();
        if (change == QLatin1String("add")) {
            apps_.insert(app.service);
            // apps_ keeps every application ever seen, while live_ holds only those still
            // embedded. Applications embedded before start appear only through their events, so
            // they never enter live_ and stop does not wait for them.
            live_.insert(app.service);
            readTree(app, QStringLiteral("application"));
            if (readAfterMs_ > 0) {
                // The reference is captured by value because the message is gone when the timer
                // fires. An application removed in the meantime is skipped. With --read-after 2.5
                // this reads after 2500 ms, labelled "2.5 s".
                QTimer::singleShot(readAfterMs_, this, [this, app] {
                    if (live_.contains(app.service))
                        readTree(app, QStringLiteral("application %1 s after it embedded").arg(readAfterMs_ / 1000.0));
                });
            }
        } else if (change == QLatin1String("remove")) {
            live_.remove(app.service);
            finishWhenAllLeft();
        }
    }

    void readTree(const atspi::Ref &root, const QString &what)
    {
        // Once stopping, no tree is read, so the remaining wait covers only the applications
        // leaving.
        if (stopping_)
            return;
        QElapsedTimer clock;
        clock.start();
        int nodes = 0;
        QTextStream tree(&tree_);
        if (tree_.isOpen())
            tree << what << ", " << root.service << ' ' << root.path << ":\n";
        const QString error = atspi::walk(bus_, root, limits_, [&](const atspi::Node &node) {
            ++nodes;
            ++roles_[node.role];
            if (tree_.isOpen())
                tree << atspi::treeLine(node) << '\n';
        });
        // Counts and time include a walk that stopped early, with the nodes it did read. The error
        // is listed separately in the report.
        ++walks_;
        nodesRead_ += nodes;
        // Converts nanoseconds to fractional milliseconds so short walks still add to the total.
        walkMs_ += static_cast<double>(clock.nsecsElapsed()) / 1e6;
        if (!error.isEmpty())
            walkErrors_ << QStringLiteral("%1 %2: %3").arg(what, root.path, error);
    }

    void finishWhenAllLeft()
    {
        if (stopping_ && live_.isEmpty())
            report();
    }

    void report()
    {
        // Reached both from the timer armed in stop and from finishWhenAllLeft, so the guard keeps
        // the report and the exit to a single run.
        if (reported_)
            return;
        reported_ = true;
        QTextStream out(stdout);
        out << "accessibility client: " << apps_.size() << " application(s); read " << nodesRead_ << " nodes in "
            << walks_ << " tree reads, " << QString::number(walkMs_, 'f', 1) << " ms in all";
        // Only non-empty when the LeaveWaitMs timer fired first.
        if (!live_.isEmpty())
            out << "; " << live_.size() << " application(s) still on the bus after " << clock_.elapsed() << " ms";
        out << '\n';
        if (!roles_.empty()) {
            out << "  roles read:";
            for (const auto &[role, count] : roles_)
                out << ' ' << role << ' ' << count << ';';
            out << '\n';
        }
        for (const QString &error : walkErrors_)
            out << "  tree read stopped: " << error << '\n';
        out << "accessibility events received from the application(s): " << appEvents_ << '\n';
        for (const auto &[kind, count] : kinds_)
            out << "  " << qSetFieldWidth(36) << Qt::left << kind << qSetFieldWidth(0) << count << '\n';
        out.flush();
        QCoreApplication::exit(appEvents_ > 0 ? 0 : ExitNoEvents);
    }

    QDBusConnection bus_;
    atspi::WalkLimits limits_;
    int readAfterMs_;
    QFile tree_;
    QString registry_;
    QSet<QString> apps_;
    QSet<QString> live_;
    QSet<QString> walkedWindows_;
    // Caches atspi::isWindow answers keyed by service plus path, filled only for "showing" events.
    QHash<QString, bool> isWindow_;
    std::map<QString, long> kinds_;
    std::map<QString, long> roles_;
    QStringList walkErrors_;
    long appEvents_ = 0;
    long nodesRead_ = 0;
    int walks_ = 0;
    double walkMs_ = 0;
    bool stopping_ = false;
    bool reported_ = false;
    QElapsedTimer clock_;
};

int listen(const QDBusConnection &bus, const atspi::WalkLimits &limits, const QString &treeFile, int readAfterMs)
{
    Listener listener(bus, limits, treeFile, readAfterMs);
    QString error;
    if (!listener.start(&error)) {
        std::fprintf(stderr, "bench_a11y_client: %s\n", qPrintable(error));
        return 1;
    }
    // The pipe is created only after registration succeeded, and before the handlers are
    // installed, so the handler never writes to -1.
    if (::pipe(signalPipe) != 0) {
        std::perror("bench_a11y_client: pipe");
        return 1;
    }
    QSocketNotifier stopRequest(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&stopRequest, &QSocketNotifier::activated, &listener, [&] {
        // Disabled after the first byte so a second signal cannot call stop again, which would
        // restart clock_ and arm another timer.
        stopRequest.setEnabled(false);
        listener.stop();
    });
    std::signal(SIGTERM, onStopSignal);
    std::signal(SIGINT, onStopSignal);
    // "ready" is printed only once events are subscribed, and flushed because stdout may be a pipe
    // read by another process.
    std::printf("ready\n");
    std::fflush(stdout);
    return QCoreApplication::exec();
}

int printTrees(const QDBusConnection &bus, const atspi::WalkLimits &limits, const QString &nameFilter)
{
    QString error;
    const std::vector<atspi::Ref> apps = atspi::applications(bus, &error);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "bench_a11y_client: %s\n", qPrintable(error));
        return 1;
    }
    QTextStream out(stdout);
    int shown = 0;
    for (const atspi::Ref &app : apps) {
        // An empty filter matches every name, including an unreadable one that reads as empty.
        if (!atspi::nameOf(bus, app).contains(nameFilter, Qt::CaseInsensitive))
            continue;
        ++shown;
        error = atspi::walk(bus, app, limits, [&](const atspi::Node &node) { out << atspi::treeLine(node) << '\n'; });
        if (!error.isEmpty())
            out << "(stopped: " << error << ")\n";
    }
    if (shown == 0)
        out << "no application" << (nameFilter.isEmpty() ? QString() : QStringLiteral(" named *%1*").arg(nameFilter))
            << " on the accessibility bus (" << apps.size() << " in all)\n";
    // Exits 1 both when the application list cannot be read and when nothing matched. A walk that
    // stopped early still counts as shown.
    return shown > 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("mode"), QStringLiteral("listen, or tree [NAME]"));
    const QCommandLineOption treeFile(QStringLiteral("tree"), QStringLiteral("listen: write the trees read to FILE"),
                                      QStringLiteral("FILE"));
    const QCommandLineOption children(QStringLiteral("children"),
                                      QStringLiteral("children read per node (default 50)"), QStringLiteral("N"));
    const QCommandLineOption readAfter(QStringLiteral("read-after"),
                                       QStringLiteral("listen: read each application's tree again S seconds after it embedded"),
                                       QStringLiteral("S"));
    parser.addOption(treeFile);
    parser.addOption(children);
    parser.addOption(readAfter);
    parser.process(app);

    atspi::WalkLimits limits;
    if (parser.isSet(children)) {
        bool ok = false;
        limits.childrenPerNode = parser.value(children).toInt(&ok);
        // 0 is accepted. A node with children then has none of them read, and treeLine reports all
        // of them as unread.
        if (!ok || limits.childrenPerNode < 0)
            parser.showHelp(2);
    }
    int readAfterMs = 0;
    if (parser.isSet(readAfter)) {
        bool ok = false;
        const double seconds = parser.value(readAfter).toDouble(&ok);
        // The 86400 bound keeps the product within int: 86400 × 1000 = 86 400 000.
        if (!ok || seconds < 0 || seconds > 86400)
            parser.showHelp(2);
        // Truncates, so values under a millisecond become 0, which disables the second read.
        readAfterMs = static_cast<int>(seconds * 1000);
    }
    const QStringList arguments = parser.positionalArguments();
    const QString mode = arguments.value(0);
    if (mode != QLatin1String("listen") && mode != QLatin1String("tree"))
        parser.showHelp(2);

    QString error;
    const QDBusConnection bus = atspi::connectToAccessibilityBus(QStringLiteral("a11y"), &error);
    if (!bus.isConnected()) {
        std::fprintf(stderr, "bench_a11y_client: no accessibility bus: %s\n", qPrintable(error));
        return 1;
    }
    // The optional second positional argument is the name filter. When it is missing, value
    // returns an empty string and every application is printed.
    return mode == QLatin1String("listen") ? listen(bus, limits, parser.value(treeFile), readAfterMs)
                                           : printTrees(bus, limits, arguments.value(1));
}

#include "a11y_client.moc"
