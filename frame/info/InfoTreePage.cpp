#include "frame/info/InfoTreePage.h"

#include "common/InfoPaths.h"
#include "common/UrlText.h"
#include "common/FolderBuilder.h"
#include "common/TableRequest.h"
#include "common/TextUtils.h"
#include "common/settings/CommSettingsRecords.h"
#include "common/settings/KtConfigBase.h"
#include "common/UserRights.h"
#include "platform/base/BinaryRecord.h"
#include "platform/base/Path.h"
#include "platform/base/Text.h"
#include "platform/controls/MessageBox.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr const char* kNoSendRightText = "无权限发送！";
constexpr std::size_t kInfoSendHeadSize = 119;  // total = text + data + 119
constexpr std::size_t kInfoSendUserAt = 28;
constexpr std::size_t kInfoSendUserWidth = 64;
constexpr std::size_t kInfoSendTextLengthAt = 92;
constexpr std::size_t kInfoSendDataLengthAt = 96;
constexpr std::size_t kInfoSendTextAt = 100;

std::vector<std::string> SplitInfoFields(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    SplitStringToArray(text, std::string(1, separator), parts);
    return parts;
}

void PutGbkField(std::vector<std::uint8_t>& out, std::size_t at, std::size_t width, const std::string& utf8)
{
    const std::string gbk(plat::gbkCut(plat::toGbk(utf8), width));
    std::memcpy(out.data() + at, gbk.data(), gbk.size());
}

void PutInt32(std::vector<std::uint8_t>& out, std::size_t at, std::int32_t v) { std::memcpy(out.data() + at, &v, 4); }

} // namespace

std::string LoadTemplateReplace(const std::string& placeholder, const std::string& value, const std::string& path)
{
    std::string text;
    if (!plat::readFile(path, text) || text.empty()) return {};
    return ReplaceAllText(std::move(text), placeholder, value);
}

std::string HexEncodeText(const std::string& text)
{
    std::string out;
    out.reserve(text.size() * 2);
    for (unsigned char c : text) {
        out += HexDigit(c >> 4);
        out += HexDigit(c & 0xF);
    }
    return out;
}

std::string SafeInfoLink(const std::string& link)
{
    const std::string lower = plat::toLowerAscii(plat::trimWhite(link));
    if (lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0) return std::string(plat::trimWhite(link));
    return "about:blank";
}

std::string InfoColourText(const std::string& decimal)
{
    const unsigned long v = std::strtoul(decimal.c_str(), nullptr, 10) & 0xFFFFFF;
    char hex[16];
    std::snprintf(hex, sizeof hex, "%06lX", v);
    const std::string s = hex;  // BBGGRR
    return "#" + s.substr(4, 2) + s.substr(2, 2) + s.substr(0, 2);
}

std::string BuildInfoGroupHtml(const std::string& group, const std::vector<std::string>& items,
                               const std::string& folder, int groupNumber)
{
    const std::string head = LoadTemplateReplace("@@@Item@@@", HtmlEscapeText(group), folder + "Item.txt");
    const std::string key = "KeyId" + std::to_string(groupNumber);
    std::string itemsText;
    for (const std::string& record : items) {
        const std::vector<std::string> f = SplitInfoFields(record, '|');
        if (f.size() < 7) continue;
        const std::string colour = f[2].empty() || f[2] == "0" ? "#000000" : f[2];
        const std::string showType = f[3].empty() ? "1" : f[3];
        const std::string reservation = f[4].empty() ? "0" : f[4];
        const std::string link = f[5].empty() ? "about:blank" : f[5];
        const std::string showTitle = f[6].empty() ? "1" : f[6];
        std::string item = LoadTemplateReplace("@@@SubItem@@@", HtmlEscapeText(f[0]), folder + "SubItem.txt") + "\r\n";
        item = ReplaceAllText(item, "@@@Item@@@", HtmlEscapeText(group));
        item = ReplaceAllText(item, "@@@Key@@@", key);
        item = ReplaceAllText(item, "@@@SubItemID@@@", HtmlEscapeText(f[1]));
        item = ReplaceAllText(item, "@@@FontColor@@@", HtmlEscapeText(colour));
        item = ReplaceAllText(item, "@@@ShowType@@@", HtmlEscapeText(showType));
        item = ReplaceAllText(item, "@@@Reservation@@@", HtmlEscapeText(reservation));
        item = ReplaceAllText(item, "@@@LinkURL@@@", HtmlEscapeText(link));
        item = ReplaceAllText(item, "@@@ShowTitle@@@", HtmlEscapeText(showTitle));
        // The configuration travels in hexadecimal, so it keeps the raw text.
        const std::string config = group + "&" + f[0] + "&" + f[1] + "&" + showType + "&" + reservation + "&" +
                                   link + "&" + showTitle;
        item = ReplaceAllText(item, "@@@HEX_Herf_Config@@@", HexEncodeText(config));
        itemsText += item;
    }
    std::string body = LoadTemplateReplace("@@@SubItem@@@", itemsText, folder + "Body.txt");
    body = ReplaceAllText(body, "@@@Item@@@", head);
    return ReplaceAllText(body, "@@@Key@@@", key);
}

bool BuildInfoTreeRequest(const std::string& user, int version, std::int32_t frameKey, std::vector<std::uint8_t>& out)
{
    // The procedure text separates its fields with commas and lines: such a name would add fields.
    if (user.find_first_of(",\r\n") != std::string::npos) return false;
    return BuildProcedureRequest({user, std::to_string(version)}, kInfoTreeProcedureText, out, frameKey,
                                 kInfoTreeProcedure) > 0;
}

std::string LeftInfoPagePath(const std::string& level)
{
    // The level comes from the information service: the page name must stay one plain name.
    const std::string name = level + kLeftInfoPageSuffix;
    if (!plat::isSafeFileName(name)) return {};
    return GetUserDataPath(kFolderSetting) + name;
}

std::vector<std::uint8_t> BuildInfoSendRecord(const InfoSendInstrument& part)
{
    std::vector<std::uint8_t> record(kInfoSendRecordSize, 0);
    std::memcpy(record.data(), part.code, sizeof part.code);
    PutGbkField(record, 8, 64, part.text1);
    PutGbkField(record, 72, 32, part.text2);
    PutGbkField(record, 104, 32, part.text3);
    PutInt32(record, 136, part.value);
    std::memcpy(record.data() + 140, part.extra, sizeof part.extra);
    return record;
}

std::vector<std::uint8_t> BuildInfoSendPacket(std::int32_t value, const std::string& text, const std::uint8_t* data,
                                              std::size_t dataLength)
{
    if (text.empty() || !data || dataLength == 0 || !HasUserRight(kRightSendInfo)) return {};
    const std::string gbk = plat::toGbk(text);
    const std::size_t total = gbk.size() + dataLength + kInfoSendHeadSize;
    std::vector<std::uint8_t> packet(total, 0);
    const std::uint16_t type = kInfoSendType, inner = kInfoSendInnerType;
    std::memcpy(packet.data(), &type, 2);
    PutInt32(packet, 4, value);
    std::memcpy(packet.data() + 20, &inner, 2);
    PutInt32(packet, 24, std::int32_t(total - 28));
    CKtConfigBase config;
    CommSiteInfo site;
    if (config.ReadSiteInfo(site) != 0)
        std::memcpy(packet.data() + kInfoSendUserAt, site.data() + CommSiteInfo::kUser, kInfoSendUserWidth);
    PutInt32(packet, kInfoSendTextLengthAt, std::int32_t(gbk.size()));
    PutInt32(packet, kInfoSendDataLengthAt, std::int32_t(dataLength));
    std::memcpy(packet.data() + kInfoSendTextAt, gbk.data(), gbk.size());
    const std::size_t after = kInfoSendTextAt + gbk.size();
    PutInt32(packet, after, 1);
    PutInt32(packet, after + 4, std::int32_t(dataLength));
    std::memcpy(packet.data() + after + 8, data, dataLength);
    return packet;
}

int SendInfoToUsers(void* /*ignored*/, const InfoSendMessage* message)
{
    if (!HasUserRight(kRightSendInfo)) {
        plat::messageBox(plat::WindowId(0), kNoSendRightText, {}, plat::MB_OK);
        return 0;
    }
    if (!message || !message->partA || !message->userList) return 0;
    const std::vector<std::uint8_t> record = BuildInfoSendRecord(*message->partA);
    std::string users;
    for (const std::string& entry : SplitInfoFields(*message->userList, ';')) {
        const std::string first = SplitInfoFields(entry, '.')[0];
        if (first.empty()) continue;
        if (!users.empty()) users += ";";
        users += first;
    }
    std::vector<std::uint8_t> packet = BuildInfoSendPacket(message->value, users, record.data(), record.size());
    if (packet.empty()) return 0;
    SendInfoPacket(std::move(packet));
    return 0;
}
