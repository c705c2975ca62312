/*
 * Makes a uniquely named folder with `mkdtemp`, which replaces the X's of `pattern` in place, and
 * removes it with its contents on destruction.
 */
#include "support/TempFolder.h"

#include <cstdlib>
#include <stdexcept>

namespace support {

TempFolder::TempFolder() {
    std::string pattern = std::filesystem::temp_directory_path() / "zelkova-test-XXXXXX";
    if (!mkdtemp(pattern.data())) throw std::runtime_error("Cannot create " + pattern);
    _path = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(_path, ignored);
}

} // namespace support
