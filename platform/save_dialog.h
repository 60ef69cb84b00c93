// TSaveDialog: asks the user for the name of a file to write. It leaves the
// process's current directory where it was, so the catalogue and the level
// document stay where the user started the program.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

namespace platform {

class TSaveDialog : public QObject {
    Q_OBJECT
public:
    TSaveDialog(QObject *parent, const char *name);

    // Added to a chosen name that has no extension (no dot in its last
    // part); empty: the name is used as typed.
    QString DefaultExt;
    // Pairs of shown text and mask: "shown text|mask|shown text|mask...".
    QString Filter;
    // The full path of the last name chosen.
    QString FileName;

    // Shows the dialog; true with FileName set, false when cancelled.
    bool Execute();

    // Test seam: when set, Execute asks this instead of the user; nullopt
    // stands for a cancel, a text for the name the user typed.
    static void setAnswerHook(std::function<std::optional<QString>(const TSaveDialog &)> hook);

    // The name as the dialog hands it over: made absolute against the
    // current directory, DefaultExt added when it has no extension.
    QString completedName(const QString &typed) const;
};

}  // namespace platform
