// The chart page variants: the comparison and arbitrage pages, the level-2 quote page and the
// graphic-analysis page with the user's last finance formula.
#pragma once

#include "host/CommandIds.h"
#include "view/views/ViewQuote.h"

#include <string>
#include <vector>

// The page build the variants share: kind 36 for an index code, else 105; the graphic-analysis
// page forces day bars with one sub-chart; the instrument list survives the rebuild.
// The graphic-analysis page's parameter word: day bars (low byte 6), one sub-chart (high word's
// low byte 1), the high bytes kept.
std::int32_t GraphAnalyseParamWord(std::int32_t word);
int BuildVariantPage(CViewCutPage& view, const formula::FormulaParamInfo* record, bool graphAnalyse);

class CViewCompare : public CViewQuote {
public:
    CViewCompare() = default;
    ~CViewCompare() override { destroy(); }
    int CreateViewObjects(const formula::FormulaParamInfo* record, int create, int notifyFrame, int extra,
        int forceIntraday) override;
    // Reuses the page's technical-analysis pane across period changes; true.
    bool CreateTechPanes(StockUserInfo* stock, int flag) override;
};

class CViewTLFX : public CViewQuote {
public:
    CViewTLFX() = default;
    ~CViewTLFX() override { destroy(); }
    int CreateViewObjects(const formula::FormulaParamInfo* record, int create, int notifyFrame, int extra,
        int forceIntraday) override;
    bool CreateTechPanes(StockUserInfo* stock, int flag) override { return CKtView::CreateTechPanes(stock, 1); }
};

class CViewLevel2Quote : public CViewQuote {
public:
    CViewLevel2Quote() = default;
    ~CViewLevel2Quote() override { destroy(); }
    // F5 switches to the technical-analysis page (posted to the view); other keys as the page.
    bool OnKeyDownDefault(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
};

class CViewGraphAnalyse : public CViewCutPage {
public:
    static constexpr const char* kProfileSection = "UserData";
    static constexpr const char* kLastFormulaKey = "LastFinFormula";

    CViewGraphAnalyse() = default;
    ~CViewGraphAnalyse() override;
    int CreateViewObjects(const formula::FormulaParamInfo* record, int create, int notifyFrame, int extra,
        int forceIntraday) override;
    // The base panes, then the sub-chart shows the last finance formula; false.
    bool CreateTechPanes(StockUserInfo* stock, int flag) override;
    const std::vector<std::string>& GetFormulaList() const { return m_formulas; }

    // The formula shared by every graphic-analysis page of a run (read once from the profile).
    static std::string& LastFinanceFormula();

protected:
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;

private:
    std::vector<std::string> m_formulas;
};
