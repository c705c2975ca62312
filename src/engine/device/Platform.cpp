/*
 * Keeps one changeable platform for the whole process, with a storeless downloader as fallback.
 */
#include "engine/device/Platform.h"

namespace engine {

Platform& Platform::Current() {
    static Platform platform;
    return platform;
}

ExpansionFiles& Platform::Expansion() const {
    static ExpansionFiles none;
    return expansionFiles ? *expansionFiles : none;
}

} // namespace engine
