/*
 * Lists and reads the satellite catalogue on disk. listCatalogue walks the folder with
 * opendir/readdir and keeps the names that fit the mask. It sorts them by their decoded text,
 * ignoring case, and caps the list. Both readers go through openedFile, which raises EInOutError
 * when the file cannot be opened, and then hand the bytes to the rules parsers.
 */
#include "catalogue.h"

#include "meter/rules/catalogue_file.h"
#include "platform/errors.h"
#include "platform/text_codec.h"
#include "platform/whole_file.h"

#include <algorithm>
#include <dirent.h>
#include <memory>

namespace zorv {
namespace {

platform::FileContents openedFile(const std::string &path)
{
    platform::FileContents file = platform::readWholeFile(path);
    if (!file.opened)
        throw platform::EInOutError(platform::inOutErrorText(file.error));
    return file;
}

}  // namespace

std::string transpondersDirOf(const std::string &currentDir) { return currentDir + "/Transponders/"; }

std::vector<std::string> listCatalogue(const std::string &transpondersDir)
{
    struct Entry {
        std::string name;
        QString shown;
    };
    std::vector<Entry> entries;
    {
        // closedir runs on every exit, including the early return and a throw from push_back; the
        // inner block closes the folder before sorting starts.
        const std::unique_ptr<DIR, int (*)(DIR *)> dir(::opendir(transpondersDir.c_str()), ::closedir);
        if (!dir)
            return {};
        while (const dirent *entry = ::readdir(dir.get())) {
            const std::string_view name = entry->d_name;
            if (name != "." && name != ".." && rules::matchesCatalogueMask(name))
                entries.push_back({std::string(name), platform::decodeCatalogueText(name)});
        }
    }
    std::sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
        const int order = a.shown.compare(b.shown, Qt::CaseInsensitive);
        // Raw bytes break ties: "A.ini" and "a.ini" compare equal without case, so byte order puts
        // "A.ini" first and the order stays strict.
        return order != 0 ? order < 0 : a.name < b.name;
    });
    // The cap comes after sorting, so the first 1000 names in sorted order are kept, not the first
    // 1000 the folder returned.
    if (entries.size() > std::size_t{MaxCatalogueFiles})
        entries.resize(MaxCatalogueFiles);
    std::vector<std::string> names;
    names.reserve(entries.size());
    for (Entry &entry : entries)
        names.push_back(std::move(entry.name));
    return names;
}

std::string ReadSatelliteName(const std::string &path)
{
    const platform::FileContents file = openedFile(path);
    // Unlike readTransponderValues, a failure after opening also raises here.
    if (file.error)
        throw platform::EInOutError(platform::inOutErrorText(file.error));
    return rules::satelliteNameOfFile(file.bytes);
}

TransponderValues readTransponderValues(const std::string &path)
{
    platform::FileContents file = openedFile(path);
    TransponderValues result;
    if (file.error) {
        // Only the lines that ended before the failure count as read.
        const auto lastEnd = file.bytes.find_last_of('\n');
        // For example, "a=1\nb=2\nc=" becomes "a=1\nb=2\n" (the last LF is at 7, so 8 bytes are
        // kept); with no LF at all nothing is kept.
        file.bytes.resize(lastEnd == std::string::npos ? 0 : lastEnd + 1);
        result.readError = platform::inOutErrorText(file.error);
    }
    result.values = rules::transponderValuesOfFile(file.bytes);
    return result;
}

}  // namespace zorv
