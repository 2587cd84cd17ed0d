// The right-hand panel of a page: hosts the right-pane view and remembers the panel's size for
// each market category, kept in the profile section "右小图宽度".
#pragma once

#include "app/bars/BarSizeTable.h"
#include "frame/bars/DlgToolBarBase.h"
#include "frame/bars/DialogBarRegistry.h"

#include <map>
#include <memory>

class CViewRight;

inline constexpr std::uint16_t kBarTypeRight = kBarTypeRightBar;
// Options of the global settings: the right panel is shown; the user keeps it open.
inline constexpr std::uint32_t kOptRightPanelShown = 128;
inline constexpr std::uint32_t kOptKeepRightPanel = 0x20000000;

class CDlgToolBarRight : public CDlgToolBarBase {
public:
    CDlgToolBarRight();
    ~CDlgToolBarRight() override;

    CViewRight* GetView() const { return m_pView.get(); }
    plat::Size GetDefaultSize() const override { return plat::Size{255, 200}; }
    // The size for the market's category (0: the shown instrument's); unknown categories learn
    // the current size.
    plat::Size GetSizeForMarket(std::uint16_t market);
    int StoreSizeForMarket(std::uint16_t market, const plat::Size& size);
    const std::map<std::uint16_t, plat::Size>& GetStoredSizes() const { return m_sizes.Sizes(); }

    void OnPageTypeChanged(int show, int type, const StockUserInfo* record) override;
    void OnInstrumentChanged(std::uint16_t market) override;
    void ShowBar(int mode) override;
    void RecalcLayout() override;
    void DestroyChildren() override;
    void SaveSizes() override;
    plat::Cursor CalcResizeRect(plat::Rect& rect, int size, int kind) const override;

    // The profile file the sizes live in.
    static std::string SizesFile();

protected:
    int onCreate() override;
    void onDestroy() override;
    bool onEraseBkgnd(plat::Dc& dc) override;

private:
    void LoadSizes();
    // The market word of the instrument the view shows, 0 without one.
    std::uint16_t ShownMarket() const;
    // A panel shown again after it was folded or hidden: its forms take their first paint anew.
    void NoteFolding();

    std::unique_ptr<CViewRight> m_pView;
    CBarSizeTable m_sizes;
    std::uint16_t m_wLastCategory = 0;
    bool m_bSaved = false;
    bool m_bFolded = false;
};
