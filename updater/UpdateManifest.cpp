#include "updater/UpdateManifest.h"

#include "platform/base/Path.h"
#include "platform/system/Signature.h"

namespace {

constexpr std::size_t kShaHexDigits = 64;

bool isLowerHex(const std::string& text)
{
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

}  // namespace

ManifestResult ReadSignedManifest(const std::string& text, const std::string& signature,
                                  const std::string& publicKeyBase64, ManifestEntries* out)
{
    out->clear();
    if (!plat::isPublicKey(publicKeyBase64)) return ManifestResult::noKey;
    if (!plat::verifySignature(text, signature, publicKeyBase64)) return ManifestResult::unsigned_;
    ManifestEntries entries;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        // A signed text that doesn't read is refused whole: it is not what the publisher meant.
        if (line.size() < kShaHexDigits + 2 || line[kShaHexDigits] != ' ')
            return ManifestResult::malformed;
        const std::string sha = line.substr(0, kShaHexDigits);
        const std::string name = plat::nativePath(line.substr(kShaHexDigits + 1));
        if (!isLowerHex(sha) || !entries.emplace(name, sha).second)
            return ManifestResult::malformed;
    }
    *out = std::move(entries);
    return ManifestResult::ok;
}

std::string ManifestUrlBeside(const std::string& listUrl)
{
    const std::string path = listUrl.substr(0, listUrl.find_first_of("?#"));
    const std::size_t slash = path.rfind('/');
    return (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) +
           kManifestPublishedName;
}
