// A report list that sets itself up for whole-row selection, header dragging and the program's
// list background when it is created, and whose header its owner can take over.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "controls/HeaderCtrlEx.h"
#include "platform/controls/ListView.h"
#include "platform/paint/ImageList.h"

// What a double click on a row sends the parent: wParam 0, lParam the row's item data.
inline constexpr plat::MsgId kMsgBaseListDoubleClick = plat::WM_USER + 101;
inline constexpr int kBaseListStripCell = 16;
inline constexpr plat::Color kBaseListStripMask = 0x808000; // RGB(0, 128, 128)

class CBaseListCtrl : public plat::ListView {
public:
    CBaseListCtrl();
    ~CBaseListCtrl() override;

    // Takes over the list's header with a CHeaderCtrlEx of the value.
    bool SubclassHeader(int value);
    CHeaderCtrlEx* GetHeader() const { return m_pHeader.get(); }

    // The bitmap whose 16-pixel cells become the small-image list when the window is made
    // (call before creating it); without one the list stays empty.
    void SetImageStrip(std::uint32_t bitmapId, std::string_view module);

    // The small-image list: empty unless the owner creates it before the window.
    plat::ImageList m_ImageList;

protected:
    int onCreate() override;
    void onDestroy() override;
    void onLButtonDblClk(std::uint32_t flags, plat::Point p) override;
    bool onReflect(plat::MsgId msg, plat::WParam w, plat::LParam l, plat::LParam* result) override;

private:
    std::unique_ptr<CHeaderCtrlEx> m_pHeader;
    std::uint32_t m_stripId = 0;
    std::string m_stripModule;
};
