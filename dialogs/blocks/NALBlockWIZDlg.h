// "板块向导": the block wizard. Page 1 chooses a block of a group or a new block, page 2 its
// instruments of the forex, gold and crude-oil markets in their order; "完成(&F)" rewrites the
// block file with exactly those.
#pragma once

#include "controls/OstBaseDialog.h"
#include "controls/OstListCtrlBase.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/ListBox.h"

#include <cstdint>
#include <string>
#include <vector>

struct StockUserInfo;

// Page 1 (10264): the groups, their blocks, and "新建板块".
class NALBlockPPageBlock : public COstBaseDialog {
public:
    static constexpr std::uint32_t kDialogId = 10264;
    static constexpr int kGroupListId = 10129;
    static constexpr int kBlockListId = 1038;
    static constexpr int kBlockNameId = 10370;
    static constexpr int kNewBlockId = 10371;

    NALBlockPPageBlock();

    std::string m_strBlockName;
    std::string m_strGroupName;
    int m_nNewBlock = 0;
    std::vector<std::string> m_ayBlockFiles;
    COstListCtrlBase m_listGroups;
    COstListCtrlBase m_listBlocks;

    void ScanBlockFiles();
    void FillGroups();
    void FillBlocks(const std::string& group);
    void OnNewBlock();

protected:
    bool OnInitDialog() override;
    void doDataExchange(plat::DataExchange& dx) override;
    void OnOK() override {}
    void OnCancel() override {}
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;
};

// Page 2 (30864): market, category, search, and the two lists.
class NALBlockPPageT : public COstBaseDialog {
public:
    static constexpr std::uint32_t kDialogId = 30864;
    static constexpr int kMarketId = 10372;
    static constexpr int kCategoryId = 10373;
    static constexpr int kSearchEditId = 10375;
    static constexpr int kSearchId = 10376;
    static constexpr int kFoundListId = 10004;
    static constexpr int kSelectedListId = 10008;
    static constexpr int kAddId = 10009;
    static constexpr int kAddAllId = 10139;
    static constexpr int kRemoveId = 1218;
    static constexpr int kRemoveAllId = 1219;
    static constexpr int kUpId = 10010;
    static constexpr int kDownId = 10011;

    NALBlockPPageT();

    std::string m_strInitialBlock;
    plat::ComboBox m_comboMarket;
    plat::ComboBox m_comboCategory;
    plat::ListBox m_listFound;
    plat::ListBox m_listSelected;
    std::vector<std::uint16_t> m_aySearchMarkets;

    void FillCategories();
    void ListCurrentCategory();
    void Search();
    void LoadBlock(const std::string& name);
    void OnAdd();
    void OnAddAll();
    void OnRemove();
    void OnRemoveAll();
    void OnMove(bool up);
    // The selected list's instruments in order (null entries left out).
    std::vector<StockUserInfo*> SelectedStocks() const;
    // "code name" of an instrument (the code alone without a name).
    static std::string EntryText(const StockUserInfo& stock);

protected:
    bool OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;

private:
    bool IsSystemBlock() const;
    void ListMarket(std::uint16_t market, const std::string& search);
    // Moves the current item of one list to the other; false without a current item.
    bool MoveItem(plat::ListBox& from, plat::ListBox& to);
    void AppendUnique(plat::ListBox& list, const std::string& text, std::uintptr_t data);
};

class NALBlockWIZDlg : public COstBaseDialog {
public:
    static constexpr std::uint32_t kDialogId = 10263;
    static constexpr int kBackId = 12323;
    static constexpr int kNextId = 12324;

    explicit NALBlockWIZDlg(plat::Window* parent = nullptr);
    ~NALBlockWIZDlg() override;

    // Set by the caller; the block and group chosen after IDOK.
    std::string m_strGroupName;
    std::string m_strBlockName;

    NALBlockPPageBlock m_page1;
    NALBlockPPageT m_page2;
    std::vector<plat::Window*> m_ayPages;
    std::vector<std::string> m_ayTitles;
    int m_nCurrentPage = 0;
    int m_nLastPage = 0;
    int m_nMargin = 10;

    void ShowPage(int index);
    void UpdateButtons();
    void OnNext();
    void OnBack();
    void OnFinish();

protected:
    bool OnInitDialog() override;
    void OnOK() override { OnFinish(); }
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;
    void describeModal(plat::ModalRequest& req) const override;

private:
    void AddPage(plat::Window& page, const std::string& title);
    // A new block may not take the name of a block file or of a registered block.
    bool RefuseTakenNewBlock();
};
