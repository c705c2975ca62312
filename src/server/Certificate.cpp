/*
 * Makes a self-signed certificate with OpenSSL and keeps it with its key as two PEM files. If the
 * certificate file exists, the pair is reused and nothing is generated. Otherwise a new key is
 * made, a certificate for the host names is filled in and signed with it, and both are written,
 * key first. A failed OpenSSL step throws through `Require`, and the owning pointers free what was
 * made so far.
 */
#include "server/Certificate.h"

#include "engine/core/Error.h"
#include "engine/core/Files.h"

#include <arpa/inet.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>
#include <unistd.h>

#include <array>
#include <climits>
#include <memory>

namespace server {
namespace {

namespace Files = engine::Files;

// Pairs an OpenSSL object with its own free function. The deleter is not called for null, so a
// failed allocation can be wrapped first and checked after.
template <class T>
using Owned = std::unique_ptr<T, void (*)(T*)>;

constexpr long SecondsPerDay = 24 * 60 * 60;
constexpr long ValidDays = 3650;
// `BN_RAND_TOP_ONE` sets the highest of these bits, so the serial is never zero, and 127 bits fill
// 16 bytes with the sign bit left clear.
constexpr int SerialBits = 127;
constexpr unsigned char CommonName[] = "Zelkova server";

void Require(bool hasSucceeded) {
    if (!hasSucceeded) throw engine::Error("Cannot make a certificate");
}

std::string MachineName() {
    // One byte longer than the length passed below and zeroed, so the name is terminated even if
    // it was cut off.
    std::array<char, HOST_NAME_MAX + 1> name{};
    return gethostname(name.data(), HOST_NAME_MAX) == 0 ? name.data() : "localhost";
}

std::string AlternativeNames(const std::vector<std::string>& hostNames) {
    std::string names = "DNS:localhost,IP:127.0.0.1,IP:::1";
    for (const std::string& name : hostNames) {
        // Large enough for either address family. Only whether parsing succeeds matters: a host
        // called alpha adds ",DNS:alpha", while a numeric address gets the IP prefix.
        in6_addr address{};
        const bool isAddress = inet_pton(AF_INET, name.c_str(), &address) == 1 ||
                               inet_pton(AF_INET6, name.c_str(), &address) == 1;
        names += (isAddress ? ",IP:" : ",DNS:") + name;
    }
    return names;
}

void AddExtension(X509& certificate, int id, const std::string& value) {
    // `X509_add_ext` adds a copy, so this one is still ours to free.
    const Owned<X509_EXTENSION> extension(X509V3_EXT_conf_nid(nullptr, nullptr, id, value.c_str()),
                                          &X509_EXTENSION_free);
    Require(extension && X509_add_ext(&certificate, extension.get(), -1));
}

Owned<X509> Issue(EVP_PKEY& key, const std::vector<std::string>& hostNames) {
    Owned<X509> owned(X509_new(), &X509_free);
    const Owned<BIGNUM> serial(BN_new(), &BN_free);
    X509* const certificate = owned.get();
    Require(certificate && serial && X509_set_version(certificate, X509_VERSION_3));
    Require(BN_rand(serial.get(), SerialBits, BN_RAND_TOP_ONE, BN_RAND_BOTTOM_ANY));
    Require(BN_to_ASN1_INTEGER(serial.get(), X509_get_serialNumber(certificate)));
    // Valid since yesterday, for players whose clocks are behind.
    Require(X509_gmtime_adj(X509_getm_notBefore(certificate), -SecondsPerDay));
    Require(X509_gmtime_adj(X509_getm_notAfter(certificate), ValidDays * SecondsPerDay));

    X509_NAME* const name = X509_get_subject_name(certificate);
    Require(X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, CommonName, -1, -1, 0));
    // Issuer and subject are the same name, as a self-signed certificate requires.
    Require(X509_set_issuer_name(certificate, name) && X509_set_pubkey(certificate, &key));
    AddExtension(*certificate, NID_subject_alt_name, AlternativeNames(hostNames));
    // Players who trust it trust this server, and nothing that its key might sign.
    AddExtension(*certificate, NID_basic_constraints, "critical,CA:FALSE");
    // Signing comes last, because the signature covers all the fields set above.
    Require(X509_sign(certificate, &key, EVP_sha256()));
    return owned;
}

template <class Writer>
std::string Pem(Writer write) {
    const Owned<BIO> buffer(BIO_new(BIO_s_mem()), &BIO_free_all);
    Require(buffer && write(buffer.get()));
    char* text = nullptr;
    const long size = BIO_get_mem_data(buffer.get(), &text);
    // `text` points into the buffer's own memory, so it is copied out before the buffer is freed.
    return {text, static_cast<std::size_t>(size)};
}

} // namespace

Certificate Certificate::SelfSigned(const std::filesystem::path& folder,
                                    std::vector<std::string> hostNames) {
    const Certificate files{folder / "certificate.pem", folder / "key.pem"};
    // Host names given on a later call have no effect while this file exists.
    if (Files::Exists(files.certificateFile)) return files;

    hostNames.push_back(MachineName());
    const Owned<EVP_PKEY> key(EVP_EC_gen("P-256"), &EVP_PKEY_free);
    Require(key != nullptr);
    const Owned<X509> certificate = Issue(*key, hostNames);

    const std::string keyText = Pem([&](BIO* out) {
        return PEM_write_bio_PrivateKey(out, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
    });
    // The key goes first: a certificate file stands for a complete pair.
    Files::Write(files.keyFile, keyText, Files::Access::OwnerOnly);
    Files::Write(files.certificateFile,
                 Pem([&](BIO* out) { return PEM_write_bio_X509(out, certificate.get()); }));
    return files;
}

} // namespace server
