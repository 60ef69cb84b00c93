/*
 * Points the meter's module loader at one receiver build folder, and calls the recording build's
 * exported functions. The chosen folder lives in a function-local static shared by useReceiver,
 * resetReceivers and entry, so Recording calls work only after useReceiver has named a folder that
 * holds the library. entry first asks the loader for a copy already in the process, so Recording
 * reaches the same instance the meter uses, and loads the library only if it is absent.
 */
#include "receivers.h"

#include "platform/module.h"

#include <dlfcn.h>
#include <filesystem>
#include <sstream>
#include <stdexcept>

namespace testsupport {
namespace {
std::string &chosenFolder()
{
    static std::string folder;
    return folder;
}

template <class Fn>
Fn entry(const char *name)
{
    const std::string path = chosenFolder() + "/libQZUSBAPI.so";
    void *module = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!module)
        module = dlopen(path.c_str(), RTLD_NOW);
    if (!module)
        throw std::runtime_error("recording receiver not loadable: " + path);
    auto *fn = reinterpret_cast<Fn>(dlsym(module, name));
    if (!fn)
        throw std::runtime_error(std::string("recording receiver lacks ") + name);
    return fn;
}
}  // namespace

void useReceiver(const std::string &variant)
{
    chosenFolder() = std::string(VELMORA_RECEIVERS_DIR) + "/" + variant;
    platform::setModuleFolderForTests(chosenFolder());
}

void resetReceivers()
{
    chosenFolder().clear();
    platform::setModuleFolderForTests({});
    std::error_code error;
    for (const auto &folder : std::filesystem::directory_iterator(VELMORA_RECEIVERS_DIR, error)) {
        const std::string path = (folder.path() / "libQZUSBAPI.so").string();
        void *module = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
        if (!module)
            continue;
        // Every build folder is tried; only libraries already loaded and exporting QZRec_Reset are
        // reset.
        if (auto *reset = reinterpret_cast<void (*)()>(dlsym(module, "QZRec_Reset")))
            reset();
        // The no-load open added a reference to the module, and that reference is released here.
        dlclose(module);
    }
}

std::vector<std::string> Recording::calls()
{
    std::vector<std::string> lines;
    std::istringstream log(entry<const char *(*)()>("QZRec_Log")());
    for (std::string line; std::getline(log, line);)
        lines.push_back(line);
    return lines;
}

void Recording::clear() { entry<void (*)()>("QZRec_Reset")(); }
void Recording::pushReading(int quality, int level) { entry<void (*)(int, int)>("QZRec_PushReading")(quality, level); }
void Recording::setFrequencyWriteBack(int mhz) { entry<void (*)(int)>("QZRec_SetFrequencyWriteBack")(mhz); }
void Recording::setCallHook(void (*hook)(const char *)) { entry<void (*)(void (*)(const char *))>("QZRec_SetCallHook")(hook); }

}  // namespace testsupport
