#include "platform/system/Protect.h"

#include "platform/base/FileDescriptor.h"
#include "platform/base/Path.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

#include <fcntl.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

namespace {

constexpr std::size_t kKeySize = 32;
constexpr std::size_t kNonceSize = 12;
constexpr std::size_t kTagSize = 16;
constexpr std::array<std::uint8_t, 4> kHeader = {'O', 'X', 'P', 1};  // magic and format version
constexpr std::size_t kOverhead = kHeader.size() + kNonceSize + kTagSize;
constexpr const char* kKeyFileName = "protect.key";

using Key = std::array<std::uint8_t, kKeySize>;

std::mutex g_mutex;
std::string g_dirOverride;
std::string g_cachedDir;
std::optional<Key> g_cachedKey;

void forgetKey()
{
    if (g_cachedKey)
        OPENSSL_cleanse(g_cachedKey->data(), g_cachedKey->size());
    g_cachedKey.reset();
    g_cachedDir.clear();
}

std::string defaultKeyDir() { return userSettingsDir(); }

// Makes every missing level with mode 0700; the last level must end up ours and closed.
bool makePrivateDir(const std::string& dir)
{
    for (size_t pos = 1; pos <= dir.size(); ++pos) {
        if (pos < dir.size() && dir[pos] != '/')
            continue;
        const std::string level = dir.substr(0, pos);
        if (::mkdir(level.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    struct stat st{};
    if (::lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return false;
    return (st.st_mode & 077) == 0 || ::chmod(dir.c_str(), 0700) == 0;
}

enum class KeyFile { ok, missing, exposed, unusable };

// Reads the key file; a file of the wrong size or owner is not used (and not replaced). One that
// group or others may read is exposed: whoever read it can open every value sealed with it.
KeyFile readKeyFile(const std::string& path, Key& key, struct stat* found = nullptr)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? KeyFile::missing : KeyFile::unusable;
    struct stat st{};
    KeyFile result = KeyFile::unusable;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::getuid() &&
        st.st_size == static_cast<off_t>(kKeySize)) {
        if ((st.st_mode & 077) != 0)
            result = KeyFile::exposed;
        else if (readFully(fd, key.data(), key.size()))
            result = KeyFile::ok;
    }
    ::close(fd);
    if (found)
        *found = st;
    return result;
}

// Moves an exposed key file out of the way, unless another program already replaced it.
bool retireKeyFile(const std::string& dir, const std::string& path, const struct stat& exposed)
{
    std::string aside = dir + "/." + kKeyFileName + "-exposed-XXXXXX";
    int fd = ::mkostemp(aside.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    ::close(fd);
    struct stat now{};
    const bool same = ::lstat(path.c_str(), &now) == 0 && now.st_ino == exposed.st_ino &&
                      now.st_dev == exposed.st_dev;
    const bool moved = same && ::rename(path.c_str(), aside.c_str()) == 0;
    ::unlink(aside.c_str());
    return moved || !same;
}

// Writes a new key beside the final name and links it into place, so two programs starting
// at once end up with the same key.
bool createKeyFile(const std::string& dir, const std::string& path, Key& key)
{
    Key fresh;
    if (RAND_bytes(fresh.data(), static_cast<int>(fresh.size())) != 1)
        return false;
    std::string temp = dir + "/." + kKeyFileName + "-XXXXXX";
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);  // mode 0600
    if (fd < 0)
        return false;
    bool ok = ::fchmod(fd, 0600) == 0 && writeFully(fd, fresh.data(), fresh.size()) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    bool linked = ok && ::link(temp.c_str(), path.c_str()) == 0;
    const bool raced = ok && !linked && errno == EEXIST;
    ::unlink(temp.c_str());
    if (linked) {
        key = fresh;
        OPENSSL_cleanse(fresh.data(), fresh.size());
        return true;
    }
    OPENSSL_cleanse(fresh.data(), fresh.size());
    return raced && readKeyFile(path, key) == KeyFile::ok;
}

// The user's key, read or (when `create`) made on first use. Called with g_mutex held.
const Key* userKey(bool create)
{
    const std::string dir = g_dirOverride.empty() ? defaultKeyDir() : g_dirOverride;
    if (dir.empty())
        return nullptr;
    if (g_cachedKey && g_cachedDir == dir)
        return &*g_cachedKey;
    forgetKey();
    const std::string path = dir + "/" + kKeyFileName;
    Key key;
    struct stat st{};
    KeyFile state = readKeyFile(path, key, &st);
    if (state == KeyFile::exposed) {
        // Never used on: a new key replaces it, and values sealed with it read as absent.
        if (!retireKeyFile(dir, path, st))
            return nullptr;
        state = readKeyFile(path, key);
    }
    if (state != KeyFile::ok) {
        if (state != KeyFile::missing || !create || !makePrivateDir(dir) || !createKeyFile(dir, path, key))
            return nullptr;
    }
    g_cachedKey = key;
    g_cachedDir = dir;
    OPENSSL_cleanse(key.data(), key.size());
    return &*g_cachedKey;
}

struct CipherDeleter {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, CipherDeleter>;

constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string base64Encode(std::span<const std::uint8_t> data)
{
    std::string out;
    out.reserve((data.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < data.size(); i += 3) {
        const std::uint32_t b0 = data[i];
        const std::uint32_t b1 = i + 1 < data.size() ? data[i + 1] : 0;
        const std::uint32_t b2 = i + 2 < data.size() ? data[i + 2] : 0;
        const std::uint32_t v = (b0 << 16) | (b1 << 8) | b2;
        out += kBase64[(v >> 18) & 63];
        out += kBase64[(v >> 12) & 63];
        out += i + 1 < data.size() ? kBase64[(v >> 6) & 63] : '=';
        out += i + 2 < data.size() ? kBase64[v & 63] : '=';
    }
    return out;
}

std::optional<std::vector<std::uint8_t>> base64Decode(std::string_view text)
{
    while (!text.empty() && (text.back() == ' ' || text.back() == '\r' || text.back() == '\n' || text.back() == '\t'))
        text.remove_suffix(1);
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    if (text.size() % 4 != 0)
        return std::nullopt;
    auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '+') return 62;
        if (c == '/') return 63;
        return -1;
    };
    std::vector<std::uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        int v[4];
        int pad = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = text[i + k];
            if (c == '=' && last && k >= 2) {
                v[k] = 0;
                ++pad;
                continue;
            }
            if (pad > 0)
                return std::nullopt;  // data after padding
            v[k] = value(c);
            if (v[k] < 0)
                return std::nullopt;
        }
        const std::uint32_t n = (v[0] << 18) | (v[1] << 12) | (v[2] << 6) | v[3];
        out.push_back(static_cast<std::uint8_t>(n >> 16));
        if (pad < 2)
            out.push_back(static_cast<std::uint8_t>(n >> 8));
        if (pad < 1)
            out.push_back(static_cast<std::uint8_t>(n));
    }
    return out;
}

}  // namespace

std::string protectKeyDir()
{
    std::lock_guard lock(g_mutex);
    return g_dirOverride.empty() ? defaultKeyDir() : g_dirOverride;
}

void setProtectKeyDir(const std::string& dir)
{
    std::lock_guard lock(g_mutex);
    g_dirOverride = dir;
    forgetKey();
}

std::vector<std::uint8_t> protectData(std::span<const std::uint8_t> plain)
{
    if (plain.size() > static_cast<std::size_t>(INT32_MAX) - kOverhead)
        return {};
    Key key;
    {
        std::lock_guard lock(g_mutex);
        const Key* k = userKey(true);
        if (!k)
            return {};
        key = *k;
    }
    std::vector<std::uint8_t> out(kOverhead + plain.size());
    std::copy(kHeader.begin(), kHeader.end(), out.begin());
    std::uint8_t* nonce = out.data() + kHeader.size();
    std::uint8_t* body = nonce + kNonceSize;
    std::uint8_t* tag = body + plain.size();

    bool ok = RAND_bytes(nonce, static_cast<int>(kNonceSize)) == 1;
    CipherCtx ctx(EVP_CIPHER_CTX_new());
    int len = 0;
    ok = ok && ctx && EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
         EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(kNonceSize), nullptr) == 1 &&
         EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, key.data(), nonce) == 1 &&
         EVP_EncryptUpdate(ctx.get(), nullptr, &len, kHeader.data(), static_cast<int>(kHeader.size())) == 1;
    if (ok && !plain.empty())
        ok = EVP_EncryptUpdate(ctx.get(), body, &len, plain.data(), static_cast<int>(plain.size())) == 1;
    ok = ok && EVP_EncryptFinal_ex(ctx.get(), body + plain.size(), &len) == 1 &&
         EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(kTagSize), tag) == 1;
    OPENSSL_cleanse(key.data(), key.size());
    if (!ok)
        return {};
    return out;
}

std::optional<std::vector<std::uint8_t>> unprotectData(std::span<const std::uint8_t> data)
{
    if (data.size() < kOverhead || !std::equal(kHeader.begin(), kHeader.end(), data.begin()))
        return std::nullopt;
    Key key;
    {
        std::lock_guard lock(g_mutex);
        const Key* k = userKey(false);  // without a key nothing of ours can be read
        if (!k)
            return std::nullopt;
        key = *k;
    }
    const std::uint8_t* nonce = data.data() + kHeader.size();
    const std::uint8_t* body = nonce + kNonceSize;
    const std::size_t bodySize = data.size() - kOverhead;
    std::array<std::uint8_t, kTagSize> tag;
    std::copy(body + bodySize, body + bodySize + kTagSize, tag.begin());

    std::vector<std::uint8_t> out(bodySize);
    CipherCtx ctx(EVP_CIPHER_CTX_new());
    int len = 0;
    bool ok = ctx && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
              EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(kNonceSize), nullptr) == 1 &&
              EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, key.data(), nonce) == 1 &&
              EVP_DecryptUpdate(ctx.get(), nullptr, &len, kHeader.data(), static_cast<int>(kHeader.size())) == 1;
    if (ok && bodySize > 0)
        ok = EVP_DecryptUpdate(ctx.get(), out.data(), &len, body, static_cast<int>(bodySize)) == 1;
    ok = ok && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(kTagSize), tag.data()) == 1 &&
         EVP_DecryptFinal_ex(ctx.get(), out.data() + bodySize, &len) == 1;
    OPENSSL_cleanse(key.data(), key.size());
    if (!ok) {
        OPENSSL_cleanse(out.data(), out.size());
        return std::nullopt;
    }
    return out;
}

std::string protectText(std::string_view plain)
{
    const auto bytes = protectData({reinterpret_cast<const std::uint8_t*>(plain.data()), plain.size()});
    return bytes.empty() ? std::string() : base64Encode(bytes);
}

std::optional<std::string> unprotectText(std::string_view text)
{
    const auto bytes = base64Decode(text);
    if (!bytes)
        return std::nullopt;
    auto plain = unprotectData(*bytes);
    if (!plain)
        return std::nullopt;
    std::string out(plain->begin(), plain->end());
    OPENSSL_cleanse(plain->data(), plain->size());
    return out;
}

}  // namespace plat
