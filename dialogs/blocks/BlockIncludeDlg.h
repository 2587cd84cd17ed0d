// The blocks of an instrument: one program-wide modeless window listing every block that holds
// the instrument, with their sizes; a row opens that block's quotes in the current child frame.
#pragma once

#include "controls/OstBaseDialog.h"
#include "platform/controls/ListView.h"
#include "platform/paint/ImageList.h"

#include <cstdint>

struct StockUserInfo;

class CBlockIncludeDlg : public COstBaseDialog {
public:
    static constexpr std::uint32_t kDialogId = 10069;
    static constexpr int kListId = 7062;
    static constexpr int kRefreshId = 3;

    CBlockIncludeDlg(StockUserInfo* stock, plat::Window* parent = nullptr);

    // A null instrument keeps the one there is.
    void SetStock(StockUserInfo* stock);
    StockUserInfo* GetStock() const { return m_pStock; }
    void Refill();
    // "刷新": the current instrument of the current child frame's active page.
    void OnRefresh();
    // Two clicks on a row.
    void OnActivateRow(int row);

    plat::ListView m_list;
    plat::ImageList m_images;

protected:
    bool OnInitDialog() override;
    void OnCancel() override;
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;
    bool onNotify(plat::WParam w, plat::NotifyHeader* header, plat::LParam* result) override;

private:
    StockUserInfo* m_pStock = nullptr;
    plat::Window* m_pParent = nullptr;
};

// The program-wide window, made on first use for the instrument and parent, else given the
// instrument (a null one keeps the old); refilled and shown. Null when it can't be made.
CBlockIncludeDlg* ShowBlockIncludeDialog(StockUserInfo* stock, plat::Window* parent);
// The window when it exists.
CBlockIncludeDlg* FindBlockIncludeDialog();
// Ends the window at program end (and between tests).
void DestroyBlockIncludeDialog();
