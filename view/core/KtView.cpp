#include "host/CommandIds.h"
#include "view/core/KtView.h"

#include "chart/objects/KtDrawObj.h"
#include "chart/right/CutRMainManager.h"
#include "common/InfoIndexFile.h"
#include "common/instruments/MarketCode.h"
#include "common/instruments/StockLookup.h"
#include "common/instruments/StockUserInfo.h"
#include "common/settings/PublicData.h"
#include "host/StockProvider.h"
#include "host/pagefile/PageFile.h"
#include "platform/base/Archive.h"
#include "platform/base/Text.h"
#include "platform/paint/Brush.h"
#include "platform/paint/Dc.h"
#include "view/core/SupperKlineDC.h"
#include "host/PageKinds.h"

#include <algorithm>
#include <cstring>

namespace {

// Kind codes of records that show no chart (tables and reports opened by code).
constexpr int kKtViewReportKindFirst = 130;
constexpr int kKtViewReportKindLast = 153;
constexpr std::uint32_t kKtViewCodeListPeriodWord = 0x100;
// What a view without panes shows.
constexpr std::uint16_t kKtViewFallbackMarket = 0x8100;
constexpr const char* kKtViewFallbackCode = "USD";
constexpr int kKtViewInfoPathRequest = 0x502;
constexpr const char* kKtViewInfoPathFile = "infopath.ini";
constexpr const char* kKtViewBackgroundColor = "背景";

CodeInfo KtViewCodeOf(const formula::FormulaParamInfo& record)
{
    CodeInfo code;
    code.market = record.market;
    std::memcpy(code.code, record.code, sizeof code.code);
    return code;
}

void KtViewSetCode(formula::FormulaParamInfo& record, const CodeInfo& code)
{
    record.market = code.market;
    std::memcpy(record.code, code.code, sizeof record.code);
}

bool KtViewIsReportKind(int kind)
{
    return kind >= kKtViewReportKindFirst && kind <= kKtViewReportKindLast;
}

// The first stock of the list whose code text equals the record's, letter case ignored.
int KtViewFindInList(
    const std::vector<StockUserInfo*>& list, const formula::FormulaParamInfo& record)
{
    const std::string wanted = KtViewCodeOf(record).codeText();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] && plat::equalsNoCase(list[i]->key.codeText(), wanted)) return int(i);
    return -1;
}

} // namespace

// --- construction and release ---

CKtView::CKtView() = default;

PageOpeners& CKtView::Openers()
{
    static PageOpeners none;
    return none;
}

CKtView::~CKtView()
{
    // The panes may still call back into the view while they go; this class's version runs.
    CKtView::ReleaseDrawObjects();
}

void CKtView::ForgetPane(const CKtDrawObj* pane)
{
    if (!pane) return;
    std::erase(m_drawObjects, pane);
    std::erase(m_selectedObjects, pane);
    if (m_pCurrentPane == pane) m_pCurrentPane = nullptr;
}

void CKtView::ReleaseDrawObjects()
{
    // 1. Created-object records, with the panes they own.
    for (auto& info : *m_linkedData.Records()) {
        if (info->owned) {
            info->owned->Release();
            m_panes.Drop(info->owned);
        }
    }
    m_linkedData.Records()->clear();
    // 2. Star field, Gann, then the own pane of each kind; linked panes are another view's.
    m_panes.ReleaseCharts();
    // 3-6. Data block, right-hand manager, code list (not its stock records), object rectangles.
    m_linkedData.FreeDataBlock();
    m_panes.ReleaseRightManager();
    m_pCodeList.reset();
    m_rects.Clear();
}

// --- code record and period ---

void CKtView::SetCurrentCode(const formula::FormulaParamInfo* record)
{
    if (record) m_currentCode = *record;
}

formula::FormulaParamInfo* CKtView::GetCurrentCodeInfo()
{
    if (CreatedDrawObjInfo* info = m_pCurrentPane
            ? m_linkedData.Find(m_linkedData.Records(), m_pCurrentPane, nullptr)
            : nullptr)
        return info->GetCodeRecord();
    if (StockUserInfo* stock = GetCurrentStock(0)) KtViewSetCode(m_currentCode, stock->key);
    return GetCurrentCode();
}

int CKtView::SetPeriod(int period)
{
    const std::uint32_t old = std::uint32_t(m_currentCode.second);
    const std::uint32_t mode = IsSpecialState() ? 1u : ((old >> 16) & 0xFF00u) | 3u;
    m_currentCode.second = std::int32_t(mode << 16 | std::uint16_t(period));
    return int(old & 0xFF00);
}

// --- drawing objects ---

void CKtView::AddDrawObject(CKtDrawObj* object)
{
    if (!object ||
        std::find(m_drawObjects.begin(), m_drawObjects.end(), object) != m_drawObjects.end())
        return;
    m_drawObjects.push_back(object);
    object->SetDocument(GetViewDocument());
}

CKtDrawObj* CKtView::FindObjectById(std::int32_t id)
{
    if (id == 0) return m_pCurrentPane;
    for (CKtDrawObj* object : m_drawObjects)
        if (object && object->GetObjectId() == id) return object;
    // The moving-cost distribution is the figure of the right-hand panel's 成 tab: the panel of
    // this view, else the one the page is linked with.
    if (id == kRightTabCostDistribution) {
        if (auto* manager = dynamic_cast<CCutRMainManager*>(GetRightManager()))
            return manager->FindTabFigure(std::uint32_t(id));
        return RouteRightPaneCommand(std::uint32_t(id));
    }
    return nullptr;
}

int CKtView::RemoveDrawObject(CKtDrawObj* object)
{
    const auto it = std::find(m_drawObjects.begin(), m_drawObjects.end(), object);
    if (it == m_drawObjects.end()) return 0;
    m_drawObjects.erase(it);
    return 1;
}

void CKtView::RemoveAllDrawObjects()
{
    m_drawObjects.clear();
    m_selectedObjects.clear();
}

// --- code list ---

std::vector<StockUserInfo*>* CKtView::GetCodeList()
{
    if (!m_pCodeList) m_pCodeList = std::make_unique<std::vector<StockUserInfo*>>();
    if (m_nCurrentIndex == -1) m_pCodeList->clear();
    return m_pCodeList.get();
}

void CKtView::FreeCodeList() { m_pCodeList.reset(); }

int CKtView::SetCodeList(
    const formula::FormulaParamInfo* record, std::vector<StockUserInfo*>* source, int index)
{
    if (m_pCodeList && m_pCodeList.get() == source) return m_nCurrentIndex;
    if (m_pCodeList)
        m_pCodeList->clear();
    else
        m_pCodeList = std::make_unique<std::vector<StockUserInfo*>>();
    m_nCurrentIndex = std::int16_t(index);
    if (!record) return 0;
    if (source && !source->empty()) {
        m_pCodeList->insert(m_pCodeList->end(), source->begin(), source->end());
        if (m_nCurrentIndex == -1)
            m_nCurrentIndex = std::int16_t(KtViewFindInList(*m_pCodeList, *record));
        return m_nCurrentIndex;
    }
    if (!m_pStockManager) return -1;
    formula::FormulaParamInfo request = *record;
    request.second = std::int32_t(kKtViewCodeListPeriodWord);
    int count = 0;
    ProviderEnumerateCodes(m_pStockManager, &request, &count, m_pCodeList.get(), nullptr);
    if (count > 0 || !m_pCodeList->empty()) {
        const int found = KtViewFindInList(*m_pCodeList, *record);
        if (found >= 0) m_nCurrentIndex = std::int16_t(found);
    }
    return m_nCurrentIndex;
}

StockUserInfo* CKtView::StepCode(StockUserInfo* current, int next)
{
    if (m_pCodeList && m_nCurrentIndex != -1 && !m_pCodeList->empty()) {
        const int n = int(m_pCodeList->size());
        int i = m_nCurrentIndex;
        if (i < 0 || i >= n) i = 0;
        i = (next & 0xFF) ? (i + 1) % n : (i + n - 1) % n;
        m_nCurrentIndex = std::int16_t(i);
        return (*m_pCodeList)[std::size_t(i)];
    }
    if (!current || !m_pStockManager) return nullptr;
    const std::string code = current->key.codeText();
    return ProviderStepStock(m_pStockManager, code.c_str(), current->key.market, kFindByCode, (next & 0xFF) != 0);
}

// --- painting ---

plat::Color CKtView::GetBackgroundColor() const
{
    CPublicData* data = GetPublicData();
    const ColorProperty* entry = data ? data->FindColorEntry(kKtViewBackgroundColor) : nullptr;
    return entry ? entry->crColor : plat::Color{};
}

void CKtView::EraseRect(plat::Dc* dc, plat::Rect rect)
{
    if (!dc || dc->isPrinting()) return;
    if (rect.isEmpty()) GetViewRect(&rect);
    dc->fillRect(rect, plat::Brush::solid(GetBackgroundColor()));
}

void CKtView::PaintRectFromMemory(plat::Rect rect)
{
    // Without a picture (the view was hidden and has not painted since) the paint to come draws it.
    if (m_memBitmap.isNull()) return;
    CSupperKlineDC memory(GetViewWnd(), &m_memBitmap, &rect);
}

// --- cross cursor ---

void CKtView::ShowCrossCursor(bool show)
{
    if (!m_pCurrentPane) return;
    if (CKtView* owner = GetOwnerView()) owner->m_tools.SetCrossShown(show);
    m_pCurrentPane->EnableCrossCursor(show);
}

void CKtView::MoveCrossCursor(int value)
{
    if (!m_pCurrentPane) return;
    m_pCurrentPane->UpdateDataWindow(value != 0, plat::Rect{});
}

// --- linked views and created objects ---

bool CKtView::AttachDataBlock(CKtView* other)
{
    if (!other) return false;
    m_panes.LinkTo(other->m_panes);
    m_linkedData.LinkTo(other->m_linkedData);
    return true;
}

bool CKtView::FreeMainFigureInfo(int value)
{
    if (!m_pCurrentPane) return false;
    std::unique_ptr<CreatedDrawObjInfo> removed;
    m_linkedData.Remove(m_linkedData.Records(), m_pCurrentPane, &removed, 2);
    if (removed && removed->owned) {
        removed->owned->Release();
        m_panes.Drop(removed->owned);
    }
    return true;
}

namespace {
int g_pagesComingBack = 0;
} // namespace

bool IsPageComingBack() { return g_pagesComingBack > 0; }
PageComingBack::PageComingBack() { ++g_pagesComingBack; }
PageComingBack::~PageComingBack() { --g_pagesComingBack; }

bool CKtView::RefreshData(int flag)
{
    if (!m_pCurrentPane) return false;
    if (m_pCurrentPane->ExitCrossCursor()) return true;
    std::unique_ptr<CreatedDrawObjInfo> removed;
    CreatedDrawObjInfo* previous =
        m_linkedData.Remove(m_linkedData.Records(), m_pCurrentPane, &removed, 1);
    if (!previous) return false;
    const formula::FormulaParamInfo record = previous->record;
    {
        const PageComingBack back;
        CreateViewObjects(&record, 1, 1, 0, 0);
    }
    RecalcPageLayout(plat::Rect{}, -1);
    RedrawContent();
    if (removed && removed->owned) {
        removed->owned->Release();
        m_panes.Drop(removed->owned);
    }
    return true;
}

// --- view kind ---

int CKtView::GetViewKind(const formula::FormulaParamInfo* record) const
{
    if (!record) return m_nViewKind;
    switch (const int kind = record->first) {
    case 16:
    case 17:
    case 19:
    case 20:
    case 25:
    case 26:
    case 28:
    case 29:
        return kViewKindIndexTrend;
    case 18:
    case 27:
        return kViewKindLeadIndex;
    case 21:
    case 22:
    case 23:
    case 30:
    case 31:
    case 32:
        return kViewKindIndexAdl;
    case 36:
        return kViewKindIndexTech;
    case 96:
    case 113:
    case 115:
        return kViewKindStockTrend;
    case 105:
        return kViewKindStockTech;
    case 114:
        return kViewKindStarField;
    case 116:
        return kViewKindGann;
    default:
        (void)kind;
        return kViewKindNone;
    }
}

void CKtView::ResetObjects(int flag)
{
    RemoveAllDrawObjects();
    ReleaseHostedWindow(flag);
    if (m_pCurrentPane) m_pCurrentPane->SetWindowsHidden(flag != 0);
    m_pCurrentPane = nullptr;
}

bool CKtView::IsChartRecord(const formula::FormulaParamInfo* record)
{
    if (!record || KtViewIsReportKind(record->first)) return false;
    return record->first == 36 || record->first == 105;
}

// --- the current instrument ---

StockUserInfo* CKtView::GetCurrentStock(int flag, int ignored)
{
    if (m_pCurrentPane) return m_pCurrentPane->GetStock();
    const int kind = GetViewKind(nullptr);
    if ((kind == kViewKindTable || kind == kViewKindMarketReport) && HasHostedTable())
        if (StockUserInfo* stock = GetHostedGridStock()) return stock;
    const CodeInfo fallback(kKtViewFallbackMarket, kKtViewFallbackCode);
    KtViewSetCode(m_currentCode, fallback);
    return FindStockByCodeInfo(&fallback, true);
}

void CKtView::SetCurrentStock(const StockUserInfo* stock)
{
    if (!stock) return;
    if (m_pCurrentPane) m_pCurrentPane->SetStockInfo(stock);
    KtViewSetCode(m_currentCode, stock->key);
}

int CKtView::AddRequestCode(std::vector<StockUserInfo*>* codes, int value)
{
    if (!codes) return 0;
    if (StockUserInfo* stock = GetCurrentStock(0)) codes->push_back(stock);
    return int(codes->size());
}

CKtDrawObj* CKtView::GetTrendPane(int kind)
{
    if (kind != kViewKindStockTech && kind != kViewKindIndexTech) return nullptr;
    return GetPane(ViewPane::TechAnalysis);
}

bool CKtView::SetCurrentStockByIndex(int indexId)
{
    if (!m_pStockManager) return false;
    m_currentCode.first = indexId;
    StockUserInfo* index = GetIndexStock(indexId);
    if (!index) return false;
    KtViewSetCode(m_currentCode, index->key);
    return true;
}

// --- requests ---

std::uint8_t* CKtView::BuildRequest(StockUserInfo** stock, std::uint8_t serial, int* outLength,
    int type, int reserved, std::vector<std::uint8_t*>* buffers,
    std::vector<std::uint16_t>* lengths)
{
    if (!m_pCurrentPane) {
        if (outLength) *outLength = 0;
        return nullptr;
    }
    return m_pCurrentPane->GetRequestData(
        stock, serial, outLength, type, reserved, buffers, lengths);
}

int CKtView::CollectRequestCodes(std::vector<StockUserInfo*>* codes)
{
    return m_pCurrentPane
        ? int(reinterpret_cast<std::intptr_t>(m_pCurrentPane->CollectStockItems(codes)) != 0)
        : 0;
}

void CKtView::BuildInfoPathRequest(StockUserInfo** stock, int a, int ignored, int pageKind,
    std::vector<std::vector<std::uint8_t>>* requests, std::vector<std::int16_t>* lengths)
{
    if (!stock || !*stock || !requests || !lengths) return;
    const char* format = pageKind == 105 ? "%s盘后资讯路径"
        : pageKind == 96                 ? "%s分时资讯路径"
        : pageKind == 80                 ? "%sF10资讯路径"
        : pageKind == 130                ? "%s报表资讯路径"
                                         : "";
    // The owner word stays 0: the answer is matched by its request kind, not by a view address.
    auto request = LoadLocalInfoData(&(*stock)->key, std::uint8_t(a), kKtViewInfoPathRequest,
        format, 0, nullptr, "", "", kKtViewInfoPathFile);
    if (!request || request->empty()) return;
    lengths->push_back(std::int16_t(request->size()));
    requests->push_back(std::move(*request));
}

// --- pane tests and style ---

CKtDrawObj* CKtView::GetPane(ViewPane which) const
{
    return m_panes.Get(which);
}

bool CKtView::IsKindPane(const CKtDrawObj* pane, int unused)
{
    switch (GetViewKind(nullptr)) {
    case kViewKindStockTrend:
        return pane == m_panes.Own(ViewPane::StockTrend);
    case kViewKindStockTech:
    case kViewKindIndexTech:
        return pane == m_panes.Own(ViewPane::TechAnalysis);
    case kViewKindIndexTrend:
    case kViewKindLeadIndex:
        return pane == m_panes.Own(ViewPane::IndexTrend);
    case kViewKindIndexAdl:
        return pane == m_panes.Own(ViewPane::IndexAdl);
    default:
        return pane == nullptr;
    }
}

bool CKtView::IsMainFigureOf(const CKtDrawObj* a, const CKtDrawObj* b, const CKtDrawObj* c)
{
    const CKtDrawObj* which = c ? c : m_pCurrentPane;
    return which && (which == a || which == b);
}

void CKtView::AddViewStyle(int bits, bool redraw)
{
    m_dwViewStyle |= bits;
    if (redraw) InvalidateObject(nullptr);
}

void CKtView::RemoveViewStyle(int bits, bool redraw)
{
    m_dwViewStyle &= ~bits;
    if (redraw) InvalidateObject(nullptr);
}

bool CKtView::TestFigureStyle(int mask)
{
    return m_pCurrentPane && m_pCurrentPane->HasStyle(std::uint32_t(mask));
}

void CKtView::ChangeObjectsFlag(int bits, bool currentOnly, bool set)
{
    auto change = [bits, set](CKtDrawObj* object) {
        if (set)
            object->AddStyle(std::uint32_t(bits));
        else
            object->RemoveStyle(std::uint32_t(bits));
    };
    if (!currentOnly) {
        for (CKtDrawObj* object : m_drawObjects) change(object);
    } else if (m_pCurrentPane) {
        change(m_pCurrentPane);
    }
}

void CKtView::SetObjectsFlag(int bits, bool currentOnly)
{
    ChangeObjectsFlag(bits, currentOnly, true);
}

void CKtView::ClearObjectsFlag(int bits, bool currentOnly)
{
    ChangeObjectsFlag(bits, currentOnly, false);
}

void CKtView::SerializePageData(plat::Archive& ar)
{
    if (ar.isStoring()) {
        ar.writeU8(m_pCurrentPane ? 1 : 0);
        if (m_pCurrentPane) m_pCurrentPane->Serialize(ar);
        return;
    }
    std::uint8_t present = 0;
    if (ar.readU8(present) && present && m_pCurrentPane) m_pCurrentPane->Serialize(ar);
}

void CKtView::SetViewRect(plat::Rect rect)
{
    if (rect == m_rcView) return;
    m_rcView = rect;
    InvalidateObject(nullptr);
}

// --- the view record of a page file ---

void CKtView::SerializeView(plat::Archive& ar)
{
    if (ar.isStoring()) {
        ar.writeU32(std::uint32_t(m_nViewKind));
        ar.writeU32(std::uint32_t(m_modes.Split()));
        m_currentCode.Serialize(ar, 1);
        return;
    }
    std::uint32_t kind = 0, split = 0;
    formula::FormulaParamInfo code = m_currentCode;
    if (!ar.readU32(kind) || !ar.readU32(split) || !code.Serialize(ar, 1)) return;
    m_nViewKind = int(kind);
    m_modes.SetSplit(int(split));
    m_currentCode = code;
}

bool CKtView::SerializeCodeRecord(plat::Archive& ar, CurrentCodeRecord& record)
{
    return record.Serialize(ar, GetPageFileVersion());
}
