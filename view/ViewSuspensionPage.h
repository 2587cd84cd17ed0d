// The floating quote page "悬浮看盘": the information panel with the floating quote cards on the
// left (328 pixels, switchable) and a multi-chart of the floating-board instruments of
// MultiSeting.ini on the right, with one combined data request for both.
#pragma once

#include "view/ViewCutPage.h"

#include <string>
#include <vector>

class CViewMulti;
class CViewMutiInfo;
class CViewUserDefIndex;

class CViewSuspensionPage : public CViewCutPage {
public:
    static constexpr int kLeftWidth = 328;
    static constexpr int kBoardEntries = 16;
    static constexpr std::uint32_t kSplitterId = 0xE900;
    static constexpr const char* kBoardFile = "UserSeting/MultiSeting.ini";
    static constexpr const char* kMarketSection = "悬浮盘Name";
    static constexpr const char* kCodeSection = "悬浮盘Code";
    static constexpr const char* kPanelFile = "UserSeting/UserSeting.ini";
    static constexpr const char* kPanelSection = "悬浮看盘";
    static constexpr const char* kPanelKey = "左侧报价";

    CViewSuspensionPage();
    ~CViewSuspensionPage() override;

    void onInitialUpdate() override;
    plat::LParam OnCommData(plat::WParam w, plat::LParam l) override;
    int onCreate() override;
    int OnAcceptData(int code, const CommEventRecord* record) override;
    // The page reads nothing itself: its right pane hears the bus on its own.
    int TakeAnswer(const CommEventRecord&) override { return 0; }
    void RequestPageData() override { RequestData(); }
    void onSize(std::uint32_t type, int cx, int cy) override;

    void LoadCodeList();
    void SetupPanes();
    void Reload();
    void ShowLeftPanel(bool show);
    bool IsLeftPanelVisible();
    void RequestData();
    // The page framework's side-list call.
    void ShowLeftQuoteList(int flag) override { ShowLeftPanel(flag != 0); }

    const std::vector<StockUserInfo*>& GetBoardCodes() const { return m_codeList; }
    // The instruments the page last handed to its multi-chart pane.
    const std::vector<StockUserInfo*>& GetPaneCodes() const { return m_paneCodes; }
    CViewMutiInfo* GetLeftPane() const;
    CViewMulti* GetRightPane() const;
    // The board is idle until its panes exist; its quote view is the multi-chart pane.
    bool IsBoardIdle() const { return GetRightPane() == nullptr; }
    plat::View* GetQuoteView() const;
    // The floating-board file's path.
    static std::string BoardFilePath();

protected:
    void onDraw(plat::Dc& dc) override {}

private:
    // The 16 default entries in place of a board without entry "1"; false when not written.
    bool WriteDefaultBoard();
    void ReadBoard(bool defaults);
    void SetColumnWidths(int left);
    // The view rectangle in the page's pixels, where the splitter goes.
    plat::Rect DeviceViewRect();
    std::vector<StockUserInfo*> m_codeList;
    std::vector<StockUserInfo*> m_paneCodes;
    plat::WindowId m_leftPane = 0;
    plat::WindowId m_rightPane = 0;
};

// The page classes of the floating quotes, made by name (page files, the splitter panes).
void RegisterFloatingViewClasses();
// The floating quote view in a floating quote page's left panel rebuilds its items and cards.
void RebuildPageFloatItems(plat::Window* page);
// The floating quote view rebuilds its items, or the floating quote page its view's items and
// cards (what the block dialog asks after the floating-quote block changed).
void RebuildFloatItemsOfPage(plat::Window* page);
// Every technical-analysis pane of the multi-chart panes reloads its instrument.
void ReloadMultiChartTechPanes();
