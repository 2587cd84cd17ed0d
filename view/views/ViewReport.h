// The thin page views whose content is one table window: the quote table, the analysis
// report and the detail table. The page framework makes their table host.
#pragma once

#include "view/ViewCutPage.h"
#include "view/views/PageTitleBar.h"

#include <cstdint>

// A keyboard-lookup result reaches a view as a key whose repeat and flags combine to this.
inline constexpr std::uint32_t kLookupKeyMarker = 0x1000;
// Lookup kinds the child frame offers a view.
inline constexpr int kLookupKindCode = 4096;
inline constexpr int kLookupKindCodeHere = 4097;

// The number of a two-character typed entry confirmed with the context's Open key (a lookup
// result); -1 for any other key or entry.
int TypedFunctionNumber(KeyContext context, std::uint32_t key, std::uint32_t repeat, std::uint32_t flags);
// Whether a lookup of the kind may stay in the view: true without a view or record, for other
// kinds, and when the view's instrument and the record's market are of one market kind.
bool IsSameMarketKind(CKtView* view, int kind, const formula::DragDataInfo* record);
// The instrument of a typed code text: the plain lookup, then the market filters 4 and 2.
StockUserInfo* LookupTypedCode(const std::string& text);

// Makes the page's title bar of the dialog template once, as its top page bar.
void CreatePageTitleBar(CViewCutPage* page, PageTitleKind kind);

// Registers the report, detail, analysis, ranking and multi-chart page views by class name.
void RegisterReportViewClasses();

class CViewReport : public CViewCutPage {
public:
    void onInitialUpdate() override;
    int OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
    void FocusContent() override;
    // 4096: the frame opens a page of the record's market; else the handled result.
    int OnLookupResult(int kind, const formula::DragDataInfo* record) override;
    // To the table host's grid; 0 without one.
    virtual plat::LParam SendToContent(plat::MsgId msg, plat::WParam w, plat::LParam l);
    // The page shows the market table of its record again (how 1: through the table host).
    virtual int ResetToMarketTable(int, int, int how);
    // A record for the report page (view type 0 or the quote table's) is shown by this page's
    // table: a block record lists the block's instruments. Other view types as in every view.
    int OpenCodeInPage(const formula::FormulaParamInfo* record, int viewType, int flag) override;
    // The panes for a record (a ranking typed on another page): the page's fallback to its
    // market table waits until the record had its chance to make the table.
    int CreateViewObjects(const formula::FormulaParamInfo* record, int create, int notifyFrame, int extra,
                          int forceIntraday) override;
    void InvalidateObject(void* object) override;
    virtual bool KeepsNoStock() { return true; }
    bool HasContentWindow() { return HasHostedTable(); }
    std::string GetTitleText() override;
    bool IsReportView() override { return true; }

private:
    void ShowMarketTableWhenBlank();
    bool m_bShowingTable = false;
};

class CViewReportAnalysis : public CViewCutPage {
public:
    static constexpr plat::MsgId kMsgTitleCommand = plat::WM_USER + 10;
    void onInitialUpdate() override;
    void onDraw(plat::Dc&) override {}
    unsigned PageTraits() const override { return kTraitReportAnalysis; }
    // The title bar with the report's buttons, made once, above the table.
    void CreateTitleBar() override;
    // A report record (view type 0 or the analysis report's) builds the report's grid in this
    // page's table; other view types as in every view.
    int OpenCodeInPage(const formula::FormulaParamInfo* record, int viewType, int flag) override;

protected:
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;
};

class CViewDetail : public CViewCutPage {
public:
    void onInitialUpdate() override;
    void onDraw(plat::Dc&) override {}
    int OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
    int OnLookupResult(int kind, const formula::DragDataInfo* record) override;
    int ShowStock(const StockUserInfo* stock, std::uint32_t flags, std::intptr_t value, std::intptr_t further) override;
    void SetCurrentCode(const formula::FormulaParamInfo* record) override;
    unsigned PageTraits() const override { return kTraitDetail; }
    void CreateTitleBar() override;

private:
    // The host shows the instrument in the page's record; false without a host.
    bool ShowInHost(const StockUserInfo* stock);
};
