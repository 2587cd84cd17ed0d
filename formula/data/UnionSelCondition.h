// A named combination of condition groups, as the combined-condition windows keep and store it.
#pragma once

#include "formula/data/UnionSelConditionSub.h"

#include <memory>
#include <string>
#include <vector>

namespace formula {

class UnionSelCondition {
public:
    UnionSelCondition() = default;
    UnionSelCondition(const UnionSelCondition&) = delete;
    UnionSelCondition& operator=(const UnionSelCondition&) = delete;
    UnionSelCondition(UnionSelCondition&&) = default;
    UnionSelCondition& operator=(UnionSelCondition&&) = default;
    ~UnionSelCondition() = default;

    // Frees the groups, takes the name and appends a new copy of every source group.
    void Copy(const UnionSelCondition& from);
    // Loading appends new groups; on a failed load the condition is left as it was.
    bool Serialize(plat::Archive& ar);
    void FreeGroups() { groups.clear(); }
    int Count() const { return int(groups.size()); }
    UnionSelConditionSub* GetAt(int index) const;

    std::string name;
    std::vector<std::unique_ptr<UnionSelConditionSub>> groups;
};

// Installs how a combined-condition formula value frees, names and stores its condition.
void InstallConditionHooks();

} // namespace formula
