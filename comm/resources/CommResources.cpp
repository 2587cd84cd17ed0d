#include "comm/resources/CommResources.h"

#include "platform/controls/Resources.h"

#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace {

const plat::StringResource kStrings[] = {
    {kIdsDialInitialising, "正在初始化..."},
    {kIdsDialDialling, "正在拨号..."},
    {kIdsDialChecking, "检验用户名及口令..."},
    {kIdsDialLoggingOn, "正在进行网络登录..."},
    {kIdsDialHangingUp, "正在断开..."},
    {kIdsConnectionEstablished, "Connection established"},
    {339, "HTTP代理服务器无法连接目的主机<%s:%d>。"},
    {340, "SOCKS代理服务器无法连接目的主机<%s:%d>。"},
    {341, "SOCKS代理服务器拒绝服务：用户ID不一致。"},
    {342, "SOCKS代理服务器拒绝提供服务或请求失败。"},
};

constexpr std::string_view kBitmapPrefix = "bitmap-";
constexpr std::string_view kIconPrefix = "icon-";

// The id of a resource file named by number; none for a named one (or a number too long).
std::optional<std::uint32_t> NumericId(std::string_view name)
{
    if (name.empty() || name.size() > 9 || name.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    return std::uint32_t(std::stoul(std::string(name)));
}

}  // namespace

void RegisterCommResources()
{
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    if (plat::resources::contains(plat::ResourceKind::String, kIdsDialInitialising, {}, kCommResourceModule))
        return;
    plat::resources::addStrings(kStrings, kCommResourceModule);
    for (std::size_t i = 0; i < kCommResourceImageCount; ++i) {
        const CommResourceImage& image = kCommResourceImages[i];
        const std::string_view file = image.file;
        plat::ImageMaker make = plat::resources::decodeImage(image.bytes, image.size);
        if (file.starts_with(kBitmapPrefix)) {
            // Bitmaps with a number are registered by id, the others by name.
            const std::string_view name = file.substr(kBitmapPrefix.size());
            if (const std::optional<std::uint32_t> id = NumericId(name))
                plat::resources::addBitmap(*id, std::move(make), kCommResourceModule);
            else
                plat::resources::addBitmap(name, std::move(make), kCommResourceModule);
        } else if (file.starts_with(kIconPrefix)) {
            if (const std::optional<std::uint32_t> id = NumericId(file.substr(kIconPrefix.size())))
                plat::resources::addIcon(*id, std::move(make), kCommResourceModule);
        }
    }
}
