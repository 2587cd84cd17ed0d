// A market table for the application's tests: instruments with names and their code keys, and
// the price unit of the table's one type.
#pragma once

#include "common/instruments/BourseRegistry.h"
#include "common/instruments/KtBourseInfo.h"
#include "common/instruments/StockUserInfo.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace apptest {

inline void AddBourse(std::uint16_t word, int unit, const std::vector<std::pair<std::string, std::string>>& rows)
{
    CKtBourseInfo* b = FindOrCreateBourse(word);
    ASSERT_NE(b, nullptr);
    b->record().typeCount = 1;
    b->record().types[0].market = word;
    b->record().types[0].priceUnit = std::int16_t(unit);
    ASSERT_TRUE(b->PrepareStockArray(int(rows.size())));
    for (int i = 0; i < int(rows.size()); ++i) {
        StockUserInfo* s = b->GetStockAt(i);
        s->key = CodeInfo(word, rows[i].first);
        s->setName(rows[i].second);
        b->AddStockKeys(rows[i].first, rows[i].second, "", i);
    }
}

} // namespace apptest
