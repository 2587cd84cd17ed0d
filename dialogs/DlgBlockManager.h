// The block manager: creates, renames, empties and deletes user blocks, removes and adds
// instruments, assigns report column groups; in its picker modes it hands the chosen block to
// its parent.
#pragma once

#include "controls/OstBaseDialog.h"
#include "controls/OstListCtrlBase.h"
#include "dialogs/blocks/BlockDialogCommon.h"
#include "common/instruments/CodeInfo.h"
#include "platform/controls/ComboBox.h"

#include <cstdint>
#include <string>
#include <vector>

class CDlgBlockManager : public COstBaseDialog {
public:
    static constexpr std::uint32_t kDialogId = 1098;
    static constexpr int kCategoryListId = 10129;
    static constexpr int kNewCategoryId = 1520;
    static constexpr int kDeleteCategoryId = 1519;
    static constexpr int kBlockListId = 1038;
    static constexpr int kStockListId = 1037;
    static constexpr int kSummaryId = 1309;
    static constexpr int kFieldGroupId = 10178;
    static constexpr int kFieldGroupLabelId = 10180;
    static constexpr int kNewBlockId = 1517;
    static constexpr int kRenameBlockId = 259;
    static constexpr int kEmptyBlockId = 1291;
    static constexpr int kDeleteBlockId = 1031;
    static constexpr int kMoveToId = 10161;
    static constexpr int kAddStockId = 1011;
    static constexpr int kRemoveStockId = 1010;
    static constexpr int kAssignHeadId = 10179;
    static constexpr int kKeyboardHintId = 10316;
    static constexpr int kSaveOldFormId = 10345;
    static constexpr int kWizardId = 1012;
    // OK takes the selected block's name.
    static constexpr int kModePick = kBlockModePick;

    CDlgBlockManager(int mode, plat::Window* parent = nullptr);
    ~CDlgBlockManager() override;

    // The commands, as the buttons, keys and drags run them.
    void OnNewBlock();
    void OnEmptyBlocks();
    void OnDeleteBlocks();
    void OnRenameBlock();
    void OnRemoveStocks();
    void OnDeleteCategory();
    void OnBlockWizard();
    // A block of the block list dropped on the category row (mode 64).
    void OnDropOnCategory(int row);
    // An instrument chosen in the keyboard lookup.
    void OnAddStock(const CodeInfo& code);

    int m_nMode = 0;
    // Its low 16 bits are compared with 241 and 242.
    int m_nKind = 0;
    plat::Window* m_pParent = nullptr;
    // The block chosen on OK in the pick mode; empty otherwise.
    std::string m_strChosen;
    std::string m_strOldName;
    std::string m_strCategory;
    std::vector<std::string> m_aySystemCategories;
    COstListCtrlBase m_categoryList;
    COstListCtrlBase m_blockList;
    COstListCtrlBase m_stockList;
    plat::ComboBox m_fieldGroup;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;
    bool onNotify(plat::WParam w, plat::NotifyHeader* header, plat::LParam* result) override;
    bool preTranslateMessage(plat::Msg& msg) override;
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;

private:
    void LoadSystemCategories();
    void FillCategoryList();
    void FillBlockList(const std::string& category);
    void FillStockList(const std::string& block);
    void RefillFromDisk();
    void UpdateButtons();
    void WriteTabEntries();
    void SetSummary(const char* format, const std::string& block, int count);
    bool IsSystemCategory(const std::string& category) const;
    std::string SelectedBlock() const;
    std::string SelectedCategory() const;
    bool EndBlockRename(int row, const std::string& text);
    void Quietly(COstListCtrlBase& list, int row);
    void MoveItem(int id, int dx, int dy);
    plat::Rect ItemRect(int id) const;

    // Rows the dialog selects itself tell it nothing.
    int m_nQuiet = 0;
    plat::Rect m_rcBlockList;
    plat::Rect m_rcStockList;
};

// Registers the openers of the block dialogs: "CDlgBlockManager [mode]" (mode 8 without one;
// a pick's OK hands back the chosen block) and the others of dialogs/blocks.
void RegisterBlockManagerOpener();
