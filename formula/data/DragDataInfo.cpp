#include "formula/data/DragDataInfo.h"

#include "formula/data/GbkField.h"

#include <cstring>

namespace formula {

void DragDataInfo::Clear()
{
    std::memset(text, 0, sizeof text);
    std::memset(code, 0, sizeof code);
    params = FormulaParamInfo();
}

void DragDataInfo::SetText(const std::string& utf8)
{
    Clear();
    WriteGbkField(text, kTextSize, utf8, kTextLimit);
}

void DragDataInfo::SetCode(const uint8_t* codeInfo)
{
    Clear();
    if (codeInfo)
        std::memcpy(code, codeInfo, sizeof code);
}

void DragDataInfo::SetParams(const FormulaParamInfo* info)
{
    Clear();
    if (info)
        params = *info;
}

std::string DragDataInfo::GetText() const { return ReadGbkField(text, kTextSize); }

} // namespace formula
