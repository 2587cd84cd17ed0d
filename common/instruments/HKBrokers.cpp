#include "common/instruments/HKBrokers.h"

#include "common/FolderBuilder.h"
#include "common/TextUtils.h"
#include "platform/base/Path.h"
#include "platform/base/Profile.h"
#include "platform/base/Text.h"

#include <array>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string_view>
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

std::string cut(std::string s, size_t bytes)
{
    if (s.size() > bytes) s.resize(bytes);
    return s;
}

// The fields of one broker as the DETAIL section spells them ("NC7", "CS7", ...).
enum BrokerField { kChineseName, kEnglishName, kTelephone, kSeatStart, kSeatEnd, kSeatMore, kFieldCount };
constexpr const char* kFieldPrefix[kFieldCount] = {"NC", "NE", "TEL", "CS", "CE", "CO"};

using BrokerFields = std::array<std::string, kFieldCount>;

// The broker number of a key written as prefix + "%01d" (no sign, no leading zero); -1 otherwise.
int brokerNumber(std::string_view digits)
{
    if (digits.empty() || digits.size() > 10 || (digits.size() > 1 && digits[0] == '0')) return -1;
    long long n = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return -1;
        n = n * 10 + (c - '0');
    }
    return n > INT_MAX ? -1 : int(n);
}

// The DETAIL section read once, by broker number below count; the first spelling of a key wins,
// as a key lookup would answer.
std::map<int, BrokerFields> readBrokerFields(const std::string& file, int count)
{
    std::map<int, BrokerFields> brokers;
    std::map<int, std::array<bool, kFieldCount>> seen;
    for (const auto& [key, value] : plat::profile::sectionEntries("DETAIL", file)) {
        const std::string lower = plat::toLowerAscii(key);
        for (int f = 0; f < kFieldCount; ++f) {
            const std::string prefix = plat::toLowerAscii(kFieldPrefix[f]);
            if (lower.compare(0, prefix.size(), prefix) != 0) continue;
            const int j = brokerNumber(std::string_view(lower).substr(prefix.size()));
            if (j < 0 || j >= count) break;
            if (!seen[j][size_t(f)]) {
                seen[j][size_t(f)] = true;
                brokers[j][size_t(f)] = value;
            }
            break;
        }
    }
    return brokers;
}

// The seat numbers of a range "first".."last"; more than the seat limit fills the list past it,
// so the broker is refused. Counted without overflow whatever the ends are.
void addSeatRange(const std::string& start, const std::string& end, std::vector<std::string>& seats)
{
    const long first = std::atol(start.c_str());
    const long last = end.empty() ? first : std::atol(end.c_str());
    if (last < first) {
        seats.assign(kBrokerMaxSeats + 1, {});
        return;
    }
    const unsigned long span = static_cast<unsigned long>(last) - static_cast<unsigned long>(first);
    if (span >= static_cast<unsigned long>(kBrokerMaxSeats)) {
        seats.assign(kBrokerMaxSeats + 1, {});
        return;
    }
    for (unsigned long i = 0; i <= span; ++i) {
        char buf[24];
        std::snprintf(buf, sizeof buf, "%04ld", static_cast<long>(first + static_cast<long>(i)));
        seats.push_back(cut(buf, 4));
    }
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
    // Only brokers that have lines in the file are visited, however large NUM is.
    for (auto& [j, fields] : readBrokerFields(file, count)) {
        auto b = std::make_unique<HKBrokerInfo>();
        b->chineseName = cut(fields[kChineseName], 35);
        b->englishName = cut(fields[kEnglishName], 35);
        b->telephone = cut(fields[kTelephone], 15);
        std::vector<std::string> seats;
        if (!fields[kSeatStart].empty()) addSeatRange(fields[kSeatStart], fields[kSeatEnd], seats);
        if (!fields[kSeatMore].empty()) {
            std::vector<std::string> parts;
            SplitStringToArray(fields[kSeatMore], ",", parts);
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
