// The scenario service's answers: its list, which the game caches, and a login.

#include "Fuzzer.h"
#include "engine/core/Error.h"
#include "game/scenario/remote/ScenarioService.h"

#include <optional>

using namespace engine;
using namespace Zelkova;
using fuzz::Require;

namespace {

template <class Record>
std::optional<Record> TryRead(std::string_view text) {
    // Only Error counts as a refusal. Any other exception leaves the fuzz target and becomes a
    // finding.
    try {
        return Record::FromJson(Json::Parse(text, "answer"));
    } catch (const Error&) {
        return std::nullopt;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::AsText({data, size});
    // The result is of no interest; reading it just must not crash.
    TryRead<LoginResponse>(text);
    const auto list = TryRead<ListScenariosResponse>(text);
    if (!list) return 0;

    const std::string cache = PersistedScenarioSet{list->Scenarios}.ToJson().Dump();
    const auto cached = TryRead<PersistedScenarioSet>(cache);
    // Compares the dumped text, so a field that is lost or altered on the way back shows up
    // without comparing records.
    Require(cached && cached->ToJson().Dump() == cache, "the cache reads back as it was written");
    for (const RemoteScenarioDTO& record : list->Scenarios) {
        const std::string step = UrlHelper::EscapeUrlParameter(record.Title);
        // One of these characters left unescaped would split the title into further steps, or
        // start a query or fragment.
        Require(step.find_first_of("/?#& \r\n") == step.npos, "a title stays one step of a URL");
    }
    return 0;
}
