// A Qt generic plugin that a test loads into a program it starts, through
// the environment:
//   QT_PLUGIN_PATH=<folder holding generic/>
//   QT_QPA_GENERIC_PLUGINS=picklistprobe:<window>/<pick list>
//   VELMORA_PROBE_OUTPUT=<report file>
// Once the program's event loop runs, it writes a report of the program as
// its user meets it, then closes the windows so that the program ends:
//   cwd <tab> the current directory
//   receiver <tab> the file of the loaded libQZUSBAPI.so, if one is loaded
//   item <tab> each line of the pick list, as assistive technology reads it
//   message <tab> the text of a message box open at that time
//   error <tab> why a part of the report is missing
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGenericPlugin>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <link.h>

namespace {

QString loadedReceiver()
{
    QString found;
    dl_iterate_phdr(
        [](dl_phdr_info *info, size_t, void *data) {
            const QString name = QFile::decodeName(info->dlpi_name);
            if (name.endsWith(QLatin1String("/libQZUSBAPI.so")))
                *static_cast<QString *>(data) = name;
            return 0;
        },
        &found);
    return found;
}

// The lines of a pick list through its accessible interface: the combo
// box's first child is its list, whose children are the lines.
QStringList accessibleItems(QComboBox *list, QStringList &errors)
{
    QAccessibleInterface *combo = QAccessible::queryAccessibleInterface(list);
    QAccessibleInterface *lines = combo && combo->childCount() > 0 ? combo->child(0) : nullptr;
    if (!lines) {
        errors << QStringLiteral("the pick list has no accessible list");
        return {};
    }
    QStringList items;
    for (int i = 0; i < lines->childCount(); ++i)
        if (QAccessibleInterface *line = lines->child(i))
            items << line->text(QAccessible::Name);
    return items;
}

QString report(const QString &target)
{
    QStringList lines{QStringLiteral("cwd\t") + QDir::currentPath()};
    const QString receiver = loadedReceiver();
    if (!receiver.isEmpty())
        lines << QStringLiteral("receiver\t") + receiver;

    QStringList errors;
    const QString windowName = target.section(QLatin1Char('/'), 0, 0);
    const QString listName = target.section(QLatin1Char('/'), 1);
    QWidget *window = nullptr;
    for (QWidget *candidate : QApplication::topLevelWidgets())
        if (candidate->objectName() == windowName)
            window = candidate;
    auto *list = window ? window->findChild<QComboBox *>(listName) : nullptr;
    if (!list)
        errors << QStringLiteral("no pick list ") + target;
    else
        for (const QString &item : accessibleItems(list, errors))
            lines << QStringLiteral("item\t") + item;
    for (QWidget *candidate : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<QMessageBox *>(candidate); box && box->isVisible())
            lines << QStringLiteral("message\t") + box->text();
    for (const QString &error : errors)
        lines << QStringLiteral("error\t") + error;
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

class PickListProbe : public QObject {
public:
    explicit PickListProbe(const QString &target)
    {
        QTimer::singleShot(0, this, [this, target] {
            QFile out(qEnvironmentVariable("VELMORA_PROBE_OUTPUT"));
            if (out.open(QIODevice::WriteOnly))
                out.write(report(target).toUtf8());
            out.close();
            // Again and again: a window's close may open a message box (the
            // main window's, without a receiver), whose own loop runs this
            // timer until the box is closed too. Each close is queued (quit
            // closes the windows as well), so that a close waiting in a box
            // does not hold the timer.
            auto *closer = new QTimer(this);
            connect(closer, &QTimer::timeout, [] {
                for (QWidget *window : QApplication::topLevelWidgets())
                    if (window->isVisible())
                        QMetaObject::invokeMethod(window, &QWidget::close, Qt::QueuedConnection);
                QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
            });
            closer->start(50);
        });
    }
};

}  // namespace

class PickListProbePlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "pick_list_probe.json")
public:
    QObject *create(const QString &, const QString &target) override { return new PickListProbe(target); }
};

#include "pick_list_probe.moc"
