// The technical-analysis page: construction with its buttons, initial figures and pane ratios,
// the figures and panes it makes, the switch to an instrument, its options and destruction.
#include "chart/kline/CutTechAnalysis.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "host/CommandIds.h"
#include "host/Messages.h"
#include "chart/drawing/DrawYSplitter.h"
#include "chart/figures/DrawTechKLine.h"
#include "chart/figures/TechAnalysisObj.h"
#include "chart/kline/TechDayDataFigure.h"
#include "chart/objects/DragObjManager.h"
#include "chart/painter/KtLinear.h"
#include "chart/right/CutRBottom.h"
#include "chart/right/CutRMainManager.h"
#include "common/AppServices.h"
#include "common/FileUtils.h"
#include "common/FolderBuilder.h"
#include "common/RunLog.h"
#include "common/TextUtils.h"
#include "chart/MoveCostState.h"
#include "common/instruments/StockLookup.h"
#include "common/instruments/StockUserInfo.h"
#include "common/settings/IniFile.h"
#include "common/instruments/MarketTypes.h"
#include "common/LineOrder.h"
#include "dialogs/TechUnionItem.h"
#include "formula/data/KtDataSource.h"
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/Lexer.h"
#include "formula/engine/NodeElement.h"
#include "host/StockProvider.h"
#include "host/WorkspacePopups.h"
#include "info/InfoIndexSubList.h"
#include "platform/base/Path.h"
#include "platform/base/DamagedFiles.h"
#include "platform/base/Profile.h"
#include "platform/base/Time.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Window.h"
#include "host/PaneHost.h"

namespace {

constexpr const char* kTechZoomSection = "k线缩放比例";
constexpr const char* kTechZoomKey = "比例";
constexpr const char* kTechInitialSection = "日线初始指标组合";
constexpr const char* kTechInitialMainKey = "主图类型";
constexpr const char* kTechInitialRatioKey = "日线初始比例";
constexpr const char* kTechTopButtonSection = "技术-顶部标签按钮";
constexpr const char* kTechHelpText = "[技术分析]";
constexpr const char* kTechZoomButton = "放大.bmp,0,15,,,放大/缩小本视图";
constexpr const char* kTechLeftButton = "Left.bmp,0,23,1,,隐藏/显示左视图";
constexpr const char* kTechMarginButton = "KlineRightMargin.bmp,0,22,,,调整K线右边边界宽度";
constexpr const char* kTechNewestButton = "NewKLineTrue.bmp,0,21,,,开启/关闭 自动跳转至最新柱";
constexpr const char* kTechRightButton = "Right.bmp,0,16,,,隐藏/显示右小图";
constexpr const char* kTechRightButtonPlain = "Right.bmp,0,3,,,隐藏/显示右小图";
constexpr int kTechViewStateSplit = 2;
constexpr std::uint32_t kTechStyleFull = 1;
// The page style word is the data window's: docked at the edge of the main figure.
constexpr std::uint32_t kTechPageStyle = kDataWindowDocked;
constexpr int kTechDefaultZoom = 10;
constexpr int kTechFigureZoomNoApp = 4;
constexpr std::uint32_t kPainterNormalCoords = 0x2000000;
constexpr int kNotifyRedraw = -3;
constexpr std::uint32_t kPainterRemoved = 0x40000;
constexpr std::uint32_t kPainterAdded = 0x20100;
constexpr std::uint16_t kTechForex = 0x8000;
constexpr std::uint16_t kTechFutures = 0x4000;
constexpr std::uint16_t kTechStockCategory = 0x1000;
constexpr int kExchangeValidAt = 17000;
constexpr int kExchangeTimeAt = 16992;
constexpr int kExchangeFolder = 40;

int ProfileZoomRatio()
{
    const AppServices* app = GetAppServices();
    return app ? app->GetProfileInt(kTechZoomSection, kTechZoomKey, kTechDefaultZoom) : kTechDefaultZoom;
}

// Sets the button's second picture when it loads; a missing file leaves the first alone.
void TakeSecondPicture(ObjectBitButtom* button, const char* file)
{
    if (!button)
        return;
    auto second = std::make_unique<plat::Bitmap>();
    if (LoadButtonPicture(*second, file))
        button->alternate = std::move(second);
}


// The instrument codes a compiled formula switches to ("600000$MACD.DIF", "FUN.600000$MA"), in
// tree order, with those of the formulas it references; period switches are not codes.
constexpr int kMaxReferenceDepth = 16;

void CollectSwitchCodes(const formula::nodElement* node, int depth, std::vector<std::string>* out)
{
    if (!node || depth > kMaxReferenceDepth)
        return;
    if (node->code == formula::kNodeDataSource && node->HasName() && !formula::IsPeriodName(node->NameText()))
        out->push_back(node->NameText());
    if (const formula::FormulaReference* reference = node->Reference(); reference && reference->value)
        if (const formula::CExpression* referenced = reference->value->GetExpression())
            CollectSwitchCodes(referenced->GetTree(), depth + 1, out);
    CollectSwitchCodes(node->left, depth, out);
    CollectSwitchCodes(node->right, depth, out);
}

} // namespace

// ---- construction ----

void TechPageSetup::InitMembers()
{
    page_.m_dwDataWindowFlags = kTechPageStyle;
    page_.m_cVisible = 1;
    page_.m_nCrossBarIndex = -1;
    page_.SetHelpID(kTechHelpText);
    page_.barPeriod.priceDecimals = 2;
    page_.barPeriod.record = PeriodRecord{};
}

CCutTechAnalysis::CCutTechAnalysis() { setup.InitMembers(); }

CCutTechAnalysis::CCutTechAnalysis(const plat::Rect& rect, PaneHost* view, const StockUserInfo* stock, int mode,
                                   int period, int viewKind, int flag,
                                   std::vector<std::unique_ptr<TechUnionItem>>* indicators)
    : CCutPane(rect, view, nullptr)
{
    setup.InitMembers();
    m_bConstructing = true;
    zoom.SetLevel(ProfileZoomRatio());
    barPeriod.name = "日线";
    m_nFigureMode = mode >= 1 && mode <= 3 ? mode : 3;
    m_nFlagByte = flag & 0xFF;
    layoutStyle = std::uint8_t(viewKind & 0xFF);
    barPeriod.code = period >= 1 && period <= 9 ? period : kTechDayPeriod;
    if (view)
        setup.BuildButtonBars(view);
    if (indicators && !indicators->empty()) {
        setup.InitFromLayout(view, indicators);
        indicators->clear();
        indicatorSets.ApplyInitialIndicators(std::string());
        SetPeriod(barPeriod.code, stock, view, 0);
        m_bConstructing = false;
        return;
    }
    passiveMode = std::uint8_t(flag & 0xFF) == 1 ? 1 : 0;
    reciprocalShown = 0;
    AddStyle(kTechStyleFull);
    barPeriod.multiType = 0;
    const CodeInfo code = stock ? stock->key : CodeInfo{};
    dataSets.push_back(std::make_unique<AnalisysObjData>(this, 0, &code));
    mainData = dataSets.front().get();
    if (view)
        if (auto* right = dynamic_cast<CCutRMainManager*>(view->GetRightManager()))
            if (CCutRBottom* pane = right->GetStockPane())
                if (auto* figure = dynamic_cast<CDrawTechKLine*>(pane->FindChildById(kRightTabCostDistribution)))
                    figure->SetKLineDataBlock(mainData);
    setup.CreateDefaultFigures(m_nFigureMode, view);
    UpdateFigureRatios(0);
    SetPeriod(barPeriod.code, stock, view, 0);
    SetDisplayMode(1);
    m_bConstructing = false;
}

CCutTechAnalysis::~CCutTechAnalysis()
{
    // A bar data maintenance window working on this page goes with it.
    if (CDayDataUpdate* window = TechDayDataWindow(); window && m_pDayDataFigure && window->GetFigure() == m_pDayDataFigure.get())
        window->send(plat::registerMessage(kMsgCompileData), 0, 0);
    // The store keeps every data set's bars under the page's period record.
    for (const auto& data : dataSets)
        feed.SaveToLocalStore(data.get());
    // The view may outlive the page (another page takes its place): nothing of it stays listed.
    PaneHost* view = GetView();
    if (view) {
        for (CDrawTechKLine* figure : Figures())
            view->RemoveDrawObject(figure);
        view->RemoveDrawObject(this);
    }
    for (const auto& data : dataSets)
        if (data)
            data->SetFigure(nullptr);
    FreeDataMarkLists(barMarks.markPool);
}

void TechPageSetup::BuildButtonBars(PaneHost* view)
{
    std::vector<std::string> keys;
    const std::string advance = GetAdvanceFilePath();
    if (IniGetKeyNames(kTechTopButtonSection, keys, advance))
        for (const std::string& key : keys) {
            std::string value;
            if (IniGetString(kTechTopButtonSection, key, value, advance) && !value.empty())
                page_.UpperButtons().AddLabelButton(value);
        }
    page_.LowerButtons().AddBitmapButton(kTechZoomButton);
    const bool embedded = view->IsViewActive();
    if (view->TestState(kTechViewStateSplit) || embedded) {
        if (view->IsSpecialState()) {
            TakeSecondPicture(page_.UpperButtons().AddLabelButton(kTechNewestButton), "NewKLine.bmp");
        } else {
            TakeSecondPicture(page_.UpperButtons().AddLabelButton(kTechLeftButton), "Right.bmp");
            page_.UpperButtons().AddLabelButton(kTechMarginButton);
            TakeSecondPicture(page_.UpperButtons().AddLabelButton(kTechNewestButton), "NewKLine.bmp");
            TakeSecondPicture(page_.UpperButtons().AddLabelButton(kTechRightButton), "Left.bmp");
        }
    }
    if (!embedded) {
        page_.UpperButtons().AddLabelButton(kTechMarginButton);
        TakeSecondPicture(page_.UpperButtons().AddLabelButton(kTechNewestButton), "NewKLine.bmp");
        page_.UpperButtons().AddLabelButton(kTechRightButtonPlain);
    }
}

void TechPageSetup::CreateDefaultFigures(int figures, PaneHost* view)
{
    const std::uint16_t category = page_.mainData->GetCode().market & 0xF000;
    page_.klineFigure = page_.CreateFigure("KLINE", page_.mainData, kMainKLineObjectId, true, true, false, nullptr);
    if (page_.klineFigure)
        page_.mainData->SetFigure(page_.klineFigure);
    page_.m_indicators.assign({"KLINE"});
    if (page_.passiveMode)
        return;
    if (figures >= 2 && category != kTechForex) {
        page_.CreateFigure("VOL", page_.mainData, kTechFigureVolume, true, true, false, nullptr);
        page_.m_indicators.push_back("VOL");
    }
    if (figures == 3) {
        const bool futures = category == kTechFutures;
        page_.secondFigure = page_.CreateFigure(futures ? "OPI" : "MACD", page_.mainData, futures ? 0 : kTechFigureSecond, true, true,
                                    false, nullptr);
        page_.m_indicators.push_back(futures ? "OPI" : "MACD");
        if (category == kTechForex) {
            page_.CreateFigure("KDJ", page_.mainData, 0, true, true, false, nullptr);
            page_.m_indicators.push_back("KDJ");
        }
    }
    if (page_.secondFigure)
        page_.secondFigure->SetIndicatorFlag(1);
    const std::int32_t main = page_.klineFigure ? page_.klineFigure->GetObjectId() : -1;
    if (CDrawTechKLine* ma = page_.CreateFigure("MA", page_.mainData, 0, true, true, false, nullptr)) {
        ma->SetOverlaid(true);
        page_.paneEdits.MoveFigure(ma->GetObjectId(), main, false);
        page_.m_indicators.push_back("MA");
    }
    if (CDrawTechKLine* net = page_.CreateFigure(kNetValueFigureName, page_.mainData, kTechFigureNetValue, true, true, false, nullptr)) {
        net->Show(false, nullptr, false);
        page_.paneEdits.MoveFigure(net->GetObjectId(), main, false);
    }
}

void TechPageSetup::InitFromLayout(PaneHost* view, std::vector<std::unique_ptr<TechUnionItem>>* list)
{
    page_.passiveMode = 0;
    page_.reciprocalShown = 0;
    page_.AddStyle(kTechStyleFull);
    const CodeInfo code;
    page_.dataSets.push_back(std::make_unique<AnalisysObjData>((&page_), 0, &code));
    page_.mainData = page_.dataSets.front().get();
    page_.indicatorSets.ApplyIndicatorSet(0, list);
}

void TechIndicatorSets::ApplyInitialIndicators(const std::string& text)
{
    std::string chosen = text;
    const AppServices* app = GetAppServices();
    if (chosen.empty() && app)
        chosen = app->GetProfileString(kTechInitialSection, kTechInitialMainKey, std::string());
    // Applying it as the main-chart indicator belongs to the chart keys; the name is kept.
    if (!chosen.empty() && std::find(page_.m_indicators.begin(), page_.m_indicators.end(), chosen) == page_.m_indicators.end())
        page_.m_indicators.push_back(chosen);
}

bool CCutTechAnalysis::AttachToView(PaneHost* view, bool registerIt)
{
    if (!CCutPane::AttachToView(view, registerIt))
        return false;
    for (CDrawTechKLine* figure : Figures())
        figure->SetView(view);
    return true;
}

// ---- figures and panes ----

std::vector<CDrawTechKLine*> CCutTechAnalysis::Figures() const
{
    std::vector<CDrawTechKLine*> out;
    for (int i = 0; i < GetFigureCount(); ++i)
        if (auto* figure = dynamic_cast<CDrawTechKLine*>(GetFigure(i)))
            out.push_back(figure);
    return out;
}

AnalisysObjData* DataOf(const CDrawTechKLine* figure)
{
    return figure ? figure->GetKLineData() : nullptr;
}

CDrawTechKLine* CCutTechAnalysis::CreateFigure(const std::string& name, AnalisysObjData* data, std::int32_t id,
                                               bool splitter, bool pane, bool registerIt,
                                               formula::CExpression* expression)
{
    const plat::Rect margins{70, 0, 1, 0};
    const AppServices* app = GetAppServices();
    const int level = app ? std::atoi(app->GetProfileString(kTechZoomSection, kTechZoomKey, "").c_str())
                          : kTechFigureZoomNoApp;
    CKtLinear* mainPainter = klineFigure ? klineFigure->GetLinear() : nullptr;
    const bool normal = !mainPainter || mainPainter->TestState(kPainterNormalCoords);
    auto made = std::make_unique<CDrawTechKLine>(plat::Rect{}, margins, name, level, klineFigure, expression);
    CDrawTechKLine* figure = made.get();
    if (CKtLinear* painter = figure->GetLinear()) {
        if (normal)
            painter->AddState(kPainterNormalCoords);
        painter->RemoveState(kPainterRemoved);
        painter->AddState(kPainterAdded);
    }
    if (id != 0 && !figure->SetFixedId(std::uint32_t(id)))
        WriteRunLog("CreateFigure: fixed id refused: " + std::to_string(id));
    // Named by the indicator and the data set's number ("KLINE0", "VOL0"): the name keys the
    // drawings file, the alert-line tool and the volume test, and an object id from the
    // counter differs at every start.
    figure->SetFigureName(name);
    figure->SetKLineDataBlock(data);
    figure->SetDataSource(&dataSource);
    figure->SetView(GetView());
    figure->SetParent(this);
    figure->SetTechTitle(std::string(), setup.PeriodTitleSuffix());
    if (name == "VOL")
        figure->SetValueUnit(barPeriod.volumeUnit, 0, false);
    else
        figure->SetValueUnit(barPeriod.priceUnit, barPeriod.priceDecimals, false);
    // A new figure follows the page's line options, as the figures already shown do.
    figure->gridLines = lineOptions.ShowsGridLines() ? 1 : 0;
    figure->intervalLines = lineOptions.ShowsTimeLines() ? 1 : 0;
    AddOwnedFigure(std::move(made), true);
    if (pane) {
        auto group = std::make_unique<CDragObjManager>(plat::Rect{}, GetView(), this);
        group->AddObject(figure->GetObjectId(), false);
        AddSubObject(group.get());
        panes.push_back(std::move(group));
    }
    if (splitter) {
        auto bar = std::make_unique<CDrawYSplitter>(plat::Rect{}, GetView(), this);
        bar->SetMinSize(2, 2);
        AddOwnedSplitter(std::move(bar), true);
    }
    if (registerIt && GetView())
        GetView()->AddDrawObject(figure);
    secondFigure = figure;
    return figure;
}

void TechPageSetup::RenumberStacks()
{
    for (const auto& pane : page_.panes)
        for (int i = 0; i < pane->GetObjCount(); ++i)
            if (auto* figure = dynamic_cast<CDrawTechKLine*>(pane->GetObjectAt(i)))
                figure->SetOverlaid(i > 0);
}

void CCutTechAnalysis::UpdateFigureRatios(int fromHeights)
{
    if (panes.empty())
        return;
    const int n = int(panes.size());
    PaneHost* view = GetView();
    const AppServices* app = GetAppServices();
    if (paneRatioState.Current()[0] <= 0 && view && !view->TestState(kTechViewStateSplit) && app) {
        const std::string text = app->GetProfileString(kTechInitialSection, kTechInitialRatioKey, std::string());
        std::vector<std::string> items;
        if (!text.empty())
            SplitStringToArray(text, ",", items);
        if (!items.empty() && std::atoi(items[0].c_str()) == n) {
            for (int i = 0; i < 36 && i < int(items.size()) - 1; ++i)
                paneRatioState.Current()[std::size_t(i)] = float(std::atof(items[std::size_t(i) + 1].c_str()));
            return;
        }
    }
    if (fromHeights == 1) {
        const int height = m_rect.height();
        for (int i = 0; i < n && i < 36 && height > 0; ++i) {
            plat::Rect r;
            panes[std::size_t(i)]->GetRect(&r);
            paneRatioState.Current()[std::size_t(i)] = float(r.height()) / float(height);
        }
        return;
    }
    if (paneRatioState.GetRatioMode() == 3)
        return;
    if (paneMaximised) {
        paneRatioState.SetRatioMode(0);
        return;
    }
    const float unit = 1.0f / float(n + 2);
    for (int i = 0; i < 36; ++i)
        paneRatioState.Current()[std::size_t(i)] = unit;
    paneRatioState.Current()[0] = n < 3 ? unit * 2.8f : unit * 3.0f;
}

CKtDrawObj* CCutTechAnalysis::SwitchStock(StockUserInfo* stock)
{
    OpenStock(stock);
    return this;
}

// ---- opening an instrument ----

void CCutTechAnalysis::RequestReload()
{
    if (!IsRefreshingCodeLists())
        return;
    reloadAll = 1;
    OpenStock(GetStock());
}

int CCutTechAnalysis::OpenStock(const StockUserInfo* stock)
{
    GetMoveCostState().bComputed = 0;
    if (!stock)
        return 0;
    PaneHost* view = GetView();
    StockUserInfo copy;
    copy.CopyFrom(stock);
    if (!reloadAll && m_pStock && std::memcmp(&m_pStock->key, &copy.key, sizeof copy.key) == 0 &&
        m_pStock->name == copy.name) {
        if (view)
            view->SetCurrentStock(&copy);
        return 0;
    }
    // In view mode 2 the replay window belongs to the view and stays.
    if (!view || !view->IsViewMode(2))
        GetWorkspacePopups().HideReplay();
    InitFigures();
    search.SetHoldFound(false);
    if (HasOverlayData())
        ChangeStock(const_cast<StockUserInfo*>(&copy));
    SetStockInfo(&copy);
    sameAsPair = copy.key == pairCode ? 1 : 0;
    if (reloadAll) {
        for (const auto& data : dataSets)
            data->Reset();
        reloadAll = 0;
    }
    if (mainData) {
        mainData->Reset();
        mainData->SetCode(&copy.key);
    }
    requests.SetRequestSent(0);
    for (CDrawTechKLine* figure : Figures()) {
        if (DataOf(figure) == mainData)
            figure->SetDataCount(0);
        if (CKtLinear* painter = figure->GetLinear())
            painter->ClearMarkRect();
    }
    lineOptions.ReadGridLineOption();
    OnFormulaChanged(view, nullptr, 0);
    lineOptions.ReadTimeLineOption();
    lineOptions.ReadNewBarOption();
    if (view) {
        view->SetCurrentStock(&copy);
        view->OnStockChanged(&copy);
    }
    barPeriod.priceDecimals = std::int16_t(GetPriceDecimals(&copy.key));
    barPeriod.priceUnit = GetPriceUnit(&copy.key);
    for (CDrawTechKLine* figure : Figures()) {
        figure->SetUserMin(formula::DoubleValue(0.0));
        figure->SetUserMax(formula::DoubleValue(0.0));
    }
    setup.ApplyFigureUnitsAndTitles();
    for (CDrawTechKLine* figure : Figures())
        LoadExchangeMarks(&copy, figure);
    // The cursor's tags named a bar of the old series: another period or instrument has other
    // bars under them, so they go until the cursor moves again.
    if (!(m_dwDataWindowFlags & kDataWindowAlways))
        UpdateDataWindow(false, plat::Rect{});
    zoom.ScrollFiguresPastEnd(0, true);
    // Its lines stood on that bar too: they go with the tags until the cursor moves again.
    CCutPane::ResetCross();
    tips.ClearCrossTexts();
    m_rcTimeLabel = {};
    m_rcValueLabel = {};
    m_nCrossBarIndex = -1;
    openedBarDate = -1;
    barMarks.infoLoaded[0] = barMarks.infoLoaded[1] = 0;
    barMarks.infoList.reset();
    FreeDataMarkLists(barMarks.markPool);
    barPeriod.record.barsReceived = 0;
    barPeriod.record.startOffset = 0;
    if (CDrawTechKLine* net = lookup.FindNetValueFigure())
        net->Show(IsStockType4Or8(copy.key.market), nullptr, false);
    if (view) {
        // The view's instrument notice takes a record of words whose fifth is the instrument.
        std::uintptr_t notice[9] = {};
        notice[4] = reinterpret_cast<std::uintptr_t>(m_pStock.get());
        view->DispatchPageMessage(kNotifyRedraw, notice);
        if (CKtDrawObj* right = view->GetRightManager())
            right->SwitchStock(const_cast<StockUserInfo*>(&copy));
        view->SetCurrentBourse(copy.key.market & 0xFFF0);
    }
    const int wanted = zoom.ZoomKLine(0, view, 1);
    if (!requests.GetRequestSent() && mainData)
        requests.SendPageRequests(copy.key, 0, -1);
    return wanted;
}

std::string TechPageSetup::PeriodTitleSuffix() const { return " <" + page_.barPeriod.name + ">"; }

void TechPageSetup::ApplyFigureUnitsAndTitles()
{
    for (CDrawTechKLine* figure : page_.Figures()) {
        const CTechAnalysisObj* object = figure->GetTechAnalysisObj();
        const bool volume = object && object->GetFormulaKey().strName.find("VOL") != std::string::npos;
        if (volume)
            figure->SetValueUnit(page_.barPeriod.volumeUnit, 0, false);
        else
            figure->SetValueUnit(page_.barPeriod.priceUnit, page_.barPeriod.priceDecimals, false);
        // The main chart's title: the instrument's name and the period.
        figure->SetTechTitle(std::string(), PeriodTitleSuffix());
    }
}

bool IsStockType4Or8(std::uint16_t market)
{
    const int type = market & 0xF;
    return (market & 0xF000) == kTechStockCategory && (type == 4 || type == 8);
}

// ---- draw-line trading orders ----

bool IsTodayRecord(const LineOrder& record) { return record.IsValid(plat::nowUtc()); }

int CCutTechAnalysis::LoadExchangeMarks(const StockUserInfo* stock, CDrawTechKLine* figure)
{
    if (!stock || !figure || !figure->IsKLineStyle())
        return 0;
    const std::string code(stock->key.code, strnlen(stock->key.code, sizeof stock->key.code));
    if (code.empty() || !plat::isSafeFileName(code))
        return 0;
    const std::string path = GetUserDataPath(kExchangeFolder) + code + ".exchange";
    if (!plat::fileExists(path))
        return 0;
    std::string bytes;
    const bool whole = plat::readFile(path, bytes);
    if (!whole || bytes.empty() || bytes.size() % std::size_t(kExchangeRecordSize) != 0) {
        // A damaged file is kept aside for inspection rather than emptied.
        plat::setAsideDamagedFile(path);
        return 0;
    }
    int handed = 0;
    for (std::size_t at = 0; at + kExchangeRecordSize <= bytes.size(); at += kExchangeRecordSize) {
        LineOrder record;
        const auto* first = reinterpret_cast<const std::uint8_t*>(bytes.data()) + at;
        if (!record.Assign({first, std::size_t(kExchangeRecordSize)}) || !IsTodayRecord(record))
            continue;
        figure->PlaceExchangeLine(record);
        ++handed;
    }
    if (handed == 0)
        plat::removeFile(path);
    return handed;
}

// ---- the code lists of the requests ----

int TechPageRequests::GetFormulaCodes(std::vector<std::uint8_t>* list)
{
    PaneHost* view = page_.GetView();
    if (!page_.GetStock() || !ProviderOf(view ? view->GetViewWnd() : nullptr))
        return 0;
    int n = 0;
    for (CDrawTechKLine* figure : page_.Figures()) {
        const CTechAnalysisObj* object = figure->GetTechAnalysisObj();
        const formula::CExpression* expression = object ? object->GetExpression() : nullptr;
        if (!expression)
            continue;
        std::vector<std::string> codes;
        CollectSwitchCodes(expression->GetTree(), 0, &codes);
        for (const std::string& text : codes) {
            // A formula names the code alone: the page's own market holds it first, as one code
            // may stand in two markets. A code the stock table lacks can't be asked for; the
            // engine keeps no count.
            const StockUserInfo* stock = FindStockByCode(text, page_.GetStock()->key.market);
            if (!stock)
                stock = FindStockByCode(text, 0);
            if (!stock)
                continue;
            ++n;
            if (!list)
                continue;
            const std::size_t at = list->size();
            list->resize(at + 16, 0);
            stock->key.toBytes(list->data() + at + 4);
        }
    }
    return n;
}

