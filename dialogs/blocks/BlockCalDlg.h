// Block set operations: the union, difference or intersection of two blocks as a result list
// that can be thinned out and appended to a block.
#pragma once

#include "controls/OstBaseDialog.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/ListView.h"
#include "platform/paint/ImageList.h"

#include <cstdint>
#include <string>
#include <vector>

struct StockUserInfo;

// The operations, in the combo's order.
enum BlockSetOperation : std::uint8_t { kBlockUnion = 0, kBlockDifference = 1, kBlockIntersection = 2 };

// The instruments of block a combined with block b, in the result's order: the union keeps a's
// order and adds b's new ones, the difference a's without b's, the intersection b's order.
// Duplicates inside a block stay. Each block is read once.
std::vector<StockUserInfo*> CombineBlocks(const std::string& a, const std::string& b, int operation);

class CBlockCalDlg : public COstBaseDialog {
public:
    static constexpr std::uint32_t kDialogId = 30843;
    static constexpr int kResultListId = 10193;
    static constexpr int kResultLabelId = 10202;
    static constexpr int kChooseFirstId = 10194;
    static constexpr int kFirstNameId = 10200;
    static constexpr int kOperationId = 10196;
    static constexpr int kSecondNameId = 10201;
    static constexpr int kChooseSecondId = 10195;
    static constexpr int kComputeId = 10197;
    static constexpr int kDeleteRowsId = 10199;
    static constexpr int kAppendId = 10198;
    // What the next chosen block name is for.
    static constexpr int kPickFirst = 1;
    static constexpr int kPickSecond = 2;
    static constexpr int kPickAppend = 3;

    explicit CBlockCalDlg(plat::Window* parent = nullptr);

    void OnChooseFirst();
    void OnChooseSecond();
    void OnCompute();
    void OnDeleteRows();
    void OnAppend();

    std::uint8_t m_nOperation = kBlockUnion;
    int m_nPickTarget = 0;
    int m_bFirstChosen = 0;
    int m_bSecondChosen = 0;
    plat::ListView m_resultList;
    plat::ComboBox m_operation;
    plat::ImageList m_images;

protected:
    bool OnInitDialog() override;
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;

private:
    void Enable(int id, bool on);
    // No result: the list empty, both choices open, nothing to delete or append.
    void ClearResult();
    void SetLabel(const char* format, int count);
};
