#include "level_publishing.h"

#include "meter/rules/level_document.h"
#include "platform/errno_text.h"
#include "platform/errors.h"
#include "platform/whole_file.h"

#include <string>

namespace meter {
namespace {

constexpr const char *documentName = "level.html";

std::string fullPath(const char *name)
{
    std::string path = platform::currentDirectory();
    if (path.empty())
        return name;
    if (path.back() != '/')
        path += '/';
    return path + name;
}

[[noreturn]] void throwOpenError(int error)
{
    throw platform::EInOutError(QStringLiteral("Cannot open file \"%1\". %2")
                                    .arg(QString::fromStdString(fullPath(documentName)),
                                         QString::fromStdString(platform::openFailureWords(error))));
}

}  // namespace

void writeLevelDocument(std::int32_t q, std::int32_t l)
{
    // Rewritten every tick: the document lives only until the next one, so
    // it is not flushed to the disk, and the file in place (a link too) is
    // simply replaced, readable by every client of the server.
    platform::ReplaceOptions options;
    options.durable = false;
    options.followLink = false;
    options.refuseReadOnly = false;
    options.mode = 0644;
    if (const auto failure = platform::replaceWholeFile(documentName, rules::levelDocument(q, l), options))
        throw platform::EInOutError(platform::inOutErrorText(failure.error));
}

void answerLevelRequest(const platform::HttpRequest &, platform::HttpResponseInfo &response)
{
    platform::FileContents file = platform::readWholeFile(documentName);
    if (!file.opened)
        throwOpenError(file.error);
    if (file.error)
        throw platform::EInOutError(platform::inOutErrorText(file.error));
    response.ContentText = std::move(file.bytes);
}

}  // namespace meter
