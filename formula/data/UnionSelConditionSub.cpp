#include "formula/data/UnionSelConditionSub.h"

#include "formula/data/ArchiveLimits.h"
#include "platform/base/Archive.h"

#include <cstdio>

namespace formula {

namespace {
// Bytes of the smallest stored condition: three empty texts, kind, period, operator, one more text.
inline constexpr size_t kMinConditionBytes = 1 + 4 + 2 + 1 + 1 + 1 + 1;
} // namespace

std::string UnionSelConditionSub::GroupTitle(int firstDay, int lastDay, uint8_t join)
{
    if (firstDay == 0)
        return join == kJoinAny ? "下列条件之一成立" : "下列条件同时成立";
    char buf[128];
    std::snprintf(buf, sizeof buf, join == kJoinAny ? "向前%i-%i天之间,下列条件之一成立" : "向前%i-%i天之间,下列条件同时成立",
                  firstDay, lastDay);
    return buf;
}

SingleSelCondition* UnionSelConditionSub::GetAt(int index) const
{
    return index >= 0 && index < Count() ? conditions[size_t(index)].get() : nullptr;
}

void UnionSelConditionSub::Copy(const UnionSelConditionSub& from)
{
    if (&from == this)
        return;
    FreeConditions();
    for (const auto& c : from.conditions) {
        auto copy = std::make_unique<SingleSelCondition>();
        copy->Copy(c->info);
        conditions.push_back(std::move(copy));
    }
    title = from.title;
    firstDay = from.firstDay;
    lastDay = from.lastDay;
    join = from.join;
}

bool UnionSelConditionSub::Serialize(plat::Archive& ar)
{
    if (ar.isStoring()) {
        ar.writeString(title);
        ar.writeI16(firstDay);
        ar.writeI16(lastDay);
        ar.writeI16(word8);
        ar.writeI32(word10);
        ar.writeU8(join);
        ar.writeU32(uint32_t(conditions.size()));
        for (const auto& c : conditions)
            c->Serialize(ar);
        return ar.ok();
    }
    std::string t;
    int16_t first = 0, last = 0, w8 = 0;
    int32_t w10 = 0;
    uint8_t j = 0;
    uint32_t count = 0;
    ar.readString(t);
    ar.readI16(first);
    ar.readI16(last);
    ar.readI16(w8);
    ar.readI32(w10);
    ar.readU8(j);
    ar.readU32(count);
    // A count the remaining bytes cannot hold is a broken archive, not a reason to allocate.
    if (ar.failed())
        return false;
    if (count > ar.remaining() / kMinConditionBytes)
        return MarkTruncated(ar);
    std::vector<std::unique_ptr<SingleSelCondition>> loaded;
    for (uint32_t i = 0; i < count; ++i) {
        auto c = std::make_unique<SingleSelCondition>();
        if (!c->Serialize(ar))
            return false;
        loaded.push_back(std::move(c));
    }
    title = std::move(t);
    firstDay = first;
    lastDay = last;
    word8 = w8;
    word10 = w10;
    join = j;
    for (auto& c : loaded)
        conditions.push_back(std::move(c));
    return true;
}

} // namespace formula
