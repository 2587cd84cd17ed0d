#include "platform/system/PasswordHash.h"

#include "platform/base/Text.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <optional>
#include <vector>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace plat {

namespace {

constexpr std::size_t kSaltSize = 16;
constexpr std::size_t kDigestSize = 32;
// Bounds on a stored count: below, no real protection; above, a check that never ends.
constexpr int kMinIterations = 1000;
constexpr int kMaxIterations = 10000000;

std::optional<std::vector<std::uint8_t>> fromHex(std::string_view text, std::size_t bytes)
{
    if (text.size() != bytes * 2)
        return std::nullopt;
    std::vector<std::uint8_t> out(bytes);
    for (std::size_t i = 0; i < bytes; ++i) {
        unsigned v = 0;
        const auto [end, ec] = std::from_chars(text.data() + 2 * i, text.data() + 2 * i + 2, v, 16);
        if (ec != std::errc() || end != text.data() + 2 * i + 2)
            return std::nullopt;
        out[i] = std::uint8_t(v);
    }
    return out;
}

bool derive(std::string_view password, const std::uint8_t* salt, int iterations, std::uint8_t* out)
{
    return PKCS5_PBKDF2_HMAC(password.data(), int(password.size()), salt, int(kSaltSize), iterations, EVP_sha256(),
                             int(kDigestSize), out) == 1;
}

struct Parsed {
    int iterations = 0;
    std::vector<std::uint8_t> salt, digest;
};

std::optional<Parsed> parse(std::string_view text)
{
    if (text.substr(0, kPasswordHashMarker.size()) != kPasswordHashMarker)
        return std::nullopt;
    text.remove_prefix(kPasswordHashMarker.size());
    const std::size_t a = text.find('$');
    const std::size_t b = a == std::string_view::npos ? a : text.find('$', a + 1);
    if (b == std::string_view::npos)
        return std::nullopt;
    Parsed p;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + a, p.iterations);
    if (ec != std::errc() || end != text.data() + a || p.iterations < kMinIterations || p.iterations > kMaxIterations)
        return std::nullopt;
    auto salt = fromHex(text.substr(a + 1, b - a - 1), kSaltSize);
    auto digest = fromHex(text.substr(b + 1), kDigestSize);
    if (!salt || !digest)
        return std::nullopt;
    p.salt = std::move(*salt);
    p.digest = std::move(*digest);
    return p;
}

}  // namespace

std::string hashPassword(std::string_view password, int iterations)
{
    if (iterations < kMinIterations || iterations > kMaxIterations)
        iterations = kPasswordHashIterations;
    std::array<std::uint8_t, kSaltSize> salt{};
    std::array<std::uint8_t, kDigestSize> digest{};
    if (RAND_bytes(salt.data(), int(salt.size())) != 1 || !derive(password, salt.data(), iterations, digest.data()))
        return {};
    std::string out(kPasswordHashMarker);
    out += std::to_string(iterations) + "$" + toHex(salt.data(), salt.size()) + "$" + toHex(digest.data(), digest.size());
    OPENSSL_cleanse(digest.data(), digest.size());
    return out;
}

bool isPasswordHash(std::string_view text) { return parse(text).has_value(); }

bool verifyPassword(std::string_view password, std::string_view digest)
{
    const std::optional<Parsed> p = parse(digest);
    if (!p)
        return false;
    std::array<std::uint8_t, kDigestSize> got{};
    if (!derive(password, p->salt.data(), p->iterations, got.data()))
        return false;
    const bool same = CRYPTO_memcmp(got.data(), p->digest.data(), kDigestSize) == 0;
    OPENSSL_cleanse(got.data(), got.size());
    return same;
}

}  // namespace plat
