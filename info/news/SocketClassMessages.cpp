// The push client's content handlers: news (514), economic data (518) and the quote-record
// messages (516, 517), and the impact text of an economic-data release.
#include "info/news/SocketClass.h"

#include "info/news/NewsText.h"

#include <rapidjson/document.h>

#include <cstring>

namespace {

constexpr std::int64_t kQuoteRecordSize = 68;
constexpr std::int64_t kQuoteRecordLongSize = 144;

// Members of another JSON type than the message's read as missing.
int jsonInt(const rapidjson::Value& obj, const char* name)
{
    const auto it = obj.FindMember(name);
    if (it == obj.MemberEnd()) return 0;
    const rapidjson::Value& v = it->value;
    if (v.IsInt()) return v.GetInt();
    if (v.IsInt64()) return int(std::int32_t(v.GetInt64()));
    if (v.IsUint()) return int(v.GetUint());
    if (v.IsDouble()) {
        const double d = v.GetDouble();
        return d > -2147483648.0 && d < 2147483648.0 ? int(d) : 0;
    }
    return 0;
}

std::string jsonString(const rapidjson::Value& obj, const char* name)
{
    const auto it = obj.FindMember(name);
    if (it == obj.MemberEnd() || !it->value.IsString()) return {};
    return std::string(it->value.GetString(), it->value.GetStringLength());
}

bool hasNul(const std::uint8_t* payload, std::int64_t length)
{
    return length > 0 && std::memchr(payload, 0, std::size_t(length)) != nullptr;
}

const char* starMark(int level)
{
    if (level == 3) return " ★★★★★";
    if (level == 2) return " ★★★☆☆";
    return " ★☆☆☆☆";
}

int checkRecords(const std::uint8_t* payload, std::int64_t length, std::int64_t recordSize)
{
    if (!payload || length < 4) return 1;
    const std::int64_t count = std::int32_t(
        payload[0] | (payload[1] << 8) | (payload[2] << 16) | (std::uint32_t(payload[3]) << 24));
    if (count < 0) return 1;
    return length == 4 + count * recordSize ? 0 : 1;
}

}  // namespace

int CSocketClass::OnNewsMessage(const std::uint8_t* payload, std::int64_t length)
{
    if (!payload || length < 0 || hasNul(payload, length)) return 1;
    rapidjson::Document doc;
    doc.Parse(reinterpret_cast<const char*>(payload), std::size_t(length));
    if (doc.HasParseError() || !doc.IsObject()) return 1;
    auto item = std::make_unique<FlashNewsItem>();
    item->kind = jsonInt(doc, "IsShortNews") == 1 ? kNewsKindShort : kNewsKindLong;
    item->action = jsonInt(doc, "NewsAct");
    item->newsId = jsonString(doc, "NewsID");
    std::string title = jsonString(doc, "NewsTitle");
    ConvertUtf8ToAnsi(title);
    if (item->action != kNewsActionWithdraw && title.empty()) return 1;
    item->title = std::move(title);
    item->time = jsonInt(doc, "TimeStamp");
    item->level = jsonInt(doc, "Level");
    item->newsType = jsonInt(doc, "NewsType");
    item->link = "NULL";
    HandOn(std::move(item));
    return 0;
}

int CSocketClass::OnEconomicData(const std::uint8_t* payload, std::int64_t length)
{
    if (!payload || length < 0 || hasNul(payload, length)) return 0;
    std::string text(reinterpret_cast<const char*>(payload), std::size_t(length));
    ConvertUtf8ToAnsi(text);
    rapidjson::Document doc;
    doc.Parse(text.data(), text.size());
    if (doc.HasParseError() || !doc.IsObject()) return 0;
    auto item = std::make_unique<FlashNewsItem>();
    item->newsId = jsonString(doc, "newsId");
    // Read through a const view: both iterators are then const ones, and compare without a conversion.
    const rapidjson::Value& root = doc;
    const auto action = root.FindMember("actionType");
    if (action == root.MemberEnd()) return 0;
    if (action->value.IsString())
        item->action = ReadDecimalInt(
            std::string_view(action->value.GetString(), action->value.GetStringLength()));
    else if (action->value.IsInt())
        item->action = action->value.GetInt();
    else
        return 0;
    if (item->action == kNewsActionWithdraw) {
        HandOn(std::move(item));
        return 0;
    }
    const int level = jsonInt(doc, "importantLevel");
    item->level = level;
    const std::string analysis = jsonString(doc, "newsAnalysis");
    std::string impact = (analysis == "||" && level != 1) ? std::string() : FormatImpact(analysis);
    impact += starMark(level);
    item->title = jsonString(doc, "country") + " " + jsonString(doc, "period") + " "
        + jsonString(doc, "newsTitle") + "<br/>" + impact + "<br/>" + "实际值: "
        + jsonString(doc, "currentValue") + "  前值: " + jsonString(doc, "previousValue")
        + "预测值: " + jsonString(doc, "forecaseValue");
    item->time = jsonInt(doc, "publishtime");
    item->kind = kNewsKindEconomic;
    item->newsType = 0;
    item->link = "NULL";
    HandOn(std::move(item));
    return 0;
}

int CSocketClass::OnQuoteRecords(const std::uint8_t* payload, std::int64_t length)
{
    return checkRecords(payload, length, kQuoteRecordSize);
}

int CSocketClass::OnQuoteRecordsLong(const std::uint8_t* payload, std::int64_t length)
{
    return checkRecords(payload, length, kQuoteRecordLongSize);
}

std::string CSocketClass::FormatImpact(const std::string& analysis)
{
    if (analysis == "||") return "影响较小";
    const std::string text = analysis + "|";
    std::string parts[3];
    std::size_t from = 0;
    for (std::string& part : parts) {
        const std::size_t bar = text.find('|', from);
        if (bar == std::string::npos) break;
        part = text.substr(from, bar - from);
        from = bar + 1;
    }
    std::string result;
    if (!parts[0].empty()) result += "利多: " + parts[0];
    if (!parts[1].empty()) result += "  利空: " + parts[1];
    if (!parts[2].empty()) result += (result.empty() ? "中性: " : "  中性: ") + parts[2];
    return result;
}
