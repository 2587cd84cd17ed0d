#include "data/store/DownloadedKinds.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>

#include "common/DataRecordHelpers.h"
#include "common/DateHelpers.h"
#include "common/FolderBuilder.h"
#include "common/InfoIndexFile.h"
#include "common/InfoPaths.h"
#include "common/RunLog.h"
#include "common/settings/IniFile.h"
#include "common/settings/PublicData.h"
#include "data/files/KtTrendFile.h"
#include "common/instruments/BourseRegistry.h"
#include "common/instruments/CodeInfo.h"
#include "common/instruments/ExRightData.h"
#include "common/instruments/FinanceData.h"
#include "common/instruments/StockLookup.h"
#include "data/store/PacketBytes.h"
#include "data/store/StoreSources.h"
#include "common/instruments/MarketCode.h"
#include "common/SplitString.h"
#include "platform/base/BinaryRecord.h"
#include "platform/base/Path.h"
#include "platform/base/Text.h"

namespace {

constexpr int kExRightHeadSize = 16;
constexpr int kExRightEventBytes = 20;
constexpr int kMaskedStreamAt = 28;
constexpr const char* kServerSettingFile = "serversetting.ini";
constexpr int kCommentaryLoginTypes[] = {263, 264, 265, 258, 267, 266};
constexpr int kIndexTextBytes = 80;

// A table image is loaded through a file of its own format beside the target, so the tables'
// own readers keep the first entry of a code and write the default file.
bool LoadThroughFile(const std::string& image, int (*load)(const std::string&), const char* name)
{
    const std::string temp = GetUserDataPath(kFolderDownloadDataTemp) + name + ".install";
    if (!plat::writeFileAtomic(temp, image))
        return false;
    load(temp);
    plat::removeFile(temp);
    return true;
}

int32_t UnpackEventDate(uint32_t packed)
{
    return int32_t((packed >> 20) * 10000 + ((packed >> 16) & 0xF) * 100 + ((packed >> 11) & 0x1F));
}

std::string ExRightImage(const uint8_t* data, int length)
{
    plat::RecordWriter out;
    out.fill(kExRightFileHeader);
    int at = 0;
    while (at + kExRightHeadSize <= length && pkt::I32(data, at) != -1) {
        const uint8_t* head = data + at;
        out.fill(2);
        out.bytes(head + 2, 6);
        out.fill(8);
        at += kExRightHeadSize;
        while (at + 4 <= length && pkt::I32(data, at) != -1) {
            if (at + kExRightEventBytes > length)
                break;  // a cut event ends the table
            const int32_t date = UnpackEventDate(pkt::Get<uint32_t>(data, at));
            out.i32(int32_t(PackedDateToTime(uint32_t(date))));
            out.bytes(data + at + 4, 16);
            at += kExRightEventBytes;
        }
        out.i32(-1);
        at += 4;  // the end mark of the block
    }
    return std::string(reinterpret_cast<const char*>(out.data().data()), out.size());
}

std::string Trimmed(const std::string& s) { return std::string(plat::trimBlanks(s)); }

// The content file of a long commentary item: "<date><second>.cnt", unless another item of the
// same second (another title) holds that name already; then the first free "<date><second>-<n>.cnt"
// from n = 2, so the first item's text is not written over. An item listed already keeps its file.
std::string CommentaryContentName(const std::vector<InfoIndexRecord>& present, const InfoIndex& item)
{
    std::set<std::string> taken;
    for (const InfoIndexRecord& r : present) {
        const std::string file = r.item.filePath();
        if (SameInfoItem(r.item, item) && plat::isSafeFileName(file) && plat::equalsNoCase(plat::extensionOf(file), ".cnt"))
            return file;
        taken.insert(file);
    }
    char name[kIndexTextBytes];
    std::snprintf(name, sizeof name, "%d%d.cnt", item.date(), item.secondKey());
    for (int n = 2; taken.count(name); ++n)
        std::snprintf(name, sizeof name, "%d%d-%d.cnt", item.date(), item.secondKey(), n);
    return name;
}

} // namespace

StockUserInfo* FindAnswerStock(const uint8_t* header)
{
    if (!header) {
        WriteRunLog("实时数据保存:数据头错误");
        return nullptr;
    }
    const CodeInfo code = CodeInfo::fromBytes(header + 8);
    if (code.market == 0)
        return nullptr;
    StockUserInfo* stock = FindStockByCodeInfo(&code, false);
    return stock && stock->key == code ? stock : nullptr;
}

int InstallFinanceOrExRights(const uint8_t* data, int length, const std::string& fileName)
{
    if (!data || length < 0)
        return 0;
    if (plat::equalsNoCase(fileName, "curfinance.fin")) {
        FreeFinanceMap(false);
        LoadThroughFile(FinanceFileImageFromAnswer(data, std::size_t(std::max(length, 0))), LoadCurFinance,
                        "curfinance.fin");
    } else if (plat::equalsNoCase(fileName, "exright.dat")) {
        FreeExRights(false);
        LoadThroughFile(ExRightImage(data, length), LoadExRightData, "exright.dat");
    } else {
        return 0;
    }
    const CKtBourseInfo* shanghai = FindBourse(0x1100);
    if (shanghai && shanghai->record().date != 0)
        IniWriteInt("LastUpdated", fileName, shanghai->record().date, CPublicData::MainProfilePath());
    return 1;
}

int InstallNonStockQuotes(const uint8_t* answer, int length)
{
    if (!answer || length < kMaskedStreamAt)
        return 0;
    const uint32_t maskA = pkt::Get<uint32_t>(answer, 16);
    const uint32_t maskB = pkt::Get<uint32_t>(answer, 20);
    const int32_t dataLength = pkt::I32(answer, 24);
    if (dataLength <= 0)
        return 1;
    const uint8_t* at = answer + kMaskedStreamAt;
    const uint8_t* end = answer + kMaskedStreamAt + std::min<int64_t>(dataLength, length - kMaskedStreamAt);
    while (at && at < end) {
        uint32_t quote[kMaskedFirstFields] = {};
        uint32_t head[kMaskedSecondFields] = {};
        CodeInfo code;
        // Peek at the code so the record's earlier values can fill the fields left out.
        if (end - at < CodeInfo::kImageSize)
            break;
        code = CodeInfo::fromBytes(at);
        uint8_t stored[kStoredRecordSize];
        const bool take = !IsStockMarketCode(code.market) && (code.market & 0xF000) == 0x1000;
        if (take && ReadStoredRecord(code, stored)) {
            std::memcpy(quote, stored + kRealTimeAt, sizeof quote);
            std::memcpy(head, stored + kOtherDataAt, sizeof head);
        }
        const uint8_t* next = UnpackMaskedQuote(at, end, maskA, maskB, quote, head, &code);
        if (!next || next == at)
            break;
        at = next;
        if (!take)
            continue;
        uint8_t bytes[sizeof quote];
        std::memcpy(bytes, quote, sizeof quote);
        if (!WriteStockRecordPart(code, bytes, kOtherDataSize, sizeof quote))
            continue;
        std::memcpy(bytes, head, sizeof head);
        WriteStockRecordPart(code, bytes, 0, sizeof head);
    }
    return 1;
}

void SaveRealtimeCommentary(const uint8_t* item, int length, const std::string& providerName, int serverKind)
{
    if (!item || length < kCommentaryItemHead)
        return;
    const int textLength = pkt::U16(item, 74);
    if (textLength > length - kCommentaryItemHead)
        return;  // the text must be all there
    const std::string provider = providerName.empty() ? std::string("none") : providerName;
    // The provider names a folder and a file.
    if (!plat::isSafeFileName(provider))
        return;
    const std::string base = GetInfoDataSubDir(kCommentaryKey);
    const std::string folder = base + provider + "/";
    MakeDirectories(folder, true);
    const int32_t date = pkt::I32(item, 0);
    const int32_t second = pkt::I32(item, 4);
    const int kind = pkt::U16(item, 72);
    const uint8_t* text = item + kCommentaryItemHead;
    InfoIndex index;
    uint8_t* b = index.bytes.data();
    b[1] = uint8_t(kind & 0xFF);
    index.setDate(date);
    index.setSecondKey(second);
    index.setLoginType(int16_t(serverKind));
    const bool titled = item[8] != 0;
    if (kind == 1 || titled)
        std::memcpy(b + 11, item + 8, kInfoTitleBytes);
    const std::string indexFile = base + provider + ".fav";
    const std::vector<InfoIndexRecord> present = ReadInfoIndexFile(indexFile);
    if (kind == 1) {
        std::memcpy(b + 75, text, std::min(textLength, kIndexTextBytes));
    } else {
        if (!titled)
            std::memcpy(b + 11, text, std::min(textLength, kInfoTitleBytes));
        const std::string name = CommentaryContentName(present, index);
        std::memcpy(b + 75, name.data(), std::min<std::size_t>(name.size(), kIndexTextBytes - 1));
        if (!plat::writeFileAtomic(folder + name, std::string_view(reinterpret_cast<const char*>(text), textLength)))
            return;
    }
    if (std::any_of(present.begin(), present.end(), [&](const InfoIndexRecord& r) { return SameInfoItem(r.item, index); }))
        return;
    if (!present.empty() && present.front().item.date() != date)
        ClearInfoIndex(indexFile, false);
    AppendInfoIndexEntry(&index, nullptr, "%sF10资讯路径", provider, kCommentaryKey, "", indexFile);
}

std::string GetCommentaryProvider(std::string& out, int number, std::vector<std::string>* names, int* loginType)
{
    out.clear();
    if (loginType)
        *loginType = -1;
    const std::string file = GetUserDataPath(kFolderSetting) + kServerSettingFile;
    const auto section = [](int type) { return std::string(kCommentaryKey) + "-" + std::to_string(type); };
    if (names) {
        names->clear();
        for (const int type : kCommentaryLoginTypes) {
            std::vector<std::string> values;
            IniGetSectionValues(section(type).c_str(), values, file);
            for (const std::string& v : values) {
                std::vector<std::string> pieces;
                if (SplitString(v, ";", pieces) > 0)
                    names->push_back(Trimmed(pieces.front()));
            }
        }
    }
    for (const int type : kCommentaryLoginTypes) {
        std::string value;
        if (!IniGetString(section(type), std::to_string(number), value, file))
            continue;
        std::vector<std::string> pieces;
        if (SplitString(value, ";", pieces) > 0) {
            out = Trimmed(pieces.front());
            if (loginType)
                *loginType = type;
            return out;
        }
    }
    return out;
}
