// One group of a combined condition: its title, look-back window, join and single conditions.
#pragma once

#include "formula/data/SingleSelCondition.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace formula {

// The group's join as the combined-condition files store it: 1 all of its conditions hold
// ("条件相与"), 0 one of them holds ("条件相或").
inline constexpr uint8_t kJoinAll = 1;
inline constexpr uint8_t kJoinAny = 0;

class UnionSelConditionSub {
public:
    UnionSelConditionSub() = default;
    UnionSelConditionSub(const UnionSelConditionSub&) = delete;
    UnionSelConditionSub& operator=(const UnionSelConditionSub&) = delete;
    UnionSelConditionSub(UnionSelConditionSub&&) = default;
    UnionSelConditionSub& operator=(UnionSelConditionSub&&) = default;
    ~UnionSelConditionSub() = default;

    // The title the windows show for a group of this window and join.
    static std::string GroupTitle(int firstDay, int lastDay, uint8_t join);

    // New copies of the source's conditions in place of these, the title, the two days and the
    // join; word8 and word10 keep their values.
    void Copy(const UnionSelConditionSub& from);
    // Loading appends new conditions; on a failed load the group is left as it was.
    bool Serialize(plat::Archive& ar);
    void FreeConditions() { conditions.clear(); }
    int Count() const { return int(conditions.size()); }
    // The condition at the index, or null outside.
    SingleSelCondition* GetAt(int index) const;

    std::string title;
    int16_t firstDay = 0; // 0: no look-back window
    int16_t lastDay = 0;
    int16_t word8 = 0;
    int32_t word10 = 0;
    uint8_t join = kJoinAll;
    std::vector<std::unique_ptr<SingleSelCondition>> conditions;
};

} // namespace formula
