// The technical-analysis page's options kept outside its page file: grid and time-interval
// lines and the latest-bar refresh in the user settings, the initial indicator combination and
// pane ratios in the profile, the overlaid instruments in KLineFlip.ini, and the arbitrage and
// comparison partners with the arbitrage formula rewritten for the shown instrument.
#include "chart/kline/CutTechAnalysis.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "chart/figures/DrawTechKLine.h"
#include "chart/objects/DragObjManager.h"
#include "common/AppServices.h"
#include "common/FolderBuilder.h"
#include "common/instruments/StockLookup.h"
#include "common/instruments/StockUserInfo.h"
#include "common/settings/FormulaLinks.h"
#include "common/settings/PublicData.h"
#include "dialogs/TechUnionItem.h"
#include "formula/engine/Expression.h"
#include "host/CommandIds.h"
#include "host/RequestChannel.h"
#include "platform/base/Path.h"
#include "platform/controls/MessageBox.h"
#include "platform/ui/Messages.h"
#include "host/PaneHost.h"

namespace techoptions_local {

constexpr const char* kGridSection = "网格线显隐";
constexpr const char* kGridKey = "网格线";
constexpr const char* kTimeSection = "时间间隔线显隐";
constexpr const char* kTimeKey = "时间间隔线";
constexpr const char* kNewBarSection = "NewKLine";
constexpr const char* kNewBarKey = "刷新最新柱";
constexpr const char* kSetSection = "日线初始指标组合";
constexpr const char* kSetKey = "日线初始指标组合";
constexpr const char* kRatioKey = "日线初始比例";
constexpr const char* kFlipFile = "UserSeting/KLineFlip.ini";
constexpr const char* kFlipSection = "Flip";
constexpr const char* kFlipKey = "Flip_Code";
constexpr const char* kArbitrageName = "TLFX";
constexpr int kArbitrageKind = 1;
constexpr const char* kArbitrageMissing = "套利分析公式错误！请重新安装客户端！";
constexpr const char* kArbitrageEmptyName = "空";
constexpr plat::MsgId kArbitrageMessage = 0x790;
constexpr const char* kOverlayName = "KLINE";
constexpr int kMaxOverlays = 3;
constexpr int kViewStateSplit = 2;
constexpr int kViewStyleEmbedded = 0x1000000;
constexpr std::int32_t kDropItemKind = 20;
constexpr std::int32_t kDropOverMain = 11;
// The default daily combination's sub-charts when none is stored.
const char* const kDefaultSubCharts[] = {"MA", "VOL"};

std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at <= text.size()) {
        const std::size_t end = std::min(text.find(separator, at), text.size());
        if (end > at)
            out.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return out;
}

std::string BeforeColon(const std::string& entry) { return entry.substr(0, entry.find(':')); }

std::string FlipFilePath() { return GetUserDataPath(kFolderSetting) + kFlipFile; }

// The settings writer leaves a file that is not there alone: make it first.
void EnsureFile(const std::string& path)
{
    if (plat::fileExists(path))
        return;
    plat::makeFileDirs(path);
    plat::writeFileAtomic(path, "");
}

std::string ReadOption(const char* section, const char* key, const std::string& file)
{
    std::string value;
    if (CPublicData* data = GetPublicData())
        data->ReadIniString(section, key, value, file);
    return value;
}

void WriteOption(const char* section, const char* key, const std::string& value, const std::string& file)
{
    EnsureFile(file);
    if (CPublicData* data = GetPublicData())
        data->WriteIniString(section, key, value, file);
}

std::string ReadProfile(const char* key)
{
    const AppServices* app = GetAppServices();
    return app ? app->GetProfileString(kSetSection, key, std::string()) : std::string();
}

void WriteProfile(const char* key, const std::string& value)
{
    if (AppServices* app = GetAppServices())
        app->WriteProfileString(kSetSection, key, value);
}

bool IsCodeText(const std::string& code)
{
    return !code.empty() &&
           std::all_of(code.begin(), code.end(), [](unsigned char c) { return std::isalnum(c) != 0; });
}

bool IsNumberText(const std::string& text)
{
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

std::string CodeOf(const StockUserInfo& stock) { return stock.key.codeText(); }

// A name or code that would change what the recompiled formula says is not spliced in.
bool IsSafeFormulaText(const std::string& text)
{
    return text.find_first_of("\":;${}\r\n") == std::string::npos;
}

std::size_t CountOf(const std::string& text, const std::string& part)
{
    if (part.empty())
        return 0;
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++n;
    return n;
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to)
{
    if (from.empty())
        return;
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

CDrawTechKLine* FigureAt(const CDragObjManager* pane, int index)
{
    return pane ? dynamic_cast<CDrawTechKLine*>(pane->GetObjectAt(index)) : nullptr;
}

} // namespace techoptions_local

using namespace techoptions_local;

std::string IndicatorNameOf(const CDrawTechKLine* figure)
{
    CTechAnalysisObj* object = figure ? const_cast<CDrawTechKLine*>(figure)->GetTechAnalysisObj() : nullptr;
    if (!object)
        return {};
    if (const formula::CExpression* expression = object->GetExpression())
        return expression->GetName();
    return figure->GetTechName();
}

int IndicatorKindOf(const CDrawTechKLine* figure)
{
    CTechAnalysisObj* object = figure ? const_cast<CDrawTechKLine*>(figure)->GetTechAnalysisObj() : nullptr;
    if (!object || object->IsMainChartStyle())
        return 0;
    if (const formula::CExpression* expression = object->GetExpression())
        return expression->GetKind();
    return int(object->GetStyle() & 0xFF);
}

// ---- grid and time-interval lines ----

// The page's two switches, written into every figure of every pane; the figures draw from them.
void CCutTechAnalysis::ApplyLineOptions()
{
    for (CDrawTechKLine* figure : Figures()) {
        figure->gridLines = lineOptions.ShowsGridLines() ? 1 : 0;
        figure->intervalLines = lineOptions.ShowsTimeLines() ? 1 : 0;
    }
    if (PaneHost* view = GetView())
        view->InvalidateObject(this);
}

void TechLineOptions::ReadGridLineOption()
{
    gridLines_ = std::atoi(ReadOption(kGridSection, kGridKey, GetUserSettingIniPath()).c_str()) != 0;
    apply_();
}

void TechLineOptions::ReadTimeLineOption()
{
    timeLines_ = std::atoi(ReadOption(kTimeSection, kTimeKey, GetUserSettingIniPath()).c_str()) != 0;
    apply_();
}

void TechLineOptions::ToggleGridLines()
{
    gridLines_ = !gridLines_;
    WriteOption(kGridSection, kGridKey, gridLines_ ? "1" : "0", GetUserSettingIniPath());
    apply_();
}

void TechLineOptions::ToggleTimeLines()
{
    timeLines_ = !timeLines_;
    WriteOption(kTimeSection, kTimeKey, timeLines_ ? "1" : "0", GetUserSettingIniPath());
    apply_();
}

// ---- the latest bar ----

int TechLineOptions::ReadNewBarOption()
{
    const std::string text = ReadOption(kNewBarSection, kNewBarKey, GetUserSettingIniPath());
    jumpToNewest_ = text.empty() ? 1 : std::atoi(text.c_str());
    return jumpToNewest_;
}

void TechLineOptions::WriteNewBarOption() const
{
    WriteOption(kNewBarSection, kNewBarKey, std::to_string(jumpToNewest_), GetUserSettingIniPath());
}

void TechLineOptions::ToggleNewBarOption()
{
    jumpToNewest_ = jumpToNewest_ ? 0 : 1;
    WriteNewBarOption();
}

void CCutTechAnalysis::ShowNewestBar()
{
    search.SetHoldFound(false);
    CDrawTechKLine* first = FigureAt(lookup.GetFirstPane(), 0);
    if (!lineOptions.IsJumpToNewest() || !first || !mainData)
        return;
    const int start = mainData->GetCount() - first->GetVisibleCount();
    for (CDrawTechKLine* figure : Figures())
        figure->SetStartIndex(GetView(), start, false);
}

// ---- the indicator combination and the pane ratios ----

bool TechIndicatorSets::BuildIndicatorSetText(std::string* out) const
{
    std::string text;
    for (const auto& pane : page_.panes) {
        std::vector<std::string> entries;
        for (int i = 0; i < pane->GetObjCount(); ++i) {
            CDrawTechKLine* figure = FigureAt(pane.get(), i);
            if (!figure || !figure->GetTechAnalysisObj())
                continue;
            const std::string name = IndicatorNameOf(figure);
            if (name == kArbitrageName)
                return false;
            const int kind = IndicatorKindOf(figure);
            entries.push_back(kind > 0 ? name + ":" + std::to_string(kind) : name);
        }
        for (std::size_t i = 0; i < entries.size(); ++i)
            text += entries[i] + (i + 1 == entries.size() ? ";" : ",");
    }
    PaneHost* view = page_.GetView();
    if (view && (view->TestState(kViewStateSplit) || view->TestStateEx(kViewStyleEmbedded) || view->IsSpecialState()))
        return false;
    if (out)
        *out = text;
    return true;
}

void TechIndicatorSets::SaveIndicatorSet()
{
    ++saves_;
    std::string text;
    if (!BuildIndicatorSetText(&text) || text.empty())
        return;
    WriteProfile(kSetKey, text);
}

std::string FormatRatioText(int paneCount, const std::array<float, 36>& ratios)
{
    std::string text = std::to_string(paneCount);
    char number[64];
    for (float ratio : ratios) {
        std::snprintf(number, sizeof number, ",%f", double(ratio));
        text += number;
    }
    return text;
}

void TechIndicatorSets::SaveRatios()
{
    PaneHost* view = page_.GetView();
    if (view && view->TestState(kViewStateSplit))
        return;
    WriteProfile(kRatioKey, FormatRatioText(int(page_.panes.size()), page_.paneRatioState.Current()));
}

void LoadDefaultIndicatorSet(CCutTechAnalysis* container)
{
    if (container)
        container->IndicatorSets().LoadDefaultIndicators();
}

void TechIndicatorSets::LoadDefaultIndicators()
{
    const std::string text = ReadProfile(kSetKey);
    if (text.empty()) {
        // Nothing stored: the page keeps the figures it was built with, which are the default
        // set; removing them would leave a page switched to another period with bare bars.
        page_.m_indicators.assign(std::begin(kDefaultSubCharts), std::end(kDefaultSubCharts));
        return;
    }
    page_.initialSetApplied = 1;
    const std::vector<std::string> groups = Split(text, ';');
    const std::vector<std::string> mains = groups.empty() ? std::vector<std::string>{} : Split(groups[0], ',');
    std::string skipped;
    if (page_.menuFigure && page_.paneMaximised) {
        skipped = IndicatorNameOf(page_.menuFigure);
        auto same = std::find_if(page_.savedPanes.begin(), page_.savedPanes.end(),
                                 [&](const auto& item) { return item && item->name == skipped; });
        if (same != page_.savedPanes.end())
            page_.savedPanes.erase(same);
    }
    const std::vector<CDrawTechKLine*> all = page_.Figures();
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        page_.paneEdits.DeleteFigure((*it)->GetObjectId(), 0);
    std::vector<std::string> names;
    CDrawTechKLine* first = page_.Figures().empty() ? nullptr : page_.Figures().front();
    const bool withIndicator = first && first->GetTechAnalysisObj();
    for (std::size_t g = 1; g < groups.size(); ++g) {
        const std::string name = BeforeColon(groups[g]);
        if (!skipped.empty() && name == skipped) {
            skipped.clear();
            continue;
        }
        names.push_back(name);
        formula::CExpression* expression = withIndicator ? FindFormulaExpression(name, kArbitrageKind) : nullptr;
        if (expression) {
            DropItem drop{kDropItemKind, (&page_), expression};
            page_.AddObject(0, reinterpret_cast<std::intptr_t>(&drop));
        }
    }
    for (std::size_t m = 1; mains.size() >= 2 && m < mains.size(); ++m)
        if (formula::CExpression* expression = FindFormulaExpression(BeforeColon(mains[m]), kArbitrageKind)) {
            // An addition is taken from the page's own view only.
            PaneHost* view = page_.GetView();
            DropItem drop{kDropOverMain, view ? view->GetViewWnd() : nullptr, expression};
            page_.AddObject(kMainKLineObjectId, reinterpret_cast<std::intptr_t>(&drop));
        }
    // Pages without figures keep the names for their construction; none stored: the default.
    if (text.empty())
        page_.m_indicators.assign(std::begin(kDefaultSubCharts), std::end(kDefaultSubCharts));
    else
        page_.m_indicators = names;
    page_.paneRatioState.Current()[0] = -1.0f;
    page_.UpdateFigureRatios(0);
    if (!text.empty())
        WriteProfile(kSetKey, text);
    page_.initialSetApplied = 0;
    page_.overlays.RestoreOverlays();
    page_.SetPageRect(&page_.m_rect, page_.GetView(), 0);
}

void TechIndicatorSets::SetMainPaneMA(int add)
{
    const std::string text = ReadProfile(kSetKey);
    const std::vector<std::string> groups = Split(text, ';');
    const std::string head = groups.empty() ? std::string() : BeforeColon(groups[0]);
    const std::vector<std::string> mains = Split(head, ',');
    std::string out;
    if (add ? mains.size() >= 2 : mains.size() <= 1) {
        out = text;
    } else {
        out = (mains.empty() ? std::string() : mains[0]) + (add ? ",MA:1;" : ";");
        for (std::size_t g = 1; g < groups.size(); ++g)
            out += groups[g] + ";";
    }
    WriteProfile(kSetKey, out);
}

// ---- the overlaid instruments ----

void TechPageOverlays::UpdateOverlayList(const StockUserInfo* stock, int add)
{
    const std::string file = FlipFilePath();
    if (!stock) {
        if (!add)
            WriteOption(kFlipSection, kFlipKey, "", file);
        return;
    }
    std::vector<std::string> entries = Split(ReadOption(kFlipSection, kFlipKey, file), ',');
    const std::string code = CodeOf(*stock);
    if (add) {
        if (entries.size() >= kMaxOverlays)
            return;
        const std::string entry = code + ":" + std::to_string(stock->key.market);
        if (std::find(entries.begin(), entries.end(), entry) != entries.end())
            return;
        entries.push_back(entry);
    } else {
        if (entries.empty())
            return;
        for (auto it = entries.begin(); it != entries.end(); ++it) {
            const std::size_t colon = it->find(':');
            if (colon == 0 || colon == std::string::npos || colon + 1 == it->size())
                continue;
            if (it->substr(0, colon) == code) {
                entries.erase(it);
                break;
            }
        }
    }
    std::string joined;
    for (std::size_t i = 0; i < entries.size(); ++i)
        joined += (i ? "," : "") + entries[i];
    WriteOption(kFlipSection, kFlipKey, joined, file);
}

void TechPageOverlays::RestoreOverlays()
{
    const std::string own = page_.mainData ? page_.mainData->GetCode().codeText() : std::string();
    if (own.empty()) {
        page_.restoreOverlays = 0;
        return;
    }
    std::vector<std::string> entries = Split(ReadOption(kFlipSection, kFlipKey, FlipFilePath()), ',');
    if (entries.size() > kMaxOverlays)
        entries.resize(kMaxOverlays);
    for (const std::string& entry : entries) {
        const std::size_t colon = entry.find(':');
        if (colon == std::string::npos)
            continue;
        const std::string code = entry.substr(0, colon);
        const std::string market = entry.substr(colon + 1);
        // Only a code of letters and digits and a decimal market word are looked up.
        if (!IsCodeText(code) || !IsNumberText(market) || market.size() > 5 || code == own)
            continue;
        const long word = std::strtol(market.c_str(), nullptr, 10);
        if (word > 0xFFFF)
            continue;
        const CodeInfo key(std::uint16_t(word), code);
        const StockUserInfo* stock = FindStockByCodeInfo(&key, false);
        if (!stock)
            continue;
        if (page_.restoreOverlays)
            AddOverlayKLine(stock, kMainKLineObjectId, kOverlayName, 0, nullptr);
        else
            AddOverlay(stock, kMainKLineObjectId, kOverlayName, 0, nullptr);
    }
    page_.restoreOverlays = 0;
}

void TechPageOverlays::LoadKLineFlips()
{
    page_.restoreOverlays = 1;
    RestoreOverlays();
}

int TechPageOverlays::AddOverlayKLine(const StockUserInfo* stock, std::int32_t target, const std::string& name,
                                      int mode, CDrawTechKLine** out)
{
    if (name.empty() || !stock || page_.dataSets.empty())
        return -1;
    if (mode == 0 && HasDataSetFor(stock))
        return -1;
    int n = 1;
    while (IsOverlayNumberUsed(n))
        ++n;
    PaneHost* view = page_.GetView();
    if (page_.dataSets.size() == 1)
        page_.RunMainChartCommand(kCmdKLine, view, true);
    page_.dataSets.push_back(std::make_unique<AnalisysObjData>((&page_), std::uint16_t(n), &stock->key));
    AnalisysObjData* data = page_.dataSets.back().get();
    CDrawTechKLine* figure = page_.CreateFigure(name, data, mode == 0 ? 0 : target, true, true, false, nullptr);
    if (!figure) {
        page_.dataSets.pop_back();
        return -1;
    }
    if (mode != 0 && out)
        *out = figure;
    PlaceOverlayFigure(figure, data, n, target, mode == 0);
    return 0;
}

// ---- arbitrage and comparison ----

bool CCutTechAnalysis::ApplyArbitrageFormula(const StockUserInfo* stock)
{
    if (!stock)
        return false;
    formula::CExpression* formula = FindFormulaExpression(kArbitrageName, kArbitrageKind);
    PaneHost* view = GetView();
    if (!formula) {
        plat::messageBox(view ? view->GetViewWnd() : nullptr, kArbitrageMissing, {}, plat::MB_OK);
        return false;
    }
    std::string name = stock->GetName();
    std::string code = CodeOf(*stock);
    // The name and code come from the stock table; they must not rewrite the formula itself.
    if (!IsCodeText(code) || name.empty() || !IsSafeFormulaText(name))
        return false;
    std::string text = formula->GetSource();
    const std::size_t occurrences = CountOf(text, name);
    if (occurrences == 2)
        name = kArbitrageEmptyName;
    const std::size_t colon = text.find(':');
    std::string prefix = colon == std::string::npos ? std::string() : text.substr(0, colon);
    ReplaceAll(text, prefix, name);
    if (const std::size_t quote = text.find('"'); quote != std::string::npos && quote > 0)
        name = text.substr(quote + 1);
    if (const std::size_t dollar = text.find('$'); dollar != std::string::npos && dollar > 0)
        prefix = text.substr(0, dollar);
    if (occurrences == 2)
        code.clear();
    text = name + code + prefix;
    const plat::WindowId frame = RequestProviderFrameWindow(view ? view->GetViewWnd() : nullptr);
    if (!frame)
        return false;
    // The child frame takes the text over and frees it.
    auto owned = std::make_unique<std::string>(text);
    plat::sendMessage(frame, kArbitrageMessage, 0, reinterpret_cast<plat::LParam>(owned.release()));
    std::vector<std::unique_ptr<TechUnionItem>> list;
    for (const auto& pane : panes) {
        auto item = std::make_unique<TechUnionItem>();
        for (int i = 0; i < pane->GetObjCount(); ++i) {
            const std::string each = IndicatorNameOf(FigureAt(pane.get(), i));
            if (i == 0)
                item->name = each;
            else
                item->indicators.push_back(each);
        }
        list.push_back(std::move(item));
    }
    indicatorSets.ApplyIndicatorSet(0, &list);
    return true;
}
