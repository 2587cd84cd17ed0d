// Filling market tables from the server's initialisation answer and from the init files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/instruments/KtBourseInfo.h"

// One market record of the initialisation packet, parsed and checked, ready to be swapped
// into its table. Made on any thread; it touches no table.
struct BourseStage {
    struct Stock {
        CodeInfo key;
        std::string nameGbk;            // the 16-byte wire field, up to its NUL
        char pinyin[StockUserInfo::kPinyinBytes] = {};
        int32_t preClose = 0;
        uint32_t volumeBase = 0;
    };

    std::string name;
    uint16_t market = 0;
    int16_t typeCount = 0;
    int32_t date = 0;
    int32_t crc = 0;
    std::vector<MarketTypeEntry> types;
    int loadCount = 0;                  // records to load (may be 0)
    std::vector<Stock> stocks;
    std::size_t wireSize = 0;           // bytes the record takes in the packet
    // The price stamp when its packet arrived: quotes taken since are newer than its records.
    uint64_t arrivedAt = 0;
};

// Parses the wire market record of size bytes; recordCount is the packet's count (its low 16
// bits are used). Null for a short record, a market word of a category the client does not
// know, a date of 0 or less, a type count outside 1-59 or no records.
std::unique_ptr<BourseStage> StageBourseFromServer(const void* data, std::size_t size,
                                                   int recordCount);
// UI thread: swaps a staged market into its table (made and registered when missing). Record
// objects of codes that remain are kept, never-filled ones reused, vanished ones appended.
// A record keeps the previous close and the volume-ratio divisor an answer gave it after the
// packet arrived.
// 1 on success (out then holds the table when records were loaded), 0 on failure.
int ApplyBourseStage(std::unique_ptr<BourseStage> stage, CKtBourseInfo** out);
// Both steps at once, for callers on the UI thread.
int LoadBourseFromServer(const void* data, std::size_t size, int recordCount, CKtBourseInfo** out);

// Market words whose records are loaded hidden (key and name zeroed).
void AddMarketFilterWord(uint16_t market);
void ClearMarketFilterWords();

// "<folder><class as signed 16-bit>.<ext>" in InitDat/ and FenshiDat/.
std::string InitFilePath(const CKtBourseInfo* table, const std::string& extension);
std::string TrendFilePath(const CKtBourseInfo* table, const std::string& extension);

// The init file's bytes of a table: its market record and its instrument records.
std::string BourseInitImage(const CKtBourseInfo* table);
int SaveBourseInitFile(const CKtBourseInfo* table);
// What every market table holds for the pages that list its instruments (all of its init file
// but the menus' command ids) and which record objects hold it: two equal pictures show the same
// rows through the same records.
std::string MarketTablesPicture();
int SaveBourseInitFileOfMarket(int market);
// A record keeps the values an answer gave it in this run over the file's.
int ReadBourseInitFile(CKtBourseInfo* table);
// Loads every *.int file of the folder (InitDat/ when empty); returns 0.
int ReadStockByFile(const std::string& folder);
void AssignTypeCommandIds(int category);
void AddSyntheticTypes();
// Deletes the table's trend file when its date is not the table's trading date; returns 1.
int CheckTrendFileDate(const CKtBourseInfo* table);
