#pragma once

#include "engine/core/Error.h"
#include "engine/core/Text.h"
#include "support/ChildProcess.h"
#include "support/TempFolder.h"
#include "support/WaitUntil.h"

namespace support {

/// An X server without a screen, on which the test's windows open while it lives.
class VirtualDisplay {
public:
    VirtualDisplay() {
        // The server prints its number, on a line of its own, once it takes connections.
        const auto isReady = [this] {
            const std::string output = _server.Output();
            const std::vector<std::string> lines = engine::Text::Split(output, '\n');
            const auto number =
                std::find_if(lines.begin(), lines.end() - 1, engine::Text::ParseInteger);
            return number != lines.end() - 1 &&
                   setenv("DISPLAY", (":" + *number).c_str(), true) == 0;
        };
        if (!WaitUntil(isReady)) throw engine::Error("Xvfb did not start: {}", _server.Output());
        setenv("SDL_VIDEODRIVER", "x11", true);
    }
    ~VirtualDisplay() { _server.Kill(SIGTERM); }

private:
    TempFolder _folder;
    ChildProcess _server{
        {"/usr/bin/Xvfb", "-displayfd", "1", "-noreset", "-screen", "0", "640x480x24"},
        _folder / "log"};
};

} // namespace support
