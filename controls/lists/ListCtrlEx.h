// The enhanced list control: a report list whose messages go through its CListBase part, with
// a grey overlay over its vertical scroll bar.
#pragma once

#include <cstdint>
#include <memory>

#include "controls/lists/ListBase.h"
#include "controls/lists/ScrollBarEx.h"
#include "platform/controls/ListView.h"

class CListCtrlEx : public plat::ListView, public CListBase {
public:
    CListCtrlEx();
    ~CListCtrlEx() override;

    // A report list; its header is drawn here so it shows the sort marks.
    bool Create(std::uint32_t style, const plat::Rect& rect, plat::Window& parent, std::uint32_t id);
    // The vertical overlay, once, when the list is a window.
    bool CreateScrollBarEx();
    CScrollBarEx* GetScrollBarEx() const { return m_pScrollBarEx.get(); }
    // The list font; an owner-drawn list then measures its rows again.
    void SetFont(const plat::Font& font);

    plat::LParam windowProc(plat::MsgId msg, plat::WParam w, plat::LParam l) override;

protected:
    bool onReflect(plat::MsgId msg, plat::WParam w, plat::LParam l, plat::LParam* result) override;
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;
    void onDestroy() override;
    void onSetFocus(plat::WindowId previous) override;
    void onKillFocus(plat::WindowId next) override;
    void onLButtonDown(std::uint32_t flags, plat::Point p) override;
    void onLButtonUp(std::uint32_t flags, plat::Point p) override;
    void onLButtonDblClk(std::uint32_t flags, plat::Point p) override;
    void onMouseMove(std::uint32_t flags, plat::Point p) override;

private:
    std::unique_ptr<CScrollBarEx> m_pScrollBarEx;
};
