#include "data/instruments/HKBrokers.h"

#include "common/FolderBuilder.h"
#include "common/TextUtils.h"
#include "platform/base/Path.h"
#include "platform/base/Profile.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <unordered_map>

namespace {

struct BrokerTable {
    std::vector<std::unique_ptr<HKBrokerInfo>> brokers;
    std::unordered_map<std::string, HKBrokerInfo*> byText;
    bool loaded = false;
};

std::unique_ptr<BrokerTable>& table()
{
    static std::unique_ptr<BrokerTable> t;
    return t;
}

std::string key(const char* prefix, int j)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%s%01d", prefix, j);
    return buf;
}

std::string cut(std::string s, size_t bytes)
{
    if (s.size() > bytes) s.resize(bytes);
    return s;
}

} // namespace

int LoadHKBrokers()
{
    auto& t = table();
    if (!t) t = std::make_unique<BrokerTable>();
    t->brokers.clear();
    t->byText.clear();
    t->loaded = true;
    const std::string file = GetUserDataPath(kFolderSetting) + kBrokerFileName;
    const std::string num = plat::profile::readString("BROKER", "NUM", "", file);
    if (num.empty()) return -1;
    const int count = std::atoi(num.c_str());
    const char* detail = "DETAIL";
    for (int j = 0; j < count; ++j) {
        auto b = std::make_unique<HKBrokerInfo>();
        b->chineseName = cut(plat::profile::readString(detail, key("NC", j), "", file), 35);
        b->englishName = cut(plat::profile::readString(detail, key("NE", j), "", file), 35);
        b->telephone = cut(plat::profile::readString(detail, key("TEL", j), "", file), 15);
        const std::string start = plat::profile::readString(detail, key("CS", j), "", file);
        const std::string end = plat::profile::readString(detail, key("CE", j), "", file);
        const std::string more = plat::profile::readString(detail, key("CO", j), "", file);
        std::vector<std::string> seats;
        if (!start.empty()) {
            const long first = std::atol(start.c_str());
            const long last = end.empty() ? first : std::atol(end.c_str());
            // A range longer than the seat limit is refused below without building it.
            if (last >= first && last - first < kBrokerMaxSeats)
                for (long s = first; s <= last; ++s) {
                    char buf[16];
                    std::snprintf(buf, sizeof buf, "%04ld", s);
                    seats.push_back(cut(buf, 4));
                }
            else
                seats.assign(kBrokerMaxSeats + 1, {});
        }
        if (!more.empty()) {
            std::vector<std::string> parts;
            SplitStringToArray(more, ",", parts);
            for (const std::string& p : parts)
                if (!p.empty()) seats.push_back(cut(p, 4));
        }
        if (seats.empty() || seats.size() > size_t(kBrokerMaxSeats)) continue;
        if (!b->chineseName.empty() && t->byText.count(b->chineseName)) continue;
        b->seats = std::move(seats);
        HKBrokerInfo* p = b.get();
        t->brokers.push_back(std::move(b));
        for (const std::string& text : {p->chineseName, p->englishName})
            if (!text.empty()) t->byText.emplace(text, p);
        for (const std::string& seat : p->seats) t->byText.emplace(seat, p);
    }
    return static_cast<int>(t->brokers.size());
}

const HKBrokerInfo* FindHKBroker(const std::string& text)
{
    auto& t = table();
    if (!t || !t->loaded) LoadHKBrokers();
    const auto it = t->byText.find(text);
    return it == t->byText.end() ? nullptr : it->second;
}

void ReleaseHKBrokers(bool deleteTable)
{
    auto& t = table();
    if (!t) return;
    t->brokers.clear();
    t->byText.clear();
    t->loaded = false;
    if (deleteTable) t.reset();
}
