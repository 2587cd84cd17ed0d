// The page's key actions (what the user's hot keys and the page's default keys run) and what
// they share: the detail pages a key opens (and the log of those keys and of the information
// key), the record a toggle gives when no market layout applies, a named layout handed the
// page's record, the steps through index pages and composite views, and the period steps. A
// page kind whose key does something else gives a subclass.
#pragma once

#include "formula/data/FormulaParamInfo.h"
#include "view/core/KeyManager.h"

#include <cstdint>
#include <string>
#include <vector>

class CViewCutPage;
struct StockUserInfo;
namespace plat {
class Window;
}

class PageKeyActions : public CKeyManager {
public:
    explicit PageKeyActions(CViewCutPage& page) : m_page(page) {}
    PageKeyActions(const PageKeyActions&) = delete;
    PageKeyActions& operator=(const PageKeyActions&) = delete;

    int OnKeyTradeDetail(plat::Window* target, const formula::FormulaParamInfo* record) override;
    int OnKeyPriceTable(plat::Window* target, const formula::FormulaParamInfo* record) override;
    int OnKeyShIndexLead(plat::Window* target) override;
    int OnKeySzIndexLead(plat::Window* target) override;
    int OnKeyToggleDailyIntraday(plat::Window* target) override;
    int OnKeyMyBlock(plat::Window* target) override;
    int OnKeyPrevPeriod(plat::Window* target, std::uint32_t value, std::uint32_t period) override;
    int OnKeyNextPeriod(plat::Window* target, std::uint32_t value, std::uint32_t period) override;
    int OnKeyStockInfo(plat::Window* target) override;
    int OnKeyAction9(plat::Window* target) override;
    int OnKeyAction10(plat::Window* target) override;
    int OnKeyAction11(plat::Window* target) override;
    int OnKeyAction12(plat::Window* target) override;
    int OnKeyAction13(plat::Window* target) override;
    int OnKeyAction14(plat::Window* target) override;
    int OnKeyAction15(plat::Window* target) override;
    // The information address of the instrument of the frame's active page ("" when none).
    std::string BuildInfoAddress();
    // The index-page command the lead-index keys run; 0 until the index pages exist.
    virtual int RunIndexPageCommand(std::uint32_t id) { return 0; }

    struct KeyCall {
        int key = 0;  // 1 trade detail, 2 price table, 10 company information
        formula::FormulaParamInfo record;
    };
    const std::vector<KeyCall>& Calls() const { return m_calls; }
    void Log(int key, const formula::FormulaParamInfo& record) { m_calls.push_back({key, record}); }

    // Key 1 the trade detail, 2 the price table of the record (else of the target's or the
    // active page's instrument); the detail page's grid steps through the list it came from.
    int OpenDetail(int key, plat::Window* target, const formula::FormulaParamInfo* record);
    // The toggle's table when no market layout applies; the result.
    int ToggleRecordByKind();
    // Opens the named layout (else the quote page) and hands it the page's record and list.
    void HandRecordToLayout(const std::string& name);
    int StepIndexPage(plat::Window* target, bool next);
    int StepCompositeView(plat::Window* target, bool next);
    int StepPeriod(bool next, std::uint32_t value, std::uint32_t period);

private:
    // The code record the trade-detail and price-table actions start from.
    bool BuildDetailRecord(CViewCutPage* page, const formula::FormulaParamInfo* given,
        formula::FormulaParamInfo* out, std::vector<StockUserInfo*>* list);
    formula::FormulaParamInfo& Code();

    CViewCutPage& m_page;
    std::vector<KeyCall> m_calls;
};
