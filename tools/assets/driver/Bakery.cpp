/*
 * Bakes the recipes that have changed and keeps a ledger that tells the next run what it may skip.
 * BakeAll makes a task for each recipe with its old receipt, runs the tasks on several threads,
 * then looks for clashes and removes orphaned files on one thread. A receipt without its "tool"
 * entry counts as out of date, and that is how failures and clashes force another bake. The ledger
 * is written last, once the receipts are final.
 */
#include "assets/driver/Bakery.h"

#include "assets/driver/Hash.h"
#include "engine/core/Error.h"
#include "engine/core/Files.h"

#include <algorithm>
#include <atomic>
#include <thread>

namespace assets {
namespace {

namespace fs = std::filesystem;

/// Holds a receipt for each recipe: the tool's version, the hashes of its inputs and its outputs.
constexpr const char* LedgerName = ".ledger.json";

struct Task {
    const Baker* baker = nullptr;
    std::string recipe;
    Json receipt;
    bool baked = false;
    std::string error;
};

Json ReadLedger(const fs::path& file) {
    try {
        return Json::Object(Json::Parse(engine::Files::Read(file), LedgerName).Members());
    } catch (const engine::Error&) {
        // Without a ledger everything counts as out of date.
        return Json::Object();
    }
}

// Directories are listed in no fixed order; sorting gives the tasks, and so the reported errors,
// the same order each time.
std::vector<std::string> FindRecipes(const fs::path& recipes, const std::string& folder) {
    std::vector<std::string> found;
    if (!engine::Files::Exists(recipes / folder)) return found;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(recipes / folder)) {
        const fs::path& file = entry.path();
        if (file.extension() == ".json" && !file.filename().string().starts_with('_')) {
            found.push_back(file.lexically_relative(recipes));
        }
    }
    std::ranges::sort(found);
    return found;
}

// A new recipe has an empty receipt and fails the first test, so the lookups of inputs and outputs
// below need a receipt that was filled by MakeReceipt.
bool IsUpToDate(const Json& receipt, const BakeSettings& settings) {
    if (receipt.Get("tool", "") != std::to_string(settings.toolVersion)) return false;

    const auto isUnchanged = [&](const Json::Member& input) {
        const fs::path file = settings.recipes / input.first;
        return engine::Files::Exists(file) &&
               std::to_string(HashBytes(engine::Files::Read(file))) == input.second.AsText();
    };
    const auto isThere = [&](const Json& output) {
        return engine::Files::Exists(settings.output / output.AsText());
    };
    return std::ranges::all_of(receipt["inputs"].Members(), isUnchanged) &&
           std::ranges::all_of(receipt.Items("outputs"), isThere);
}

// Hashes and the version are stored as text, since a 64-bit number may lose digits when held as a
// double.
Json MakeReceipt(const BakeJob& job, const BakeSettings& settings) {
    Json inputs = Json::Object();
    for (const auto& [path, hash] : job.Inputs())
        inputs.Set(path, std::to_string(hash));
    return Json::Object({{"tool", std::to_string(settings.toolVersion)},
                         {"inputs", inputs},
                         {"outputs", Json::Array({job.Outputs().begin(), job.Outputs().end()})}});
}

// Exceptions end here because one that left a worker thread would end the program. Until a bake
// succeeds the task keeps its old receipt, whose outputs thus still have an owner.
void Run(Task& task, const BakeSettings& settings) {
    try {
        if (IsUpToDate(task.receipt, settings)) return;
        BakeJob job(settings.recipes, settings.output, task.recipe);
        task.baker->bake(job);
        task.receipt = MakeReceipt(job, settings);
        task.baked = true;
    } catch (const std::exception& error) {
        // The last good outputs stay, but never pass for current.
        task.receipt.Erase("tool");
        task.error = error.what();
    }
}

void RunInParallel(std::vector<Task>& tasks, const BakeSettings& settings) {
    std::atomic<std::size_t> next = 0;
    std::vector<std::jthread> workers;
    for (unsigned i = 0; i < std::max(settings.threads, 1u); ++i) {
        workers.emplace_back([&] {
            // Each increment hands out another index, so no two workers share a task. The threads
            // join when `workers` is destroyed, before `next` goes.
            for (std::size_t index = next++; index < tasks.size(); index = next++) {
                Run(tasks[index], settings);
            }
        });
    }
}

/// The task behind each baked file. Two that make the same file have spoilt each other's work.
std::map<std::string, Task*> FindMakers(std::vector<Task>& tasks) {
    std::map<std::string, Task*> makers;
    for (Task& task : tasks) {
        for (const std::string& file : task.receipt.Get("outputs", std::vector<std::string>())) {
            // emplace keeps an entry that is already there, so this is the first task to claim the
            // file, possibly this very one.
            Task& first = *makers.emplace(file, &task).first->second;
            if (&first == &task || !task.error.empty()) continue;
            task.error = fmt::format("{} and {} both make {}", first.recipe, task.recipe, file);
            first.receipt.Erase("tool");
            task.receipt.Erase("tool");
        }
    }
    return makers;
}

// A file from the old ledger stays as long as a current receipt lists it, even if another recipe
// makes it now.
void RemoveOrphans(const Json& oldLedger, const std::map<std::string, Task*>& makers,
                   const fs::path& output) {
    for (const auto& [recipe, receipt] : oldLedger.Members()) {
        for (const Json& file : receipt.Items("outputs")) {
            if (!makers.contains(file.AsText())) fs::remove(output / file.AsText());
        }
    }
}

} // namespace

BakeReport BakeAll(const BakeSettings& settings, const std::vector<Baker>& bakers) {
    const Json oldLedger = ReadLedger(settings.output / LedgerName);
    std::vector<Task> tasks;
    for (const Baker& baker : bakers) {
        for (const std::string& recipe : FindRecipes(settings.recipes, baker.folder)) {
            tasks.push_back({&baker, recipe, oldLedger.Get(recipe, Json::Object())});
        }
    }

    RunInParallel(tasks, settings);
    // The makers point into `tasks`, which must not grow from here on. Finding them also strips
    // the receipts of clashing tasks, so it has to precede the writing of the ledger.
    RemoveOrphans(oldLedger, FindMakers(tasks), settings.output);

    BakeReport report;
    Json ledger = Json::Object();
    for (const Task& task : tasks) {
        ledger.Set(task.recipe, task.receipt);
        report.baked += task.baked;
        if (!task.error.empty()) report.errors.push_back(task.error);
    }
    engine::Files::Write(settings.output / LedgerName, ledger.Dump(true));
    return report;
}

} // namespace assets
