// A report list that sets itself up for whole-row selection, header dragging and the program's
// list background when it is created, and whose header its owner can take over.
#pragma once

#include <memory>

#include "controls/HeaderCtrlEx.h"
#include "platform/controls/ListView.h"
#include "platform/paint/ImageList.h"

class CBaseListCtrl : public plat::ListView {
public:
    CBaseListCtrl();
    ~CBaseListCtrl() override;

    // Takes over the list's header with a CHeaderCtrlEx of the value.
    bool SubclassHeader(int value);
    CHeaderCtrlEx* GetHeader() const { return m_pHeader.get(); }

    // The small-image list: empty unless the owner creates it before the window.
    plat::ImageList m_ImageList;

protected:
    int onCreate() override;
    void onDestroy() override;
    bool onReflect(plat::MsgId msg, plat::WParam w, plat::LParam l, plat::LParam* result) override;

private:
    std::unique_ptr<CHeaderCtrlEx> m_pHeader;
};
