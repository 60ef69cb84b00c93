/*
 * Runs a save-file dialog, or a test hook in its place, and turns the name it returns into an
 * absolute path with a default extension. Execute gets the raw name, completedName resolves it
 * against the current directory, and FileName keeps the result. Filter is first rewritten in Qt's
 * name-filter syntax.
 */
#include "save_dialog.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace platform {
namespace {
std::function<std::optional<QString>(const TSaveDialog &)> &answerHook()
{
    static std::function<std::optional<QString>(const TSaveDialog &)> hook;
    return hook;
}

// "*.bmp|bmp" becomes the Qt filter "*.bmp (*.bmp)": the shown text, and a
// mask without wildcards taken as an extension.
QString qtFilter(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList entries;
    // Parts are taken in pairs, and an odd trailing part has no mask, so it is dropped. For
    // example, "Pictures|bmp" gives "Pictures (*.bmp)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString mask = parts[i + 1];
        if (!mask.contains(QLatin1Char('*')) && !mask.contains(QLatin1Char('?')))
            mask = QStringLiteral("*.") + mask;
        entries << QStringLiteral("%1 (%2)").arg(parts[i], mask);
    }
    return entries.join(QStringLiteral(";;"));
}
}  // namespace

TSaveDialog::TSaveDialog(QObject *parent, const char *name) : QObject(parent)
{
    setObjectName(QString::fromLatin1(name));
}

QString TSaveDialog::completedName(const QString &typed) const
{
    QString name = QDir::current().absoluteFilePath(typed);
    // Only the last path part is checked, so a dot in a folder name does not count. For example,
    // "out" with DefaultExt "txt" becomes "<current dir>/out.txt".
    if (!DefaultExt.isEmpty() && !QFileInfo(name).fileName().contains(QLatin1Char('.')))
        name += QLatin1Char('.') + DefaultExt;
    return name;
}

bool TSaveDialog::Execute()
{
    std::optional<QString> typed;
    if (answerHook()) {
        typed = answerHook()(*this);
    } else {
        QFileDialog dialog(QApplication::activeWindow());
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        if (!Filter.isEmpty())
            dialog.setNameFilter(qtFilter(Filter));
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            typed = dialog.selectedFiles().first();
    }
    // A cancel or an empty name leaves FileName as it was.
    if (!typed || typed->isEmpty())
        return false;
    FileName = completedName(*typed);
    return true;
}

void TSaveDialog::setAnswerHook(std::function<std::optional<QString>(const TSaveDialog &)> hook)
{
    answerHook() = std::move(hook);
}

}  // namespace platform
