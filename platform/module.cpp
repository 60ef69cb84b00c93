#include "module.h"

#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

namespace platform {
namespace {
std::string &folderForTests()
{
    static std::string folder;
    return folder;
}

// The folder of the running program, found from the system rather than the
// program's run path: a sanitizer that intercepts dlopen would otherwise
// have its own run path searched instead of ours.
std::string programFolder()
{
    char path[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return {};
    const std::string exe(path, static_cast<std::size_t>(length));
    const auto slash = exe.rfind('/');
    return slash == std::string::npos ? std::string() : exe.substr(0, slash);
}

void *openModule(const std::string &path) { return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL); }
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
    const std::string name = platformLibraryName(fileName);
    if (!folderForTests().empty())
        return reinterpret_cast<ModuleHandle>(openModule(folderForTests() + "/" + name));
    // The program's own folder first, then the system's search (which never
    // looks in the current directory).
    const std::string own = programFolder() + "/" + name;
    void *module = ::access(own.c_str(), F_OK) == 0 ? openModule(own) : nullptr;
    if (!module)
        module = openModule(name);
    return reinterpret_cast<ModuleHandle>(module);
}

void *GetProcAddress(ModuleHandle module, const std::string &decoratedName)
{
    if (module < 32)
        return nullptr;
    return dlsym(reinterpret_cast<void *>(module), exportedEntryName(decoratedName).c_str());
}

void setModuleFolderForTests(const std::string &folder) { folderForTests() = folder; }

}  // namespace platform
