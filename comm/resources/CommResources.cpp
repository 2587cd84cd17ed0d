#include "comm/resources/CommResources.h"

#include "platform/paint/ResourceTable.h"

#include <string_view>

namespace {

struct StringEntry {
    unsigned id;
    const char* text;
};

constexpr StringEntry kStrings[] = {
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

}  // namespace

void RegisterCommResources()
{
    plat::ResourceTable& table = plat::resources(kCommResourceModule);
    for (const StringEntry& s : kStrings)
        table.addString(s.id, s.text);
    for (std::size_t i = 0; i < kCommResourceImageCount; ++i) {
        const CommResourceImage& image = kCommResourceImages[i];
        const std::string_view file = image.file;
        std::vector<std::uint8_t> bytes(image.bytes, image.bytes + image.size);
        if (file.substr(0, kBitmapPrefix.size()) == kBitmapPrefix)
            table.addImage(plat::ResourceKind::Bitmap, std::string(file.substr(kBitmapPrefix.size())), std::move(bytes));
        else if (file.substr(0, kIconPrefix.size()) == kIconPrefix)
            table.addImage(plat::ResourceKind::Icon, std::string(file.substr(kIconPrefix.size())), std::move(bytes));
    }
}
