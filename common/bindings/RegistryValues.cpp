#include "common/bindings/RegistryValues.h"

#include "common/FolderBuilder.h"
#include "common/bindings/ClientRegistration.h"
#include "platform/base/Profile.h"

namespace {
// The key's unnamed (default) value, named as registry exports name it.
std::string RegValueKey(const std::string& valueName) { return valueName.empty() ? "@" : valueName; }
} // namespace

bool WriteRegBinary(const std::string& keyPath, const std::string& valueName,
                    const std::vector<std::uint8_t>& bytes)
{
    const std::string file = GetUserSettingsFile();
    if (file.empty() || keyPath.empty()) return false;
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (std::uint8_t b : bytes) {
        text.push_back(kDigits[b >> 4]);
        text.push_back(kDigits[b & 0xF]);
    }
    MakeFileDirectories(file);
    return plat::profile::writeString(keyPath, std::string_view(RegValueKey(valueName)), text, file);
}

bool ReadRegBinary(const std::string& keyPath, const std::string& valueName,
                   std::vector<std::uint8_t>* bytes)
{
    const std::string file = GetUserSettingsFile();
    if (file.empty() || !bytes || !plat::profile::hasKey(keyPath, RegValueKey(valueName), file)) return false;
    const std::string text = plat::profile::readString(keyPath, RegValueKey(valueName), "", file);
    if (text.size() % 2) return false;
    auto digit = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    std::vector<std::uint8_t> out;
    out.reserve(text.size() / 2);
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int hi = digit(text[i]), lo = digit(text[i + 1]);
        if (hi < 0 || lo < 0) return false;
        out.push_back(std::uint8_t(hi << 4 | lo));
    }
    *bytes = std::move(out);
    return true;
}

bool RegKeyExists(const std::string& keyPath)
{
    const std::string file = GetUserSettingsFile();
    return !file.empty() && plat::profile::hasSection(keyPath, file);
}
