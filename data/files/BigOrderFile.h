// Per-market files of the OTHER folder: their paths and the big-order file.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "data/store/KtDisk.h"

namespace plat {
class File;
}

constexpr int32_t kBigOrderMagic = 20031005;
constexpr int32_t kBigOrderVersion = 2003;
constexpr int kBigOrderHeaderSize = 20;
constexpr int kBigOrderRecordSize = 24;
// Where a big-order record carries its market word.
constexpr int kBigOrderMarketOffset = 4;

// The market's OTHER folder (made when missing), with "<market as %X>.GEN" for kind 0x0205 and
// "901.MSS" for kind 0x0901; other kinds give the folder, ending with "/".
std::string MakeOtherFilePath(int market, int kind);
// Opens the market's big-order file (made when missing); a stale one (another trading date,
// magic or version) or a reset leaves only a fresh header.
bool OpenBigOrderFile(plat::File& file, int market, bool reset);
// Every whole record of the market's file into buffer; true when it holds any.
bool ReadBigOrders(CKtDisk::CHqDataBuffer& buffer, int market);
// Stores count 24-byte records: the records of each file, taken together in their order,
// replace what the file held.
bool WriteBigOrders(std::span<const uint8_t> records, int16_t count);
