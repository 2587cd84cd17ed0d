// A drag-to-reorder list box of the settings dialogs: the first three rows stay in place,
// clicks and double-clicks go to the owning dialog by mode, owner-drawn rows draw an icon.
#pragma once

#include "platform/controls/DragListBox.h"
#include "platform/controls/OwnerDraw.h"

#include <cstdint>

class CKtDragListBox : public plat::DragListBox {
public:
    static constexpr int kFixedRows = 3;         // rows that neither move nor take drops before them
    static constexpr std::uint8_t kModeColumns = 2;     // the column settings list
    static constexpr std::uint8_t kModeIndicators = 3;  // the indicator lists
    static constexpr std::uint8_t kModeReorder = 4;     // any row moves (the index strip's lists)
    static constexpr int kIndicatorIconWidth = 18;
    static constexpr int kIndicatorImage = 12;   // a small line chart in the shared images

    ~CKtDragListBox() override { destroy(); }

    void SetMode(std::uint8_t mode) { m_byMode = mode; }
    std::uint8_t GetMode() const { return m_byMode; }

    // Draws one owner-drawn row.
    void DrawRow(const plat::DrawItemStruct& dis);

protected:
    void dropped(int source, plat::Point p) override;
    void onLButtonDown(std::uint32_t flags, plat::Point p) override;
    void onLButtonDblClk(std::uint32_t flags, plat::Point p) override;
    bool onReflect(plat::MsgId msg, plat::WParam w, plat::LParam l, plat::LParam* result) override;

private:
    std::uint8_t m_byMode = 1;
};
