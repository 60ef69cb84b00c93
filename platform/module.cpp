#include "module.h"

#include <dlfcn.h>

namespace platform {
namespace {
std::string &folderForTests()
{
    static std::string folder;
    return folder;
}
}  // namespace

std::string platformLibraryName(const std::string &fileName)
{
    std::string stem = fileName;
    const std::string dll = ".dll";
    if (stem.size() >= dll.size()) {
        std::string tail = stem.substr(stem.size() - dll.size());
        for (char &c : tail)
            c = static_cast<char>(c | 0x20);
        if (tail == dll)
            stem.resize(stem.size() - dll.size());
    }
    return "lib" + stem + ".so";
}

std::string exportedEntryName(const std::string &decoratedName)
{
    std::string name = decoratedName;
    if (!name.empty() && name.front() == '?')
        name.erase(0, 1);
    const auto end = name.find("@@");
    if (end != std::string::npos)
        name.resize(end);
    return name;
}

ModuleHandle LoadLibrary(const std::string &fileName)
{
    std::string path = platformLibraryName(fileName);
    if (!folderForTests().empty())
        path = folderForTests() + "/" + path;
    return reinterpret_cast<ModuleHandle>(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL));
}

void *GetProcAddress(ModuleHandle module, const std::string &decoratedName)
{
    if (module < 32)
        return nullptr;
    return dlsym(reinterpret_cast<void *>(module), exportedEntryName(decoratedName).c_str());
}

void setModuleFolderForTests(const std::string &folder) { folderForTests() = folder; }

}  // namespace platform
