// The left information page: HTML built from the information server's service table and four
// template files, the service request, and the information-send packet.
#pragma once

#include "host/InfoSendTransport.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// One group of the page: its name and its item records ("name|number|#RRGGBB|view|reservation|
// link|title").
struct HtmlGroupData {
    std::string strName;
    std::vector<std::string> ayItems;
};

inline constexpr const char* kLeftInfoPageSuffix = "leftinfo.htm";
inline constexpr const char* kInfoTreeSystemSection = "_系统信息_";
inline constexpr const char* kInfoPagePlaceholderText = "正在下载,请稍候......";
inline constexpr const char* kNoInfoLevelText = "您没有申请任何Delbrook等级，无法浏览资讯内容。";
inline constexpr const char* kInfoHelpSection = "QV_ZXINFO_HELP";
inline constexpr const char* kNoInfoLevelKey = "NO_ZIXUN_INFO";
inline constexpr std::int16_t kInfoTreeProcedure = 20054;
inline constexpr const char* kInfoTreeProcedureText = "2,1,\r\nvc_user_no,l_crc_zx,\r\n%s,%d,\r\n";
inline constexpr const char* kTradingLibraryMessage = "OSTKTMSG";
inline constexpr std::int32_t kTradingRecordKind = 35;

// The file's text with every placeholder replaced by the value; empty for a missing file.
std::string LoadTemplateReplace(const std::string& placeholder, const std::string& value, const std::string& path);
std::string HexEncodeText(const std::string& text);
// An http(s) link as it is; any other link (or none) is about:blank.
std::string SafeInfoLink(const std::string& link);
// "#RRGGBB" of a decimal Windows colour value (0x00BBGGRR).
std::string InfoColourText(const std::string& decimal);
std::string BuildInfoGroupHtml(const std::string& group, const std::vector<std::string>& items,
                               const std::string& folder, int groupNumber);
// The 20054 request of the page version for the user; false (nothing built) for a user name
// that would split the procedure's fields.
bool BuildInfoTreeRequest(const std::string& user, int version, std::int32_t frameKey, std::vector<std::uint8_t>& out);
// Setting/<level>leftinfo.htm; empty when the level would not make one plain file name.
std::string LeftInfoPagePath(const std::string& level);

// The parts of a formula library's message about an instrument.
struct InfoSendInstrument {
    std::uint8_t code[8] = {};
    std::string text1;  // up to 64 bytes (GBK)
    std::string text2;  // up to 32
    std::string text3;  // up to 32
    std::int32_t value = 0;
    std::uint8_t extra[4] = {};
};
struct InfoSendMessage {
    std::int32_t value = 0;
    const InfoSendInstrument* partA = nullptr;
    const std::string* userList = nullptr;  // part B: "user.x;user.y;..."
};
inline constexpr std::size_t kInfoSendRecordSize = 144;
inline constexpr std::uint16_t kInfoSendType = 0x0F08;
inline constexpr std::uint16_t kInfoSendInnerType = 0x0104;
inline constexpr int kRightSendInfo = 13;
// The packet; empty when the text or the data is missing, or without right 13.
std::vector<std::uint8_t> BuildInfoSendPacket(std::int32_t value, const std::string& text, const std::uint8_t* data,
                                              std::size_t dataLength);
// The 144-byte instrument message record of part A.
std::vector<std::uint8_t> BuildInfoSendRecord(const InfoSendInstrument& part);
// The callback the formula library gets; 0 always.
int SendInfoToUsers(void* ignored, const InfoSendMessage* message);
// A built packet goes to the info send transport (host/InfoSendTransport.h).
