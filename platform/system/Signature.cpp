#include "platform/system/Signature.h"

#include "platform/base/File.h"
#include "platform/base/Text.h"

#include <memory>
#include <optional>

#include <openssl/evp.h>

namespace plat {
namespace {

struct PkeyDeleter {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
using Pkey = std::unique_ptr<EVP_PKEY, PkeyDeleter>;
struct MdCtxDeleter {
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};
using MdCtx = std::unique_ptr<EVP_MD_CTX, MdCtxDeleter>;

std::string toBase64(const unsigned char* data, std::size_t size)
{
    std::string out(4 * ((size + 2) / 3), '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data, int(size));
    out.resize(n < 0 ? 0 : std::size_t(n));
    return out;
}

// The raw bytes of a base64 text that must decode to exactly `size` bytes (blanks around it
// are dropped, so a key pasted with its line end still reads).
std::optional<std::string> fromBase64(std::string_view text, std::size_t size)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.remove_suffix(1);
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    if (text.empty() || text.size() % 4 != 0 || text.size() > 4 * ((size + 2) / 3))
        return std::nullopt;
    std::string out(text.size() / 4 * 3, '\0');
    const int n =
        EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                        reinterpret_cast<const unsigned char*>(text.data()), int(text.size()));
    if (n < 0) return std::nullopt;
    // EVP_DecodeBlock counts the padding as zero bytes.
    std::size_t len = std::size_t(n);
    if (text.size() >= 1 && text[text.size() - 1] == '=') --len;
    if (text.size() >= 2 && text[text.size() - 2] == '=') --len;
    if (len != size) return std::nullopt;
    out.resize(len);
    return out;
}

Pkey privateKey(std::string_view privateKeyBase64)
{
    const auto seed = fromBase64(privateKeyBase64, kSigningKeyBytes);
    if (!seed) return nullptr;
    return Pkey(EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr,
                                             reinterpret_cast<const unsigned char*>(seed->data()),
                                             seed->size()));
}

std::string rawPublicKey(EVP_PKEY* key)
{
    unsigned char raw[kSigningKeyBytes];
    std::size_t len = sizeof raw;
    if (EVP_PKEY_get_raw_public_key(key, raw, &len) != 1 || len != sizeof raw) return {};
    return toBase64(raw, len);
}

}  // namespace

bool verifySignature(std::string_view data, std::string_view signature,
                     std::string_view publicKeyBase64)
{
    if (signature.size() != kSignatureBytes) return false;
    const auto raw = fromBase64(publicKeyBase64, kSigningKeyBytes);
    if (!raw) return false;
    Pkey key(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                         reinterpret_cast<const unsigned char*>(raw->data()),
                                         raw->size()));
    MdCtx ctx(EVP_MD_CTX_new());
    if (!key || !ctx) return false;
    if (EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1) return false;
    return EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(signature.data()),
                            signature.size(), reinterpret_cast<const unsigned char*>(data.data()),
                            data.size()) == 1;
}

bool isPublicKey(std::string_view publicKeyBase64)
{
    const auto raw = fromBase64(publicKeyBase64, kSigningKeyBytes);
    if (!raw) return false;
    return Pkey(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                            reinterpret_cast<const unsigned char*>(raw->data()),
                                            raw->size())) != nullptr;
}

namespace {

using Digest = std::unique_ptr<EVP_MD_CTX, MdCtxDeleter>;

Digest startSha256()
{
    Digest ctx(EVP_MD_CTX_new());
    if (ctx && EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) != 1) ctx.reset();
    return ctx;
}

std::string finishSha256(EVP_MD_CTX* ctx)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned size = 0;
    if (EVP_DigestFinal_ex(ctx, digest, &size) != 1) return {};
    return toHex(digest, size);
}

}  // namespace

std::string sha256Hex(std::string_view data)
{
    Digest ctx = startSha256();
    if (!ctx || EVP_DigestUpdate(ctx.get(), data.data(), data.size()) != 1) return {};
    return finishSha256(ctx.get());
}

std::string sha256OfFile(const std::string& path)
{
    File file;
    if (!file.open(path, File::Mode::readOnly)) return {};
    Digest ctx = startSha256();
    if (!ctx) return {};
    char buffer[64 * 1024];
    for (;;) {
        const std::int64_t n = file.read(buffer, sizeof buffer);
        if (n < 0) return {};
        if (n == 0) break;
        if (EVP_DigestUpdate(ctx.get(), buffer, std::size_t(n)) != 1) return {};
    }
    return finishSha256(ctx.get());
}

SigningKeyPair makeSigningKeyPair()
{
    EVP_PKEY* made = nullptr;
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> ctx(
        EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr), &EVP_PKEY_CTX_free);
    if (!ctx || EVP_PKEY_keygen_init(ctx.get()) != 1 || EVP_PKEY_keygen(ctx.get(), &made) != 1)
        return {};
    Pkey key(made);
    unsigned char seed[kSigningKeyBytes];
    std::size_t len = sizeof seed;
    if (EVP_PKEY_get_raw_private_key(key.get(), seed, &len) != 1 || len != sizeof seed) return {};
    return {toBase64(seed, len), rawPublicKey(key.get())};
}

std::string publicKeyOf(std::string_view privateKeyBase64)
{
    Pkey key = privateKey(privateKeyBase64);
    return key ? rawPublicKey(key.get()) : std::string();
}

std::string signData(std::string_view data, std::string_view privateKeyBase64)
{
    Pkey key = privateKey(privateKeyBase64);
    MdCtx ctx(EVP_MD_CTX_new());
    if (!key || !ctx) return {};
    if (EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1) return {};
    std::string sig(kSignatureBytes, '\0');
    std::size_t len = sig.size();
    if (EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(sig.data()), &len,
                       reinterpret_cast<const unsigned char*>(data.data()), data.size()) != 1 ||
        len != kSignatureBytes)
        return {};
    return sig;
}

}  // namespace plat
