// The level-2 side bars that host a right-hand panel view: the view filling the bar, and the
// bar's size kept per market category in the shared size table of the right-hand bars.
#pragma once

#include "app/bars/BarSizeTable.h"
#include "frame/bars/DlgToolBarBase.h"

#include <cstdint>
#include <map>
#include <memory>

class CViewRight;

inline constexpr plat::Size kLvl2DefaultSize{226, 200};
inline constexpr std::uint32_t kLvl2ViewId = 0xE900;

class CLvl2PanelBase : public CDlgToolBarBase {
public:
    // The page kind the hosted view shows (18 the right level-2 panel, 19 the simple one).
    explicit CLvl2PanelBase(int pageKind);
    // Deletes the content, writes the size table and empties it.
    ~CLvl2PanelBase() override;

    CViewRight* GetView() const { return m_pView.get(); }
    plat::Size GetDefaultSize() const override { return kLvl2DefaultSize; }
    void SaveSizes() override;
    void DestroyChildren() override;
    void RecalcLayout() override;
    plat::Cursor CalcResizeRect(plat::Rect& rect, int size, int kind) const override;

    void LoadSizes();
    // Market 0 stands for the shown instrument's (none: 0, nothing stored); else 1.
    int SetSizeForMarket(std::uint16_t market, const plat::Size& size);
    // The stored size of the category; an unknown category learns the current size first.
    // Market 0 stands for the shown instrument's (none: the current size).
    plat::Size GetSizeForMarket(std::uint16_t market);
    const std::map<std::uint16_t, plat::Size>& GetStoredSizes() const { return m_sizes.Sizes(); }
    int GetPageKind() const { return m_nPageKind; }

protected:
    int onCreate() override;
    void onDestroy() override;
    // The view paints the whole bar.
    bool onEraseBkgnd(plat::Dc& dc) override { return true; }
    // The market word of the instrument the view shows, 0 without one.
    std::uint16_t ShownMarket() const;

    std::unique_ptr<CViewRight> m_pView;
    std::int16_t m_nLastCategory = 0;
    CBarSizeTable m_sizes;

private:
    int m_nPageKind;
    bool m_bSaved = false;
};
