// The technical-analysis page's commands, its options in the user settings, the profile and the
// overlay list, the arbitrage formula, its page-file part and its text export.
#include "chart/kline/CutTechAnalysis.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>
#include <map>
#include <string>

#include "chart/figures/DrawTechKLine.h"
#include "chart/kline/TechPageTestSupport.h"
#include "chart/objects/DragObjManager.h"
#include "chart/objects/SplitLayoutRecord.h"
#include "common/AppServices.h"
#include "common/FolderBuilder.h"
#include "common/settings/FormulaLinks.h"
#include "common/settings/PublicData.h"
#include "dialogs/TechUnionItem.h"
#include "host/pagefile/PageFile.h"
#include "platform/base/Archive.h"
#include "platform/base/Path.h"
#include "platform/base/Profile.h"
#include "platform/base/Text.h"
#include "platform/ui/ModalHook.h"
#include "platform/ui/Window.h"
#include "view/core/KtView.h"
#include "view/core/OwnFormulaSupport.h"
#include "view/pagefile/PaneChartRecord.h"

namespace techpagecommandstest_local {

using namespace techpagetest;

constexpr const char* kSection = "日线初始指标组合";

// The child frame's window: what 0x790 brought.
class FrameWindow : public plat::Window {
public:
    std::vector<std::string> texts;

protected:
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        if (msg != 0x790)
            return plat::Window::onMessage(msg, w, l);
        std::unique_ptr<std::string> text(reinterpret_cast<std::string*>(l));
        texts.push_back(*text);
        return 0;
    }
};

class FrameWithWindow : public TechFrame {
public:
    plat::WindowId GetFrameWnd() override { return frameWindow; }
    plat::WindowId frameWindow = 0;
};

class TechCommands : public TechPageFixture {
protected:
    void SetUp() override
    {
        TechPageFixture::SetUp();
        plat::setModalHook([](const plat::ModalRequest&) { return plat::IDOK; });
        BuildSharedObjectTable(GetPublicData(), {});
        plat::setModalHook(nullptr);
        for (const auto& [kind, name] : std::vector<std::pair<int, std::string>>{{1, "MACD"}, {1, "VOL"}, {1, "MA"}})
            Add(std::uint8_t(kind), name);
        tech.reset();
        framed = std::make_unique<FrameWithWindow>();
        plat::CreateParams p;
        p.style = plat::WS_POPUP;
        p.rect = {0, 0, 10, 10};
        ASSERT_TRUE(window.create(p));
        ASSERT_TRUE(frameWindow.create(p));
        framed->frameWindow = frameWindow.id();
        view.window = &window;
        plat::setModalHook([this](const plat::ModalRequest& r) {
            boxes.push_back(r.text);
            return plat::IDOK;
        });
    }
    void TearDown() override
    {
        plat::setModalHook(nullptr);
        ClearVariableMap(GetPublicData()->GetVarMap1());
        view.window = nullptr;
        window.destroy();
        frameWindow.destroy();
        framed.reset();
        TechPageFixture::TearDown();
    }
    formula::CExpression* Add(std::uint8_t kind, const std::string& name)
    {
        formulas[name] = std::make_unique<ownformula::OwnFormula>(name, kind);
        entries[name] = std::make_unique<ownformula::OwnValue>(formulas[name].get());
        GetPublicData()->GetVarMap1()->SetAt(FormulaTypedName(formulas[name].get()), entries[name].get());
        return formulas[name].get();
    }
    // Weekday bars from 2023-01-02 on with the closes given.
    static std::vector<WireBar> Bars(int n, std::int32_t close = 1000)
    {
        std::vector<WireBar> bars;
        int d = 20230102;
        for (int i = 0; i < n; ++i) {
            bars.push_back(Bar(std::uint32_t(d), close + i));
            d = plat::addDays(d, plat::dayOfWeekPacked(d) == 5 ? 3 : 1);
        }
        return bars;
    }
    std::unique_ptr<CCutTechAnalysis> PageWithBars(StockUserInfo* stock, int n = 20, std::int32_t close = 1000)
    {
        auto page = MakePage(stock, 3, 6);
        Deliver(*page, KLineReply(page->GetHandle(), stock->key, 6, Bars(n, close)), &view);
        return page;
    }
    static std::string Profile(const char* key)
    {
        return GetAppServices()->GetProfileString(kSection, key, "<none>");
    }
    static std::string Read(const std::string& file, const char* section, const char* key)
    {
        return plat::profile::readString(section, key, "<none>", file);
    }
    static std::string FlipFile() { return GetUserDataPath(kFolderSetting) + "UserSeting/KLineFlip.ini"; }

    std::unique_ptr<FrameWithWindow> framed;
    plat::Window window;
    FrameWindow frameWindow;
    std::map<std::string, std::unique_ptr<ownformula::OwnFormula>> formulas;
    std::map<std::string, std::unique_ptr<ownformula::OwnValue>> entries;
    std::vector<std::string> boxes;
};

// ---- options ----

TEST_F(TechCommands, GridAndTimeLinesAreWrittenIntoASettingsFileThatDidNotExist)
{
    auto page = PageWithBars(Stock(0x1101, "600000"));
    const std::string file = GetUserSettingIniPath();
    plat::removeFile(file);
    ASSERT_FALSE(plat::fileExists(file));
    page->OnCommand(28751, 0);
    EXPECT_EQ(Read(file, "网格线显隐", "网格线"), "1");
    EXPECT_TRUE(page->LineOptions().ShowsGridLines());
    // Every figure draws from the switch the page wrote into it.
    ASSERT_FALSE(page->Figures().empty());
    for (CDrawTechKLine* figure : page->Figures())
        EXPECT_EQ(figure->gridLines, 1);
    page->OnCommand(28751, 0);
    EXPECT_EQ(Read(file, "网格线显隐", "网格线"), "0");
    for (CDrawTechKLine* figure : page->Figures())
        EXPECT_EQ(figure->gridLines, 0);
    page->OnCommand(28748, 0);
    EXPECT_EQ(Read(file, "时间间隔线显隐", "时间间隔线"), "1");
    page->LineOptions().SetJumpToNewest(false);
    page->LineOptions().ReadTimeLineOption();
    EXPECT_TRUE(page->LineOptions().ShowsTimeLines());
    for (CDrawTechKLine* figure : page->Figures())
        EXPECT_EQ(figure->intervalLines, 1);
    // The latest-bar refresh is on while its key is missing, and toggles into the file.
    EXPECT_EQ(page->LineOptions().ReadNewBarOption(), 1);
    page->LineOptions().ToggleNewBarOption();
    EXPECT_EQ(Read(file, "NewKLine", "刷新最新柱"), "0");
    EXPECT_EQ(page->LineOptions().ReadNewBarOption(), 0);
}

TEST_F(TechCommands, TheMainChartAverageIsAddedAndRemovedInTheStoredCombination)
{
    auto page = MakePage(Stock(0x1101, "600000"));
    const struct {
        const char* stored;
        int add;
        const char* written;
    } cases[] = {
        {"KLINE;VOL;MACD;", 1, "KLINE,MA:1;VOL;MACD;"},
        {"KLINE;VOL;MACD;", 0, "KLINE;VOL;MACD;"},
        {"KLINE,MA:1;VOL;", 0, "KLINE;VOL;"},
        {"KLINE,MA:1;VOL;", 1, "KLINE,MA:1;VOL;"},
    };
    for (const auto& c : cases) {
        GetAppServices()->WriteProfileString(kSection, kSection, c.stored);
        page->IndicatorSets().SetMainPaneMA(c.add);
        EXPECT_EQ(Profile(kSection), c.written) << c.stored << " " << c.add;
    }
}

TEST_F(TechCommands, TheCombinationNamesKindsAndIsNeverWrittenWhileTheArbitrageFormulaShows)
{
    Add(1, "TLFX");
    auto page = PageWithBars(Stock(0x1101, "600000"));
    page->IndicatorSets().ApplyIndicatorSet(0, std::vector<TechUnionItem>{{"KLINE", {"MA"}}, {"VOL", {}}, {"MACD", {}}});
    GetAppServices()->WriteProfileString(kSection, kSection, "old");
    page->IndicatorSets().SaveIndicatorSet();
    EXPECT_EQ(Profile(kSection), "KLINE,MA:1;VOL:1;MACD:1;");
    page->IndicatorSets().ApplyIndicatorSet(0, std::vector<TechUnionItem>{{"KLINE", {}}, {"TLFX", {}}});
    GetAppServices()->WriteProfileString(kSection, kSection, "old");
    page->IndicatorSets().SaveIndicatorSet();
    EXPECT_EQ(Profile(kSection), "old");
    // The ratio text: the pane count, then the 36 ratios.
    std::array<float, 36> ratios{};
    ratios[0] = 0.5f;
    const std::string text = FormatRatioText(3, ratios);
    EXPECT_EQ(text.rfind("3,0.500000,0.000000,", 0), 0u) << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), ','), 36);
}

TEST_F(TechCommands, TheOverlayListHoldsThreeInstrumentsOnceAndRestoresOnlyWellFormedOthers)
{
    auto page = PageWithBars(Stock(0x1101, "600000"));
    const std::string file = FlipFile();
    plat::removeFile(file);
    const auto list = [&] { return Read(file, "Flip", "Flip_Code"); };
    page->Overlays().UpdateOverlayList(Stock(0x1101, "600000"), 1);
    page->Overlays().UpdateOverlayList(Stock(0x1101, "600004"), 1);
    page->Overlays().UpdateOverlayList(Stock(0x1101, "600004"), 1);
    EXPECT_EQ(list(), "600000:4353,600004:4353") << "a listed instrument is not added again";
    page->Overlays().UpdateOverlayList(Stock(0x1100, "1A0001"), 1);
    page->Overlays().UpdateOverlayList(Stock(0x2101, "00005"), 1);
    EXPECT_EQ(list(), "600000:4353,600004:4353,1A0001:4352") << "a fourth is not added";
    page->Overlays().UpdateOverlayList(Stock(0x1101, "600004"), 0);
    EXPECT_EQ(list(), "600000:4353,1A0001:4352");
    page->Overlays().UpdateOverlayList(nullptr, 0);
    EXPECT_EQ(list(), "");

    // The page's own instrument, a code that is no code and a market that is no number are
    // passed over; so is an instrument the table doesn't know, and all past the third entry.
    plat::profile::writeString("Flip", "Flip_Code", "../x:4353,600004:41x,600000:4353,600004:4353", file);
    ASSERT_EQ(page->GetDataSets().size(), 1u);
    page->Overlays().LoadKLineFlips();
    EXPECT_EQ(page->GetDataSets().size(), 1u);
    plat::profile::writeString("Flip", "Flip_Code", "999999:4353,600004:4353", file);
    page->Overlays().LoadKLineFlips();
    ASSERT_EQ(page->GetDataSets().size(), 2u);
    EXPECT_EQ(page->GetDataSets()[1]->GetCode(), CodeInfo(0x1101, "600004"));
}

// ---- the arbitrage formula ----

TEST_F(TechCommands, TheArbitrageFormulaIsRewrittenForTheInstrumentOrNotAtAll)
{
    auto page = PageWithBars(Stock(0x1101, "600000"));
    StockUserInfo* stock = Stock(0x1101, "600000");
    EXPECT_FALSE(page->ApplyArbitrageFormula(stock));
    EXPECT_EQ(boxes, std::vector<std::string>{"套利分析公式错误！请重新安装客户端！"});
    EXPECT_TRUE(frameWindow.texts.empty());

    formula::CExpression* tlfx = Add(1, "TLFX");
    const struct {
        const char* source;
        const char* sent;
    } cases[] = {
        // Once: P1 becomes the name, then the text after the quote, the code, the text before "$".
        {"P1:CLOSE-\"浦发银行$CLOSE\";", "浦发银行$CLOSE\";600000浦发银行:CLOSE-\"浦发银行"},
        // Twice: the name is "空" and no code follows.
        {"P1:浦发银行-浦发银行;", "空P1"},
    };
    for (const auto& c : cases) {
        tlfx->SetSourceBytes(plat::toGbk(c.source));
        frameWindow.texts.clear();
        EXPECT_TRUE(page->ApplyArbitrageFormula(stock));
        EXPECT_EQ(frameWindow.texts, std::vector<std::string>{c.sent}) << c.source;
    }
    // A name that could end a statement of the formula sends nothing.
    StockUserInfo odd;
    odd.CopyFrom(stock);
    odd.name = "浦发;银行";
    frameWindow.texts.clear();
    EXPECT_FALSE(page->ApplyArbitrageFormula(&odd));
    EXPECT_TRUE(frameWindow.texts.empty());
}

// ---- commands ----

TEST_F(TechCommands, CursorMovesScrollsAndUnknownCommands)
{
    auto page = PageWithBars(Stock(0x1101, "600000"), 40);
    for (CDrawTechKLine* figure : page->Figures())
        figure->SetVisibleRange(20, 7);
    ASSERT_TRUE(page->OnCommand(28742, 0));
    for (CDrawTechKLine* figure : page->Figures())
        EXPECT_EQ(figure->GetCursorIndex(), 19) << "7 bars: a step of one";
    for (CDrawTechKLine* figure : page->Figures())
        figure->SetVisibleRange(20, 3);
    ASSERT_TRUE(page->OnCommand(28742, 0));
    for (CDrawTechKLine* figure : page->Figures())
        EXPECT_EQ(figure->GetCursorIndex(), 20) << "fewer than 4 bars: no step";
    // Scrolling past the end switches the cross cursor off first.
    GetPublicData()->SetOptions(kOptionCrossActive, 0);
    EXPECT_TRUE(page->OnCommand(28706, 0));
    EXPECT_FALSE(GetPublicData()->HasOptions(kOptionCrossActive, 0));
    // Nobody knows these: answered 0.
    EXPECT_FALSE(page->OnCommand(28827 + 29, 0)) << "an empty common-indicator slot";
    EXPECT_FALSE(page->OnCommand(31999, 0));
}

TEST_F(TechCommands, ReciprocalPricesTwiceGiveThePricesBack)
{
    auto page = PageWithBars(Stock(0x1101, "600000"), 5, 12340);
    ASSERT_EQ(page->GetMainData()->Bars().front().close, 12340);
    page->OnCommand(28734, 0);
    EXPECT_TRUE(page->IsReciprocalShown());
    EXPECT_NE(page->GetMainData()->Bars().front().close, 12340);
    page->OnCommand(28734, 0);
    EXPECT_FALSE(page->IsReciprocalShown());
    EXPECT_EQ(page->GetMainData()->Bars().front().close, 12340);
    EXPECT_EQ(page->GetMainData()->Bars()[4].close, 12344);
}

TEST_F(TechCommands, TheMainChartTypeReachesEveryOverlayAndDeletingAnOverlayForgetsIt)
{
    auto page = PageWithBars(Stock(0x1101, "600000"));
    ASSERT_EQ(page->Overlays().AddOverlay(Stock(0x1101, "600004"), kMainKLineObjectId, "KLINE", 0, nullptr), 0);
    page->Overlays().UpdateOverlayList(Stock(0x1101, "600004"), 1);
    ASSERT_EQ(page->GetDataSets().size(), 2u);
    CDrawTechKLine* overlaid = page->GetDataSets()[1]->GetFigure();
    ASSERT_NE(overlaid, nullptr);
    const CTechAnalysisObj* before[2] = {page->GetMainFigure()->GetTechAnalysisObj(), overlaid->GetTechAnalysisObj()};
    ASSERT_TRUE(page->OnCommand(28725, 0));
    const CTechAnalysisObj* after[2] = {page->GetMainFigure()->GetTechAnalysisObj(), overlaid->GetTechAnalysisObj()};
    for (int i = 0; i < 2; ++i) {
        ASSERT_NE(after[i], nullptr);
        EXPECT_NE(after[i], before[i]) << "a new object";
        EXPECT_TRUE(after[i]->IsMainChartStyle());
        EXPECT_EQ(after[i]->GetStyleCommand(), 28725) << "the close line";
    }
    EXPECT_NE(after[0], after[1]) << "each its own object";
    EXPECT_EQ(page->GetChartForm(), 28725) << "the menu's radio mark";
    EXPECT_FALSE(page->HasIndications()) << "nothing for 28750 to delete";

    page->OnCommand(28724, 0);
    CDrawTechKLine* overlay = page->GetDataSets()[1]->GetFigure();
    ASSERT_NE(overlay, nullptr);
    page->SetMenuFigure(overlay);
    EXPECT_TRUE(page->OnCommand(28722, 0));
    EXPECT_EQ(page->GetDataSets().size(), 1u);
    EXPECT_EQ(Read(FlipFile(), "Flip", "Flip_Code"), "");
}

TEST_F(TechCommands, DeletingInAMaximisedPaneReloadsTheStoredCombination)
{
    auto page = PageWithBars(Stock(0x1101, "600000"));
    page->IndicatorSets().ApplyIndicatorSet(0, std::vector<TechUnionItem>{{"KLINE", {}}, {"VOL", {}}, {"MACD", {}}});
    ASSERT_EQ(page->GetPanes().size(), 3u);
    GetAppServices()->WriteProfileString(kSection, kSection, "KLINE;VOL;MACD;");
    CDrawTechKLine* macd = page->Lookup().FindFigureById(page->GetPanes()[2]->GetMemberIds().front());
    ASSERT_TRUE(page->PaneEdits().ToggleMaximizePane(macd));
    ASSERT_TRUE(page->IsPaneMaximised());
    ASSERT_EQ(page->GetPanes().size(), 2u);
    CDrawTechKLine* shown = page->Lookup().FindFigureById(page->GetPanes()[1]->GetMemberIds().front());
    page->SetMenuFigure(shown);
    EXPECT_TRUE(page->OnCommand(28722, 0));
    EXPECT_EQ(page->PaneRatios().GetRatioMode(), 0);
    std::string text;
    page->IndicatorSets().BuildIndicatorSetText(&text);
    EXPECT_EQ(text, "KLINE;VOL:1;") << "the shown one is skipped once";
}

TEST_F(TechCommands, ReloadingTheInitialSetWithNoneStoredKeepsThePanes)
{
    // A period switch reloads the stored set: with nothing stored the page keeps its panes;
    // with a stored set the set is applied.
    const struct {
        const char* stored;
        std::size_t panes;
    } cases[] = {{"", 3u}, {"KLINE;VOL;", 2u}};
    for (const auto& c : cases) {
        auto page = PageWithBars(Stock(0x1101, "600000"));
        page->IndicatorSets().ApplyIndicatorSet(0, std::vector<TechUnionItem>{{"KLINE", {}}, {"VOL", {}}, {"MACD", {}}});
        ASSERT_EQ(page->GetPanes().size(), 3u);
        GetAppServices()->WriteProfileString(kSection, kSection, c.stored);
        page->IndicatorSets().LoadDefaultIndicators();
        EXPECT_EQ(page->GetPanes().size(), c.panes) << "stored '" << c.stored << "'";
    }
}

// ---- the page file ----

class TechPageFile : public TechCommands {
protected:
    void TearDown() override
    {
        SetPageFileVersion(7);
        TechCommands::TearDown();
    }
    static std::vector<std::uint8_t> Store(CCutTechAnalysis& page, int version)
    {
        SetPageFileVersion(version);
        plat::Archive out;
        page.Serialize(out);
        EXPECT_TRUE(out.ok());
        return out.take();
    }
};

TEST_F(TechPageFile, AStoredPageComesBackWithItsPeriodRatiosAndFormulas)
{
    auto page = PageWithBars(Stock(0x1101, "600000"));
    page->IndicatorSets().ApplyIndicatorSet(0, std::vector<TechUnionItem>{{"KLINE", {"MA"}}, {"VOL", {}}, {"MACD", {}}});
    page->SetPeriod(9, Stock(0x1101, "600000"), &view, 0);
    page->Period().record.unitCode = 0xC0;
    page->Period().record.multiplier = 7;
    for (int i = 0; i < 36; ++i)
        page->PaneRatios().SetPaneRatio(i, 0.01f * float(i));
    const std::vector<std::uint8_t> bytes = Store(*page, 7);
    EXPECT_EQ(Profile(kSection), "KLINE,MA:1;VOL:1;MACD:1;") << "the store writes the combination";

    auto loaded = MakePage(Stock(0x1101, "600000"));
    plat::Archive in{std::span<const std::uint8_t>(bytes)};
    loaded->Serialize(in);
    EXPECT_TRUE(in.ok());
    EXPECT_EQ(loaded->Period().code, 9);
    EXPECT_EQ(loaded->Period().name, page->Period().name);
    EXPECT_EQ(loaded->Period().record.unitCode, 0xC0);
    EXPECT_EQ(loaded->Period().record.multiplier, 7);
    EXPECT_FLOAT_EQ(loaded->PaneRatios().GetPaneRatios()[35], 0.35f);
    ASSERT_EQ(loaded->GetPanes().size(), 3u);
    EXPECT_EQ(loaded->GetPanes()[0]->GetObjCount(), 2);
    ASSERT_NE(loaded->GetMainFigure(), nullptr);
    EXPECT_EQ(loaded->GetMainFigure()->GetObjectId(), kMainKLineObjectId);
    std::string text;
    loaded->IndicatorSets().BuildIndicatorSetText(&text);
    EXPECT_EQ(text, "KLINE,MA:1;VOL:1;MACD:1;");

    // The split-layout entry: written only without a pointer.
    SplitLayoutRecord record;
    InitSplitLayoutRecord(record);
    int marker = 0;
    loaded->SaveLayout(&record, &marker);
    EXPECT_EQ(record.GetInt(1), 0);
    loaded->SaveLayout(&record, nullptr);
    EXPECT_EQ(record.GetInt(1), 9) << "the period";
    EXPECT_EQ(record.GetInt(41), 3) << "the pane count";
    EXPECT_EQ(record.GetInt(45), 2) << "the main pane's two objects";
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&record.bytes[50])), "KLINE");
    EXPECT_EQ(record.GetInt(SplitLayoutRecord::kSecondValueOffset), 255) << "the record's own values stay";

    // Older files: version 4 has neither the multi-period fields nor the ratios, 5 the ratios.
    for (int version : {4, 5}) {
        const std::vector<std::uint8_t> old = Store(*page, version);
        auto other = MakePage(Stock(0x1101, "600000"));
        other->Period().record.multiplier = 3;
        other->PaneRatios().SetPaneRatio(35, 0.9f);
        SetPageFileVersion(version);
        plat::Archive read{std::span<const std::uint8_t>(old)};
        other->Serialize(read);
        EXPECT_TRUE(read.ok()) << version;
        EXPECT_EQ(other->Period().record.multiplier, 3) << version;
        EXPECT_FLOAT_EQ(other->PaneRatios().GetPaneRatios()[35], version == 4 ? 0.9f : 0.35f) << version;
        EXPECT_EQ(other->GetPanes().size(), 3u) << version;
    }
}

// A K-line page's chart record as a page file made elsewhere holds it: the pane's own bytes.
class TechPaneBytes : public CPageFileBlob {
public:
    explicit TechPaneBytes(CCutTechAnalysis* pane) : m_pane(pane) {}
    bool Serialize(plat::Archive& ar) override
    {
        m_pane->Serialize(ar);
        return ar.ok();
    }

private:
    CCutTechAnalysis* m_pane;
};

TEST_F(TechPageFile, APageRecordKeepsThePanesFormulasAndReadsOnAfterThem)
{
    auto page = PageWithBars(Stock(0x1101, "600000"));
    page->IndicatorSets().ApplyIndicatorSet(0, std::vector<TechUnionItem>{{"KLINE", {"MA"}}, {"VOL", {}}, {"MACD", {}}});
    EXPECT_EQ(CPaneChartRecord::ForPane(page.get(), kViewKindStockTrend), nullptr)
        << "a K-line pane is never stored for an intraday page";
    PageFileNode node;
    node.pageClass = "CViewCutPage";
    node.viewKind = kViewKindStockTech;
    node.data.contentItem = 42;
    node.data.chart = std::make_shared<TechPaneBytes>(page.get());
    SetPageFileVersion(kPageFileVersion);
    plat::Archive out;
    ASSERT_TRUE(SerializePageRecord(out, node, {}));
    const std::vector<std::uint8_t> bytes = out.take();

    PageFileHooks hooks;
    hooks.makeChart = CPaneChartRecord::ForNode;
    PageFileNode read;
    read.pageClass = "CViewCutPage";
    plat::Archive in{std::span<const std::uint8_t>(bytes)};
    ASSERT_TRUE(SerializePageRecord(in, read, hooks));
    EXPECT_EQ(in.remaining(), 0u);
    EXPECT_EQ(read.data.contentItem, 42) << "the fields after the chart record stay in step";

    auto loaded = MakePage(Stock(0x1101, "600000"));
    loaded->IndicatorSets().ApplyIndicatorSet(0, std::vector<TechUnionItem>{{"KLINE", {}}, {"VOL", {}}});
    const auto* chart = dynamic_cast<const CPaneChartRecord*>(read.data.chart.get());
    ASSERT_NE(chart, nullptr);
    ASSERT_TRUE(chart->ApplyTo(loaded.get()));
    std::string text;
    loaded->IndicatorSets().BuildIndicatorSetText(&text);
    EXPECT_EQ(text, "KLINE,MA:1;VOL:1;MACD:1;") << "the MACD pane is back";

    // Without the page's hook the record can't be skipped: the page record is refused.
    PageFileNode refused;
    refused.pageClass = "CViewCutPage";
    plat::Archive again{std::span<const std::uint8_t>(bytes)};
    EXPECT_FALSE(SerializePageRecord(again, refused, {}));
}

// What saving a K-line page puts in its page file: the page shown keeps its overlays and the
// stored default set and ratios stay, whatever this page holds.
TEST_F(TechPageFile, SavingAPageFileLeavesThePageShownAndTheStoredSetsAsTheyAre)
{
    auto page = PageWithBars(Stock(0x1101, "600000"));
    page->IndicatorSets().ApplyIndicatorSet(0, std::vector<TechUnionItem>{{"KLINE", {}}, {"VOL", {}}, {"MACD", {}}});
    ASSERT_EQ(page->Overlays().AddOverlay(Stock(0x1101, "600004"), kMainKLineObjectId, "KLINE", 0, nullptr), 0);
    ASSERT_EQ(page->GetDataSets().size(), 2u);
    GetAppServices()->WriteProfileString(kSection, kSection, "KLINE;MACD:1;");
    GetAppServices()->WriteProfileString(kSection, "日线初始比例", "2,0.5");
    for (const int kind : {kViewKindStockTech, kViewKindIndexTech}) {
        std::vector<PageFileNode> nodes(1);
        nodes[0].pageClass = "CViewCutPage";
        nodes[0].viewKind = std::uint32_t(kind);
        nodes[0].innerClass = "CViewQuote";
        nodes[0].data.chart = CPaneChartRecord::ForPane(page.get(), kind);
        plat::Archive out;
        ASSERT_TRUE(StorePageDocument(out, nodes, nullptr)) << kind;
        EXPECT_EQ(page->GetDataSets().size(), 2u) << kind << ": the overlay stays on the page shown";
        EXPECT_EQ(Profile(kSection), "KLINE;MACD:1;") << kind << ": the default set is the user's";
        EXPECT_EQ(Profile("日线初始比例"), "2,0.5") << kind;
    }
}

TEST_F(TechPageFile, ZoomZeroIsStoredAsOneOverlaysAreNotStoredAndACutFileFailsCleanly)
{
    auto page = PageWithBars(Stock(0x1101, "600000"));
    ASSERT_EQ(page->Overlays().AddOverlay(Stock(0x1101, "600004"), kMainKLineObjectId, "KLINE", 0, nullptr), 0);
    page->Zoom().ZoomKLine(0, &view, 0);
    const std::vector<std::uint8_t> bytes = Store(*page, 7);
    EXPECT_EQ(page->GetDataSets().size(), 1u) << "overlays leave before the store";
    for (std::size_t cut = 1; cut < bytes.size(); cut += 7) {
        auto loaded = MakePage(Stock(0x1101, "600000"));
        plat::Archive in{std::span<const std::uint8_t>(bytes.data(), cut)};
        loaded->Serialize(in);
        EXPECT_FALSE(in.ok()) << cut;
    }
}

// ---- the text export ----

TEST_F(TechCommands, TheExportWritesTheShownBarsAndOneBlockPerOverlay)
{
    auto page = PageWithBars(Stock(0x1101, "600000"), 300, 12340);
    for (CDrawTechKLine* figure : page->Figures())
        figure->SetVisibleRange(100, 100);
    const std::string path = GetUserDataPath(kFolderSetting) + "export.txt";
    ASSERT_EQ(page->ExportData(path, 0, nullptr), 1);
    std::string text;
    ASSERT_TRUE(plat::readFile(path, text));
    ASSERT_EQ(text.rfind("股票名:浦发银行\t股票代码:600000\r\n", 0), 0u) << text.substr(0, 80);
    std::vector<std::string> lines;
    for (std::size_t at = 0, end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
        lines.push_back(text.substr(at, end - at));
    ASSERT_EQ(lines.size(), 102u);
    EXPECT_EQ(lines[1].rfind("日期\t开盘价\t最高价\t最低价\t收盘价\t成交量\t成交额\t", 0), 0u);
    EXPECT_NE(lines[2].find("\t12.440\t"), std::string::npos) << lines[2];
    EXPECT_EQ(lines[2].rfind("2023/", 0), 0u) << lines[2];
    EXPECT_EQ(text.find("以下为叠加股票行情数据"), std::string::npos);

    ASSERT_EQ(page->Overlays().AddOverlay(Stock(0x1101, "600004"), kMainKLineObjectId, "KLINE", 0, nullptr), 0);
    ASSERT_EQ(page->Overlays().AddOverlay(Stock(0x1100, "1A0001"), kMainKLineObjectId, "KLINE", 0, nullptr), 0);
    ASSERT_EQ(page->ExportData(path, 0, nullptr), 1);
    ASSERT_TRUE(plat::readFile(path, text));
    const std::size_t marker = text.find("\r\n以下为叠加股票行情数据");
    ASSERT_NE(marker, std::string::npos);
    EXPECT_EQ(text.find("以下为叠加股票行情数据", marker + 4), std::string::npos) << "once";
    EXPECT_NE(text.find("\r\n股票名:白云机场\t股票代码:600004\r\n", marker), std::string::npos);
    EXPECT_NE(text.find("\r\n股票名:上证指数\t股票代码:1A0001\r\n", marker), std::string::npos);
}

TEST_F(TechCommands, AFailedExportSaysSoAndKeepsTheOldFile)
{
    auto page = PageWithBars(Stock(0x1101, "600000"));
    // A folder that is a plain file never takes the export.
    const std::string blocker = GetUserDataPath(kFolderSetting) + "blocker";
    ASSERT_TRUE(plat::writeFileAtomic(blocker, "x"));
    boxes.clear();
    EXPECT_EQ(page->ExportData(blocker + "/export.txt", 0, nullptr), -1);
    EXPECT_EQ(boxes, std::vector<std::string>{"保存失败"});
    // Without an instrument: the same answer.
    CCutTechAnalysis empty;
    boxes.clear();
    EXPECT_EQ(empty.ExportData(blocker + "/export.txt", 0, nullptr), -1);
    EXPECT_EQ(boxes, std::vector<std::string>{"保存失败"});
    if (::geteuid() == 0)
        return;  // a read-only folder does not stop the superuser
    const std::string folder = GetUserDataPath(kFolderSetting) + "locked/";
    ASSERT_TRUE(plat::makeDirs(folder));
    const std::string path = folder + "export.txt";
    ASSERT_TRUE(plat::writeFileAtomic(path, "old contents"));
    std::filesystem::permissions(folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    boxes.clear();
    EXPECT_EQ(page->ExportData(path, 0, nullptr), -1);
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    EXPECT_EQ(boxes, std::vector<std::string>{"保存失败"});
    std::string kept;
    ASSERT_TRUE(plat::readFile(path, kept));
    EXPECT_EQ(kept, "old contents");
}

} // namespace techpagecommandstest_local
