#include "formula/data/FormulaParamInfo.h"

#include "formula/data/GbkField.h"
#include "platform/base/Archive.h"
#include "platform/base/HandleTable.h"

#include <algorithm>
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

bool FormulaParamInfo::Serialize(plat::Archive& ar, int version)
{
    if (ar.isStoring()) {
        ar.writeI32(first);
        ar.writeI32(second);
        ar.writeU16(market);
        ar.writeGbkBytes(std::string_view(code, strnlen(code, sizeof code)));
        ar.writeBytes(name, sizeof name);
        for (const int16_t p : params) ar.writeI16(p);
        return ar.ok();
    }
    FormulaParamInfo read = *this;
    std::string codeBytes;
    if (!ar.readI32(read.first) || !ar.readI32(read.second) || !ar.readU16(read.market) ||
        !ar.readGbkBytes(codeBytes) || !ar.readBytes(read.name, sizeof read.name))
        return false;
    std::memset(read.code, 0, sizeof read.code);
    std::memcpy(read.code, codeBytes.data(), std::min(codeBytes.size(), sizeof read.code));
    if (version >= 1)
        for (int16_t& p : read.params)
            if (!ar.readI16(p)) return false;
    *this = read;
    return true;
}

uint32_t RegisterOwnerRecord(FormulaParamInfo* record) { return record ? OwnerTable().add(record) : 0; }

FormulaParamInfo* OwnerRecordOf(uint32_t owner) { return owner ? OwnerTable().findAs<FormulaParamInfo>(owner) : nullptr; }

void ReleaseOwnerRecord(uint32_t owner)
{
    if (owner)
        OwnerTable().release(owner);
}

} // namespace formula
