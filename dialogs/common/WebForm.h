// Form requests to the account web service: one synchronous POST or GET whose answer is the
// first line of the body and the "msg" member of that line read as JSON.
#pragma once

#include <string>

// Bounds of one request, so a service that is down never holds the caller long.
inline constexpr int kWebFormConnectTimeoutMs = 2000;
inline constexpr int kWebFormConnectRetries = 1;
inline constexpr int kWebFormTotalTimeoutMs = 30000;
inline constexpr std::size_t kWebFormMaxLineBytes = 64 * 1024;
inline constexpr const char* kWebFormContentType = "application/x-www-form-urlencoded";
inline constexpr const char* kWebFormUserAgent =
    "Mozilla/4.0 (compatible; MSIE 7.0; Windows NT 5.2; .NET CLR 1.1.4322; .NET CLR 2.0.50727)";

// Sends the encoded body (POST; a GET sends none and carries its values in the URL's query)
// over http or https. On a 200 answer, answerLine gets the body up to its first line feed (a
// carriage return before it stays, at most 64 KiB), unconverted, and message that line's "msg";
// on any failure (no http(s) URL with a host, no connection, another status, a time-out) both
// keep what the caller put there. Neither URL nor body is ever logged: they carry passwords.
void WebFormRequest(std::string url, std::string body, std::string& answerLine, std::string& message, bool post);

// Copies the string member `name` of the JSON object text into out; out is left alone when the
// text is no JSON document, its root no object, or the member missing or no string.
void GetJsonMessage(std::string json, std::string name, std::string& out);
