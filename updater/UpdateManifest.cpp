#include "updater/UpdateManifest.h"

#include "platform/base/Path.h"
#include "platform/system/Signature.h"

#include <string_view>

namespace {

constexpr std::size_t kShaHexDigits = 64;
constexpr std::string_view kReleaseWord = "release ";
constexpr std::string_view kDateWord = "date ";
// The most digits a size may have: 18 fit a signed 64-bit number.
constexpr std::size_t kMaxSizeDigits = 18;

// The non-negative decimal number the whole text is; -1 for anything else.
std::int64_t decimalOf64(const std::string& text)
{
    if (text.empty() || text.size() > kMaxSizeDigits) return -1;
    std::int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

std::int32_t decimalOf(const std::string& text)
{
    const std::int64_t value = text.size() > 9 ? -1 : decimalOf64(text);
    return value < 0 ? -1 : std::int32_t(value);
}

bool isDate(const std::string& text)
{
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
    for (std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u})
        if (text[i] < '0' || text[i] > '9') return false;
    return true;
}

bool isLowerHex(const std::string& text)
{
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

}  // namespace

ManifestResult ReadSignedManifest(const std::string& text, const std::string& signature,
                                  const std::string& publicKeyBase64, SignedManifest* out)
{
    *out = {};
    if (!plat::isPublicKey(publicKeyBase64)) return ManifestResult::noKey;
    if (!plat::verifySignature(text, signature, publicKeyBase64)) return ManifestResult::unsigned_;
    SignedManifest manifest;
    bool sized = false;  // a manifest with a release states every size
    bool first = true;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        // A signed text that doesn't read is refused whole: it is not what the publisher meant.
        if (first && line.compare(0, kReleaseWord.size(), kReleaseWord) == 0) {
            first = false;
            manifest.release.number = decimalOf(line.substr(kReleaseWord.size()));
            if (manifest.release.number <= 0) return ManifestResult::malformed;
            sized = true;
            continue;
        }
        if (sized && manifest.files.empty() && manifest.release.date.empty() &&
            line.compare(0, kDateWord.size(), kDateWord) == 0) {
            manifest.release.date = line.substr(kDateWord.size());
            if (!isDate(manifest.release.date)) return ManifestResult::malformed;
            continue;
        }
        first = false;
        if (line.size() < kShaHexDigits + 2 || line[kShaHexDigits] != ' ')
            return ManifestResult::malformed;
        ManifestEntry entry;
        entry.sha256 = line.substr(0, kShaHexDigits);
        std::string name = line.substr(kShaHexDigits + 1);
        if (sized) {
            const std::size_t blank = name.find(' ');
            if (blank == std::string::npos) return ManifestResult::malformed;
            const std::int64_t size = decimalOf64(name.substr(0, blank));
            if (size < 0) return ManifestResult::malformed;
            entry.size = size;
            name.erase(0, blank + 1);
        }
        if (name.empty() || !isLowerHex(entry.sha256) ||
            !manifest.files.emplace(plat::nativePath(name), entry).second)
            return ManifestResult::malformed;
    }
    *out = std::move(manifest);
    return ManifestResult::ok;
}

std::string ManifestUrlBeside(const std::string& listUrl)
{
    const std::string path = listUrl.substr(0, listUrl.find_first_of("?#"));
    const std::size_t slash = path.rfind('/');
    return (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) +
           kManifestPublishedName;
}
