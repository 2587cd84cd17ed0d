// The instrument record the market tables own, and its sector-index variant.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/instruments/CodeInfo.h"

namespace plat {
class RecordWriter;
class RecordReader;
}

struct StockUserInfo {
    static constexpr int kNameBytes = 16;     // GBK bytes of the name field
    static constexpr int kPinyinBytes = 16;
    static constexpr int kImageSize = 52;     // init-file image: 4 spare bytes, then the fields
    static constexpr int kPinyinImageAt = 4 + CodeInfo::kImageSize + kNameBytes;

    CodeInfo key;
    std::string name;                 // UTF-8 of the 16-byte GBK field, untrimmed
    char pinyin[kPinyinBytes] = {};   // four 4-letter alternatives at 0, 4, 8, 12, NUL-padded
    int32_t preClose = 0;             // previous close in the type's integer price units
    uint32_t volumeBase = 0;          // volume-ratio divisor, 0 when not sent
    // The price stamps of the last previous close and volume-ratio divisor an answer brought
    // (never stored, 0 for none): a market initialisation that arrived before them, or a file
    // read back, must not put its older value over them.
    uint64_t quotedAt = 0;
    uint64_t volumeBaseAt = 0;

    StockUserInfo() = default;
    StockUserInfo(const StockUserInfo&) = delete;
    StockUserInfo& operator=(const StockUserInfo&) = delete;
    virtual ~StockUserInfo() = default;

    // The name trimmed of white space at both ends; empty when the field is empty.
    virtual std::string GetName() const;
    // 0 when the pinyin initials of the trimmed name begin with the initials, else -1 (also
    // for no instrument or an empty name).
    static int MatchInitials(const StockUserInfo* stock, const std::string& initials);
    // Copies key, name, pinyin and both numbers; a null source changes nothing.
    virtual void CopyFrom(const StockUserInfo* src);
    // Archive form: counted GBK strings, little-endian numbers. Loading fails on a short input
    // and then leaves the record as it was.
    virtual void Serialize(plat::RecordWriter& out) const;
    virtual bool Serialize(plat::RecordReader& in);

    virtual int RecordSize() const { return kImageSize; }
    // The init-file image of RecordSize() bytes; reading fails on a short input.
    virtual void WriteImage(plat::RecordWriter& out) const;
    virtual bool ReadImage(plat::RecordReader& in);

    // Take the previous close or the volume-ratio divisor an answer or push brought, stamped
    // with a new price stamp.
    void SetQuotedPreClose(int32_t close);
    void SetQuotedVolumeBase(uint32_t base);
    // Keeps what an answer brought over the values of an older copy of the same instrument
    // (a market initialisation that arrived at the price stamp since, or 0 for a file): each
    // of the previous close and the divisor stays when it was stamped after since.
    void TakeOlderValues(const CodeInfo& of, int32_t close, uint32_t base, uint64_t since);

    // Clears every field (a never-filled record).
    virtual void Clear();

    // The name set from UTF-8, cut so that its GBK form fits the 16-byte field.
    void setName(std::string_view utf8);
    // The name set from up to 16 GBK bytes (stops at a NUL).
    void setNameGbk(std::string_view gbk);
    std::string pinyinText() const;
    void setPinyinText(std::string_view text);
};

// The price stamp of the last value an answer brought (any thread); each SetQuoted... makes a
// newer one.
uint64_t CurrentPriceStamp();

struct StockUserBlock : StockUserInfo {
    static constexpr int kBlockNameBytes = 32;
    static constexpr int kImageSize = StockUserInfo::kImageSize + kBlockNameBytes;

    std::string blockName;            // UTF-8 of the 32-byte GBK field

    // The block name, not trimmed.
    std::string GetName() const override;
    void CopyFrom(const StockUserInfo* src) override;
    void Serialize(plat::RecordWriter& out) const override;
    bool Serialize(plat::RecordReader& in) override;
    int RecordSize() const override { return kImageSize; }
    void WriteImage(plat::RecordWriter& out) const override;
    bool ReadImage(plat::RecordReader& in) override;
    void Clear() override;

    void setBlockName(std::string_view utf8);
};

static_assert(StockUserInfo::kImageSize == 4 + CodeInfo::kImageSize + 16 + 16 + 4 + 4);
static_assert(StockUserBlock::kImageSize == 84);

// The archive's counted string: a 1-, 3- or 7-byte length prefix, then the bytes.
void WriteCountedString(plat::RecordWriter& out, std::string_view bytes);
bool ReadCountedString(plat::RecordReader& in, std::string& bytes);

// Record helpers.
void CopyStockCode(CodeInfo& dest, const StockUserInfo* const* record);
std::string GetStockCodeText(const StockUserInfo* record);
std::string GetStockPinyinText(const StockUserInfo* record);
// 0 when the pinyin initials of the record's name begin with text; -1 otherwise.
int MatchNamePrefix(const StockUserInfo* record, std::string_view text);
