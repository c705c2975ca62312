/*
 * Creates a uniquely named folder in the system's temporary directory and deletes the tree on
 * destruction, ignoring failures there because a destructor must not throw.
 */
#include "engine/core/TemporaryFolder.h"

#include <cstdlib>
#include <stdexcept>

namespace engine {

TemporaryFolder::TemporaryFolder() {
    std::string pattern = std::filesystem::temp_directory_path() / "zelkova-XXXXXX";
    // `mkdtemp` writes the final name into `pattern` itself, so the path is taken afterwards.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("Cannot create " + pattern);
    _path = pattern;
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(_path, ignored);
}

} // namespace engine
