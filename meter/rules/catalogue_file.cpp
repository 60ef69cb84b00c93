#include "catalogue_file.h"

namespace rules {

namespace {

// The name search and the section walk see one line at a time.
class NameSearch {
public:
    void feed(std::string_view line)
    {
        // The whole file is read; only lines before the first "DVB" count.
        if (dvbSeen_ || line.find("DVB") != std::string_view::npos) {
            dvbSeen_ = true;
            return;
        }
        if (const std::size_t at = line.find("2="); at != std::string_view::npos)
            name_.assign(line.substr(at + 2));
    }
    std::string take() { return std::move(name_); }

private:
    bool dvbSeen_ = false;
    std::string name_;
};

class SectionWalk {
public:
    void feed(std::string_view line)
    {
        if (line.find("DVB") != std::string_view::npos)
            open_ = true;
        if (line.find("[UPDATE]") != std::string_view::npos)
            open_ = false;
        const std::size_t eq = line.find('=');
        if (open_ && eq != std::string_view::npos && !line.starts_with("0="))
            values_.emplace_back(line.substr(eq + 1));
    }
    std::vector<std::string> take() { return std::move(values_); }

private:
    bool open_ = false;
    std::vector<std::string> values_;
};

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string satelliteNameOfFile(std::string_view bytes)
{
    NameSearch search;
    forEachCatalogueLine(bytes, [&](std::string_view line) { search.feed(line); });
    return search.take();
}

std::vector<std::string> transponderValuesOfFile(std::string_view bytes)
{
    SectionWalk walk;
    forEachCatalogueLine(bytes, [&](std::string_view line) { walk.feed(line); });
    return walk.take();
}

bool matchesCatalogueMask(std::string_view name)
{
    // "*.ini*": ".ini" anywhere in the name, the stars taking any text.
    static constexpr std::string_view needle = ".ini";
    for (std::size_t at = 0; at + needle.size() <= name.size(); ++at) {
        std::size_t k = 0;
        while (k < needle.size() && lowerAscii(name[at + k]) == needle[k])
            ++k;
        if (k == needle.size())
            return true;
    }
    return false;
}

}  // namespace rules
