// The text reports of a trading-system test: its settings, the summary and detailed results of
// a run, the closing notice, and the tips of the result labels from EXCHTIP.INI.
#pragma once

#include "formula/tradetest/RichEditCtrlEx.h"

#include <memory>
#include <string>

class CKtDataTip;

namespace formula {

class CExchCalcMain;
class TExchOptimize;
struct TCaclOneStockResult;

// Report colours: labels, values, section rules and notes, separators.
inline constexpr plat::Color kReportLabel = plat::rgb(0, 0, 0);
inline constexpr plat::Color kReportValue = plat::rgb(0, 0, 255);
inline constexpr plat::Color kReportRule = plat::rgb(255, 0, 0);
inline constexpr plat::Color kReportBlank = plat::rgb(255, 255, 255);
inline constexpr const char* kExchTipFile = "EXCHTIP.INI";
inline constexpr const char* kExchTipSection = "设置";
// The tips show at once when the mouse rests on a label.
inline constexpr uint16_t kExchTipDelayMs = 50;

class CRichEditCtrlResult : public CRichEditCtrlEx {
public:
    CRichEditCtrlResult();
    ~CRichEditCtrlResult() override;

    // "%18s" label then "%-18s" value, widths counted in GBK bytes.
    void AppendRow(const std::string& label, const std::string& value, plat::Color labelColour,
                   plat::Color valueColour, bool endLine);
    void AppendRow2(const std::string& label1, const std::string& value1, const std::string& label2,
                    const std::string& value2, plat::Color labelColour, plat::Color valueColour, bool endLine);

    // -1 for no test, else 1; a null optimize takes the test's own.
    int ShowSettings(const CExchCalcMain* test, int flagA, int flagB, const TExchOptimize* optimize);
    // The run's summary, or its per-stock result subIndex; -1 for no test or no such run.
    int ShowResult(const CExchCalcMain* test, int subIndex, int key, int summary);
    void ShowNotice();

    void EnableTips();
    CKtDataTip* Tip() const { return m_pTip.get(); }
    // The word around a character offset of a line: the word characters before it joined to
    // those from it on ("/" continues a word forwards only).
    static std::string WordAt(const std::string& line, int offset);
    static std::string TipFor(const std::string& word);
    // The word under a client point, empty when the point is on no character.
    std::string WordAtPoint(plat::Point client) const;

protected:
    void onMouseMove(uint32_t flags, plat::Point p) override;

private:
    void SummaryReport(const TCaclOneStockResult& r);
    void DetailReport(const TCaclOneStockResult& r);
    void StockRow(const TCaclOneStockResult& r);

    std::unique_ptr<CKtDataTip> m_pTip;
};

// The texts of the settings report that other windows show too.
std::string BuyConditionText(const CExchCalcMain& test);

} // namespace formula
