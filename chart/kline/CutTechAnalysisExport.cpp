// The technical-analysis page's text export: the shown bars with every indicator's values, then
// the overlaid instruments' bars of the same range.
#include "chart/kline/CutTechAnalysis.h"

#include <cstdio>

#include "chart/figures/DrawTechKLine.h"
#include "common/DateHelpers.h"
#include "common/instruments/StockLookup.h"
#include "common/instruments/StockUserInfo.h"
#include "common/instruments/MarketTypes.h"
#include "host/RequestChannel.h"
#include "platform/base/Path.h"
#include "platform/controls/MessageBox.h"
#include "host/PaneHost.h"

namespace techexport_local {

constexpr int kExportPicture = 2;
constexpr const char* kExportFailed = "保存失败";
constexpr const char* kValueLabels[] = {"开盘价", "最高价", "最低价", "收盘价", "成交量", "成交额"};
constexpr const char* kOverlayMarker = "\r\n以下为叠加股票行情数据";
constexpr double kAmountDivisor = 10000.0;

std::string Format(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string Labels()
{
    std::string text;
    for (const char* label : kValueLabels)
        text += std::string(label) + "\t";
    return text;
}

// The four prices, the volume and the amount of a bar, each followed by a tab.
std::string BarValues(const StockDay& bar, int unit)
{
    const double u = unit > 0 ? double(unit) : 1.0;
    std::string text;
    for (std::int32_t price : {bar.open, bar.high, bar.low, bar.close})
        text += Format("%-.3f", double(price) / u) + "\t";
    text += std::to_string(std::int32_t(bar.volume)) + "\t";
    text += Format("%-.3f", double(bar.amount) / kAmountDivisor) + "\t";
    return text;
}

std::string TitleLine(const StockUserInfo& stock)
{
    return "股票名:" + stock.GetName() + "\t股票代码:" + stock.key.codeText() + "\r\n";
}

} // namespace techexport_local

using namespace techexport_local;

bool CCutTechAnalysis::BuildExportText(std::string* out)
{
    StockUserInfo* stock = GetStock();
    if (!out || !stock || !mainData)
        return false;
    const int unit = GetPriceUnit(&stock->key);
    std::vector<CTechAnalysisObj*> indicators;
    for (CDrawTechKLine* figure : Figures())
        if (CTechAnalysisObj* object = figure->GetTechAnalysisObj(); object && !object->IsMainChartStyle())
            indicators.push_back(object);
    std::string text = TitleLine(*stock) + "日期\t" + Labels();
    for (CTechAnalysisObj* object : indicators)
        text += object->GetLineNames("\t");
    text += "\r\n";
    // The figures scroll together: the first one that is scrolled at all, else the last.
    const std::vector<CDrawTechKLine*> all = Figures();
    CDrawTechKLine* ranged = all.empty() ? nullptr : all.back();
    for (CDrawTechKLine* figure : all)
        if (figure->GetStartIndex() != 0) {
            ranged = figure;
            break;
        }
    const int first = ranged ? std::max(ranged->GetStartIndex(), 0) : 0;
    const int end = ranged ? std::min(ranged->GetEndIndex(), mainData->GetCount()) : 0;
    for (int i = first; i < end; ++i) {
        const StockDay& bar = mainData->Bars()[std::size_t(i)];
        const MarketDateTime t = MarketTimeToParts(PackedDateToTime(bar.date));
        char date[32];
        std::snprintf(date, sizeof date, "%04d/%02d/%02d/%02d:%02d", t.year, t.month, t.day, t.hour, t.minute);
        text += std::string(date) + "\t" + BarValues(bar, unit);
        for (CTechAnalysisObj* object : indicators)
            text += object->GetValuesAt(i, "\t");
        text += "\r\n";
    }
    if (dataSets.size() > 1) {
        text += kOverlayMarker;
        for (std::size_t d = 1; d < dataSets.size(); ++d) {
            AnalisysObjData* data = dataSets[d].get();
            const CodeInfo code = data->GetCode();
            const StockUserInfo* overlay = FindStockByCodeInfo(&code, false);
            if (!overlay)
                continue;
            const int overlayUnit = GetPriceUnit(&code);
            text += "\r\n" + TitleLine(*overlay) + "日期\t" + Labels() + "\r\n";
            for (int i = first; i < end && i < data->GetCount(); ++i) {
                const StockDay& bar = data->Bars()[std::size_t(i)];
                text += std::to_string(bar.date) + "\t" + BarValues(bar, overlayUnit) + "\r\n";
            }
        }
    }
    *out = std::move(text);
    return true;
}

int CCutTechAnalysis::ExportData(const std::string& path, int kind, plat::Window* window)
{
    if (kind == kExportPicture)
        return CCutPane::ExportData(path, kind, window);
    PaneHost* view = GetView();
    plat::Window* owner = window ? window : (view ? view->GetViewWnd() : nullptr);
    if (!GetStock()) {
        plat::messageBox(owner, kExportFailed, {}, plat::MB_OK);
        return -1;
    }
    if (!RequestHasProvider(view ? view->GetViewWnd() : nullptr))
        return -1;
    std::string text;
    if (!BuildExportText(&text)) {
        plat::messageBox(owner, kExportFailed, {}, plat::MB_OK);
        return -1;
    }
    // Built whole first and replaced at once: a failed write leaves the old file.
    if (!plat::writeFileAtomic(path, text)) {
        plat::messageBox(owner, kExportFailed, {}, plat::MB_OK);
        return -1;
    }
    return 1;
}
