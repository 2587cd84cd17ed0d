// The technical-analysis page's overlaid instruments: further instruments drawn over the main
// chart with their own data sets, their limits and refusals, their request, the instrument
// kept aside by a switch, and the main chart's bar form shared with the overlaid K-lines.
#include "chart/kline/CutTechAnalysis.h"

#include <algorithm>
#include <cstring>

#include "chart/figures/DrawTechKLine.h"
#include "chart/objects/DragObjManager.h"
#include "chart/objects/KtRequest.h"
#include "chart/objects/RequestBatch.h"
#include "chart/painter/KtLinear.h"
#include "common/AppServices.h"
#include "common/instruments/StockLookup.h"
#include "common/instruments/StockUserInfo.h"
#include "common/settings/PublicData.h"
#include "host/StockProvider.h"
#include "host/CommandIds.h"
#include "platform/controls/MessageBox.h"
#include "platform/ui/Window.h"
#include "host/PaneHost.h"

namespace {

constexpr const char* kOverlayZoomText = "Y轴缩放状态下不能进行叠加!";
constexpr const char* kOverlayZoomCaption = "提示: ";
constexpr const char* kOverlayLimitText = "超出最大叠加支数，不能再叠加！";
constexpr const char* kOverlayLimitCaption = "叠加提示";
constexpr const char* kOverlayName = "KLINE";
constexpr std::uint32_t kOverlayFigureFlag = 0x40000;
constexpr std::uint32_t kOverlayNormalCoords = 0x2000000;
constexpr int kOverlaySeparatePane = 1;
// Where the period record lies in the K-line request, and its fields.
constexpr std::size_t kOverlayRecordAt = 20;
constexpr std::size_t kOverlayOffsetAt = kOverlayRecordAt + 4;
constexpr std::size_t kOverlayWantedAt = kOverlayRecordAt + 8;
constexpr int kOverlayFewBars = 30;
constexpr int kOverlayFewBarsAsked = 80;
constexpr std::uint32_t kOverlaySendFlags = 1;

struct MainChartCommand {
    int command;
    const char* name;
};
constexpr MainChartCommand kMainChartCommands[] = {
    {kCmdKLine, "KLINE"}, {kFormClose, "CLOSE"},     {kStyleCommandBar, "BAR"},
    {kFormTower, "TWR"},   {kCmdLastForm, "CNDEQV"}, {kCmdXO, "XO"},
};

bool SameInstrument(const StockUserInfo& a, const StockUserInfo& b)
{
    return a.key == b.key && a.name == b.name && std::memcmp(a.pinyin, b.pinyin, sizeof a.pinyin) == 0 &&
           a.preClose == b.preClose && a.volumeBase == b.volumeBase;
}

std::uint32_t Get32(const std::vector<std::uint8_t>& b, std::size_t at)
{
    return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
           std::uint32_t(b[at + 3]) << 24;
}

void Set32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v)
{
    for (std::size_t i = 0; i < 4; ++i)
        b[at + i] = std::uint8_t(v >> (8 * i));
}

// The overlay's line colour on its indicator: its bars are drawn in it.
void PaintOverlayColour(CDrawTechKLine* figure, int setNumber)
{
    CTechAnalysisObj* object = figure ? figure->GetTechAnalysisObj() : nullptr;
    if (!object)
        return;
    ColorProperty* colour = GetPublicData()->GetIndicatorLineColor(setNumber);
    object->SetColorEntries(colour, colour);
}

} // namespace

// ---- the data sets ----

bool TechPageOverlays::HasDataSetFor(const StockUserInfo* stock) const
{
    return stock && FindDataSetByCode(&stock->key) != nullptr;
}

AnalisysObjData* TechPageOverlays::FindDataSetByCode(const CodeInfo* code) const
{
    return code ? page_.lookup.FindDataSet(*code) : nullptr;
}

bool TechPageOverlays::IsOverlayNumberUsed(int n) const
{
    for (std::size_t i = 1; i < page_.dataSets.size(); ++i)
        if (page_.dataSets[i]->GetSetNumber() == n)
            return true;
    return false;
}

const StockUserInfo* TechPageOverlays::GetPendingOverlay() const { return pending_.get(); }

void TechPageOverlays::SetPendingOverlay(const StockUserInfo* stock)
{
    if (!stock) {
        pending_.reset();
        return;
    }
    auto copy = std::make_unique<StockUserInfo>();
    copy->CopyFrom(stock);
    pending_ = std::move(copy);
}

// ---- overlaying ----

int TechPageOverlays::AddOverlay(const StockUserInfo* stock, std::int32_t target, const std::string& name, int mode,
                                 CDrawTechKLine** out)
{
    if (name.empty() || !stock || page_.dataSets.empty())
        return -1;
    if (auto* first = dynamic_cast<CDrawTechKLine*>(page_.lookup.GetFirstPane() ? page_.lookup.GetFirstPane()->GetFirst() : nullptr)) {
        formula::DoubleValue low{0.0}, high{0.0};
        first->GetUserMinPrice(&low);
        first->GetUserMaxPrice(&high);
        if (low.value != 0.0 || high.value != 0.0) {
            plat::messageBox(static_cast<plat::Window*>(nullptr), kOverlayZoomText, kOverlayZoomCaption, plat::MB_OK);
            return -1;
        }
    }
    if (mode != kOverlaySeparatePane) {
        if (!page_.mainData || page_.mainData->GetCount() < 1)
            return -1;
        if (HasDataSetFor(stock))
            return -1;
        if (!(pending_ && SameInstrument(*pending_, *stock))) {
            const std::size_t limit = pending_ ? kTechMaxDataSets - 1 : kTechMaxDataSets;
            if (page_.dataSets.size() >= limit) {
                const AppServices* app = GetAppServices();
                if (plat::Window* main = app ? app->GetMainWnd() : nullptr)
                    plat::messageBox(main, kOverlayLimitText, kOverlayLimitCaption,
                                     plat::MB_OK | plat::MB_ICONEXCLAMATION);
                return -1;
            }
        }
    }
    int n = 1;
    while (IsOverlayNumberUsed(n))
        ++n;
    auto made = std::make_unique<AnalisysObjData>((&page_), std::uint16_t(n), &stock->key);
    AnalisysObjData* data = made.get();
    std::uint8_t header[PeriodRecord::kSize];
    page_.barPeriod.record.ToBytes(header);
    data->ReadFromLocalStore(header, page_.mainData);
    data->AlignTo(page_.mainData);
    PaneHost* view = page_.GetView();
    if (page_.dataSets.size() == 1)
        page_.RunMainChartCommand(kCmdKLine, view, true);
    page_.dataSets.push_back(std::move(made));
    CDrawTechKLine* figure =
        page_.CreateFigure(name, data, mode == kOverlaySeparatePane ? target : 0, true, true, false, nullptr);
    if (!figure)
        return -1;
    if (mode == kOverlaySeparatePane && out)
        *out = figure;
    PlaceOverlayFigure(figure, data, n, target, mode != kOverlaySeparatePane);
    // The current serial: advancing it would make the replies other views wait for look stale.
    const std::uint8_t serial = NextRequestSerial(0);
    std::vector<std::uint8_t> bytes = page_.requests.BuildKLineRequest(stock->key, serial, false);
    if (bytes.size() < kOverlayWantedAt + 2)
        return -1;
    const std::int32_t offset = std::int32_t(Get32(bytes, kOverlayOffsetAt));
    int wanted = int(std::uint16_t(bytes[kOverlayWantedAt] | bytes[kOverlayWantedAt + 1] << 8)) + offset;
    if (wanted < kOverlayFewBars)
        wanted = kOverlayFewBarsAsked;
    wanted = std::clamp(wanted, 0, 0xFFFF);
    bytes[kOverlayWantedAt] = std::uint8_t(wanted);
    bytes[kOverlayWantedAt + 1] = std::uint8_t(wanted >> 8);
    Set32(bytes, kOverlayOffsetAt, 0);
    data->SetRequested(1);
    std::vector<StockUserInfo*> codes;
    if (CKtBaseMainFrame* manager = ProviderOf(view ? view->GetViewWnd() : nullptr))
        ProviderPageCodes(manager, &codes);
    std::vector<CodeInfo> instruments;
    for (const StockUserInfo* each : codes)
        if (each && std::find(instruments.begin(), instruments.end(), each->key) == instruments.end())
            instruments.push_back(each->key);
    std::vector<KtRequestBuffer> packets{KtRequestBuffer(bytes.begin(), bytes.end())};
    std::vector<std::uint16_t> lengths{std::uint16_t(bytes.size())};
    SendBatchedRequests(serial, packets, lengths, instruments, kOverlaySendFlags);
    return 0;
}

void TechPageOverlays::PlaceOverlayFigure(CDrawTechKLine* figure, AnalisysObjData* data, int number,
                                          std::int32_t target, bool onTarget)
{
    PaneHost* view = page_.GetView();
    figure->AddFlags(kOverlayFigureFlag);
    PaintOverlayColour(figure, number);
    data->SetFigure(figure);
    page_.ReattachToView();
    page_.BindFigure(figure, data, -1);
    if (!page_.m_bCrossShown && data->GetCount() > 0) {
        page_.m_nCrossBarIndex = data->GetCount() - 1;
        figure->SetCursorIndex(page_.m_nCrossBarIndex, view, nullptr);
    }
    if (view)
        view->InvalidateObject((&page_));
    if (!onTarget)
        return;
    CDragObjManager* first = page_.lookup.GetFirstPane();
    CDrawTechKLine* other = nullptr;
    for (int i = 0; first && i < first->GetObjCount() && !other; ++i)
        if (auto* each = dynamic_cast<CDrawTechKLine*>(first->GetObjectAt(i)); each && each != figure)
            other = each;
    if (other && other->GetLinear() && other->GetLinear()->TestState(kOverlayNormalCoords)) {
        // Overlays are shown in percentage coordinates.
        first->RemovePainterState(kOverlayNormalCoords);
        if (CKtLinear* painter = figure->GetLinear())
            painter->RemoveState(kOverlayNormalCoords);
    }
    page_.paneEdits.MoveFigure(figure->GetObjectId(), target, false);
}

void CCutTechAnalysis::InitFigures()
{
    if (!overlays.GetPendingOverlay() || dataSets.empty())
        return;
    // The pending instrument may be the page's own: the main code steps aside meanwhile.
    AnalisysObjData* main = dataSets.front().get();
    const CodeInfo kept = main->GetCode();
    const CodeInfo none;
    main->SetCode(&none);
    overlays.AddOverlay(overlays.GetPendingOverlay(), kMainKLineObjectId, kOverlayName, 0, nullptr);
    overlays.SetPendingOverlay(nullptr);
    main->SetCode(&kept);
}

void CCutTechAnalysis::ChangeStock(StockUserInfo* stock)
{
    if (!stock)
        return;
    for (std::size_t i = 1; i < dataSets.size(); ++i) {
        CDrawTechKLine* figure = dataSets[i]->GetFigure();
        if (!figure || !(dataSets[i]->GetCode() == stock->key))
            continue;
        PaneHost* view = GetView();
        const StockUserInfo* record = stock;
        if (ProviderOf(view ? view->GetViewWnd() : nullptr))
            if (const StockUserInfo* listed = FindStockByCodeInfo(&stock->key, false))
                record = listed;
        overlays.SetPendingOverlay(record);
        paneEdits.DeleteFigure(figure->GetObjectId(), 0);
        return;
    }
}

// ---- the main chart's bar form ----

void CCutTechAnalysis::ApplyMainIndicator(const std::string& name, PaneHost* view)
{
    if (!klineFigure)
        return;
    std::unique_ptr<CTechAnalysisObj> object = CTechAnalysisObj::Create(name, false);
    if (!object)
        return;
    indicatorSets.ApplyIndicator(std::move(object), view, klineFigure);
    std::size_t j = 1;
    for (CDrawTechKLine* figure : Figures()) {
        if (j >= dataSets.size())
            break;
        if (figure == klineFigure || !figure->HasStyle(kOverlayFigureFlag))
            continue;
        std::unique_ptr<CTechAnalysisObj> own = CTechAnalysisObj::Create(name, false);
        if (!own)
            continue;
        const int number = dataSets[j]->GetSetNumber();
        indicatorSets.ApplyIndicator(std::move(own), view, figure);
        PaintOverlayColour(figure, number);
        ++j;
    }
}

int CCutTechAnalysis::RunMainChartCommand(int command, PaneHost* view, bool ctrlReleased)
{
    for (const MainChartCommand& each : kMainChartCommands)
        if (each.command == command) {
            const bool kept = paneEdits.IsCtrlReleased();
            paneEdits.SetCtrlReleased(kept || ctrlReleased);
            ApplyMainIndicator(each.name, ViewOr(view));
            paneEdits.SetCtrlReleased(kept);
            return 1;
        }
    return 0;
}
