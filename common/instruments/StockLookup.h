// Finding an instrument record by key, code, name or pinyin across all market tables.
#pragma once

#include <string>

#include "common/instruments/KtBourseInfo.h"

// Search flags: kFindByCode, kFindByName, kFindByPinyin, kFindNoDefault (KtBourseInfo.h).

// Record index in the first table (of the word's class when market is not 0) that finds the
// text; -1 and a null table when none does.
int FindStockPosition(CKtBourseInfo** table, const std::string& text, int market, int flags);
// The same over every table but the sector-index and reserved ones.
int FindStockPositionAny(CKtBourseInfo** table, const std::string& text, int flags);
StockUserInfo* FindStockByCodeText(const std::string& text, int market, int flags, bool wantDefault);
StockUserInfo* FindStockByCodeTextAny(const std::string& text, int flags);
// The record of a code (market 0: any market), null when no table has it.
StockUserInfo* FindStockByCode(const std::string& code, int market);
StockUserInfo* FindBlockByText(const std::string& text, int flags);
StockUserInfo* FindStockByCodeInfo(const CodeInfo* key, bool wantDefault);
// Never null: the default record when the key is not found.
StockUserInfo* FindStockInfo(const CodeInfo* key);
// The one record outside every table (0x1101 "000001" until the hook fills it).
StockUserInfo* GetDefaultRecord();
StockUserInfo* NextStockInType(const std::string& text, int market, int flags);
StockUserInfo* PrevStockInType(const std::string& text, int market, int flags);
StockUserInfo* GetIndexStock(int indexId);
bool HasCode(const StockUserInfo* record);
