/*
 * Runs the account and scenario service over HTTPS beside a UDP relay, in one process. The command
 * line fills one options structure, whose initial values are the defaults and which serving then
 * only reads. The web server starts first and the relay second; the main thread then sleeps until
 * SIGINT or SIGTERM, and leaving the scope destroys both in reverse order. Failures travel as
 * exceptions to main, which turns them into a message and an exit status.
 */
#include "engine/core/Error.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "server/Database.h"
#include "server/WebServer.h"
#include "server/relay/RelayServer.h"

#include <CLI/CLI.hpp>

#include <csignal>

namespace {

namespace Log = engine::Log;

// The two limits per address take their defaults from the server's own settings, so the two places
// cannot drift apart.
struct Options {
    std::string dataFolder = "zelkova-server-data";
    std::string databaseUri;
    std::vector<std::string> bundleFolders;
    std::string bindAddress = "0.0.0.0";
    std::uint16_t port = 47443;
    std::uint16_t relayPort = engine::relay::DefaultPort;
    std::string certificateFile;
    std::string keyFile;
    std::vector<std::string> hostNames;
    std::size_t connectionsPerAddress = server::WebLimits().connectionsPerAddress;
    std::size_t relayClientsPerAddress = server::RelaySettings().maxClientsPerAddress;
};

/// Connections wait without a thread; these carry the traffic, answer from the databases and hash
/// passwords, each 32 MB of memory.
constexpr std::size_t NetworkThreadCount = 4;
constexpr std::size_t WorkerThreadCount = 4;
/// A worker waiting for PostgreSQL holds no core, so more answer at once from it.
constexpr std::size_t RemoteWorkerThreadCount = 16;
constexpr std::size_t HashThreadCount = 2;

void Declare(CLI::App& app, Options& options) {
    // Must come before the options are added: each copies these settings when it is made, and so
    // shows its initial value in the help.
    app.option_defaults()->always_capture_default();
    app.add_option("--data-dir", options.dataFolder, "Where the databases are kept");
    app.add_option("--database", options.databaseUri,
                   "A PostgreSQL connection URI, without the password, in place of the databases "
                   "in --data-dir");
    app.add_option("--scenarios", options.bundleFolders,
                   "Folders of bundles to offer, in place of the samples")
        ->check(CLI::ExistingDirectory);
    app.add_option("--bind", options.bindAddress, "The IPv4 address to listen on");
    app.add_option("--port", options.port, "The TCP port of the service; 0 for any");
    app.add_option("--relay-port", options.relayPort, "The UDP port of the relay; 0 for any");
    auto* certificate =
        app.add_option("--cert", options.certificateFile, "A PEM certificate chain");
    auto* key = app.add_option("--key", options.keyFile, "Its PEM private key");
    // Each of the pair needs the other, so after parsing either both paths are set or neither is.
    // ChooseCertificate relies on this when it tests only the first.
    certificate->check(CLI::ExistingFile)->needs(key);
    key->check(CLI::ExistingFile)->needs(certificate);
    app.add_option("--connections-per-address", options.connectionsPerAddress,
                   "How many connections one client address may hold open")
        ->check(CLI::PositiveNumber);
    app.add_option("--relay-clients-per-address", options.relayClientsPerAddress,
                   "How many relay seats one client address may hold")
        ->check(CLI::PositiveNumber);
    app.add_option("--name", options.hostNames,
                   "Names or addresses of this server, for the certificate made at first start")
        ->excludes(certificate);
}

server::Certificate ChooseCertificate(const Options& options) {
    if (!options.certificateFile.empty()) return {options.certificateFile, options.keyFile};
    const auto certificate = server::Certificate::SelfSigned(options.dataFolder, options.hostNames);
    // No public authority vouches for a self-signed certificate, so clients need the file itself
    // to accept it.
    Log::Info("Players pass a copy of {} as --ca", certificate.certificateFile.string());
    return certificate;
}

std::vector<std::filesystem::path> ChooseBundleFolders(const Options& options) {
    if (options.bundleFolders.empty()) {
        // The samples are looked for relative to the program's folder, not to the working
        // directory.
        return {engine::Files::ProgramFolder() / "../share/zelkova/baked/scenarios"};
    }
    return {options.bundleFolders.begin(), options.bundleFolders.end()};
}

void Serve(const Options& options) {
    // Blocked before any thread starts, so that only the wait below receives them.
    sigset_t quitSignals;
    sigemptyset(&quitSignals);
    sigaddset(&quitSignals, SIGINT);
    sigaddset(&quitSignals, SIGTERM);
    // Threads inherit this mask from the one that starts them. Left unblocked, either signal would
    // by default end the process at once, without running any destructor.
    pthread_sigmask(SIG_BLOCK, &quitSignals, nullptr);
    Log::Info("Up to {} open files", server::RaiseOpenFileLimit());

    Log::Info("Keeping the accounts in {}",
              server::Describe({options.dataFolder, options.databaseUri}));
    const server::WebServer web(
        {.dataFolder = options.dataFolder,
         .postgresqlUri = options.databaseUri,
         .bundleFolders = ChooseBundleFolders(options),
         .bindAddress = options.bindAddress,
         .port = options.port,
         .certificate = ChooseCertificate(options),
         .networkThreadCount = NetworkThreadCount,
         .workerThreadCount =
             options.databaseUri.empty() ? WorkerThreadCount : RemoteWorkerThreadCount,
         .hashThreadCount = HashThreadCount,
         .limits = {.connectionsPerAddress = options.connectionsPerAddress}});
    const auto relay =
        server::RelayServer::Start({.bindAddress = options.bindAddress,
                                    .port = options.relayPort,
                                    .maxClientsPerAddress = options.relayClientsPerAddress});
    // Throwing here also destroys the web server, which is already up.
    if (!relay) {
        throw engine::Error("Cannot listen on UDP {}:{}", options.bindAddress, options.relayPort);
    }
    // Asks the servers for their ports, since an option of 0 leaves the choice open.
    Log::Info("Serving HTTPS on port {} and the relay on port {}", web.Port(), relay->Port());

    int received = 0;
    // Which signal came does not matter; either one ends the wait and lets the function return.
    sigwait(&quitSignals, &received);
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app("Zelkova's accounts service, scenario service and relay");
    Options options;
    Declare(app, options);
    try {
        app.parse(argc, argv);
        Serve(options);
        return EXIT_SUCCESS;
    } catch (const CLI::ParseError& error) {
        // A request for help arrives here too; exit prints its text and returns 0. This handler
        // must precede the next, as ParseError is itself a std::exception.
        return app.exit(error);
    } catch (const std::exception& error) {
        Log::Error("{}", error.what());
        return EXIT_FAILURE;
    }
}
