// The news web-service client: one conditionalCatchNews request, its JSON answer turned into
// flash-news items and handed to the owner view.
#pragma once

#include "info/news/FlashNewsItem.h"

#include <memory>
#include <string>
#include <vector>

// What the pull client asks of the flash-news list view that owns it.
class QuickInfoPullOwner {
public:
    virtual ~QuickInfoPullOwner() = default;
    virtual void SetPendingLoadMore(int count) = 0;
    virtual void RemoveLastElement() = 0;
    // Takes ownership.
    virtual void AddNewsItem(std::unique_ptr<FlashNewsItem> item, int mode) = 0;
    virtual void ShowNewsItem(FlashNewsItem* item, int mode) = 0;
};

// Request modes: the page's first load, and a load-more request.
inline constexpr int kPullFirstLoad = 1;
inline constexpr int kPullLoadMore = 2;

// The fetched answer, before the owner sees it.
struct PulledNews {
    bool reached = false;  // false: the connection failed, closed or timed out before an answer
    bool parsed = false;  // the answer's text is JSON
    bool isArray = false;  // "newsJsonData" is an array
    std::vector<std::unique_ptr<FlashNewsItem>> items;
    std::string lastCreateDate;
};

class CQuickInfoPullClient {
public:
    explicit CQuickInfoPullClient(QuickInfoPullOwner* owner = nullptr)
        : m_pOwner(owner)
    {
    }
    void SetOwner(QuickInfoPullOwner* owner) { m_pOwner = owner; }

    // Fetch and apply; the new time mark (see Apply).
    std::string FetchNews(const std::string& timeMark, int mode);
    // The call, the JSON and the items; any thread, touches no owner.
    PulledNews Fetch(const std::string& timeMark, int mode) const;
    // The owner calls in order; the "CreateDate" of the last item, the mark given when the
    // answer has no array, else an empty text.
    std::string Apply(PulledNews& pulled, const std::string& timeMark, int mode);

    // "%H:%M" of a "%Y-%m-%d %H:%M:%S" text; empty when it does not parse.
    static std::string FormatTimeOfDay(const std::string& dateTime);
    // The request key: MD5 of the service key and the client time, 32 lower-case hex digits.
    static std::string RequestKey(const std::string& serviceKey, const std::string& clientTime);
    // The current market time as "%Y-%m-%d %H:%M:%S".
    static std::string ClientTime();
    // Turns an answer's JSON text into items (the part of Fetch after the call).
    static PulledNews ParseAnswer(std::string json);

private:
    QuickInfoPullOwner* m_pOwner = nullptr;
};
