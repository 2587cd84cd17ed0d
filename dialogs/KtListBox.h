// An owner-drawn list of typed setting items (colours, fonts, options, shown-only colours): a
// click in a row's swatch edits the setting at once and refreshes every page.
#pragma once

#include "controls/FOPopupColorPaletteWnd.h"
#include "platform/controls/DragListBox.h"
#include "platform/controls/OwnerDraw.h"
#include "platform/paint/ImageList.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CKtListBox : public plat::DragListBox {
public:
    // Row kinds.
    static constexpr std::uint8_t kKindDrawObject = 0;
    static constexpr std::uint8_t kKindColour = 1;
    static constexpr std::uint8_t kKindFont = 2;
    static constexpr std::uint8_t kKindOption = 8;
    static constexpr std::uint8_t kKindShownColour = 64;
    // Option sub-kinds.
    static constexpr std::uint8_t kOptionOnOff = 1;
    static constexpr std::uint8_t kOptionDialog = 2;
    // Messages it takes (the palette's and the owning page's).
    static constexpr plat::MsgId kMsgSetColour = 2025;  // also what it tells its parent
    static constexpr plat::MsgId kMsgSetColour2 = 2028;
    static constexpr plat::MsgId kMsgSetColour3 = 2029;
    static constexpr plat::MsgId kMsgFreeItems = 2030;
    static constexpr std::uint32_t kPaletteStyle = 0x90000001;  // WS_POPUP | WS_VISIBLE | 1
    static constexpr int kPaletteWidth = 300;
    static constexpr int kPaletteHeight = 200;
    static constexpr int kCheckSwatchWidth = 18;
    static constexpr int kColourSwatchWidth = 60;
    static constexpr unsigned kFontDialogFlags = 257;         // CF_SCREENFONTS | CF_EFFECTS

    struct ListData {
        std::uint8_t byType = 0;
        std::uint8_t bySubType = 0;
        std::uint32_t dwId = 0;     // low 16 bits: the entry's id in the global settings object
        std::uint32_t dwValue = 0;  // the swatch colour; for options the option's bits
        std::string strText;
    };

    CKtListBox();
    ~CKtListBox() override;

    int InsertItemWithData(int index, const ListData& record);
    void DeleteItemWithData(int index);
    void FreeItemData();
    void SetSelectedItemColor(plat::Color colour);
    ListData* GetRecord(int index) const;
    int GetRecordCount() const { return int(m_records.size()); }
    CFOPopupColorPaletteWnd* GetPalette() const { return m_pPalette.get(); }

    // The swatch width of a row of the record (drawing and the click test).
    int SwatchWidth(const ListData& record) const;
    // Draws one row as the list does.
    void DrawRow(const plat::DrawItemStruct& dis);
    // Orders rows by value, smaller first.
    static int CompareRecords(const ListData& a, const ListData& b);
    // The lists alive: while there is none, no window needs a look among its children for one.
    static int LiveCount();

protected:
    // Rows are never dragged here; the left button only selects and edits.
    bool beginDrag(plat::Point) override { return false; }
    void onLButtonDown(std::uint32_t flags, plat::Point p) override;
    void onLButtonUp(std::uint32_t flags, plat::Point p) override;
    bool onReflect(plat::MsgId msg, plat::WParam w, plat::LParam l, plat::LParam* result) override;
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;

private:
    void OnSelChange(plat::Point client);
    // The swatch's action: a switch flipped, the option's, font or palette window opened.
    void RunSwatchAction(int row);
    // The palette beside the row's swatch for its colour entry.
    void OpenPalette(int row);
    void RedrawRow(int index);
    void RefreshAllPages();
    ListData* SelectedRecord() const;

    std::vector<std::unique_ptr<ListData>> m_records;
    plat::ImageList m_images;
    std::unique_ptr<CFOPopupColorPaletteWnd> m_pPalette;
    bool m_bInClick = false;
    // A press on a swatch opens its window when the button comes up: a window shown under the
    // held button would see its first click taken for the press's window.
    bool m_bPressed = false;
    int m_nPendingRow = -1;
};
