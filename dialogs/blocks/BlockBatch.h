// Batch add to block: the instruments the active page has in view as a check list, the ticked
// ones appended to a block chosen in the add-to-block dialog.
#pragma once

#include "controls/OstBaseDialog.h"
#include "controls/OstListCtrlBase.h"

#include <cstdint>
#include <string>
#include <vector>

struct StockUserInfo;
class PageAccess;

// The instruments a page has in view: the group of the selected item of a tree quote page, or
// the rows in view of its quote table.
std::vector<StockUserInfo*> StocksInViewOf(PageAccess* page);

class CBlockBatch : public COstBaseDialog {
public:
    static constexpr std::uint32_t kDialogId = 10081;
    static constexpr int kListId = 10192;
    static constexpr int kAddId = 10191;
    static constexpr int kTickAllId = 5;
    static constexpr int kUntickAllId = 4;
    static constexpr int kRemoveId = 3;

    explicit CBlockBatch(plat::Window* parent = nullptr);

    void OnAdd();
    void TickAll(bool on);
    // The ticked rows' instruments, in row order.
    std::vector<StockUserInfo*> TickedStocks() const;

    COstListCtrlBase m_list;

protected:
    bool OnInitDialog() override;
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;

private:
    void UpdateAddButton();
};
