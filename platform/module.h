// Loading a library at run time by its Windows file name and finding its
// entries by decorated name.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// A module handle; a value below 32 means the load failed.
using ModuleHandle = std::uintptr_t;

// "QZUSBAPI.dll" loads libQZUSBAPI.so, searched the system's way with the
// program's own folder first (its run path), never the current directory.
ModuleHandle LoadLibrary(const std::string &fileName);

// The entry named by a decorated name ("?QZ_InitDevCtl@@YGHXZ"): a Linux
// build exports it under the text between '?' and the first "@@". Nothing
// is found in a module that is not loaded.
void *GetProcAddress(ModuleHandle module, const std::string &decoratedName);

// The plain symbol a decorated name stands for.
std::string exportedEntryName(const std::string &decoratedName);

// The platform's file name for a Windows library name.
std::string platformLibraryName(const std::string &fileName);

// Test seam: load libraries from this folder instead of the search path;
// an empty folder name restores the search path.
void setModuleFolderForTests(const std::string &folder);

}  // namespace platform
