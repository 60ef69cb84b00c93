# Writes OUTPUT, a C++ source holding the bytes of every CATALOGUE_DIR/*.ini
# in name order, so that the stand-in receiver carries its default sky.
file(GLOB files ${CATALOGUE_DIR}/*.ini)
list(SORT files)
set(arrays "")
set(entries "")
set(n 0)
foreach(path IN LISTS files)
  get_filename_component(name ${path} NAME)
  file(READ ${path} hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(APPEND arrays "const unsigned char file${n}[] = {${bytes}0};\n")
  string(APPEND entries "    BundledFile{\"${name}\", std::string_view(reinterpret_cast<const char *>(file${n}), sizeof file${n} - 1)},\n")
  math(EXPR n "${n} + 1")
endforeach()
file(WRITE ${OUTPUT}.tmp "// Generated from the Transponders folder at build time; do not edit.
#include \"receiver/bundled_catalogue.h\"

#include <array>

namespace sky {
namespace {
${arrays}
const std::array<BundledFile, ${n}> files = {
${entries}};
}  // namespace

std::span<const BundledFile> bundledCatalogue() { return files; }

}  // namespace sky
")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.tmp)
