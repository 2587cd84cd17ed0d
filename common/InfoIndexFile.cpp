#include "common/InfoIndexFile.h"

#include <cstring>

#include "common/InfoPaths.h"
#include "common/settings/IniFile.h"
#include "common/settings/KtConfigBase.h"
#include "common/comm/CommLibraryAbi.h"
#include "common/comm/RequestHeader.h"
#include "common/instruments/CodeInfo.h"
#include "platform/base/File.h"
#include "platform/base/Path.h"
#include "platform/base/Text.h"

namespace {

constexpr int kItemDateAt = 3;
constexpr int kItemSecondKeyAt = 7;
constexpr int kItemTitleAt = 11;
constexpr int kItemPathAt = 75;
constexpr int kItemOffsetAt = 155;
constexpr int kItemLengthAt = 159;
constexpr int kItemLoginTypeAt = 254;
constexpr int kInfoHeadSize = 16;
constexpr int kGroupTitleBytes = 62;

// Offsets in the info request.
constexpr int kReqStartAt = 24;
constexpr int kReqEndAt = 28;
constexpr int kReqSourceAt = 36;
constexpr int kReqTitleAt = 164;
constexpr int kReqPathAt = 228;
constexpr int kItemAuthorAt = 163;
constexpr std::size_t kItemAuthorBytes = 8;
constexpr int kItemSourceAt = 171;
constexpr std::size_t kItemSourceBytes = 12;
// Offsets in an answer to a list request.
constexpr int kAnswerSourceAt = 32;
constexpr int kAnswerLengthAt = 416;
constexpr int kAnswerDataAt = 420;

int32_t GetI32(const uint8_t* p) { int32_t v; std::memcpy(&v, p, 4); return v; }
void PutI32(uint8_t* p, int32_t v) { std::memcpy(p, &v, 4); }
void PutI16(uint8_t* p, int16_t v) { std::memcpy(p, &v, 2); }

// The bytes of a fixed text field up to its first NUL.
std::string FieldBytes(const uint8_t* p, std::size_t n)
{
    const void* nul = std::memchr(p, 0, n);
    return std::string(reinterpret_cast<const char*>(p), nul ? static_cast<const uint8_t*>(nul) - p : n);
}

// GBK bytes of a UTF-8 text into a field of n bytes, leaving room for a terminator and never
// splitting a character.
void PutText(uint8_t* p, std::size_t n, const std::string& utf8)
{
    std::memset(p, 0, n);
    if (n == 0)
        return;
    const std::string gbk = plat::toGbk(utf8);
    std::size_t len = 0;
    while (len < gbk.size()) {
        const std::size_t step = (uint8_t(gbk[len]) >= 0x81 && len + 1 < gbk.size()) ? 2 : 1;
        if (len + step > n - 1)
            break;
        len += step;
    }
    std::memcpy(p, gbk.data(), len);
}

// The text of a wire field: GBK bytes to UTF-8.
std::string FieldText(const uint8_t* p, std::size_t n) { return plat::fromGbk(FieldBytes(p, n)); }

std::unique_ptr<std::vector<uint8_t>> NewRequest(std::size_t size, uint16_t type, uint8_t index, int16_t count,
                                                 int16_t option)
{
    auto r = std::make_unique<std::vector<uint8_t>>(size, 0);
    uint8_t* p = r->data();
    std::memcpy(p, &type, 2);
    p[2] = index;
    PutI16(p + 16, count);
    PutI16(p + 18, option);
    return r;
}

} // namespace

int32_t InfoIndex::date() const { return GetI32(bytes.data() + kItemDateAt); }
int32_t InfoIndex::secondKey() const { return GetI32(bytes.data() + kItemSecondKeyAt); }
std::string InfoIndex::title() const { return FieldText(bytes.data() + kItemTitleAt, kInfoTitleBytes); }
std::string InfoIndex::titleBytes() const { return FieldBytes(bytes.data() + kItemTitleAt, kInfoTitleBytes); }
std::string InfoIndex::filePath() const { return FieldText(bytes.data() + kItemPathAt, kInfoItemPathBytes); }
int32_t InfoIndex::offset() const { return GetI32(bytes.data() + kItemOffsetAt); }
int32_t InfoIndex::length() const { return GetI32(bytes.data() + kItemLengthAt); }
int16_t InfoIndex::loginType() const
{
    int16_t v;
    std::memcpy(&v, bytes.data() + kItemLoginTypeAt, 2);
    return v;
}
int32_t InfoIndex::field32(int at) const
{
    return at >= 0 && at + 4 <= kInfoIndexSize ? GetI32(bytes.data() + at) : 0;
}
void InfoIndex::setField32(int at, int32_t v)
{
    if (at >= 0 && at + 4 <= kInfoIndexSize) PutI32(bytes.data() + at, v);
}
void InfoIndex::setDate(int32_t v) { PutI32(bytes.data() + kItemDateAt, v); }
void InfoIndex::setSecondKey(int32_t v) { PutI32(bytes.data() + kItemSecondKeyAt, v); }
std::string InfoIndex::author() const { return FieldText(bytes.data() + kItemAuthorAt, kItemAuthorBytes); }
std::string InfoIndex::sourceName() const { return FieldText(bytes.data() + kItemSourceAt, kItemSourceBytes); }
void InfoIndex::setAuthor(const std::string& utf8) { PutText(bytes.data() + kItemAuthorAt, kItemAuthorBytes, utf8); }
void InfoIndex::setSourceName(const std::string& utf8)
{
    PutText(bytes.data() + kItemSourceAt, kItemSourceBytes, utf8);
}
void InfoIndex::setTitle(const std::string& utf8) { PutText(bytes.data() + kItemTitleAt, kInfoTitleBytes, utf8); }
void InfoIndex::setFilePath(const std::string& utf8)
{
    PutText(bytes.data() + kItemPathAt, kInfoItemPathBytes, utf8);
}
void InfoIndex::setOffset(int32_t v) { PutI32(bytes.data() + kItemOffsetAt, v); }
void InfoIndex::setLength(int32_t v) { PutI32(bytes.data() + kItemLengthAt, v); }
void InfoIndex::setLoginType(int16_t v) { PutI16(bytes.data() + kItemLoginTypeAt, v); }

const uint8_t* FindInfoItems(const uint8_t* buffer, std::size_t length, int& count)
{
    count = 0;
    if (!buffer)
        return nullptr;
    const auto startsWith = [&](const char* head) {
        const std::size_t n = std::strlen(head);
        return length >= n && std::memcmp(buffer, head, n) == 0;
    };
    std::size_t from = 0;
    static const char kJarrow[8] = {'J', 'A', 'R', 'R', 'O', 'W', 0, 0};
    const bool jarrow = length >= sizeof kJarrow && std::memcmp(buffer, kJarrow, sizeof kJarrow) == 0;
    if (startsWith("ktinfo") || startsWith("CASTLAKE") || startsWith("NewsSend") || jarrow) {
        if (length % kInfoIndexSize != kInfoHeadSize)
            return nullptr;
        from = kInfoHeadSize;
    } else if (length % kInfoIndexSize == kInfoHeadSize) {
        from = kInfoHeadSize;
    } else if (length % kInfoIndexSize != 0) {
        return nullptr;
    }
    const std::size_t n = (length - from) / kInfoIndexSize;
    if (n == 0 || n > std::size_t(INT32_MAX))
        return nullptr;
    count = int(n);
    return buffer + from;
}

std::vector<InfoIndexRecord> ReadInfoIndexFile(const std::string& indexFile)
{
    std::vector<InfoIndexRecord> out;
    if (indexFile.empty() || !plat::fileExists(indexFile))
        return out;
    const int64_t size = plat::fileSize(indexFile);
    if (size == 0) {
        plat::removeFile(indexFile);
        return out;
    }
    if (size < 0 || size % kInfoIndexRecordSize != 0)
        return out;
    std::string bytes;
    if (!plat::readFile(indexFile, bytes) || bytes.size() % kInfoIndexRecordSize != 0)
        return out;
    for (std::size_t at = 0; at < bytes.size(); at += kInfoIndexRecordSize) {
        const auto* p = reinterpret_cast<const uint8_t*>(bytes.data()) + at;
        InfoIndexRecord r;
        std::memcpy(r.item.bytes.data(), p, kInfoIndexSize);
        std::memcpy(r.code.data(), p + kInfoIndexSize, 8);
        r.source = FieldText(p + kInfoIndexSize + 8, kInfoIndexRecordSize - kInfoIndexSize - 8);
        out.push_back(std::move(r));
    }
    return out;
}

bool SameInfoItem(const InfoIndex& a, const InfoIndex& b)
{
    return a.date() == b.date() && a.secondKey() == b.secondKey() &&
           plat::equalsNoCase(a.titleBytes(), b.titleBytes());
}

bool InfoIndexContains(const InfoIndex& item, const std::string& indexFile)
{
    for (const InfoIndexRecord& r : ReadInfoIndexFile(indexFile))
        if (SameInfoItem(r.item, item))
            return true;
    return false;
}

bool AppendInfoIndexEntry(const InfoIndex* item, const CodeInfo* code, const std::string& keyFormat,
                          const std::string& provider, const std::string& key, const std::string& settingsFile,
                          const std::string& indexFile)
{
    if (!item || indexFile.empty() || InfoIndexContains(*item, indexFile))
        return false;
    const std::array<uint8_t, kInfoIndexRecordSize> record =
        EncodeInfoIndexRecord(*item, code, JoinInfoSourceEntry(keyFormat, provider, key, settingsFile));
    plat::File file;
    if (!file.open(indexFile, plat::File::Mode::readWrite, true))
        return false;
    // Only whole records are kept before the new one.
    const int64_t whole = file.length() / kInfoIndexRecordSize * kInfoIndexRecordSize;
    return file.seek(whole) && file.write(record.data(), record.size()) && file.setLength(whole + kInfoIndexRecordSize);
}

std::array<uint8_t, kInfoIndexRecordSize> EncodeInfoIndexRecord(const InfoIndex& item, const CodeInfo* code,
                                                                 const std::string& source)
{
    std::array<uint8_t, kInfoIndexRecordSize> record{};
    std::memcpy(record.data(), item.bytes.data(), kInfoIndexSize);
    if (code)
        code->toBytes(record.data() + kInfoIndexSize);
    PutText(record.data() + kInfoIndexSize + 8, kInfoIndexRecordSize - kInfoIndexSize - 8, source);
    return record;
}

bool ClearInfoIndex(const std::string& indexFile, bool remove)
{
    if (indexFile.empty())
        return false;
    if (remove) {
        plat::removeFile(indexFile);
        return true;
    }
    plat::File file;
    return file.open(indexFile, plat::File::Mode::readWrite, true) && file.setLength(0);
}

std::string InfoRequestLabel(const uint8_t* body)
{
    if (!body)
        return std::string();
    const std::string title = FieldText(body + (kReqTitleAt - 20), kInfoTitleBytes);
    const std::string path = FieldText(body + (kReqPathAt - 20), kInfoRequestPathBytes);
    return title + "-" + plat::fileName(plat::nativePath(path));
}

std::unique_ptr<std::vector<uint8_t>> LoadLocalInfoData(const CodeInfo* code, uint8_t index, int type,
                                                        const std::string& keyFormat, int32_t keyValue,
                                                        const InfoIndex* item, const std::string& provider,
                                                        const std::string& key, const std::string& settingsFile)
{
    if ((type & 0x1F00) != 0x0500)
        return nullptr;
    auto request = NewRequest(kInfoRequestSize, uint16_t(type), index, 50, 0);
    uint8_t* p = request->data();
    const bool infoServer = plat::equalsNoCase(settingsFile, "secrettree.ini") ||
                            plat::equalsNoCase(settingsFile, "baseinfotree.ini");
    p[3] = uint8_t((infoServer ? 3 : 1) << 2);
    PutI32(p + 4, keyValue);
    const std::string source = JoinInfoSourceEntry(keyFormat, provider, key, settingsFile);
    std::string path;
    std::string folder;
    bool done = false;
    switch (type) {
    case 0x0501:
    case 0x0502:
        if (GetInfoListPath(code, keyFormat, &path, &folder, provider, key, settingsFile, nullptr)) {
            PutText(p + kReqPathAt, kInfoRequestPathBytes, path);
            if (code)
                code->toBytes(p + 8);
            PutText(p + kReqSourceAt, kInfoSourceBytes, source);
            done = true;
        }
        break;
    case 0x0503:
    case 0x0507: {
        const std::string itemPath = item ? item->filePath() : std::string();
        if (GetInfoContentPath(code, item ? &itemPath : nullptr, keyFormat, &path, &folder, provider, key,
                               settingsFile, nullptr)) {
            if (key == "实时解盘" && settingsFile.empty() && item)
                SetRequestServerKind(p, kInfoRequestSize, item->loginType());
            if (item)
                std::memcpy(p + kReqTitleAt, item->bytes.data() + kItemTitleAt, kInfoTitleBytes);
            PutText(p + kReqPathAt, kInfoRequestPathBytes, path);
            if (code)
                code->toBytes(p + 8);
            PutText(p + kReqSourceAt, kInfoSourceBytes, source);
            if (item) {
                PutI32(p + kReqStartAt, item->offset());
                PutI32(p + kReqEndAt, item->offset() + item->length());
            }
            done = true;
        }
        break;
    }
    case 0x0504:
        if (item)
            std::memcpy(p + kReqTitleAt, item->bytes.data() + kItemTitleAt, kInfoTitleBytes);
        PutText(p + kReqPathAt, kInfoRequestPathBytes, keyFormat);
        GetUserInfoFolder();
        done = true;
        break;
    default:
        break;
    }
    return done ? std::move(request) : nullptr;
}

std::unique_ptr<std::vector<uint8_t>> BuildInfoFileRequest(const std::string& filePath, uint8_t index,
                                                           bool noDigest, int32_t startValue, int16_t option)
{
    if (filePath.empty())
        return nullptr;
    auto request = NewRequest(kInfoFileRequestSize, 0x0505, index, 51, option);
    uint8_t* p = request->data();
    const std::string native = plat::nativePath(filePath);
    const std::string name = plat::fileName(native);
    PutText(p + kReqPathAt, kInfoRequestPathBytes, name);
    if (!noDigest) {
        ReadFileDigest(p + 20, plat::folderOf(native), name, kDownloadDigestFile);
        p[32] = 1;
    }
    if (startValue != 0)
        PutI32(p + 20, startValue);
    return request;
}

std::unique_ptr<std::vector<uint8_t>> BuildVersionRequest(const std::string& filePath, uint8_t index,
                                                          int16_t option, int kindValue, int flag)
{
    if (filePath.empty())
        return nullptr;
    auto request = NewRequest(kVersionRequestSize, 0x0405, index, 35, 0);
    uint8_t* p = request->data();
    PutI16(p + 20, option);
    if (flag == 0 && kindValue == 0x0405)
        PutI32(p + 24, IniGetIntDef(kCommSiteSection, "当前版本号", 0, filePath));
    PutText(p + 36, 256, filePath);
    return request;
}

bool GetInfoFilePath(int kind, const CommEventRecord* event, std::vector<InfoIndex>* items,
                     std::vector<InfoDateGroup>* groups, bool flag)
{
    if ((!items && !groups && !flag) || !event || event->word4 != 4 || !event->data)
        return false;
    const uint8_t* p = event->data;
    const int total = event->total;
    if (total < kAnswerDataAt)
        return false;
    uint16_t type;
    std::memcpy(&type, p, 2);
    if (type != 0x0501 && type != 0x0502)
        return false;
    std::string keyFormat, provider, key, settingsFile;
    ParseInfoSourceEntry(FieldText(p + kAnswerSourceAt, kInfoSourceBytes), keyFormat, provider, key, settingsFile);
    if (keyFormat.empty())
        return false;
    const char* expected = nullptr;
    switch (kind) {
    case 80: expected = "%sF10资讯路径"; break;
    case 96: expected = "%s分时资讯路径"; break;
    case 101: expected = "%s特色资讯路径"; break;
    case 105: expected = "%s盘后资讯路径"; break;
    case 130: expected = kReportInfoKeyFormat; break;
    default: return false;
    }
    if (!plat::equalsNoCase(keyFormat, expected))
        return false;
    const int32_t length = GetI32(p + kAnswerLengthAt);
    // The item bytes must all be in the answer.
    if (length < 0 || int64_t(kAnswerDataAt) + length > total)
        return false;
    int count = 0;
    const uint8_t* first = FindInfoItems(p + kAnswerDataAt, std::size_t(length), count);
    if (!first)
        return false;
    if (items) {
        items->clear();
        for (int i = 0; i < count; ++i) {
            InfoIndex item;
            std::memcpy(item.bytes.data(), first + std::size_t(i) * kInfoIndexSize, kInfoIndexSize);
            items->push_back(item);
        }
    }
    if (groups) {
        for (int i = 0; i < count; ++i) {
            InfoIndex item;
            std::memcpy(item.bytes.data(), first + std::size_t(i) * kInfoIndexSize, kInfoIndexSize);
            if (item.date() == 0)
                continue;
            // Titles are cut after 62 bytes, never inside a character.
            std::string title = item.titleBytes();
            std::size_t cut = 0;
            while (cut < title.size()) {
                const std::size_t step = uint8_t(title[cut]) >= 0x81 ? 2 : 1;
                if (cut + step > std::size_t(kGroupTitleBytes))
                    break;
                cut += step;
            }
            std::memset(item.bytes.data() + kItemTitleAt + std::min(cut, title.size()), 0,
                        kInfoTitleBytes - std::min(cut, title.size()));
            if (groups->empty() || groups->back().date != item.date())
                groups->push_back({item.date(), {}});
            groups->back().items.push_back(item);
        }
    }
    return true;
}

int FilterInfoItemsByWords(const InfoIndex* items, int count, std::vector<const InfoIndex*>& out,
                           const std::vector<std::string>& words, const std::atomic<int>* stop)
{
    out.clear();
    for (int i = 0; items && i < count; ++i) {
        if (stop && *stop == 3)
            break;
        const std::string title = items[i].title();
        bool all = true;
        for (const std::string& w : words)
            all = all && title.find(w) != std::string::npos;
        if (all)
            out.push_back(&items[i]);
    }
    return int(out.size());
}

int FilterInfoItemsByDate(const InfoIndex* items, int count, std::vector<const InfoIndex*>& out, int32_t first,
                          int32_t last, const std::atomic<int>* stop)
{
    out.clear();
    if (first == 0 && last == 0)
        return 0;
    for (int i = 0; items && i < count; ++i) {
        if (stop && *stop == 3)
            break;
        if (items[i].date() >= first && items[i].date() <= last)
            out.push_back(&items[i]);
    }
    return int(out.size());
}

int SplitInfoLines(const char* text, int length, std::vector<std::pair<std::string, int>>* out)
{
    if (!text || !out || length < 1)
        return 0;
    out->clear();
    const std::string_view all(text, std::size_t(length));
    std::size_t from = 0;
    while (from < all.size()) {
        const std::size_t end = all.find("\r\n", from);
        if (end == std::string_view::npos) {
            out->emplace_back(std::string(all.substr(from)), 0);
            break;
        }
        out->emplace_back(std::string(all.substr(from, end - from)), 0);
        from = end + 2;
    }
    return 130;
}

namespace {

bool Stopped(const std::atomic<int>* stop) { return stop && (*stop == 3 || *stop == 4); }

void SearchTree(const std::string& folder, const std::vector<std::string>& words, int32_t first, int32_t last,
                const std::string& provider, const std::string& key, const std::string& settingsFile,
                const std::string& indexFile, const std::string& extension,
                const std::function<void(const std::string&)>& status, const std::atomic<int>* stop)
{
    for (const plat::DirEntry& e : plat::listDir(folder)) {
        if (Stopped(stop))
            return;
        const std::string path = folder + e.name;
        if (e.isDir) {
            // Links are not followed, so a loop of links cannot keep the walk going.
            if (!e.isLink)
                SearchTree(path + "/", words, first, last, provider, key, settingsFile, indexFile, extension, status,
                           stop);
            continue;
        }
        if (!plat::equalsNoCase(plat::extensionOf(e.name), extension))
            continue;
        if (status)
            status(path);
        std::string bytes;
        if (!plat::readFile(path, bytes))
            continue;
        int count = 0;
        const uint8_t* at = FindInfoItems(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), count);
        if (!at)
            continue;
        std::vector<InfoIndex> items(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i)
            std::memcpy(items[i].bytes.data(), at + std::size_t(i) * kInfoIndexSize, kInfoIndexSize);
        std::vector<const InfoIndex*> hits;
        if (!words.empty())
            FilterInfoItemsByWords(items.data(), count, hits, words, stop);
        else
            FilterInfoItemsByDate(items.data(), count, hits, first, last, stop);
        for (const InfoIndex* hit : hits)
            AppendInfoIndexEntry(hit, nullptr, "%s特色资讯路径", provider, key, settingsFile, indexFile);
    }
}

} // namespace

void SearchInfoFolder(const std::string& folder, const std::vector<std::string>& words, int32_t first, int32_t last,
                      const std::string& provider, const std::string& key, const std::string& settingsFile,
                      const std::string& indexFile, const std::string& extension,
                      const std::function<void(const std::string&)>& status, const std::atomic<int>* stop)
{
    if (Stopped(stop) || (words.empty() && first == 0 && last == 0))
        return;
    const std::string root = plat::withSlash(plat::nativePath(folder));
    if (!plat::dirExists(root))
        return;
    SearchTree(root, words, first, last, provider, key, settingsFile, indexFile, extension, status, stop);
}
