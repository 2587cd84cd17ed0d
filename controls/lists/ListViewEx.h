// The enhanced list as a view: a view window filled by an enhanced list control, whose
// CListBase part the view's owner works through. It can be made by class name.
#pragma once

#include <cstdint>

#include "controls/lists/ListCtrlEx.h"
#include "platform/frame/View.h"

inline constexpr const char* kListViewExClass = "CListViewEx";

class CListViewEx : public plat::View {
public:
    // The list's control id inside the view.
    static constexpr std::uint32_t kListId = 1;

    CListViewEx() = default;
    ~CListViewEx() override;

    // The list, its columns, cells and layout; the list window exists once the view does.
    CListCtrlEx& GetListCtrl() { return m_list; }
    CListBase& GetListBase() { return m_list; }
    // List styles (LVS_*) the list is made with; set before the view is created.
    void SetListStyle(std::uint32_t style) { m_dwListStyle = style; }

protected:
    int onCreate() override;
    void onSize(std::uint32_t type, int cx, int cy) override;
    void onSetFocus(plat::WindowId previous) override;
    bool onNotify(plat::WParam w, plat::NotifyHeader* header, plat::LParam* result) override;

private:
    CListCtrlEx m_list;
    std::uint32_t m_dwListStyle = plat::LVS_SHOWSELALWAYS;
};
