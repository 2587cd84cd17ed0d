#include "dialogs/common/WebForm.h"

#include "common/UrlText.h"
#include "platform/system/Http.h"

#include <rapidjson/document.h>

void WebFormRequest(std::string url, std::string body, std::string& answerLine, std::string& message, bool post)
{
    const std::string host = GetUrlHost(url);
    const std::string scheme = GetUrlScheme(url);
    if (host.empty() || (scheme != "http" && scheme != "https")) return;
    plat::HttpOptions options;
    options.connectTimeoutMs = kWebFormConnectTimeoutMs;
    options.connectRetries = kWebFormConnectRetries;
    options.totalTimeoutMs = kWebFormTotalTimeoutMs;
    options.proxy.type = plat::ProxyType::System;
    options.http10 = true;
    options.followRedirects = true;
    options.firstLineOnly = true;
    options.maxBodyBytes = kWebFormMaxLineBytes;
    options.userAgent = kWebFormUserAgent;
    options.headers = {{"Referer", host}};
    plat::HttpResponse answer;
    if (post) {
        answer = plat::httpPost(url, body, kWebFormContentType, options);
    } else {
        options.headers.emplace_back("Content-Type", kWebFormContentType);
        answer = plat::httpGet(url, options);
    }
    if (answer.error != plat::HttpError::None || answer.status != 200) return;
    std::string line = std::move(answer.body);
    if (!line.empty() && line.back() == '\n') line.pop_back();
    answerLine = line;
    GetJsonMessage(std::move(line), "msg", message);
}

void GetJsonMessage(std::string json, std::string name, std::string& out)
{
    rapidjson::Document doc;
    doc.Parse(json.c_str(), json.size());
    if (doc.HasParseError() || !doc.IsObject()) return;
    // Read through a const view: both iterators are then const ones, and compare without a conversion.
    const rapidjson::Value& root = doc;
    const auto member = root.FindMember(name.c_str());
    if (member == root.MemberEnd() || !member->value.IsString()) return;
    out.assign(member->value.GetString(), member->value.GetStringLength());
}
