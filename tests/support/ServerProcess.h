/*
 * Starts the server program on ports of the system's choosing, waits until its output announces
 * them, and builds `url` from the HTTPS port printed there.
 */
#pragma once

#include "engine/core/Text.h"
#include "support/ChildProcess.h"
#include "support/WaitUntil.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace support {

/// The real program, over HTTPS with the certificate it makes.
struct ServerProcess {
    explicit ServerProcess(const std::filesystem::path& folder,
                           const std::vector<std::string>& options = {})
        : process(Command(folder, options), folder.string() + ".log"),
          caFile(folder / "certificate.pem") {
        constexpr std::string_view Lead = "HTTPS on port ";
        EXPECT_TRUE(
            WaitUntil([&] { return engine::Text::Contains(process.Output(), "and the relay"); }));
        const std::string output = process.Output();
        // `stoi` stops at the first character that is not a digit, so "HTTPS on port 40123"
        // followed by other words gives 40123.
        url = fmt::format("https://localhost:{}",
                          std::stoi(output.substr(output.find(Lead) + Lead.size())));
    }

    static std::vector<std::string> Command(const std::filesystem::path& folder,
                                            const std::vector<std::string>& options) {
        // Port 0 lets servers run side by side without a clash. The caller's options come after
        // these.
        std::vector<std::string> command = {
            "zelkova-server", "--data-dir", folder,         "--bind", "127.0.0.1",
            "--port",         "0",          "--relay-port", "0"};
        command.insert(command.end(), options.begin(), options.end());
        return command;
    }

    ChildProcess process;
    std::filesystem::path caFile;
    std::string url;
};

} // namespace support
