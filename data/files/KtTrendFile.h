// The trend cache file of one market table.
#pragma once

#include "data/files/KtBaseFile.h"

class CKtBourseInfo;

class CKtTrendFile : public CKtBaseFile {
public:
    CKtTrendFile() = default;
    // Uses the table's position map and opens the table's cache file.
    CKtTrendFile(CKtBourseInfo* table, bool truncate);

    bool OpenForMarket(CKtBourseInfo* table, bool truncate);
    // The map is set and holds at least one entry.
    bool IsReady() const override;
};

// The file exists, has a file object and is ready.
bool IsTrendFileReady(const CKtTrendFile* file);
// "FenshiDat/<market word>.fen" of the table.
std::string TrendCachePath(const CKtBourseInfo* table);
