// "定义常用TAB页": composes a tab set of the quote tables, either a market set of
// ReportTabUsr.ini (mode 0) or the caller's own tab lines (mode 1); and "输入", the name of a new
// market set.
#pragma once

#include "controls/OstBaseDialog.h"
#include "controls/OstEdit.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/TreeView.h"
#include "platform/paint/ImageList.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

inline constexpr std::uint32_t kDlgNalTabManageSetId = 30863;

// The record behind one entry of the tab list: its definition.
struct ItemTemp {
    std::string m_strDefinition;
};

class CNalTabManageSet : public COstBaseDialog {
public:
    static constexpr int kTreeId = 10305;
    static constexpr int kListId = 10366;
    static constexpr int kSetListId = 10367;
    static constexpr int kAddId = 10009;
    static constexpr int kRemoveId = 1218;
    static constexpr int kRemoveAllId = 1219;
    static constexpr int kAddAllId = 10139;
    static constexpr int kUpId = 10010;
    static constexpr int kDownId = 10011;
    static constexpr int kPropertyId = 10005;
    static constexpr int kRestoreId = 10417;
    static constexpr int kNewSetId = 10418;
    static constexpr int kModeMarketSets = 0;
    static constexpr int kModeCallerList = 1;

    explicit CNalTabManageSet(plat::Window* parent = nullptr);
    ~CNalTabManageSet() override;

    // Set before the dialog is shown: the mode, the market set's display name (mode 0, also the
    // result) and the caller's "caption=definition" lines (mode 1, also the result).
    int m_nMode = kModeMarketSets;
    std::string m_strCategory;
    std::vector<std::string> m_tabLines;

    plat::TreeView m_tree;
    plat::ListBox m_list;
    plat::ComboBox m_comboSets;

    // The section of a market set's display name and the other way round.
    static std::string SectionOfSet(const std::string& displayName);
    static std::string DisplayOfSection(const std::string& section);

    void FillMarketSetList();
    void BuildTree();
    void LoadTabList();
    // The handlers, as the buttons run them.
    void OnAdd();
    void OnRemove();
    void OnMove(bool up);
    void OnEditEntry();
    void OnRestore();
    void OnNewSet();
    // An entry at the end of the list; false when the caption can't be a key.
    bool AppendEntry(const std::string& caption, const std::string& definition);
    std::string EntryDefinition(int index) const;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;
    bool onNotify(plat::WParam w, plat::NotifyHeader* header, plat::LParam* result) override;
    void describeModal(plat::ModalRequest& req) const override;

private:
    void LoadPairs(const std::vector<std::pair<std::string, std::string>>& pairs);
    void LoadFromFile(const std::string& section, bool defaultOnly);
    void SetEntry(int index, const std::string& caption, ItemTemp* record);
    void FetchCurrentSet();
    void AddMarketSetNames(const std::vector<std::string>& sections);
    int FindCurrentSet() const;

    std::vector<std::unique_ptr<ItemTemp>> m_ayRecords;
    plat::ImageList m_images;
};

// "输入" (10282): the name of a new market set.
class CNewTabDlg : public COstBaseDialog {
public:
    static constexpr std::uint32_t kDialogId = 10282;
    static constexpr int kNameId = 10419;

    explicit CNewTabDlg(plat::Window* parent = nullptr);

    std::string m_strName;
    COstEdit m_edit;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void doDataExchange(plat::DataExchange& dx) override;
    void describeModal(plat::ModalRequest& req) const override;
};
