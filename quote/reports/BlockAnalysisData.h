// The hot-block analysis state shared by the report, its calculation request and the formula
// library: the blocks of the last block refresh and the member quotes of the last answer.
#pragma once

#include "formula/data/ExchangeRecords.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct CodeInfo;
using formula::BlockInfo;

// One block member's quote as the block functions read it (formula/data/CompileDataRequests.h).
struct BlockMemberQuote {
    static constexpr int kSize = 144;
    static constexpr int kOpenAt = 32;
    std::array<std::uint8_t, kSize> bytes{};

    void SetCode(const CodeInfo& code);
    void SetOpen(std::int32_t v);
    void SetNewest(std::int32_t v);
    void SetHands(std::int32_t v);
    void SetAmount(float v);
    std::int32_t Open() const;
    std::int32_t Newest() const;
    std::int32_t Hands() const;
    float Amount() const;
};

// One block classification: its name and, once needed, the indexes of its blocks.
struct VyrGridBlockData {
    std::string name;
    std::unique_ptr<std::vector<unsigned>> blocks;
};

struct BlockAnalysisData {
    std::vector<std::unique_ptr<BlockInfo>> blocks;
    // Member code text (6 characters) to its quote.
    std::map<std::string, std::unique_ptr<BlockMemberQuote>> quotes;

    void FreeBlockList() { blocks.clear(); }
    void FreeQuoteMap() { quotes.clear(); }
    // The first block of exactly that name, -1 when none.
    int FindBlockIndex(const std::string& name) const;
};
BlockAnalysisData& GetBlockAnalysisData();
