// Shared piece of the hot-block tests: sector index records for named blocks.
#pragma once

#include "common/instruments/BourseRegistry.h"
#include "common/instruments/KtBourseInfo.h"
#include "common/instruments/StockUserInfo.h"

#include <string>
#include <vector>

namespace blockreporttest {

// The sector table holds one block record per name, codes 880001 on; null when there is none.
inline CKtBourseInfo* SetSectorBlocks(const std::vector<std::string>& names)
{
    CKtBourseInfo* sectors = FindBourse(0x1400);
    if (!sectors) {
        CreateSpecialBourses();
        sectors = FindBourse(0x1400);
    }
    if (!sectors) return nullptr;
    sectors->PrepareStockArray(int(names.size()));
    for (std::size_t i = 0; i < names.size(); ++i) {
        auto* block = static_cast<StockUserBlock*>(sectors->GetStockAt(int(i)));
        block->key = CodeInfo(0x1400, "88000" + std::to_string(i + 1));
        block->setBlockName(names[i]);
        block->setPinyinText("YH" + std::to_string(i));
        sectors->AddStockKeys(block->key.codeText(), block->GetName(), "", 0);
    }
    return sectors;
}

} // namespace blockreporttest
