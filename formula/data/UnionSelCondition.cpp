#include "formula/data/UnionSelCondition.h"

#include "formula/engine/ExpValue.h"
#include "formula/data/ArchiveLimits.h"
#include "platform/base/Archive.h"

namespace formula {

namespace {

// Bytes of the smallest stored group: an empty title, three 16-bit values, a 32-bit value,
// the join and the condition count.
inline constexpr size_t kMinGroupBytes = 1 + 2 + 2 + 2 + 4 + 1 + 4;

void FreeConditionHook(void* condition) { delete static_cast<UnionSelCondition*>(condition); }

std::string NameHook(const void* condition) { return static_cast<const UnionSelCondition*>(condition)->name; }

// Storing writes the record; loading makes the condition when there is none and reads into it.
// A failed load leaves the archive failed for the file reader to see.
void* SerializeHook(plat::Archive& ar, void* condition)
{
    auto* held = static_cast<UnionSelCondition*>(condition);
    if (ar.isStoring()) {
        if (held)
            held->Serialize(ar);
        return held;
    }
    std::unique_ptr<UnionSelCondition> made;
    if (!held) {
        made = std::make_unique<UnionSelCondition>();
        held = made.get();
    }
    held->Serialize(ar);
    made.release();
    return held;
}

const bool g_hooksInstalled = [] {
    InstallConditionHooks();
    return true;
}();

} // namespace

void InstallConditionHooks()
{
    CExpValue::SetConditionHooks(FreeConditionHook, NameHook);
    CExpValue::SetConditionSerializer(SerializeHook);
}

UnionSelConditionSub* UnionSelCondition::GetAt(int index) const
{
    return index >= 0 && index < Count() ? groups[size_t(index)].get() : nullptr;
}

void UnionSelCondition::Copy(const UnionSelCondition& from)
{
    if (&from == this)
        return;
    FreeGroups();
    name = from.name;
    for (const auto& g : from.groups) {
        auto copy = std::make_unique<UnionSelConditionSub>();
        copy->Copy(*g);
        groups.push_back(std::move(copy));
    }
}

bool UnionSelCondition::Serialize(plat::Archive& ar)
{
    if (ar.isStoring()) {
        ar.writeString(name);
        ar.writeU32(uint32_t(groups.size()));
        for (const auto& g : groups)
            g->Serialize(ar);
        return ar.ok();
    }
    std::string n;
    uint32_t count = 0;
    ar.readString(n);
    ar.readU32(count);
    if (ar.failed())
        return false;
    if (count > ar.remaining() / kMinGroupBytes)
        return MarkTruncated(ar);
    std::vector<std::unique_ptr<UnionSelConditionSub>> loaded;
    for (uint32_t i = 0; i < count; ++i) {
        auto g = std::make_unique<UnionSelConditionSub>();
        if (!g->Serialize(ar))
            return false;
        loaded.push_back(std::move(g));
    }
    name = std::move(n);
    for (auto& g : loaded)
        groups.push_back(std::move(g));
    return true;
}

} // namespace formula
