/*
 * Wraps OpenSSL for digests, random bytes, text encodings and authenticated encryption. `Seal` and
 * `Unseal` share the same steps: begin a cipher with key and nonce, apply it to the body, then
 * finish. They differ in when the tag is handled: sealing reads it after the finish, unsealing
 * supplies it before. Library failures throw, while data that does not verify is an ordinary empty
 * result.
 */
#include "engine/core/Crypto.h"

#include "engine/core/Error.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>

namespace engine::Crypto {
namespace {

// Sealed data is the nonce, the cipher text and the tag, in that order.
constexpr std::size_t NonceSize = 12;
constexpr std::size_t TagSize = 16;

using Cipher = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

const unsigned char* In(std::string_view data) {
    return reinterpret_cast<const unsigned char*>(data.data());
}

unsigned char* Out(std::string& data) {
    return reinterpret_cast<unsigned char*>(data.data());
}

// OpenSSL reports success as exactly 1; failures may be zero or negative.
void Check(int result) {
    if (result != 1) throw Error("The cryptography library failed");
}

std::string Digest(const EVP_MD* kind, std::string_view data) {
    std::string digest(static_cast<std::size_t>(EVP_MD_size(kind)), '\0');
    Check(EVP_Digest(data.data(), data.size(), Out(digest), nullptr, kind, nullptr));
    return digest;
}

// The library gets bare pointers and reads as many bytes as the cipher needs, so the key's length
// is checked here. The nonce must have `NonceSize` bytes, which is GCM's default and so is not
// set.
Cipher BeginCipher(std::string_view key, std::string_view nonce, bool encrypt) {
    if (key.size() != KeySize) throw Error("A key has {} bytes, not {}", KeySize, key.size());
    Cipher cipher(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    Check(EVP_CipherInit_ex(cipher.get(), EVP_aes_256_gcm(), nullptr, In(key), In(nonce), encrypt));
    return cipher;
}

std::string Apply(const Cipher& cipher, std::string_view input) {
    // GCM does not pad, so the output is exactly as long as the input.
    std::string output(input.size(), '\0');
    int written = 0;
    Check(EVP_CipherUpdate(cipher.get(), Out(output), &written, In(input),
                           static_cast<int>(input.size())));
    return output;
}

/// GCM writes nothing more at its end; it only settles the tag.
bool Finish(const Cipher& cipher) {
    unsigned char unused = 0;
    int written = 0;
    return EVP_CipherFinal_ex(cipher.get(), &unused, &written) == 1;
}

} // namespace

std::string RandomBytes(std::size_t count) {
    std::string bytes(count, '\0');
    Check(RAND_bytes(Out(bytes), static_cast<int>(count)));
    return bytes;
}

std::string Md5(std::string_view data) {
    return Digest(EVP_md5(), data);
}

std::string Sha256(std::string_view data) {
    return Digest(EVP_sha256(), data);
}

std::string Base64(std::string_view data) {
    // Each started group of 3 bytes becomes 4 characters, and the library adds a terminating zero.
    // For 4 bytes that makes 9, cut back to 8 below.
    std::string text((data.size() + 2) / 3 * 4 + 1, '\0');
    const int length = EVP_EncodeBlock(Out(text), In(data), static_cast<int>(data.size()));
    text.resize(static_cast<std::size_t>(length));
    return text;
}

std::string Hex(std::string_view data) {
    std::string text;
    // Unsigned, so that bytes from 0x80 up do not turn into negative numbers.
    for (const unsigned char byte : data) {
        text += fmt::format("{:02x}", byte);
    }
    return text;
}

std::string Seal(std::string_view key, std::string_view plain) {
    // A nonce must not repeat under one key, so each call draws a new one and sends it along in
    // front.
    const std::string nonce = RandomBytes(NonceSize);
    const Cipher cipher = BeginCipher(key, nonce, true);
    const std::string body = Apply(cipher, plain);
    Check(Finish(cipher));
    // The tag exists only once the cipher has finished.
    std::string tag(TagSize, '\0');
    Check(EVP_CIPHER_CTX_ctrl(cipher.get(), EVP_CTRL_GCM_GET_TAG, TagSize, tag.data()));
    return nonce + body + tag;
}

std::optional<std::string> Unseal(std::string_view key, std::string_view sealed) {
    // Less than 28 bytes cannot hold nonce and tag; exactly 28 is a sealed empty text.
    if (sealed.size() < NonceSize + TagSize) return std::nullopt;
    const Cipher cipher = BeginCipher(key, sealed.substr(0, NonceSize), false);
    std::string plain =
        Apply(cipher, sealed.substr(NonceSize, sealed.size() - NonceSize - TagSize));
    std::string tag(sealed.substr(sealed.size() - TagSize));
    // Must come before `Finish`, which compares this tag with the one computed from the data.
    Check(EVP_CIPHER_CTX_ctrl(cipher.get(), EVP_CTRL_GCM_SET_TAG, TagSize, tag.data()));
    // The text is already decrypted but not yet verified, so it is handed out only if the tag
    // matches.
    return Finish(cipher) ? std::optional(std::move(plain)) : std::nullopt;
}

} // namespace engine::Crypto
