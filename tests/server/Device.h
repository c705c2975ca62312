#pragma once

#include "engine/core/Files.h"
#include "engine/services/BackendClient.h"
#include "support/WaitUntil.h"

#include <fmt/core.h>

namespace support {

/// A player's machine, whose requests return with their reply.
class Device {
public:
    Device(const std::string& url, const std::filesystem::path& secretFile,
           const std::filesystem::path& caFile = {})
        : _http({.caFile = caFile}), _backend(_http, url, secretFile) {}

    engine::AuthenticationReply Authenticate(std::string_view name) {
        return Ask<engine::AuthenticationReply>(&Backend::AuthenticateDevice, name);
    }
    engine::BackendReply Rename(std::string_view name) {
        return Ask<engine::BackendReply>(&Backend::ChangeDisplayName, name);
    }
    engine::BackendReply Earn(std::int64_t xp) {
        return Ask<engine::BackendReply>(&Backend::LogEvent, "earnxp",
                                         Backend::Attributes{{"xp", xp}});
    }
    engine::BackendReply Score(std::int64_t earned, std::int64_t total,
                               std::string_view scenario = "Hill") {
        const Backend::Attributes attributes{{"XpEarned", earned}, {"XpTotal", total}};
        return Ask<engine::BackendReply>(&Backend::LogEvent, fmt::format("{}SoloScore", scenario),
                                         attributes);
    }
    int Xp() {
        return Ask<engine::AccountDetailsReply>(&Backend::RequestAccountDetails)
            .scriptData["xp"]
            .As<int>();
    }
    /// Each row as "rank name earned/total".
    std::vector<std::string> Top(int count, std::string_view board = "HillSolo") {
        return Lines(Ask<engine::LeaderboardReply>(&Backend::RequestLeaderboard, board, count));
    }
    std::vector<std::string> Around(int count) {
        return Lines(
            Ask<engine::LeaderboardReply>(&Backend::RequestLeaderboardAroundMe, "HillSolo", count));
    }

    std::shared_ptr<engine::HttpRequest> Fetch(engine::HttpRequestOptions options) {
        const auto request = _http.Send(std::move(options));
        PumpUntil([&] { return request->IsDone(); });
        return request;
    }

private:
    using Backend = engine::BackendClient;

    template <class Condition>
    void PumpUntil(Condition condition) {
        const bool hasHappened = WaitUntil([&] {
            _http.Pump();
            _backend.Pump();
            return condition();
        });
        if (!hasHappened) throw std::runtime_error("No reply");
    }

    template <class Reply, class Operation, class... Args>
    Reply Ask(Operation operation, const Args&... arguments) {
        std::optional<Reply> result;
        (_backend.*operation)(arguments..., [&](const Reply& reply) { result = reply; });
        PumpUntil([&] { return result.has_value(); });
        return *result;
    }

    static std::vector<std::string> Lines(const engine::LeaderboardReply& reply) {
        if (reply.HasErrors()) return {reply.errors};
        std::vector<std::string> lines;
        for (const auto& row : reply.rows) {
            lines.push_back(fmt::format("{} {} {}/{}", row.rank.value(), row.userName,
                                        row.data["XpEarned"].Dump(), row.data["XpTotal"].Dump()));
        }
        return lines;
    }

    engine::HttpClient _http;
    Backend _backend;
};

/// The bytes of every file in the folder, to search for what must not be stored.
inline std::string AllBytesIn(const std::filesystem::path& folder) {
    std::string bytes;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        bytes += engine::Files::Read(entry.path());
    }
    return bytes;
}

} // namespace support
