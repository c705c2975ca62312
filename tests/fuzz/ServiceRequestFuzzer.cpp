// Requests to the services, one a line: "OPERATION CREDENTIAL BODY". A credential of one letter
// stands for a well-formed one. Anything but a refusal would be the server's own failure.

#include "Fuzzer.h"
#include "engine/core/TemporaryFolder.h"
#include "engine/core/Text.h"
#include "engine/services/DeviceCredential.h"
#include "server/accounts/AccountService.h"
#include "server/scenarios/AuthorAccounts.h"

using namespace engine;
using namespace server;

namespace {

std::string_view TakeWord(std::string_view& line) {
    const std::string_view word = line.substr(0, line.find(' '));
    line.remove_prefix(std::min(word.size() + 1, line.size()));
    return word;
}

std::string CredentialOf(std::string_view word) {
    if (word.size() != 1) return std::string(word);
    return std::string(DeviceCredential::IdDigits, word[0]) + '.' +
           std::string(DeviceCredential::SecretDigits, word[0]);
}

Json Serve(std::string_view line) {
    static const TemporaryFolder folder;
    static AccountService accounts(Store{folder.Path()});
    static AuthorAccounts authors(Store{folder.Path()});

    const std::string_view operation = TakeWord(line);
    const std::string credential = CredentialOf(TakeWord(line));
    const RequestBody body = RequestBody::Parse(line);
    if (operation == "register") return authors.Register(body, "fuzz");
    if (operation == "login") {
        // As the server does: the limits before the hashing.
        authors.ScreenLogin(body, "fuzz");
        return authors.Login(body, "fuzz");
    }
    return accounts.Handle(operation, credential, body, "fuzz");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    for (const std::string& line : Text::Split(fuzz::AsText({data, size}), '\n')) {
        try {
            fuzz::Require(Json::Parse(Serve(line).Dump(), "answer").IsObject(),
                          "an answer is a JSON object");
        } catch (const Refusal&) {
            // The client is told so.
        }
    }
    return 0;
}
