#include "data/files/DornFile.h"
#include "common/comm/RequestHeader.h"

#include <cctype>
#include <cmath>
#include <cstring>
#include <limits>

#include "data/files/DownloadProgress.h"
#include "common/instruments/MarketCode.h"
#include "common/instruments/StockLookup.h"
#include "data/store/StoreSources.h"
#include "platform/base/BinaryRecord.h"
#include "platform/base/File.h"
#include "platform/base/Path.h"
#include "platform/base/Text.h"
#include "platform/base/Time.h"

namespace {

constexpr int kDornCodeAt = 4;
constexpr int kDornCodeLength = 8;
constexpr uint16_t kMarketShanghai = 0x1100;
constexpr uint16_t kMarketShenzhen = 0x1200;
// Files are read whole; larger ones are no day-data file of a sane size.
constexpr std::int64_t kMaxSourceSize = std::int64_t(1) << 31;

float floatAt(const uint8_t* p)
{
    float v = 0;
    plat::RecordReader(p, 4).f32(v);
    return v;
}

int32_t int32At(const uint8_t* p)
{
    int32_t v = 0;
    plat::RecordReader(p, 4).i32(v);
    return v;
}

std::string trimmedRight(std::string text)
{
    while (!text.empty() && (text.back() == ' ' || text.back() == '\0'))
        text.pop_back();
    return text;
}

}  // namespace

int32_t CutToInt32(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (value <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

CDornFile::~CDornFile() = default;

void CDornFile::SetRecordSizes()
{
    m_headSize = kDornHeadSize;
    m_recordSize = kDornRecordSize;
}

bool CDornFile::OpenSource(const std::string& path, const std::atomic<int32_t>* runFlag)
{
    m_file.reset();
    if (path.empty()) {
        m_index.clear();
        return true;
    }
    plat::File file;
    if (!file.open(path, plat::File::Mode::readOnly))
        return false;
    m_index.clear();
    const std::string ext = Extension();
    if (path.size() < ext.size() || !plat::equalsNoCase(path.substr(path.size() - ext.size()), ext))
        return false;
    const std::int64_t size = file.length();
    if (size < 0 || size >= kMaxSourceSize)
        return false;
    auto bytes = std::make_unique<std::vector<uint8_t>>(static_cast<std::size_t>(size));
    if (!bytes->empty() && !file.readFully(bytes->data(), bytes->size()))
        return false;
    m_file = std::move(bytes);
    if (!CheckHeader()) {
        m_file.reset();
        return false;
    }
    m_fileName = plat::fileName(path);
    SetRecordSizes();
    BuildIndex(runFlag);
    return true;
}

int64_t CDornFile::FileLength() const
{
    return m_file ? static_cast<int64_t>(m_file->size()) : 0;
}

const uint8_t* CDornFile::BytesAt(int64_t at, int64_t count) const
{
    if (!m_file || at < 0 || count < 0 || at > FileLength() - count)
        return nullptr;
    return m_file->data() + at;
}

bool CDornFile::WordAt(int64_t at, int32_t& value) const
{
    const uint8_t* p = BytesAt(at, 4);
    if (!p)
        return false;
    value = int32At(p);
    return true;
}

int64_t CDornFile::FindFirstBlock() const
{
    int32_t word = 0;
    for (int64_t at = 0; WordAt(at, word); at += 4) {
        if (word == kDayBlockMarker)
            return at; // a block may start the file; -1 alone means none
    }
    return -1;
}

int32_t CDornFile::MeasureBlock(int64_t& offset)
{
    int32_t word = 0;
    if (!WordAt(offset, word) || word != kDayBlockMarker)
        return 0;
    int64_t probe = offset + m_headSize + m_recordSize;
    while (WordAt(probe, word) && word != kDayBlockMarker)
        probe += m_recordSize;
    const int64_t length = probe - offset - m_headSize;
    if (length > std::numeric_limits<int32_t>::max())
        return 0;
    offset = probe;
    return static_cast<int32_t>(length);
}

bool CDornFile::ReadBlockCode(int64_t offset, CodeInfo& code)
{
    const uint8_t* p = BytesAt(offset + kDornCodeAt, kDornCodeLength);
    if (!p)
        return false;
    std::string text = trimmedRight(std::string(reinterpret_cast<const char*>(p), kDornCodeLength));
    const std::size_t nul = text.find('\0');
    if (nul != std::string::npos)
        text.resize(nul);
    if (text.size() < 2)
        return false;
    const std::string market{static_cast<char>(std::toupper(static_cast<unsigned char>(text[0]))),
                             static_cast<char>(std::toupper(static_cast<unsigned char>(text[1])))};
    std::string rest = text.substr(2);
    uint16_t word = 0;
    if (market == "SH") {
        word = kMarketShanghai;
    } else if (market == "SZ") {
        word = kMarketShenzhen;
        if (rest.size() < CodeInfo::kCodeLength)
            rest = "00" + rest;
    } else {
        return false;
    }
    code = CodeInfo(word, rest.substr(0, std::min<std::size_t>(rest.size(), CodeInfo::kCodeLength)));
    return true;
}

bool CDornFile::IsWholeBlock(int64_t offset, int32_t length) const
{
    const int64_t end = offset + length + m_headSize;
    if (length < 0 || end > FileLength())
        return false;
    int32_t word = 0;
    if (!WordAt(offset, word) || word != kDayBlockMarker)
        return false;
    // A block that ends exactly at the end of the file is whole.
    return end == FileLength() || (WordAt(end, word) && word == kDayBlockMarker);
}

void CDornFile::BuildIndex(const std::atomic<int32_t>* runFlag)
{
    int64_t offset = FindFirstBlock();
    DownloadProgress progress;
    progress.kind = kProgressWorking;
    progress.total = static_cast<int32_t>(std::min<int64_t>(FileLength(), std::numeric_limits<int32_t>::max()));
    progress.text = m_fileName;
    progress.mode = kProgressModeFile;
    const uint32_t window = GetInstallWindow();
    SendDownloadProgress(window, progress);
    if (offset < 0)
        return;
    while (offset < FileLength() && (runFlag == nullptr || runFlag->load() != 0)) {
        const int64_t start = offset;
        DornNewStockPosition position;
        position.offset = start;
        position.length = MeasureBlock(offset);
        CodeInfo code;
        // A block that moves nothing would be measured again for ever.
        if (offset <= start || !ReadBlockCode(start, code) || !IsWholeBlock(start, position.length))
            break;
        position.market = code.market;
        progress.position = static_cast<int32_t>(std::min<int64_t>(offset, std::numeric_limits<int32_t>::max()));
        SendDownloadProgress(window, progress);
        m_index.emplace(KeyOf(code), position);  // the first block of a code stays
    }
}

std::string CDornFile::KeyOf(const CodeInfo& code)
{
    return trimmedRight(CodeInfo::GetCodeText(&code));
}

const DornNewStockPosition* CDornFile::Find(const CodeInfo& code) const
{
    const auto it = m_index.find(KeyOf(code));
    return it == m_index.end() ? nullptr : &it->second;
}

const std::vector<uint8_t>* CDornFile::ReadStockBlock(const CodeInfo& code)
{
    const DornNewStockPosition* position = Find(code);
    if (!position || position->length <= 0)
        return nullptr;
    const uint8_t* p = BytesAt(position->offset + m_headSize, position->length);
    if (!p)
        return nullptr;
    thread_local std::vector<uint8_t> block;
    block.assign(p, p + position->length);
    return &block;
}

const std::vector<StockDay>* CDornFile::GetDayBars(const uint8_t* request, int length, int priceUnit)
{
    if (request == nullptr || length < static_cast<int>(kReqCodes) + CodeInfo::kImageSize)
        return nullptr;
    const CodeInfo code = CodeInfo::fromBytes(request + static_cast<int>(kReqCodes));
    const std::vector<uint8_t>* block = ReadStockBlock(code);
    if (!block)
        return nullptr;
    const double unit = priceUnit > 0 ? priceUnit : 1;
    // Amounts of index codes are stored as integers. The head names only the exchange, whose
    // word alone would read as an index: the instrument's own record in its exchange's table
    // tells.
    const DornNewStockPosition* position = Find(code);
    const StockUserInfo* own = position ? FindStockByCode(KeyOf(code), position->market) : nullptr;
    const bool integerAmount = own && IsStockMarketCode(own->key.market);
    const std::size_t n = block->size() / kDornRecordSize;
    thread_local std::vector<StockDay> bars;
    bars.assign(n, StockDay());
    for (std::size_t i = 0; i < n; ++i) {
        const uint8_t* r = block->data() + i * kDornRecordSize;
        int64_t seconds = 0;
        plat::RecordReader(r, 8).i64(seconds);
        StockDay& bar = bars[i];
        // The day of a bar is its date in market time, whatever the machine's zone.
        bar.date = static_cast<uint32_t>(plat::packDate(plat::marketTime(seconds)));
        bar.open = CutToInt32(double(floatAt(r + 8)) * unit);
        bar.high = CutToInt32(double(floatAt(r + 12)) * unit);
        bar.low = CutToInt32(double(floatAt(r + 16)) * unit);
        bar.close = CutToInt32(double(floatAt(r + 20)) * unit);
        bar.volume = static_cast<uint32_t>(CutToInt32(floatAt(r + 24)));
        bar.amount = integerAmount ? int32At(r + 28) : CutToInt32(floatAt(r + 28));
    }
    return &bars;
}

const std::vector<uint8_t>* CDornFile::GetRecords(const CodeInfo& code)
{
    const std::vector<uint8_t>* block = ReadStockBlock(code);
    if (!block)
        return nullptr;
    const std::size_t n = block->size() / kDornRecordSize;
    thread_local std::vector<uint8_t> records;
    records.assign(n * kRecordExchangeSize, 0);
    for (std::size_t i = 0; i < n; ++i) {
        const uint8_t* r = block->data() + i * kDornRecordSize;
        uint32_t seconds = 0;
        plat::RecordReader(r, 4).u32(seconds);
        uint8_t* out = records.data() + i * kRecordExchangeSize;
        const auto date = static_cast<uint32_t>(plat::packDate(plat::marketTime(seconds)));
        for (int b = 0; b < 4; ++b)
            out[b] = static_cast<uint8_t>(date >> (8 * b));
        // The fields follow the 8-byte time: open, high, low, close, volume, amount.
        std::memcpy(out + 4, r + 8, 24);
    }
    return &records;
}
