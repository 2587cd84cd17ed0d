// The status strip at the bottom of the main frame: the status window and, when FilterMenu.cfg
// asks for them, the top and bottom hypertext status strips.
#pragma once

#include "frame/bars/DlgToolBarBase.h"

#include <memory>

class CKtStatusWnd;

inline constexpr std::uint16_t kBarTypeStatus = 0x1003;
inline constexpr std::uint32_t kStatusWindowId = 1001;
inline constexpr std::uint32_t kStatusStripTemplate = 30884;
inline constexpr const char* kHypertextTopKey = "是否使用超文本状态条_顶部";
inline constexpr const char* kHypertextBottomKey = "是否使用超文本状态条_底部";

// The heights of the hypertext strips from FilterMenu.cfg [选项] (0: none).
int ReadHypertextStripHeight(bool top);

class CDlgToolBarStatus : public CDlgToolBarBase {
public:
    CDlgToolBarStatus();
    ~CDlgToolBarStatus() override;

    // Makes the strips and the status window; the window, which the caller keeps in *holder
    // (cleared again when the children go). Null when the window can't be made.
    CKtStatusWnd* CreateStatusChildren(CKtStatusWnd** holder);
    CKtStatusWnd* GetStatusWnd() const { return m_pStatusWnd.get(); }
    plat::Window* GetTopStrip() const { return m_pTopStrip.get(); }
    plat::Window* GetBottomStrip() const { return m_pBottomStrip.get(); }

    plat::Size GetDefaultSize() const override;
    void RecalcLayout() override;
    void DestroyChildren() override;

protected:
    bool ShowsSideDockItems() const override { return false; }
    void onPaint(plat::Dc& dc) override {}
    bool onEraseBkgnd(plat::Dc& dc) override { return plat::DialogBar::onEraseBkgnd(dc); }

private:
    plat::Window* CreateHypertextStrip(bool top);

    std::unique_ptr<CKtStatusWnd> m_pStatusWnd;
    std::unique_ptr<plat::Window> m_pTopStrip;
    std::unique_ptr<plat::Window> m_pBottomStrip;
    CKtStatusWnd** m_ppHolder = nullptr;
    int m_nTopHeight = 0;
    int m_nBottomHeight = 0;
};
