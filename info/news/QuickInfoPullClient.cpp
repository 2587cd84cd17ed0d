// The news web-service client: the SOAP call through the generated stubs, the answer's JSON.
#include "info/news/QuickInfoPullClient.h"

#include "common/Md5Context.h"
#include "info/news/NewsText.h"
#include "info/news/QuickInfoLibApp.h"
#include "platform/base/Time.h"

#include "NewsCatchH.h"
#include "NewsCatchService.nsmap"

#include <rapidjson/document.h>

#include <cstdio>
#include <memory>

namespace {

constexpr int kConnectTimeoutSeconds = 5;
constexpr int kIoTimeoutSeconds = 10;

std::string member(const rapidjson::Value& obj, const char* name)
{
    const auto it = obj.FindMember(name);
    if (it == obj.MemberEnd() || !it->value.IsString()) return {};
    return std::string(it->value.GetString(), it->value.GetStringLength());
}

// A failed or dropped connection and a time-out, the end-of-stream case of the call.
bool connectionFailed(const soap* s, int status)
{
    (void)s;
    return status == SOAP_EOF || status == SOAP_TCP_ERROR || status == SOAP_SSL_ERROR;
}

struct SoapContext {
    soap* s = soap_new1(SOAP_C_UTFSTRING);
    ~SoapContext()
    {
        soap_destroy(s);
        soap_end(s);
        soap_free(s);
    }
};

}  // namespace

std::string CQuickInfoPullClient::RequestKey(
    const std::string& serviceKey, const std::string& clientTime)
{
    return Md5HexDigest(serviceKey + clientTime);
}

std::string CQuickInfoPullClient::ClientTime()
{
    const plat::DateTime t = plat::marketTime(plat::nowUtc());
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day,
        t.hour, t.minute, t.second);
    return text;
}

std::string CQuickInfoPullClient::FormatTimeOfDay(const std::string& dateTime)
{
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    char tail = 0;
    const int n
        = std::sscanf(dateTime.c_str(), "%d-%d-%d %d:%d:%d%c", &y, &mo, &d, &h, &mi, &s, &tail);
    if ((n != 6 && n != 5) || !plat::isValidDate(y, mo, d)
        || !plat::isValidTime(h, mi, n == 6 ? s : 0))
        return {};
    char text[8];
    std::snprintf(text, sizeof text, "%02d:%02d", h, mi);
    return text;
}

PulledNews CQuickInfoPullClient::ParseAnswer(std::string json)
{
    PulledNews pulled;
    pulled.reached = true;
    ConvertUtf8ToAnsi(json);
    rapidjson::Document doc;
    doc.Parse(json.data(), json.size());
    if (doc.HasParseError()) return pulled;
    pulled.parsed = true;
    if (!doc.IsObject()) return pulled;
    // Read through a const view: both iterators are then const ones, and compare without a conversion.
    const rapidjson::Value& root = doc;
    const auto data = root.FindMember("newsJsonData");
    if (data == root.MemberEnd() || !data->value.IsArray()) return pulled;
    pulled.isArray = true;
    for (const rapidjson::Value& news : data->value.GetArray()) {
        if (!news.IsObject()) continue;
        auto item = std::make_unique<FlashNewsItem>();
        item->kind = member(news, "IsShortNews") == "1" ? kNewsKindShort : kNewsKindLong;
        item->title = member(news, "NewsTitle");
        const std::string created = member(news, "CreateDate");
        item->timeText = FormatTimeOfDay(created);
        item->newsId = member(news, "newsID");
        item->level = ReadDecimalInt(member(news, "Level"));
        pulled.lastCreateDate = created;
        pulled.items.push_back(std::move(item));
    }
    return pulled;
}

PulledNews CQuickInfoPullClient::Fetch(const std::string& timeMark, int mode) const
{
    const QuickInfoSettings settings = ReadQuickInfoSettings();
    const std::string clientTime = ClientTime();
    const std::string key = RequestKey(settings.soapKey, clientTime);
    const std::string endpoint
        = "http://" + settings.soapHost + ":" + std::to_string(settings.soapPort) + "/";
    SoapContext ctx;
    ctx.s->connect_timeout = kConnectTimeoutSeconds;
    ctx.s->send_timeout = kIoTimeoutSeconds;
    ctx.s->recv_timeout = kIoTimeoutSeconds;
    ns__conditionalCatchNewsResponse answer;
    const int status = soap_call_ns__conditionalCatchNews(ctx.s, endpoint.c_str(), "", key,
        clientTime, timeMark, mode == kPullLoadMore ? 1 : 0, answer);
    if (connectionFailed(ctx.s, status)) return {};
    // A fault or another error reads as an answer without "newsJson".
    return ParseAnswer(status == SOAP_OK ? answer.newsJson : std::string());
}

std::string CQuickInfoPullClient::Apply(PulledNews& pulled, const std::string& timeMark, int mode)
{
    if (!m_pOwner) return {};
    if (!pulled.reached) {
        std::fputs("Error while calling the soap_call_ns__postNews\n", stdout);
        std::fflush(stdout);
        return {};
    }
    m_pOwner->SetPendingLoadMore(0);
    m_pOwner->RemoveLastElement();
    if (!pulled.parsed) return {};
    if (!pulled.isArray) return timeMark;
    for (std::unique_ptr<FlashNewsItem>& item : pulled.items) {
        FlashNewsItem* shown = item.get();
        m_pOwner->AddNewsItem(std::move(item), mode);
        if (mode == kPullLoadMore) m_pOwner->ShowNewsItem(shown, kPullLoadMore);
    }
    return pulled.lastCreateDate;
}

std::string CQuickInfoPullClient::FetchNews(const std::string& timeMark, int mode)
{
    if (!m_pOwner) return {};
    PulledNews pulled = Fetch(timeMark, mode);
    return Apply(pulled, timeMark, mode);
}
