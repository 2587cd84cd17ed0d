// The tree quote page "树状报价": owner of the block tree and of its instrument rows' quote
// records. So far the operations the tree calls; each records that it was called.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "controls/VividTree.h"
#include "platform/ui/Window.h"
#include "quote/tree/StuTreeQuotedata.h"

struct StockUserInfo;

class CGridTableTreeDisplay : public plat::Window {
public:
    CGridTableTreeDisplay() = default;
    ~CGridTableTreeDisplay() override;

    // Ends a pending rename of a block row.
    virtual void EndBlockRename();
    virtual void OnBlockRowClick(int flags);
    virtual void OnTreeRowClick(std::uint32_t flags, plat::Point point);
    virtual void OnTreeRowDoubleClick(std::uint32_t flags, plat::Point point);
    virtual void OnTreeKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags);
    // The table entries of every instrument row of the block, in row order.
    virtual void CollectBlockStocks(std::vector<StockUserInfo*>& list, plat::TreeItem block);
    virtual void SaveTabDefinition();
    virtual void NotifyTreeChanged();

    // A quote record owned by the page, for an instrument row.
    StuTreeQuotedata* AddQuoteRecord();

    VividTree m_wndTree;
    std::vector<std::unique_ptr<StuTreeQuotedata>> m_ayQuoteData;

    // What the tree asked of the page so far: one entry per call, its name first.
    struct Call {
        std::string name;
        std::uint32_t flags = 0;
        plat::Point point;
    };
    std::vector<Call> m_ayCalls;
    int CountCalls(const std::string& name) const;

protected:
    // The tree's notifications are recorded as "Notify" with the code in flags.
    bool onNotify(plat::WParam w, plat::NotifyHeader* header, plat::LParam* result) override;
    // The tree's right-button release, passed on with both parameters 0: "RButtonUp".
    void onRButtonUp(std::uint32_t flags, plat::Point point) override;

    // The instruments of the list the page shows, in row order (what a composite's chart pages
    // through).
public:
    virtual std::vector<StockUserInfo*>* GetCodeList() { return &m_ayCodeList; }

private:
    std::vector<StockUserInfo*> m_ayCodeList;
};
