// A history block file: dated blocks of fixed-size records of one instrument behind an index.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "data/store/HisDataIndex.h"
#include "platform/base/File.h"

namespace plat {
class RecordReader;
class RecordWriter;
}

constexpr int32_t kHisKindBigOrderTrend = 20031001;
constexpr int32_t kHisKindWide = 20031002;
constexpr int32_t kHisKindTicks = 20031003;
constexpr int32_t kHisKindSmall = 20031004;
constexpr int32_t kHisKindMonthly = 20031006;
constexpr int32_t kHisFileVersion = 2003;
constexpr int kHisHeaderSize = 28;

// The 28-byte head of the file.
struct HisDataHeader {
    int32_t kind = 0;
    int64_t created = 0;  // seconds since 1970
    int32_t version = kHisFileVersion;
    int32_t used = 0;        // index entries in use
    uint16_t recordSize = 0;
    uint16_t entrySize = 0;
    int32_t capacity = 0;    // index entries

    void write(plat::RecordWriter& out) const;
    void read(plat::RecordReader& in);
};

class CHisDataFile {
public:
    // Opens (or makes) the file without emptying it and sets the header of the kind.
    CHisDataFile(const std::string& path, int32_t kind);
    ~CHisDataFile();
    CHisDataFile(const CHisDataFile&) = delete;
    CHisDataFile& operator=(const CHisDataFile&) = delete;

    void Close();
    bool IsOpen() const { return m_file != nullptr; }
    // Reads and checks the header (a file of another kind is emptied and restarted) and loads
    // the index.
    bool Load();
    // A block's records: key < 0 counts back from the last block (-1: the one before today's),
    // key 0 is today, other keys are dates. first -1: the whole block; else count records that
    // end first records before the block's last. The entry (entry size bytes) into entryOut.
    bool ReadBlock(std::vector<uint8_t>* buffer, std::vector<uint8_t>* entryOut, int32_t key,
                   int32_t first, int32_t count, int32_t today);
    // Stores count records as the block of key (grown and moved to the end when it lacks room);
    // entryTemplate (entry size bytes) fills the caller's part of the entry.
    bool WriteBlock(std::span<const uint8_t> records, int32_t count,
                    std::span<const uint8_t> entryTemplate, int32_t key);

    const HisDataHeader& header() const { return m_header; }
    CHisDataIndex entryAt(int index) const;

private:
    uint8_t* entryImage(int index);
    void setEntry(int index, const CHisDataIndex& entry);
    bool writeHeadAndIndex();

    std::unique_ptr<plat::File> m_file;
    std::vector<uint8_t> m_index;
    HisDataHeader m_header;
};
