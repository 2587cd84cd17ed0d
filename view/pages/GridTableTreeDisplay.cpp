#include "view/pages/GridTableTreeDisplay.h"

#include "chart/objects/KtRequest.h"
#include "chart/objects/RequestBatch.h"
#include "common/FolderBuilder.h"
#include "common/instruments/StockLookup.h"
#include "common/ValueFormat.h"
#include "common/blocks/BlockFiles.h"
#include "common/settings/PublicData.h"
#include "controls/OstMenu.h"
#include "common/instruments/StockUserInfo.h"
#include "dialogs/DlgNewBlock.h"
#include "host/CommandIds.h"
#include "host/WorkspaceFrames.h"
#include "platform/base/NumberText.h"
#include "platform/base/Path.h"
#include "platform/base/Profile.h"
#include "platform/controls/MessageBox.h"
#include "platform/controls/Resources.h"
#include "platform/ui/Input.h"
#include "quote/AnswerWalk.h"
#include "quote/GridHost.h"
#include "data/comm/QuoteListRequest.h"
#include "common/instruments/RealTimeRecord.h"
#include "common/instruments/MarketTypes.h"
#include "quote/resources/QuoteResources.h"
#include "quote/tree/MiniQuoteWindow.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

using plat::TreeItem;
using namespace treepage;

namespace {

// The request header: type, serial, owner word, code, count; the codes from 20.
constexpr std::size_t kTreeHeaderSize = 20;
constexpr std::size_t kTreeSerialAt = 2;
constexpr std::size_t kTreeOwnerAt = 4;
constexpr std::size_t kTreeCodeAt = 8;
constexpr std::size_t kTreeCountAt = 16;

std::string TreeTrim(const std::string& s)
{
    std::size_t a = 0, b = s.size();
    while (a < b && (s[a] == ' ' || s[a] == '\t')) ++a;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t')) --b;
    return s.substr(a, b - a);
}

bool TreeSameText(const std::string& a, const std::string& b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Characters of a UTF-8 text (as the edit counts them).
int TreeCharCount(const std::string& s)
{
    int n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

void TreePrompt(plat::Window* owner, const std::string& text, std::uint32_t type = plat::MB_OK)
{
    plat::messageBox(owner, text, kPromptTitle, type);
}

std::vector<std::pair<std::string, std::string>> UserTabEntries(const std::vector<std::string>& blocks)
{
    std::vector<std::pair<std::string, std::string>> entries{{kSettingKey, kSettingValue}};
    for (const std::string& b : blocks)
        if (b != kFloatingBlock) entries.emplace_back(b, kEntryValue);
    return entries;
}

// The sort key of a record for price (2) or change (3) as the number its text shows.
double TreeSortKey(const StuTreeQuotedata& r, int mode)
{
    std::string text;
    const int price = r.NewPrice();
    if (mode == kSortPrice) {
        if (price == 0) return 0.0;
        FormatLongValue(price, 0, r.m_nUnit, r.m_nDecimals, text, kFmtNoPlus);
    } else {
        const int pre = r.m_StockInfo.preClose;
        const double change = pre != 0 ? double(price - pre) * 100.0 / pre : 0.0;
        FormatValue(change, 0, 1, 2, text, 0);
        if (pre == 0 || text == NoValueText()) return 0.0;
    }
    return plat::atofC(TreeTrim(text).c_str());
}

} // namespace

// ---- construction and the user-block sync ---------------------------------------------------

void CGridTableTreeDisplay::SyncUserBlocks()
{
    const std::vector<std::string> blocks = plat::profile::keyNames(kUserBlockSection, UserBlockDefPath());
    const std::string tab = TabFilePath();
    bool missing = false;
    for (const std::string& b : blocks) {
        if (b == kFloatingBlock) continue;
        if (plat::profile::keyNames(kUserTab, tab).empty() ||
            plat::profile::readString(kUserTab, b, "\x01", tab) == "\x01")
            missing = true;
    }
    if (missing) plat::profile::replaceSection(kUserTab, UserTabEntries(blocks), tab);
}

CGridTableTreeDisplay::CGridTableTreeDisplay() { SyncUserBlocks(); }

CGridTableTreeDisplay::~CGridTableTreeDisplay()
{
    if (exists()) destroy();
    m_ayQuoteData.clear();
    m_ayStockList.clear();
}

int CGridTableTreeDisplay::onCreate()
{
    if (CViewCutPage::onCreate() == -1) return -1;
    if (!m_wndTree.Create(kTreeStyle, plat::Rect{}, *this, kTreeId)) return -1;
    m_wndTree.m_dwOwnerFlags = kPageMode;
    m_wndTree.show(plat::SW_SHOW);
    return 0;
}

void CGridTableTreeDisplay::onSize(std::uint32_t type, int cx, int cy)
{
    CViewCutPage::onSize(type, cx, cy);
    if (isVisible() && m_wndTree.exists()) m_wndTree.moveWindow(plat::Rect{0, 0, cx, cy}, true);
}

void CGridTableTreeDisplay::RecalcPageLayout(plat::Rect rect, int)
{
    if (rect.isEmpty()) rect = clientRect();
    if (isVisible() && m_wndTree.exists()) m_wndTree.moveWindow(rect, true);
}

void CGridTableTreeDisplay::onDraw(plat::Dc&)
{
    if (m_wndTree.exists()) m_wndTree.invalidateItems();
}

int CGridTableTreeDisplay::RefreshPage(int, int)
{
    if (m_wndTree.exists()) m_wndTree.invalidateItems();
    return 1;
}

std::vector<StockUserInfo*>* CGridTableTreeDisplay::GetCodeList()
{
    return m_ayStockList.empty() ? nullptr : &m_ayStockList;
}

StuTreeQuotedata* CGridTableTreeDisplay::AddQuoteRecord()
{
    m_ayQuoteData.push_back(std::make_unique<StuTreeQuotedata>());
    return m_ayQuoteData.back().get();
}

// ---- tabs -------------------------------------------------------------------------------------

void CGridTableTreeDisplay::ClearTree()
{
    for (auto& record : m_ayQuoteData) {
        if (exists()) killTimer(std::uint32_t(record->m_nTimerId));
    }
    if (m_wndTree.exists()) {
        for (TreeItem b = m_wndTree.getRootItem(); b; b = m_wndTree.getNextSiblingItem(b))
            for (TreeItem r = m_wndTree.getChildItem(b); r; r = m_wndTree.getNextSiblingItem(r))
                if (!m_wndTree.IsBlockRow(r)) m_wndTree.setItemData(r, 0);
        m_wndTree.deleteAllItems();
    }
    m_ayQuoteData.clear();
    m_ayStockList.clear();
}

void CGridTableTreeDisplay::LoadTab(const std::string& name)
{
    if (name.empty() || !WorkspaceHasFrame()) return;
    m_strCurrentTab = name;
    StockUserInfo* last = nullptr;
    for (const std::string& key : plat::profile::keyNames(name, TabFilePath())) {
        if (key == kSettingKey) continue;
        std::vector<StockUserInfo*> stocks;
        // A refused name reads as a missing file: a node without children.
        if (IsUsableBlockName(key)) ReadBlockFile(&stocks, key, 0, nullptr, nullptr);
        const TreeItem block = m_wndTree.InsertBlockRow(key);
        m_wndTree.setItemHasChildren(block, true);
        for (StockUserInfo* stock : stocks) {
            if (!stock) continue;
            m_ayStockList.push_back(stock);
            StuTreeQuotedata* record = AddQuoteRecord();
            record->m_StockInfo.CopyFrom(stock);
            record->m_nDecimals = std::int16_t(GetPriceDecimals(&stock->key));
            record->m_nUnit = GetPriceUnit(&stock->key);
            record->m_nTimerId = std::int32_t(m_nNextTimerId++);
            m_wndTree.InsertStockRow(block, record);
            last = stock;
        }
        m_wndTree.expand(block, plat::TVE_COLLAPSE);
    }
    if (!m_pCurrentStock && last) {
        m_pCurrentStock = std::make_unique<StockUserInfo>();
        m_pCurrentStock->CopyFrom(last);
        if (IsMiniMode())
            if (MiniQuoteWindow* mini = GetMiniQuoteWindow())
                for (auto& r : m_ayQuoteData)
                    if (r->m_StockInfo.key.codeText() == last->key.codeText()) mini->ShowQuoteRecord(*r);
    }
    RestoreExpandState();
    m_wndTree.invalidateItems();
}

void CGridTableTreeDisplay::OpenTab(const std::string& name)
{
    const std::string tab = name.empty() ? m_strCurrentTab : name;
    ClearTree();
    LoadTab(tab);
}

TreeItem CGridTableTreeDisplay::FindBlockNode(const std::string& name) const
{
    for (TreeItem b = m_wndTree.getRootItem(); b; b = m_wndTree.getNextSiblingItem(b))
        if (m_wndTree.IsBlockRow(b) && TreeSameText(m_wndTree.getItemText(b), name)) return b;
    return 0;
}

void CGridTableTreeDisplay::SaveTabEntries()
{
    if (!m_wndTree.exists()) return;
    std::vector<std::string> blocks;
    for (TreeItem b = m_wndTree.getRootItem(); b; b = m_wndTree.getNextSiblingItem(b))
        blocks.push_back(m_wndTree.getItemText(b));
    std::vector<std::pair<std::string, std::string>> entries{{kSettingKey, kSettingValue}};
    for (const std::string& b : blocks)
        if (plat::isSafeFileName(b)) entries.emplace_back(b, kEntryValue);
    plat::profile::replaceSection(kUserTab, entries, TabFilePath());
}

// ---- expansion and selection ------------------------------------------------------------------

void CGridTableTreeDisplay::SaveExpandState(bool withSelection)
{
    if (IsMiniMode() || !m_wndTree.exists()) return;
    std::vector<std::pair<std::string, std::string>> entries;
    for (TreeItem b = m_wndTree.getRootItem(); b; b = m_wndTree.getNextSiblingItem(b)) {
        const std::string text = m_wndTree.getItemText(b);
        if (!plat::isSafeFileName(text)) continue;
        if (m_wndTree.isExpanded(b)) entries.emplace_back(text, "1");
        else if (m_wndTree.getChildItem(b)) entries.emplace_back(text, "0");
    }
    const std::string file = MultiFilePath();
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    plat::profile::replaceSection(kExpandSection, entries, file);
    if (withSelection) {
        const std::string code = m_pCurrentStock ? m_pCurrentStock->key.codeText() : std::string();
        plat::profile::replaceSection(kSelectSection, {{"1", m_strSelectedBlock}, {"2", code}}, file);
    }
}

void CGridTableTreeDisplay::RestoreExpandState()
{
    if (!m_wndTree.exists()) return;
    const std::string file = MultiFilePath();
    for (TreeItem b = m_wndTree.getRootItem(); b; b = m_wndTree.getNextSiblingItem(b)) {
        const std::string value = plat::profile::readString(kExpandSection, m_wndTree.getItemText(b), "", file);
        m_wndTree.expand(b, value.empty() || value == "1" ? plat::TVE_EXPAND : plat::TVE_COLLAPSE);
    }
    const std::string blockName = plat::profile::readString(kSelectSection, "1", "", file);
    const std::string code = plat::profile::readString(kSelectSection, "2", "", file);
    const TreeItem block = blockName.empty() ? 0 : FindBlockNode(blockName);
    if (!block) return;
    m_strSelectedBlock = m_wndTree.getItemText(block);
    for (TreeItem r = m_wndTree.getChildItem(block); r; r = m_wndTree.getNextSiblingItem(r)) {
        StuTreeQuotedata* record = m_wndTree.GetRecord(r);
        if (!record || record->m_StockInfo.key.codeText() != code) continue;
        if (!m_pCurrentStock) m_pCurrentStock = std::make_unique<StockUserInfo>();
        m_pCurrentStock->CopyFrom(&record->m_StockInfo);
        m_wndTree.selectItem(r);
        PointCentrePage();
        break;
    }
}

std::string CGridTableTreeDisplay::GetSelectedBlockName() const
{
    const TreeItem item = m_wndTree.exists() ? m_wndTree.getSelectedItem() : 0;
    if (!item) return {};
    if (m_wndTree.IsBlockRow(item)) return m_wndTree.getItemText(item);
    return m_wndTree.getItemText(m_wndTree.getParentItem(item));
}

void CGridTableTreeDisplay::SelectStockItem(TreeItem item)
{
    StuTreeQuotedata* record = m_wndTree.GetRecord(item);
    m_strSelectedBlock = m_wndTree.getItemText(m_wndTree.getParentItem(item));
    if (!record) return;
    if (!m_pCurrentStock) m_pCurrentStock = std::make_unique<StockUserInfo>();
    m_pCurrentStock->CopyFrom(&record->m_StockInfo);
    if (IsMiniMode())
        if (MiniQuoteWindow* mini = GetMiniQuoteWindow()) mini->ShowQuoteRecord(*record);
    PointCentrePage();
    SaveExpandState(true);
}

void CGridTableTreeDisplay::OnLButtonDown(std::uint32_t, int, int)
{
    const TreeItem item = m_wndTree.exists() ? m_wndTree.getSelectedItem() : 0;
    if (!item) return;
    if (m_wndTree.IsBlockRow(item)) {
        m_strSelectedBlock = m_wndTree.getItemText(item);
        return;
    }
    SelectStockItem(item);
}

void CGridTableTreeDisplay::PointCentrePage()
{
    CViewCutPage* centre = Columns().GetLinkedCenterPage();
    if (!centre || !m_pCurrentStock) return;
    StockUserInfo* stock = FindStockByCodeInfo(&m_pCurrentStock->key, false);
    if (!stock) return;
    centre->SetCurrentStock(stock);
    if (CViewCutPage* right = Columns().GetRightChartPage()) right->SetCurrentStock(stock);
    std::vector<StockUserInfo*> list;
    CollectBlockStocks(list, FindBlockNode(m_strSelectedBlock));
    std::vector<StockUserInfo*> table;
    for (StockUserInfo* s : list)
        if (StockUserInfo* entry = FindStockByCodeInfo(&s->key, false)) table.push_back(entry);
    centre->SetCodeList(centre->GetCurrentCode(), &table, -1);
    centre->RequestPageData();
}

void CGridTableTreeDisplay::SyncSelection()
{
    CViewCutPage* centre = Columns().GetLinkedCenterPage();
    if (centre)
        if (StockUserInfo* stock = centre->GetCurrentStock(0)) {
            if (!m_pCurrentStock) m_pCurrentStock = std::make_unique<StockUserInfo>();
            m_pCurrentStock->CopyFrom(stock);
        }
    const TreeItem block = FindBlockNode(m_strSelectedBlock);
    if (!block || !m_pCurrentStock) return;
    for (TreeItem r = m_wndTree.getChildItem(block); r; r = m_wndTree.getNextSiblingItem(r))
        if (StuTreeQuotedata* record = m_wndTree.GetRecord(r))
            if (record->m_StockInfo.key.codeText() == m_pCurrentStock->key.codeText()) {
                m_wndTree.selectItem(r);
                return;
            }
}

void CGridTableTreeDisplay::CollectBlockStocks(std::vector<StockUserInfo*>& list, TreeItem block)
{
    if (!block) {
        const TreeItem selected = m_wndTree.exists() ? m_wndTree.getSelectedItem() : 0;
        block = selected ? m_wndTree.BlockOf(selected) : 0;
    }
    if (!block) return;
    for (TreeItem row = m_wndTree.getChildItem(block); row; row = m_wndTree.getNextSiblingItem(row))
        if (StuTreeQuotedata* record = m_wndTree.GetRecord(row)) list.push_back(&record->m_StockInfo);
}

void CGridTableTreeDisplay::NotifyMiniWindow(int a, int b)
{
    if (!(m_wndTree.m_dwOwnerFlags & kPageMode)) return;
    if (MiniQuoteWindow* mini = GetMiniQuoteWindow()) mini->RefreshTree(a, b);
}

// ---- double click and keys ----------------------------------------------------------------------

void CGridTableTreeDisplay::OnLButtonDblClk(std::uint32_t, int, int)
{
    auto* composite = parent() ? dynamic_cast<CViewCutPage*>(parent()->parent()) : nullptr;
    if (!composite || !composite->Composite().Center() || !composite->Composite().Right() || !composite->Composite().Left())
        return;
    composite->ShowRightSmallChart(0);
    composite->ShowLeftQuoteList(0);
    if (GridHost* host = GetGridHost()) host->RebuildPageView(host->FrameOfPage(composite), composite->Composite().Center());
    const std::string file = GetUserDataPath(kFolderSetting) + kLayoutFile;
    plat::profile::writeString(kLayoutSection, kLeftListKey, std::string("0"), file);
    plat::profile::writeString(kLayoutSection, kRightChartKey, std::string("0"), file);
}

int CGridTableTreeDisplay::OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags)
{
    switch (KeyCommandFor(PageKeyContext(), key)) {
    case KeyCommand::Swallow:
        return 0;
    case KeyCommand::LinePrev:
    case KeyCommand::LineNext:
        OnLButtonDown(0, 0, 0);
        return 0;
    default:
        if (Columns().GetLinkedCenterPage()) return CViewCutPage::OnKeyDown(key, repeat, flags);
        return 0;
    }
}

// ---- requests ---------------------------------------------------------------------------------

void CGridTableTreeDisplay::BuildQuoteRequests(std::uint8_t serial, std::vector<std::vector<std::uint8_t>>& packets,
                                               std::vector<std::uint16_t>& lengths,
                                               std::vector<StockUserInfo*>* stocks)
{
    for (const auto& record : m_ayQuoteData) {
        std::vector<std::uint8_t> p(kQuoteRequestSize, 0);
        PutRequestU16(p.data(), kQuoteRequest);
        p[kTreeSerialAt] = serial;
        PutRequestU32(p.data() + kTreeOwnerAt, m_requestOwner.GetOwnerWord());
        record->m_StockInfo.key.toBytes(p.data() + kTreeCodeAt);
        PutRequestU16(p.data() + kTreeCountAt, 1);
        record->m_StockInfo.key.toBytes(p.data() + kTreeHeaderSize);
        packets.push_back(std::move(p));
        lengths.push_back(std::uint16_t(kQuoteRequestSize));
        if (stocks) stocks->push_back(&record->m_StockInfo);
    }
}

std::uint8_t* CGridTableTreeDisplay::BuildRequest(StockUserInfo**, std::uint8_t serial, int* outLength, int, int,
                                                  std::vector<std::uint8_t*>* buffers,
                                                  std::vector<std::uint16_t>* lengths)
{
    if (outLength) *outLength = 0;
    if (!buffers || !lengths) return nullptr;
    // The packets live until the next round: the round that carries them copies them first.
    // Within one round (one serial) earlier packets stay where they are.
    if (serial != m_nCarriedSerial) m_carriedRequests.clear();
    m_nCarriedSerial = serial;
    std::vector<std::vector<std::uint8_t>> packets;
    std::vector<std::uint16_t> sizes;
    BuildQuoteRequests(serial, packets, sizes, nullptr);
    for (std::size_t i = 0; i < packets.size(); ++i) {
        m_carriedRequests.push_back(std::move(packets[i]));
        buffers->push_back(m_carriedRequests.back().data());
        lengths->push_back(sizes[i]);
    }
    return nullptr;
}

void CGridTableTreeDisplay::RequestPageData()
{
    if (!WorkspaceHasFrame()) return;
    const std::uint8_t serial = NextRequestSerial(1);
    std::vector<std::vector<std::uint8_t>> packets;
    std::vector<std::uint16_t> lengths;
    std::vector<StockUserInfo*> stocks;
    BuildQuoteRequests(serial, packets, lengths, &stocks);
    SendQuoteRequests(serial, packets, lengths, stocks);
}

void CGridTableTreeDisplay::SendQuoteRequests(std::uint8_t serial, std::vector<std::vector<std::uint8_t>>& packets,
                                              std::vector<std::uint16_t>& lengths, std::vector<StockUserInfo*>& stocks)
{
    std::vector<CodeInfo> codes;
    for (const StockUserInfo* s : stocks)
        if (s) codes.push_back(s->key);
    SendBatchedRequests(serial, packets, lengths, codes, 1);
}

// ---- answers ------------------------------------------------------------------------------------

plat::LParam CGridTableTreeDisplay::OnCommData(plat::WParam, plat::LParam l)
{
    OnAcceptData(0, reinterpret_cast<const CommEventRecord*>(l));
    return 0;
}

std::vector<std::uint16_t> CGridTableTreeDisplay::AnswerTypes() const { return {kPushAnswer, kQuoteRequest}; }

int CGridTableTreeDisplay::OnAcceptData(int, const CommEventRecord* record)
{
    std::size_t length = 0;
    const std::uint8_t* answer = AnswerBytes(record, &length);
    if (!answer || length < kTreeHeaderSize) return 0;
    const std::uint16_t type = GetAnswerU16(answer);
    if (type == kPushAnswer) OnPush(answer, length);
    else if (type == kQuoteRequest) OnQuoteAnswer(answer, length);
    return 0;
}

void CGridTableTreeDisplay::OnPush(const std::uint8_t* answer, std::size_t length)
{
    const std::int32_t count = GetAnswerI32(answer + kTreeCountAt);
    if (count <= 0) return;
    int given = 0;
    if (count >= 2 && (length - kTreeHeaderSize) % std::size_t(count) == 0)
        given = std::max(0, int((length - kTreeHeaderSize) / std::size_t(count)) - int(kRealTimeHeadSize));
    const std::uint8_t* end = answer + length;
    const std::uint8_t* at = answer + kTreeHeaderSize;
    for (std::int32_t i = 0; i < count; ++i) {
        const int size = WholeRecordBody(at, end, given, nullptr);
        if (size == 0) break;
        const std::string code = CodeInfo::fromBytes(at).codeText();
        for (auto& r : m_ayQuoteData) {
            if (r->m_StockInfo.key.codeText() != code) continue;
            const int old = r->NewPrice();
            // The body, at most what the quote area holds and never past the packet.
            r->SetQuoteBytes(at + kRealTimeHeadSize, std::size_t(size));
            const int now = r->NewPrice();
            if (now < old) StartRecordTimer(std::uint32_t(r->m_nTimerId), r.get(), kTreeFlashFall);
            else if (now > old) StartRecordTimer(std::uint32_t(r->m_nTimerId), r.get(), kTreeFlashRise);
            if (IsMiniMode() && m_pCurrentStock && m_pCurrentStock->key.codeText() == code)
                if (MiniQuoteWindow* mini = GetMiniQuoteWindow()) mini->ShowQuoteRecord(*r);
        }
        at += kRealTimeHeadSize + std::size_t(size);
    }
    if (m_wndTree.exists()) m_wndTree.invalidateItems();
    if (m_bResortPending && (m_nSortMode == kSortPrice || m_nSortMode == kSortChange)) {
        SortBlocks(m_nSortMode);
        m_bResortPending = 0;
    }
}

void CGridTableTreeDisplay::OnQuoteAnswer(const std::uint8_t* answer, std::size_t length)
{
    if (length < kAnswerSize) return;
    bool any = false;
    for (std::size_t at : kAnswerTestWords) any = any || GetAnswerI32(answer + at) != 0;
    if (!any) return;
    const std::string code = CodeInfo::fromBytes(answer + kAnswerCodeAt).codeText();
    for (auto& r : m_ayQuoteData) {
        if (!TreeSameText(r->m_StockInfo.key.codeText(), code)) continue;
        r->SetQuoteBytes(answer + kAnswerQuoteAt, length - kAnswerQuoteAt);
        if (IsMiniMode() && m_pCurrentStock && TreeSameText(m_pCurrentStock->key.codeText(), code))
            if (MiniQuoteWindow* mini = GetMiniQuoteWindow()) mini->ShowQuoteRecord(*r);
    }
    if (m_wndTree.exists()) m_wndTree.invalidateItems();
    if (m_nSortMode != kSortDefault) SortBlocks(m_nSortMode);
}

// ---- timers -------------------------------------------------------------------------------------

void CGridTableTreeDisplay::StartRecordTimer(std::uint32_t type, StuTreeQuotedata* record, int state)
{
    if (!exists()) return;
    const bool resort = type >= kSortCode && type <= kSortChange;
    killTimer(type);
    if (resort && m_nSortMode != kSortDefault) {
        setTimer(type, kResortMs);
        return;
    }
    if (record) record->m_nFlash = state;
    setTimer(type, kFlashMs);
}

StuTreeQuotedata* CGridTableTreeDisplay::FindRecordOfTimer(std::uint32_t id) const
{
    for (const auto& r : m_ayQuoteData)
        if (std::uint32_t(r->m_nTimerId) == id) return r.get();
    return nullptr;
}

void CGridTableTreeDisplay::onTimer(std::uint32_t id)
{
    if (id >= kSortCode && id <= kSortChange) {
        killTimer(id);
        m_bResortPending = 1;
        setTimer(id, kResortMs);
        return;
    }
    if (StuTreeQuotedata* record = FindRecordOfTimer(id)) {
        killTimer(id);
        record->m_nFlash = kTreeFlashNone;
        if (m_wndTree.exists()) m_wndTree.invalidateItems();
        return;
    }
    CViewCutPage::onTimer(id);
}

// ---- sorting ------------------------------------------------------------------------------------

void CGridTableTreeDisplay::SortBlocks(int mode)
{
    if (!m_wndTree.exists() || mode == kSortDefault) return;
    const bool descending = mode == kSortPrice ? m_bPriceDescending : m_bChangeDescending;
    for (TreeItem b = m_wndTree.getRootItem(); b; b = m_wndTree.getNextSiblingItem(b)) {
        std::vector<StuTreeQuotedata*> records;
        for (TreeItem r = m_wndTree.getChildItem(b); r; r = m_wndTree.getNextSiblingItem(r))
            if (StuTreeQuotedata* record = m_wndTree.GetRecord(r)) records.push_back(record);
        if (records.size() < 2) continue;
        std::stable_sort(records.begin(), records.end(), [&](const StuTreeQuotedata* x, const StuTreeQuotedata* y) {
            if (mode == kSortCode) return x->m_StockInfo.key.codeText() < y->m_StockInfo.key.codeText();
            const double a = TreeSortKey(*x, mode), c = TreeSortKey(*y, mode);
            return descending ? a > c : a < c;
        });
        const bool expanded = m_wndTree.isExpanded(b);
        while (TreeItem r = m_wndTree.getChildItem(b)) {
            m_wndTree.setItemData(r, 0);
            m_wndTree.deleteItem(r);
        }
        for (StuTreeQuotedata* record : records) m_wndTree.InsertStockRow(b, record);
        if (expanded) m_wndTree.expand(b, plat::TVE_EXPAND);
    }
    m_wndTree.m_nSortState = mode;
    m_wndTree.invalidateItems();
}

// ---- context menu and commands --------------------------------------------------------------------

bool CGridTableTreeDisplay::IsRestrictedBlock(const std::string& name) const
{
    return name == kFavouriteBlock || name == kHotBlock;
}

void CGridTableTreeDisplay::onRButtonUp(std::uint32_t, plat::Point point)
{
    OnContextMenuCommand(0, point.x, point.y, 0);
}

void CGridTableTreeDisplay::OnContextMenuCommand(int, int x, int y, int)
{
    if (IsMiniMode() || !m_wndTree.exists()) return;
    const TreeItem item = m_wndTree.hitTest(plat::Point{x, y});
    if (!item) return;
    const bool block = m_wndTree.IsBlockRow(item);
    RegisterQuoteResources();
    std::optional<plat::Menu> loaded = plat::resources::menu(block ? kTreeBlockMenu : kTreeStockMenu);
    plat::Menu* popup = loaded ? loaded->getSubMenu(0) : nullptr;
    if (!popup) return;
    if (block && IsRestrictedBlock(m_wndTree.getItemText(item))) {
        popup->deleteMenu(kCmdDeleteBlock, plat::MF_BYCOMMAND);
        popup->deleteMenu(kCmdRenameBlock, plat::MF_BYCOMMAND);
    }
    if (!block && m_wndTree.getItemText(m_wndTree.getParentItem(item)) == kFavouriteBlock)
        popup->deleteMenu(kCmdAddToBlock, plat::MF_BYCOMMAND);
    const plat::Point at = plat::getCursorPos();
    const bool hadFrame = WorkspaceHasFrame();
    const std::uint32_t chosen =
        popup->trackPopupMenu(plat::TPM_RIGHTBUTTON | plat::TPM_RETURNCMD, at.x, at.y, this);
    if (!chosen) return;
    if (chosen >= kCmdDeleteStocks && chosen <= kCmdChangeOrder) {
        // The framework inverts the direction of a sort before the command reaches the page.
        if (chosen == kCmdPriceOrder) m_bPriceDescending = !m_bPriceDescending;
        if (chosen == kCmdChangeOrder) m_bChangeDescending = !m_bChangeDescending;
        OnTreeCommand(chosen);
    } else if (hadFrame) {
        WorkspaceRunCommand(chosen);
    }
}

bool CGridTableTreeDisplay::ValidateBlockName(const std::string& name)
{
    if (name.empty()) {
        TreePrompt(this, kEmptyNameText);
        return false;
    }
    if (!plat::isSafeFileName(name) || !IsUsableBlockName(name)) {
        TreePrompt(this, kUnsafeNameText);
        return false;
    }
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(BlockFolder(), ec)) {
        if (!entry.is_regular_file(ec)) continue;
        if (TreeSameText(entry.path().filename().string(), name + ".blk")) {
            TreePrompt(this, kDuplicateNameText);
            return false;
        }
    }
    return true;
}

bool CGridTableTreeDisplay::RunNewBlockDialog(std::string* name)
{
    CDlgNewBlock dlg(this);
    dlg.m_nMode = 1;
    if (dlg.doModal() != plat::IDOK) return false;
    *name = dlg.m_strName;
    return true;
}

bool CGridTableTreeDisplay::SaveBlockStocks(TreeItem block)
{
    if (!block) return false;
    const std::string name = m_wndTree.getItemText(block);
    if (!IsUsableBlockName(name)) return false;
    std::vector<StockUserInfo*> list;
    CollectBlockStocks(list, block);
    return ReplaceBlockStocks(name, list);
}

void CGridTableTreeDisplay::DeleteStockItem(TreeItem item)
{
    StuTreeQuotedata* record = m_wndTree.GetRecord(item);
    if (record) {
        if (!m_pCurrentStock) m_pCurrentStock = std::make_unique<StockUserInfo>();
        m_pCurrentStock->CopyFrom(&record->m_StockInfo);
        const std::string code = record->m_StockInfo.key.codeText();
        const auto listed = std::find_if(m_ayStockList.begin(), m_ayStockList.end(),
                                         [&](StockUserInfo* s) { return s && s->key.codeText() == code; });
        if (listed != m_ayStockList.end()) m_ayStockList.erase(listed);
        m_wndTree.setItemData(item, 0);
        std::erase_if(m_ayQuoteData, [&](const auto& r) { return r.get() == record; });
    }
    m_wndTree.deleteItem(item);
}

void CGridTableTreeDisplay::OnTreeCommand(std::uint32_t id)
{
    const bool sortCommand = id >= kCmdDefaultOrder && id <= kCmdChangeOrder;
    if (m_nSortMode != kSortDefault && !sortCommand) {
        TreePrompt(this, kSortedOnlyText);
        return;
    }
    switch (id) {
    case kCmdDeleteStocks: {
        const std::vector<TreeItem> rows = m_wndTree.GetSelectedRows();
        if (rows.empty()) break;
        const TreeItem block = m_wndTree.getParentItem(rows.front());
        for (auto it = rows.rbegin(); it != rows.rend(); ++it)
            if (!m_wndTree.IsBlockRow(*it)) DeleteStockItem(*it);
        OnLButtonDown(0, 0, 0);
        SaveBlockStocks(block);
        break;
    }
    case kCmdAddBlock: {
        std::string name;
        if (!RunNewBlockDialog(&name)) break;
        name = TreeTrim(name);
        if (TreeCharCount(name) > kMaxBlockNameChars) {
            char text[160];
            std::snprintf(text, sizeof text, kNameTooLongFormat, kMaxBlockNameChars);
            TreePrompt(this, text, plat::MB_ICONWARNING);
            break;
        }
        if (!ValidateBlockName(name)) break;
        plat::profile::writeString(kUserTab, name, std::string(kEntryValue), TabFilePath());
        UpdateBlockFile(name, kBlockCreate, {}, kUserBlockSection, 0);
        const TreeItem block = m_wndTree.InsertBlockRow(name);
        m_wndTree.setItemHasChildren(block, true);
        break;
    }
    case kCmdDeleteBlock: {
        TreeItem node = m_wndTree.getSelectedItem();
        if (node && !m_wndTree.IsBlockRow(node)) node = m_wndTree.getParentItem(node);
        if (!node || !m_wndTree.exists()) break;
        const std::string name = m_wndTree.getItemText(node);
        while (TreeItem r = m_wndTree.getChildItem(node)) DeleteStockItem(r);
        m_wndTree.deleteItem(node);
        if (IsUsableBlockName(name)) UpdateBlockFile(name, kBlockDelete, {}, kUserBlockSection, 0);
        SaveTabEntries();
        break;
    }
    case kCmdRenameBlock: {
        const TreeItem node = m_wndTree.getSelectedItem();
        if (node && m_wndTree.IsBlockRow(node)) m_wndTree.editLabel(node);
        m_wndTree.m_bRenamePending = 1;
        break;
    }
    case kCmdMoveToTop: {
        const std::vector<TreeItem> rows = m_wndTree.GetSelectedRows();
        if (rows.empty()) break;
        const TreeItem block = m_wndTree.getParentItem(rows.front());
        if (!block) break;
        std::vector<StuTreeQuotedata*> moved;
        for (auto it = rows.rbegin(); it != rows.rend(); ++it)
            if (StuTreeQuotedata* r = m_wndTree.GetRecord(*it)) {
                m_wndTree.InsertStockRow(block, r, plat::TVI_FIRST);
                moved.push_back(r);
            }
        for (TreeItem old : rows) {
            m_wndTree.setItemData(old, 0);
            m_wndTree.deleteItem(old);
        }
        int n = 0;
        for (TreeItem r = m_wndTree.getChildItem(block); r && n < int(moved.size()); r = m_wndTree.getNextSiblingItem(r), ++n)
            m_wndTree.SelectItemEx(r, VividTree::kSelSelected, VividTree::kSelSelected);
        SaveBlockStocks(block);
        break;
    }
    case kCmdDefaultOrder:
        m_bPriceDescending = m_bChangeDescending = true;
        if (m_nSortMode != kSortDefault) {
            m_nSortMode = kSortDefault;
            m_wndTree.m_nSortState = kSortDefault;
            OpenTab({});
            WorkspaceRefreshCodeLists();
        }
        return;
    case kCmdCodeOrder:
        m_nSortMode = kSortCode;
        SortBlocks(kSortCode);
        return;
    case kCmdPriceOrder:
    case kCmdChangeOrder: {
        const int mode = id == kCmdPriceOrder ? kSortPrice : kSortChange;
        m_nSortMode = mode;
        const int pos = m_wndTree.getScrollPos(plat::SB_VERT);
        SortBlocks(mode);
        m_wndTree.send(plat::WM_VSCROLL, plat::WParam((pos << 16) | plat::SB_THUMBPOSITION), 0);
        StartRecordTimer(std::uint32_t(mode), nullptr, 0);
        return;
    }
    default:
        return;
    }
    if (!IsMiniMode()) NotifyMiniWindow(kMiniRefreshTree, 0);
}

void CGridTableTreeDisplay::OnEndRename()
{
    const TreeItem node = m_wndTree.getSelectedItem();
    std::string text = m_wndTree.isEditingLabel() ? m_wndTree.labelEditText() : std::string();
    const bool editing = m_wndTree.isEditingLabel();
    m_wndTree.endLabelEdit(true);
    m_wndTree.m_bRenamePending = 0;
    if (!editing || !node || !m_wndTree.IsBlockRow(node)) return;
    text = TreeTrim(text);
    const std::string old = m_wndTree.getItemText(node);
    if (TreeCharCount(text) > kMaxBlockNameChars) {
        char buf[160];
        std::snprintf(buf, sizeof buf, kNameTooLongFormat, kMaxBlockNameChars);
        TreePrompt(this, buf, plat::MB_ICONWARNING);
        return;
    }
    if (TreeSameText(text, old)) return;
    if (!ValidateBlockName(text)) return;
    if (!IsUsableBlockName(old)) return;
    std::error_code ec;
    std::filesystem::rename(BlockFilePath(old), BlockFilePath(text), ec);
    if (ec) {
        TreePrompt(this, kRenameFailedText);
        return;
    }
    m_wndTree.setItemText(node, text);
    const std::string defFile = UserBlockDefPath();
    if (CPublicData* pd = GetPublicData()) pd->ModifyIniEntry(old.c_str(), std::string(), defFile.c_str(), 6, text);
    SaveTabEntries();
    NotifyMiniWindow(kMiniRefreshBlocks, 0);
}
