// The local store's answers that are read from whole files: numbered and trend files, the tick
// and big-order-trend block files and the big-order files.
#include "data/store/DataManagerBase.h"

#include <cstring>
#include <memory>
#include <string>

#include "data/files/BigOrderFile.h"
#include "data/files/HisDataFile.h"
#include "common/instruments/BourseRegistry.h"
#include "common/instruments/CodeInfo.h"
#include "data/store/DataFileName.h"
#include "data/store/PacketBytes.h"
#include "data/store/StoreSources.h"
#include "platform/base/Path.h"
#include "common/instruments/MarketClass.h"

namespace {

constexpr int kTickZeroAnswerSize = 68;
constexpr int kBsoRecordSize = 96;
constexpr int kTickSummaryRecordSize = 16;
constexpr int kBigOrderMarketsAt = 136;  // in the request body
constexpr int kBigOrderCountAt = 132;
// Files answered whole are sent in one packet; larger ones are not kept by the store.
constexpr std::uint64_t kMaxAnsweredFile = 64u << 20;

CodeInfo BodyCode(const uint8_t* p) { return CodeInfo::fromBytes(p + kRequestHeadSize); }

// The file's bytes with their first 16 replaced by the answer header, sent whole.
void SendFileImage(CDataManagerBase& store, const uint8_t* p, const std::string& path,
                   bool (*accept)(std::size_t length))
{
    std::string image;
    if (path.empty() || !plat::readFile(path, image, kMaxAnsweredFile))
        return;
    if (image.size() < std::size_t(kAnswerHeaderSize) || !accept(image.size()))
        return;
    CopyAnswerHeader(reinterpret_cast<uint8_t*>(image.data()), p);
    store.PostAnswer(reinterpret_cast<const uint8_t*>(image.data()), int(image.size()));
}

// The code's market trading date; false without a market table.
bool MarketDate(const CodeInfo& code, int32_t& date)
{
    const CKtBourseInfo* table = MarketTableOf(code.market);
    if (!table)
        return false;
    date = table->record().date;
    return true;
}

// A block file of the kind opened for reading. A missing file, or one that another kind wrote,
// is not opened: loading it under this kind would empty it.
std::unique_ptr<CHisDataFile> OpenBlockFileForReading(const std::string& path, int32_t kind)
{
    if (path.empty() || !plat::fileExists(path))
        return nullptr;
    plat::File peek;
    uint8_t head[4] = {};
    if (!peek.open(path, plat::File::Mode::readOnly))
        return nullptr;
    if (peek.length() >= 4 && (!peek.readFully(head, sizeof head) || pkt::I32(head, 0) != kind))
        return nullptr;
    peek.close();
    auto file = std::make_unique<CHisDataFile>(path, kind);
    if (!file->IsOpen() || !file->Load())
        return nullptr;
    return file;
}

// The request code's block file of a naming type, opened as kind, and its market's date; the
// file is null when there is none to read, false comes back without a market table.
bool OpenRequestBlockFile(const uint8_t* p, int16_t nameType, int32_t kind, std::unique_ptr<CHisDataFile>& file,
                          int32_t& today)
{
    const CodeInfo code = BodyCode(p);
    if (!MarketDate(code, today))
        return false;
    file = OpenBlockFileForReading(MakeDataFileName(&code, nameType, 0, std::string(), nullptr), kind);
    return true;
}

} // namespace

void CDataManagerBase::AnswerNumberedFile(const uint8_t* p, int n)
{
    if (!CheckRequestBody(p, n, 8, 0))
        return;
    const uint8_t* body = p + kRequestHeadSize;
    if (pkt::I16(body, 2) <= 0 || pkt::I16(body, 4) == 0)
        return;
    const std::string path = MakeOtherFilePath(pkt::U16(body, 0), kNameOtherGeneral) +
                             std::to_string(pkt::I16(body, 6));
    SendFileImage(*this, p, path, [](std::size_t length) { return length % 16 == 8; });
}

void CDataManagerBase::AnswerTrendFile(const uint8_t* p, int n)
{
    if (!CheckRequestBody(p, n, 12, 0) || pkt::I32(p + kRequestHeadSize, 8) >= 1)
        return;
    const CodeInfo code = BodyCode(p);
    const std::string path = MakeDataFileName(&code, kNameTrend, 0, std::string(), nullptr);
    SendFileImage(*this, p, path, [](std::size_t) { return true; });
}

void CDataManagerBase::AnswerTicks(const uint8_t* p, int n)
{
    const uint16_t type = pkt::U16(p, 0);
    if (type == 0x0606) {
        std::vector<uint8_t> answer(kTickZeroAnswerSize, 0);
        CopyAnswerHeader(answer.data(), p);
        PostAnswer(answer.data(), int(answer.size()));
        return;
    }
    const bool ranged = type == 0x0604;
    if (!CheckRequestBody(p, n, ranged ? 16 : 8, 0))
        return;
    const uint8_t* body = p + kRequestHeadSize;
    const CodeInfo code = BodyCode(p);
    int32_t today = 0;
    std::unique_ptr<CHisDataFile> file;
    if (!OpenRequestBlockFile(p, kNameTicks, kHisKindTicks, file, today))
        return;
    std::vector<uint8_t> ticks;
    if (file) {
        if (ranged)
            file->ReadBlock(&ticks, nullptr, pkt::I32(body, 12), pkt::I16(body, 8), pkt::U16(body, 10), today);
        else
            file->ReadBlock(&ticks, nullptr, 0, -1, 0, today);
    }
    const int k = int(ticks.size() / kTickRecordSize);
    const std::size_t tickBytes = std::size_t(k) * kTickRecordSize;
    if (type == 0x0305) {
        uint8_t record[kStoredRecordSize];
        ReadStoredRecord(code, record);
        const uint8_t* rt = record + kRealTimeAt;
        float amount = 0;
        std::memcpy(&amount, rt + 20, sizeof amount);
        if (k == 0 && amount <= 0.0005f && pkt::I32(rt, 16) == 0 && pkt::I32(rt, 12) < 1)
            return;
        std::vector<uint8_t> answer(156 + tickBytes, 0);
        CopyAnswerHeader(answer.data(), p);
        std::memcpy(answer.data() + 16, record + kOtherDataAt, kOtherDataSize);
        std::memcpy(answer.data() + 40, rt, kRealTimeMaxSize);
        pkt::Put<int32_t>(answer.data(), 152, k);
        if (k > 0)
            std::memcpy(answer.data() + 156, ticks.data(), tickBytes);
        PostAnswer(answer.data(), int(answer.size()));
        return;
    }
    if (type != 0x0601 && type != 0x0604)
        return;
    std::vector<uint8_t> answer(20 + tickBytes, 0);
    CopyAnswerHeader(answer.data(), p);
    pkt::Put<int32_t>(answer.data(), 16, k);
    if (k > 0)
        std::memcpy(answer.data() + 20, ticks.data(), tickBytes);
    PostAnswer(answer.data(), int(answer.size()));
}

void CDataManagerBase::AnswerBsoFile(const uint8_t* p, int n)
{
    if (!CheckRequestBody(p, n, 16, 0))
        return;
    const uint8_t* body = p + kRequestHeadSize;
    int32_t today = 0;
    std::unique_ptr<CHisDataFile> file;
    if (!OpenRequestBlockFile(p, kNameBigOrderTrend, kHisKindBigOrderTrend, file, today) || !file)
        return;
    std::vector<uint8_t> records;
    std::vector<uint8_t> entry;
    if (!file->ReadBlock(&records, &entry, pkt::I32(body, 12), pkt::I16(body, 8), pkt::U16(body, 10), today))
        return;
    CHisDataIndex index;
    if (entry.size() >= std::size_t(CHisDataIndex::kImageSize))
        index.read(entry.data());
    std::vector<uint8_t> answer(28 + records.size(), 0);
    CopyAnswerHeader(answer.data(), p);
    pkt::Put<int16_t>(answer.data(), 16, pkt::I16(body, 8));
    pkt::Put<int16_t>(answer.data(), 18, pkt::I16(body, 10));
    pkt::Put<int32_t>(answer.data(), 20, index.key);
    pkt::Put<int32_t>(answer.data(), 24, int32_t(records.size() / kBsoRecordSize));
    std::memcpy(answer.data() + 28, records.data(), records.size());
    PostAnswer(answer.data(), int(answer.size()));
}

void CDataManagerBase::AnswerTickSummary(const uint8_t* p, int n)
{
    if (!CheckRequestBody(p, n, 8, 0))
        return;
    int32_t today = 0;
    std::unique_ptr<CHisDataFile> file;
    std::vector<uint8_t> records;
    if (!OpenRequestBlockFile(p, kNameTicks, kHisKindSmall, file, today) || !file ||
        !file->ReadBlock(&records, nullptr, 0, -1, 0, today))
        return;
    const int k = int(records.size() / kTickSummaryRecordSize);
    std::vector<uint8_t> answer(20 + std::size_t(k) * kTickSummaryRecordSize, 0);
    CopyAnswerHeader(answer.data(), p);
    pkt::Put<int16_t>(answer.data(), 16, int16_t(k));
    std::memcpy(answer.data() + 20, records.data(), std::size_t(k) * kTickSummaryRecordSize);
    PostAnswer(answer.data(), int(answer.size()));
}

void CDataManagerBase::AnswerBigOrders(const uint8_t* p, int n)
{
    if (pkt::U16(p, 0) != 0x0901 || !CheckRequestBody(p, n, 138, 0))
        return;
    const uint8_t* body = p + kRequestHeadSize;
    const int bodyBytes = n - kRequestHeadSize;
    const int32_t markets = pkt::I32(body, kBigOrderCountAt);
    // The market words must all be in the request.
    if (markets < 0 || kBigOrderMarketsAt + 2 * int64_t(markets) > bodyBytes)
        return;
    std::vector<uint8_t> records;
    CKtDisk::CHqDataBuffer buffer;
    for (int i = 0; i < markets; ++i) {
        if (ReadBigOrders(buffer, pkt::I16(body, kBigOrderMarketsAt + 2 * i)))
            records.insert(records.end(), buffer.begin(), buffer.end());
    }
    if (records.empty())
        return;
    std::vector<uint8_t> answer(148 + records.size(), 0);
    CopyAnswerHeader(answer.data(), p);
    std::memcpy(answer.data() + 16, body + 4, 128);
    pkt::Put<int32_t>(answer.data(), 144, int32_t(records.size() / kBigOrderRecordSize));
    std::memcpy(answer.data() + 148, records.data(), records.size());
    PostAnswer(answer.data(), int(answer.size()));
}
