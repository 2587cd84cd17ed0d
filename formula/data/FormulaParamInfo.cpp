#include "formula/data/FormulaParamInfo.h"

#include "formula/data/GbkField.h"
#include "platform/base/HandleTable.h"

#include <cstring>

namespace formula {

namespace {
plat::HandleTable& OwnerTable()
{
    static plat::HandleTable table;
    return table;
}
} // namespace

std::string FormulaParamInfo::GetName() const { return ReadGbkField(name, kNameSize); }

void FormulaParamInfo::SetName(const std::string& utf8) { WriteGbkField(name, kNameSize, utf8); }

uint32_t RegisterOwnerRecord(FormulaParamInfo* record) { return record ? OwnerTable().add(record) : 0; }

FormulaParamInfo* OwnerRecordOf(uint32_t owner) { return owner ? OwnerTable().findAs<FormulaParamInfo>(owner) : nullptr; }

void ReleaseOwnerRecord(uint32_t owner)
{
    if (owner)
        OwnerTable().release(owner);
}

} // namespace formula
