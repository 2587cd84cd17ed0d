// Info items of 256 bytes, the 520-byte index files of favourites and searches, and the
// requests that list and fetch information.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct CodeInfo;
struct CommEventRecord;

constexpr int kInfoIndexSize = 256;
constexpr int kInfoIndexRecordSize = 520;
constexpr int kInfoRequestSize = 420;
constexpr int kInfoFileRequestSize = 436;
constexpr int kVersionRequestSize = 308;
constexpr int kInfoTitleBytes = 64;
constexpr int kInfoItemPathBytes = 80;
constexpr int kInfoSourceBytes = 128;
constexpr int kInfoRequestPathBytes = 192;
inline constexpr const char* kDownloadDigestFile = "DownLoadCfg.cfg";

// One info item as it is stored and sent; text fields are GBK, read with bounded lengths.
struct InfoIndex {
    std::array<uint8_t, kInfoIndexSize> bytes{};

    int32_t date() const;
    int32_t secondKey() const;
    std::string title() const;     // UTF-8
    std::string filePath() const;  // UTF-8
    int32_t offset() const;
    int32_t length() const;
    int16_t loginType() const;
    void setDate(int32_t v);
    void setSecondKey(int32_t v);
    void setTitle(const std::string& utf8);
    void setFilePath(const std::string& utf8);
    void setOffset(int32_t v);
    void setLength(int32_t v);
    void setLoginType(int16_t v);
    // A notice's author (8 bytes at 163) and source (12 bytes at 171), UTF-8.
    std::string author() const;
    std::string sourceName() const;
    void setAuthor(const std::string& utf8);
    void setSourceName(const std::string& utf8);
    // The title's GBK bytes, at most 64, up to the first NUL.
    std::string titleBytes() const;
    // The other fields: kind (127 a notice of the info service), the notice's sub-kind (byte
    // 255), info column, level flag, flags (stars in bits 23-27), five attachment ids, required
    // level and notice number.
    int8_t kind() const { return int8_t(bytes[0]); }
    uint8_t subKind() const { return bytes[255]; }
    int32_t time() const { return secondKey(); }
    int32_t columnId() const { return field32(199); }
    int32_t levelFlag() const { return field32(203); }
    int32_t flags() const { return field32(207); }
    int32_t attachmentId(int i) const { return i >= 0 && i < 5 ? field32(211 + 4 * i) : 0; }
    int32_t requiredLevel() const { return field32(231); }
    int32_t noticeNumber() const { return field32(247); }
    void setKind(int8_t v) { bytes[0] = uint8_t(v); }
    void setSubKind(uint8_t v) { bytes[255] = v; }
    void setColumnId(int32_t v) { setField32(199, v); }
    void setFlags(int32_t v) { setField32(207, v); }
    void setAttachmentId(int i, int32_t v)
    {
        if (i >= 0 && i < 5) setField32(211 + 4 * i, v);
    }
    int32_t field32(int at) const;
    void setField32(int at, int32_t v);
};

// One record of an index file: the item, its instrument and its source entry.
struct InfoIndexRecord {
    InfoIndex item;
    std::array<uint8_t, 8> code{};
    std::string source;  // UTF-8, at most 255 GBK bytes when written
};

// Items of one date, in item order.
struct InfoDateGroup {
    int32_t date = 0;
    std::vector<InfoIndex> items;
};

// The items of an info file's bytes: bare or behind a 16-byte "ktinfo"/"CASTLAKE"/"NewsSend"/
// "JARROW" (and two zero bytes) head. Null (count 0) for a length that holds no whole items.
const uint8_t* FindInfoItems(const uint8_t* buffer, std::size_t length, int& count);

// The records of an index file; empty for a missing file or a length not a multiple of 520. An
// empty file is deleted.
std::vector<InfoIndexRecord> ReadInfoIndexFile(const std::string& indexFile);
// One item: the same date, second key and title (without case).
bool SameInfoItem(const InfoIndex& a, const InfoIndex& b);
bool InfoIndexContains(const InfoIndex& item, const std::string& indexFile);
// Appends one record unless an equal one (title without case, date, second key) is present.
bool AppendInfoIndexEntry(const InfoIndex* item, const CodeInfo* code, const std::string& keyFormat,
                          const std::string& provider, const std::string& key,
                          const std::string& settingsFile, const std::string& indexFile);
bool ClearInfoIndex(const std::string& indexFile, bool remove);
// The 520 bytes of one index-file record: the item, the code (zero without one) and the source
// entry (GBK, at most 255 bytes).
std::array<uint8_t, kInfoIndexRecordSize> EncodeInfoIndexRecord(const InfoIndex& item, const CodeInfo* code,
                                                                 const std::string& source);

// Title, "-" and the file-name part of the path of a request body (400 bytes); "" for null.
std::string InfoRequestLabel(const uint8_t* body);

// The 420-byte info request of a class-5 type, or null when nothing resolves.
std::unique_ptr<std::vector<uint8_t>> LoadLocalInfoData(const CodeInfo* code, uint8_t index, int type,
                                                        const std::string& keyFormat, int32_t keyValue,
                                                        const InfoIndex* item, const std::string& provider,
                                                        const std::string& key, const std::string& settingsFile);
// The 436-byte file request of a downloaded file; null for an empty path.
std::unique_ptr<std::vector<uint8_t>> BuildInfoFileRequest(const std::string& filePath, uint8_t index,
                                                           bool noDigest, int32_t startValue, int16_t option);
// The 308-byte version request; null for an empty path.
std::unique_ptr<std::vector<uint8_t>> BuildVersionRequest(const std::string& filePath, uint8_t index,
                                                          int16_t option, int kindValue, int flag);

// A list answer (sub-kind 4, type 0x0501 or 0x0502, source of the kind) into items and groups.
bool GetInfoFilePath(int kind, const CommEventRecord* event, std::vector<InfoIndex>* items,
                     std::vector<InfoDateGroup>* groups, bool flag);
int FilterInfoItemsByWords(const InfoIndex* items, int count, std::vector<const InfoIndex*>& out,
                           const std::vector<std::string>& words, const std::atomic<int>* stop);
int FilterInfoItemsByDate(const InfoIndex* items, int count, std::vector<const InfoIndex*>& out,
                          int32_t first, int32_t last, const std::atomic<int>* stop);
// Searches a folder tree's info files of the extension (dot included, case ignored) for items
// with every word in their title, or without words by date, and appends each hit to the index
// file. status (may be empty) is told each file searched; stop 3 or 4 ends the walk.
void SearchInfoFolder(const std::string& folder, const std::vector<std::string>& words, int32_t first, int32_t last,
                      const std::string& provider, const std::string& key, const std::string& settingsFile,
                      const std::string& indexFile, const std::string& extension,
                      const std::function<void(const std::string&)>& status, const std::atomic<int>* stop);

// Lines of a text ending with "\r\n"; 130 on success, 0 for no text.
int SplitInfoLines(const char* text, int length, std::vector<std::pair<std::string, int>>* out);
