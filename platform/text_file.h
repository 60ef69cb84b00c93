// Saving a list of lines as a report: code page 1251, every line (the last
// included) ended by CR LF, the file created or replaced without asking.
// A save that fails leaves the earlier file as it was (whole_file.h).
#pragma once

#include <QString>
#include <QStringList>
#include <string_view>

namespace platform {

// How a file that cannot be written is reported.
enum class SaveErrorStyle {
    InOut,   // EInOutError with the short text ("File access denied")
    Create,  // EInOutError "Cannot create file "<path>". <reason>"
};

void saveLinesAnsi(const QString &path, const QStringList &lines, SaveErrorStyle style = SaveErrorStyle::InOut);

// Writes the bytes as the whole file, created or replaced; failures raise
// as saveLinesAnsi's do. For reports that are not text (chart pictures).
void saveBytes(const QString &path, std::string_view bytes, SaveErrorStyle style = SaveErrorStyle::InOut);

}  // namespace platform
