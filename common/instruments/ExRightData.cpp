#include "common/instruments/ExRightData.h"

#include "common/instruments/StockDay.h"
#include "common/DateHelpers.h"
#include "common/FolderBuilder.h"
#include "common/RunLog.h"
#include "common/settings/PublicData.h"
#include "common/instruments/CodeInfo.h"
#include "common/instruments/MarketTypes.h"
#include "platform/base/BinaryRecord.h"
#include "platform/base/Path.h"
#include "platform/base/Profile.h"
#include "platform/base/Time.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <strings.h>

namespace {

using ExRightMap = std::map<std::string, ExRightList>;

std::unique_ptr<ExRightMap>& exRightMap()
{
    static std::unique_ptr<ExRightMap> map;
    return map;
}

std::string codeField(const char* p)
{
    size_t n = 0;
    while (n < 6 && p[n]) ++n;
    return std::string(p, n);
}

// Event dates are stored as the time of local (market) midnight.
int32_t dateOfTime(int64_t t) { return plat::packDate(plat::marketTime(t)); }

std::string save(const ExRightMap* map)
{
    plat::RecordWriter out;
    out.fill(kExRightFileHeader);
    if (map)
        for (const auto& [code, events] : *map) {
            if (events.empty()) continue;
            out.fill(2);
            std::string c = code.substr(0, 6);
            c.resize(6, '\0');
            out.bytes(c.data(), 6);
            out.fill(8);
            for (const auto& e : events) {
                out.i32(static_cast<int32_t>(PackedDateToTime(static_cast<uint32_t>(e->date))));
                out.f32(e->bonus);
                out.f32(e->rights);
                out.f32(e->rightsPrice);
                out.f32(e->dividend);
            }
            out.i32(-1);
        }
    const auto& b = out.data();
    return std::string(reinterpret_cast<const char*>(b.data()), b.size());
}

// An adjusted bar field back in its 32-bit range: a value that is not a number leaves the field
// as it was, the rest is clamped (factors compound over many events, files may hold anything).
int32_t toBarField(double v, int32_t old)
{
    if (std::isnan(v)) return old;
    if (v >= double(INT32_MAX)) return INT32_MAX;
    if (v <= double(INT32_MIN)) return INT32_MIN;
    return static_cast<int32_t>(v);
}

uint32_t toBarVolume(double v, uint32_t old)
{
    if (std::isnan(v)) return old;
    if (v >= double(UINT32_MAX)) return UINT32_MAX;
    if (v <= 0) return 0;
    return static_cast<uint32_t>(v);
}

} // namespace

void ChuQuanData::Compute()
{
    factor = 1 + bonus + rights;
    if (factor == 0) factor = 1;
    offset = rightsPrice * rights - dividend;
}

std::string ExRightPath() { return GetUserDataPath(kFolderSetting) + kExRightFileName; }

namespace {

// The groups of a *.PWR image; a cut group header or record at the end is dropped.
int32_t ParseExRights(const std::string& bytes, ExRightMap& map)
{
    plat::RecordReader in(bytes);
    if (!in.skip(kExRightFileHeader)) return 0;
    int32_t newest = 0;
    while (in.has(kExRightBlockHeader)) {
        const char* head = bytes.data() + (bytes.size() - in.remaining());
        int32_t first = 0;
        plat::RecordReader peek(head, 4);
        peek.i32(first);
        if (first == -1) break;
        const std::string code = codeField(head + 2);
        in.skip(kExRightBlockHeader);
        ExRightList events;
        int32_t stamp = 0;
        while (in.has(4) && in.i32(stamp) && stamp != -1) {
            if (!in.has(kExRightEventSize - 4)) {
                in.skip(in.remaining());  // a cut record is dropped
                break;
            }
            auto e = std::make_unique<ChuQuanData>();
            in.f32(e->bonus);
            in.f32(e->rights);
            in.f32(e->rightsPrice);
            in.f32(e->dividend);
            e->date = dateOfTime(static_cast<uint32_t>(stamp));
            e->Compute();
            if (e->date > newest) newest = e->date;
            events.push_back(std::move(e));
        }
        if (!map.count(code)) map.emplace(code, std::move(events));  // the first group is kept
    }
    return newest;
}

} // namespace

int LoadExRightData(const std::string& given)
{
    const std::string def = ExRightPath();
    auto& map = exRightMap();
    if (!given.empty() && strcasecmp(given.c_str(), def.c_str()) == 0) {
        if (!plat::writeFileAtomic(def, save(map.get())))
            WriteRunLog("ex-rights file not written: " + def);
        return 0;
    }
    if (!map) map = std::make_unique<ExRightMap>();
    const std::string path = given.empty() ? def : given;
    std::string bytes;
    const bool read = plat::readFile(path, bytes);
    // An import goes to a table of its own first: a file that gives no code changes nothing,
    // neither the table nor default.PWR.
    auto loaded = std::make_unique<ExRightMap>();
    const int32_t newest = read ? ParseExRights(bytes, *loaded) : 0;
    if (!given.empty()) {
        if (loaded->empty()) {
            WriteRunLog("ex-rights import gave no code: " + given);
            return 0;
        }
        if (!plat::writeFileAtomic(def, bytes))
            WriteRunLog("ex-rights file not replaced: " + def);
    }
    map = std::move(loaded);
    // The stored table loaded again at every start never takes the stamp back: the login's
    // answer stamps the trade date, which is no older than the newest event it brought.
    const std::string profile = CPublicData::MainProfilePath();
    if (newest > 0 && (!given.empty() || newest > plat::profile::readInt("LastUpdated", "exright.dat", 0, profile))) {
        char text[16];
        std::snprintf(text, sizeof text, "%04d%02d%02d", newest / 10000, newest / 100 % 100, newest % 100);
        plat::profile::writeString("LastUpdated", std::string_view("exright.dat"),
                                   std::string_view(text), profile);
    }
    return static_cast<int>(map->size());
}

void FreeExRights(bool deleteMap)
{
    auto& map = exRightMap();
    if (!map) return;
    map->clear();
    if (deleteMap) map.reset();
}

bool ExRightMapExists() { return exRightMap() != nullptr; }

ExRightList* FindExRightData(const CodeInfo* key)
{
    auto& map = exRightMap();
    if (!map || !key) return nullptr;
    return &(*map)[CodeInfo::GetCodeText(key)];
}

int GetExRightList(const CodeInfo* key, std::vector<ChuQuanData*>& out)
{
    out.clear();
    // Only looked up, never added: screenings read the events on several threads at once.
    const auto& map = exRightMap();
    if (!map || !key) return 0;
    const auto found = map->find(CodeInfo::GetCodeText(key));
    if (found == map->end()) return 0;
    for (const auto& e : found->second) out.push_back(e.get());
    return static_cast<int>(out.size());
}

void ApplyExRights(StockDay& bar, const std::vector<ChuQuanData*>& events, int mode, int divisor,
                   DataMarkLists* marks)
{
    if (divisor == 0) divisor = 1;
    const int64_t date = bar.date;
    const int64_t compare = date >= 100000000
        ? 19900000 + (date / 100000000) * 10000 + (date / 10000) % 10000
        : date;
    const double d = divisor;
    bool marked = false;
    auto mark = [&](ChuQuanData* e) {
        if (!marks) return;
        bar.flags |= kBarExRightsMark | kBarExRightsMarkSet;
        if (!bar.marks) bar.marks = NewDataMarkList(*marks);
        if (DataListNode* slot = bar.marks->GetAt(kExRightsMarkSlot)) slot->value = reinterpret_cast<intptr_t>(e);
        marked = true;
    };
    auto forward = [&](int32_t& p, const ChuQuanData& e) {
        p = toBarField(d * ((p / d + e.offset) / e.factor), p);
    };
    auto backward = [&](int32_t& p, const ChuQuanData& e) {
        p = toBarField(d * (p / d * e.factor - e.rights * e.rightsPrice + e.dividend), p);
    };
    auto scale = [&](const ChuQuanData& e) {
        const double f = e.factor;
        bar.amount = toBarField(bar.amount * f, bar.amount);
        bar.volume = toBarVolume(bar.volume * f, bar.volume);
    };
    // Forward, a bar comes to today's prices one event after the other, the oldest first;
    // backward, today's bars go back to the first prices the newest event first. In the list's
    // order an event added later but dated earlier (the data dialog appends it) left a gap.
    std::vector<ChuQuanData*> ordered;
    ordered.reserve(events.size());
    for (ChuQuanData* e : events)
        if (e && e->flag == 1) ordered.push_back(e);
    std::stable_sort(ordered.begin(), ordered.end(), [mode](const ChuQuanData* a, const ChuQuanData* b) {
        return mode == kExRightBackward ? a->date > b->date : a->date < b->date;
    });
    for (ChuQuanData* e : ordered) {
        if (mode == kExRightForward && compare < e->date) {
            for (int32_t* p : {&bar.open, &bar.high, &bar.low, &bar.close, &bar.further})
                forward(*p, *e);
            scale(*e);
        } else if (mode == kExRightBackward && compare >= e->date) {
            for (int32_t* p : {&bar.open, &bar.high, &bar.low, &bar.close}) backward(*p, *e);
            scale(*e);
        }
        if (compare == e->date) mark(e);
    }
    if (marks && !marked) {
        bar.flags &= ~kBarExRightsMark;
        if (bar.marks)
            if (DataListNode* slot = bar.marks->GetAt(kExRightsMarkSlot)) slot->value = 0;
    }
}

int ApplyExRightsToBars(StockDay* bars, int count, const CodeInfo* key, int mode)
{
    if (!bars || !key || mode == 0 || !exRightMap()) return -1;
    std::vector<ChuQuanData*> events;
    GetExRightList(key, events);
    return ApplyExRightsToBars(bars, count, events, GetBourseUnitOfCode(key), mode);
}

int ApplyExRightsToBars(StockDay* bars, int count, const std::vector<ChuQuanData*>& events, int divisor, int mode)
{
    if (!bars || mode == 0) return -1;
    const int m = mode == 1 ? kExRightForward : mode;
    for (int i = 0; i < count; ++i) ApplyExRights(bars[i], events, m, divisor, nullptr);
    return count;
}
