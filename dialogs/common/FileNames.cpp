#include "dialogs/common/FileNames.h"

#include "platform/base/Path.h"

#include <string_view>

namespace {

constexpr const char* kFallbackBase = "临时";
constexpr const char* kFallbackExtension = "tmp";
constexpr std::string_view kRefusedCharacters = "\\/:*?\"<>|";

bool IsPlainName(const std::string& name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7F || kRefusedCharacters.find(char(c)) != std::string_view::npos)
            return false;
    return true;
}

} // namespace

std::string MakeSafeFileName(const std::string& name, std::string& extension)
{
    if (!IsPlainName(name)) {
        extension = kFallbackExtension;
        return kFallbackBase;
    }
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos) {
        extension.clear();
        return name;
    }
    extension = name.substr(dot + 1);
    return name.substr(0, dot);
}

std::string MakeUniqueFileName(const std::string& name, const std::string& folder)
{
    const std::string proposed =
        IsPlainName(name) ? name : std::string(kFallbackBase) + "." + kFallbackExtension;
    const std::string in = folder.empty() ? std::string() : plat::withSlash(folder);
    if (!plat::fileExists(in + proposed))
        return proposed;
    std::string extension;
    const std::string base = MakeSafeFileName(proposed, extension);
    for (int n = 1;; ++n) {
        const std::string candidate = base + std::to_string(n) + "." + extension;
        if (!plat::fileExists(in + candidate))
            return candidate;
    }
}
