#include "app/mainframe/IndexStrip.h"

#include <algorithm>

#include "frame/ChildFrames.h"
#include "app/KtControlApp.h"
#include "app/mainframe/KtStatusWnd.h"
#include "chart/objects/KtRequest.h"
#include "chart/objects/RequestBatch.h"
#include "common/FolderBuilder.h"
#include "common/ValueFormat.h"
#include "common/settings/IniFile.h"
#include "common/settings/PublicData.h"
#include "common/instruments/MarketTypes.h"
#include "common/instruments/StockLookup.h"
#include "view/FloatWatchCodes.h"
#include "frame/KtChildFrame.h"
#include "common/instruments/MarketCode.h"
#include "platform/base/Archive.h"
#include "platform/base/DamagedFiles.h"
#include "platform/base/NumberText.h"
#include "platform/base/Path.h"
#include "platform/base/Text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

std::unique_ptr<CIndexStrip> g_pIndexStrip;
std::unique_ptr<std::vector<DrawIndexInfo>> g_pIndexCells;

constexpr std::int32_t kHeaderWord1 = 1;
// A strip file is a few hundred bytes; anything near this is no strip file.
constexpr std::uint64_t kMaxStripFileBytes = 1 << 20;
constexpr std::uint16_t kStripForex = 0x8000;
constexpr std::uint16_t kStripStocks = 0x1000;
constexpr std::uint16_t kStripHongKong = 0x2000;
constexpr const char* kStripColourName = "状态条文本";
constexpr const char* kStripFontName = "指数条";
constexpr std::size_t kAnswerCount = 16;
constexpr std::size_t kAnswerRecords = 20;
constexpr std::size_t kAnswerRecordSize = CodeInfo::kImageSize + kQuoteSnapshotSize;

std::string StripProfilePath()
{
    if (CKtControlApp* app = GetKtControlApp()) return app->GetProfileFile();
    return CPublicData::MainProfilePath();
}

std::string Printf(const char* format, double v)
{
    char buf[64];
    plat::formatC(buf, sizeof buf, format, v);
    return buf;
}

void ReplaceFirst(std::string& text, char c)
{
    if (!text.empty()) text[0] = c;
}

} // namespace

std::int32_t SnapshotField(const QuoteSnapshot& s, std::size_t offset)
{
    return std::int32_t(std::uint32_t(s[offset]) | std::uint32_t(s[offset + 1]) << 8 |
                        std::uint32_t(s[offset + 2]) << 16 | std::uint32_t(s[offset + 3]) << 24);
}

IndexSlotPlan PlanIndexSlot(const int widths[4], int room, int quarterGap, int minGap)
{
    IndexSlotPlan plan;
    // Dropped in this order while the rest does not fit with a gap of minGap.
    constexpr int kDropOrder[] = {kCellChange, kCellPercent};
    const auto fits = [&](int& sum, int& gaps) {
        sum = 0;
        gaps = -1;
        for (int k = 0; k < 4; ++k)
            if (plan.shown[k]) {
                sum += widths[k];
                ++gaps;
            }
        return sum + gaps * minGap <= room;
    };
    int sum = 0, gaps = 0;
    for (int drop : kDropOrder) {
        if (fits(sum, gaps)) break;
        plan.shown[drop] = false;
    }
    fits(sum, gaps);
    const int spare = gaps > 0 ? (room - sum) / gaps : 0;
    plan.gap = std::max(minGap, std::min(quarterGap, spare));
    plan.nameWidth = std::clamp(room - (sum - widths[kCellName]) - gaps * plan.gap, 0, widths[kCellName]);
    return plan;
}

CIndexStrip::CIndexStrip() { Clear(); }

void CIndexStrip::Clear()
{
    for (IndexStripEntry& e : m_entries) {
        e.info.Clear();
        e.quote.fill(0);
    }
    m_nPage = 0;
    m_nPeriod = kDefaultPagePeriod;
    m_bShowThird = 0;
    m_bShowFourth = 0;
}

std::string CIndexStrip::FilePath() { return GetUserDataPath(kFolderUserDefineIndexFile); }

int CIndexStrip::LastPageInUse() const
{
    int last = 0;
    for (int page = 0; page < kIndexPages; ++page)
        for (int slot = 0; slot < kIndexSlots; ++slot)
            if (Entry(slot, page).HasInstrument()) last = page;
    return last;
}

void CIndexStrip::ShowPage(int page)
{
    if (page < 0 || page >= kIndexPages) {
        m_nPage = m_nPage + 1 > LastPageInUse() ? 0 : m_nPage + 1;
    } else {
        m_nPage = page;
    }
    for (int slot = 0; slot < kIndexSlots; ++slot) {
        const IndexStripEntry& e = Entry(slot, m_nPage);
        if (e.HasInstrument()) UpdateIndexStripSlot(e.info.key, nullptr, true);
    }
}

int CIndexStrip::FindEntry(const CodeInfo& code, bool currentPageOnly, IndexStripEntry** entry)
{
    const int first = currentPageOnly ? m_nPage : 0;
    const int last = currentPageOnly ? m_nPage : kIndexPages - 1;
    for (int page = first; page <= last; ++page)
        for (int slot = 0; slot < kIndexSlots; ++slot) {
            IndexStripEntry& e = Entry(slot, page);
            if (e.HasInstrument() && e.info.key == code) {
                if (entry) *entry = &e;
                return slot * kCellsPerSlot;
            }
        }
    return -1;
}

int CIndexStrip::CollectEntries(std::vector<const StockUserInfo*>& out) const
{
    int n = 0;
    for (int page = 0; page < kIndexPages; ++page)
        for (int slot = 0; slot < kIndexSlots; ++slot)
            if (Entry(slot, page).HasInstrument()) {
                out.push_back(&Entry(slot, page).info);
                ++n;
            }
    return n;
}

int CIndexStrip::LoadOrSave(bool load) { return load ? Load(FilePath()) : Save(FilePath()); }

int CIndexStrip::Load(const std::string& path)
{
    if (!plat::fileExists(path)) return 0;
    const std::string profile = StripProfilePath();
    m_bShowThird = std::uint8_t(IniGetIntDef(kIndexStripSection, kShowThirdKey, 0, profile) != 0);
    m_bShowFourth = std::uint8_t(IniGetIntDef(kIndexStripSection, kShowFourthKey, 0, profile) != 0);
    plat::Archive ar;
    std::int32_t header[4] = {};
    std::int32_t period = 0;
    bool ok = ar.loadFile(path, kMaxStripFileBytes);
    for (std::int32_t& h : header) ok = ok && ar.readI32(h);
    ok = ok && ar.readI32(period);
    std::array<IndexStripEntry, kIndexEntries> read;
    for (int page = 0; ok && page < kIndexPages; ++page)
        for (int slot = 0; ok && slot < kIndexSlots; ++slot)
            ok = read[kIndexPages * slot + page].info.Serialize(ar.reader());
    if (!ok || ar.failed()) {
        // A damaged file is kept aside rather than deleted, so the user's strip can be mended.
        plat::setAsideDamagedFile(path);
        return 0;
    }
    for (int i = 0; i < kIndexEntries; ++i) {
        m_entries[i].info.CopyFrom(&read[i].info);
        m_entries[i].quote.fill(0);
    }
    m_nPeriod = period;
    return 1;
}

int CIndexStrip::Save(const std::string& path) const
{
    plat::Archive ar;
    ar.writeI32(0);
    ar.writeI32(kHeaderWord1);
    ar.writeI32(0);
    ar.writeI32(0);
    ar.writeI32(m_nPeriod);
    for (int page = 0; page < kIndexPages; ++page)
        for (int slot = 0; slot < kIndexSlots; ++slot) Entry(slot, page).info.Serialize(ar.writer());
    const std::string profile = StripProfilePath();
    IniWriteInt(kIndexStripSection, kShowThirdKey, m_bShowThird, profile);
    IniWriteInt(kIndexStripSection, kShowFourthKey, m_bShowFourth, profile);
    return ar.saveToFile(path) ? 1 : 0;
}

CIndexStrip* GetIndexStrip() { return g_pIndexStrip.get(); }

CIndexStrip* CreateIndexStrip()
{
    if (!g_pIndexStrip) {
        g_pIndexStrip = std::make_unique<CIndexStrip>();
        g_pIndexStrip->LoadOrSave(true);
    }
    return g_pIndexStrip.get();
}

void DestroyIndexStrip()
{
    if (!g_pIndexStrip) return;
    g_pIndexStrip->LoadOrSave(false);
    g_pIndexStrip.reset();
}

bool HasIndexStripCells() { return g_pIndexCells != nullptr; }
void FreeIndexStripCells() { g_pIndexCells.reset(); }

std::vector<DrawIndexInfo>& GetIndexStripCells()
{
    if (!g_pIndexCells) {
        g_pIndexCells = std::make_unique<std::vector<DrawIndexInfo>>(kIndexCells);
        ResetIndexStripCells(0);
    }
    return *g_pIndexCells;
}

void ResetIndexStripCells(int page)
{
    std::vector<DrawIndexInfo>& cells = GetIndexStripCells();
    CPublicData* pd = GetPublicData();
    ColorProperty* colour = pd->FindColorEntry(kStripColourName);
    FontProperty* font = pd->FindFontEntry(kStripFontName);
    CIndexStrip* strip = GetIndexStrip();
    for (DrawIndexInfo& c : cells) c.text.clear();
    for (int slot = 0; slot < kIndexSlots; ++slot) {
        DrawIndexInfo* cell = &cells[slot * kCellsPerSlot];
        // The name cell keeps the slot's instrument, so its quotes find their cells.
        cell[kCellName].info.Clear();
        std::string name;
        if (strip && page >= 0 && page < kIndexPages) {
            const IndexStripEntry& e = strip->Entry(slot, page);
            if (e.HasInstrument()) cell[kCellName].info.CopyFrom(&e.info);
            name = e.info.GetName();
        }
        cell[kCellName].text = " " + name;
        cell[kCellName].colour = colour;
        cell[kCellName].font = font;
        cell[kCellPrice].text = kPricePlaceholder;
        cell[kCellChange].text = kChangePlaceholder;
        cell[kCellPercent].text = kPercentPlaceholder;
        cell[kCellPrice].colour = cell[kCellChange].colour = cell[kCellPercent].colour = nullptr;
        cell[kCellAmount].text = kAmountPlaceholder;
        cell[kCellAmount].colour = colour;
    }
}

void UpdateIndexStripSlot(const CodeInfo& code, const std::uint8_t* quote, bool currentPageOnly)
{
    if (code.isEmpty()) return;
    std::vector<DrawIndexInfo>& cells = GetIndexStripCells();
    const StockUserInfo* record = FindStockByCodeInfo(&code, false);
    CIndexStrip* strip = GetIndexStrip();
    if (!record || !strip) return;
    IndexStripEntry* entry = nullptr;
    const int first = strip->FindEntry(code, currentPageOnly, &entry);
    if (first < 0 || !entry) return;
    DrawIndexInfo* cell = &cells[first];
    if (quote) {
        std::copy(quote, quote + kQuoteSnapshotSize, entry->quote.begin());
        const std::string entryCode = entry->info.key.codeText();
        if (cell[kCellName].info.key.codeText() != entryCode && std::string(plat::trimBlanks(cell[kCellName].text)) != entryCode)
            return;
    }
    const QuoteSnapshot& q = entry->quote;

    cell[kCellName].info.CopyFrom(record);
    const std::string name = record->GetName();
    cell[kCellName].text = " " + (name.empty() ? record->key.codeText() : name);

    const double d = GetBoursePriceDivisor(&code);
    const std::int32_t price = SnapshotField(q, kSnapshotPrice);
    std::int32_t prev = SnapshotField(q, kSnapshotPrevClose);
    if (prev < 1) prev = record->preClose;
    const double change = price < 1 || prev < 1 ? 0.0 : double(price - prev) / d;
    const char sign = change < 0 ? '-' : change == 0 ? '=' : '+';

    const auto category = std::uint16_t(code.market & 0xF000);
    const double shown = double(price) / d;
    if (category == kStripForex) {
        const int decimals = shown >= 10000 ? 0 : shown >= 1000 ? 1 : shown > 99 ? 2 : shown > 9 ? 3 : 4;
        const std::string format = "+%." + std::to_string(decimals) + "lf ";
        cell[kCellPrice].text = Printf(format.c_str(), shown);
    } else {
        cell[kCellPrice].text = Printf("+%.2lf ", shown);
    }
    ReplaceFirst(cell[kCellPrice].text, sign);
    cell[kCellChange].text = Printf("+%.2lf", std::fabs(change));
    ReplaceFirst(cell[kCellChange].text, sign);

    const std::int32_t amount = SnapshotField(q, kSnapshotAmount);
    if (category == kStripStocks || category == kStripHongKong) {
        cell[kCellAmount].text = IsStockMarketCode(code.market) ? Printf(" %.2lf亿", amount / 1000000.0)
                                                                : Printf(" %.2lf万", amount / 10000.0);
    } else {
        cell[kCellAmount].text = " ";
    }

    // Without a previous close there is nothing to divide by: the placeholder stays.
    if (prev >= 1) {
        std::string percent;
        const std::int64_t diff = (std::int64_t(price) - prev) * 100;
        if (diff >= INT32_MIN && diff <= INT32_MAX)
            FormatLongValue(std::int32_t(diff), 0, prev, 2, percent, kFmtPercent);
        else
            FormatDoubleValue(double(diff), 0, prev, 2, percent, kFmtPercent);
        if (!percent.empty()) ReplaceFirst(percent, sign);
        cell[kCellPercent].text = percent;
    } else {
        cell[kCellPercent].text = kPercentPlaceholder;
    }
    if (CKtStatusWnd* wnd = g_pStatusWnd) wnd->OnIndexStripChanged(nullptr);
}

int OnIndexStripAnswer(const std::uint8_t* answer, std::size_t length)
{
    if (!answer || length < kAnswerRecords) return -1;
    const std::size_t count = std::size_t(answer[kAnswerCount]) | std::size_t(answer[kAnswerCount + 1]) << 8;
    if (kAnswerRecords + count * kAnswerRecordSize > length) return -1;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* rec = answer + kAnswerRecords + i * kAnswerRecordSize;
        UpdateIndexStripSlot(CodeInfo::fromBytes(rec), rec + CodeInfo::kImageSize, false);
    }
    if (CKtStatusWnd* wnd = g_pStatusWnd) wnd->OnIndexStripChanged(nullptr);
    return int(count);
}

int RequestIndexStripQuotes()
{
    const int page = GetIndexStrip() ? GetIndexStrip()->m_nPage : 0;
    ResetIndexStripCells(page);
    const std::uint8_t serial = NextRequestSerial(1);
    std::vector<KtRequestBuffer> requests;
    const int n = LoadFloatWatchCodes(requests);
    if (n <= 0) return n;
    CKtChildFrame* frame = GetCurrentChildFrame();
    std::vector<CodeInfo> codes;
    std::vector<StockUserInfo*> stocks;
    if (frame) frame->BuildPageCodes(&stocks, -1, nullptr, nullptr);
    for (const StockUserInfo* stock : stocks)
        if (stock) codes.push_back(stock->key);
    std::vector<std::uint16_t> lengths;
    for (const KtRequestBuffer& r : requests) lengths.push_back(std::uint16_t(std::min<std::size_t>(r.size(), 0xFFFF)));
    // The packet carries the first part's server kind.
    const std::uint8_t kind = !requests.empty() && requests[0].size() > kRequestKindAt ? requests[0][kRequestKindAt] : 0;
    KtRequestBuffer packet;
    if (!BuildCombinedRequest(serial, requests, lengths, codes, false, 0, 0, kind, &packet) || !frame) return n;
    frame->SendRequest(packet.data(), int(packet.size()), nullptr, 0, 0, nullptr, 0);
    return n;
}
