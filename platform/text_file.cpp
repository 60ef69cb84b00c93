/*
 * Writes reports as whole files through replaceWholeFile and turns any failure into EInOutError.
 * The longer message is used only when the create step fails in Create style.
 */
#include "text_file.h"

#include "errno_text.h"
#include "errors.h"
#include "text_codec.h"
#include "whole_file.h"

#include <QFile>

namespace platform {

void saveLinesAnsi(const QString &path, const QStringList &lines, SaveErrorStyle style)
{
    std::string bytes;
    for (const QString &line : lines) {
        bytes += encodeAnsi(line);
        // Every line, the last included, gets CR LF, so an empty list writes an empty file.
        bytes += "\r\n";
    }
    saveBytes(path, bytes, style);
}

void saveBytes(const QString &path, std::string_view bytes, SaveErrorStyle style)
{
    const ReplaceFailure failure = replaceWholeFile(QFile::encodeName(path).toStdString(), bytes);
    if (!failure)
        return;
    if (style == SaveErrorStyle::Create && failure.step == ReplaceFailure::Step::Create)
        throw EInOutError(QStringLiteral("Cannot create file \"%1\". %2")
                              .arg(path, QString::fromStdString(errnoSentence(failure.error))));
    throw EInOutError(inOutErrorText(failure.error));
}

}  // namespace platform
