// The two-list chooser of the quote tables' column layouts ("显示字段", template 10002): picks a
// column group, orders its columns, sets their widths and alignments and saves the group.
#pragma once

#include "controls/OstBaseDialog.h"
#include "host/CommandIds.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/ListBox.h"
#include "platform/paint/Font.h"

#include <cstdint>
#include <string>
#include <vector>

class CDlgTableSetting : public COstBaseDialog {
public:
    static constexpr std::uint32_t kTemplateId = 10002;       // column groups
    static constexpr std::uint32_t kRankingTemplateId = 30842;
    static constexpr std::uint32_t kStarMapTemplateId = 10138;
    static constexpr std::uint32_t kLinkTemplateId = 30850;

    static constexpr std::uint32_t kGroupComboId = 10013;
    static constexpr std::uint32_t kSourceComboId = 10007;
    static constexpr std::uint32_t kDisplayedListId = 10008;
    static constexpr std::uint32_t kAvailableListId = 10004;
    static constexpr std::uint32_t kAddId = 10009;
    static constexpr std::uint32_t kRemoveId = 1218;
    static constexpr std::uint32_t kUpId = 10010;
    static constexpr std::uint32_t kDownId = 10011;
    static constexpr std::uint32_t kSaveId = 10017;
    static constexpr std::uint32_t kSaveAsId = 10015;
    static constexpr std::uint32_t kDeleteGroupId = 10016;
    static constexpr std::uint32_t kNewFieldId = 10012;
    static constexpr std::uint32_t kDeleteFieldId = 10006;
    static constexpr std::uint32_t kPropertiesId = 10005;
    static constexpr std::uint32_t kWidthEditId = 1018;
    static constexpr std::uint32_t kLeftId = 10463;
    static constexpr std::uint32_t kCentreId = 10464;
    static constexpr std::uint32_t kRightId = 10309;
    static constexpr std::uint32_t kDescendingNameId = 10185;
    static constexpr std::uint32_t kAscendingNameId = 10186;
    static constexpr std::uint32_t kAxisXId = 10291;
    static constexpr std::uint32_t kAxisYId = 10292;
    static constexpr std::uint32_t kAddAllId = 10139;
    static constexpr std::uint32_t kRemoveAllId = 1219;
    static constexpr int kFixedRows = 3;  // sequence, code and name
    static constexpr int kAxisSize = 20;

    // One loaded line of the column property file; the third field is recomputed on writing.
    struct SETDATA {
        int nId = 0;
        std::string strSection;
        std::string strTitle;
        std::string strAlign;  // "20" left, "21" centre, "22" right
        std::string strWidth;
        std::string strField2, strField4, strField6;
    };

    explicit CDlgTableSetting(plat::Window* parent = nullptr, std::uint32_t templateId = kTemplateId);
    ~CDlgTableSetting() override;

    // The mode of the last chooser built (the template id); it outlives the dialog.
    static int GetMode();

    // Kind 1: a column group of the template file; kind 2: a dictionary group, less the titles the
    // other list's prefix search finds. The row titled `select` is selected, else row 0 when no
    // text is given. Answers the row count. The star-map mode leaves out the fixed columns; mode 0
    // stands for the last chooser's.
    static int FillList(int kind, plat::ListBox& list, const std::string& name, const plat::ListBox* other,
                        const std::string& select, int mode = 0);
    // Every dictionary group but the internal ones and those left out (case-insensitive); the
    // star-map mode offers only its four groups.
    static void FillGroupCombo(plat::ComboBox& combo, const std::string& defaultName,
                               const std::vector<std::string>& leaveOut, int mode = 0);
    // "股票", "期货" and "财务"; an empty name stands for the group combo's selection.
    bool IsSystemGroup(const std::string& name = {}) const;

    void LoadColumnSettings();
    void ShowColumnSettings();
    void StoreColumnSettings();
    void SaveColumnSettings();
    void ApplyColumnSettings();

    // Moves the selected rows to the displayed list (true) or back to the available one.
    void MoveItems(bool toDisplayed);
    void MoveRows(bool up);
    void OnSelChangeGroup();
    void OnSelChangeDisplayed();
    // Refills the available list from the chosen dictionary group, less the displayed rows.
    void OnSelChangeSource();
    void OnSaveGroup();
    // The first id of 11324-11523 free in the profile's "自定义" section, 0 when none.
    static int FindFreeCustomId();
    // Removes a user field from the dictionary and the settings file; other columns stay.
    static bool DeleteCustomColumn(std::uint16_t id);
    // A user field from an indicator the formula library lets the user choose.
    void OnNewField();
    void OnDeleteField();
    void OnSaveGroupAs();
    void OnDeleteGroup();
    void OnOK() override;
    // Ranking items: the friendly names of the row left go to its cached record, the new row's
    // show; OK rewrites the profile section from the displayed rows.
    void StoreFriendlyNames();
    void OnFieldProperties();
    // Frees the ranking records cached since the last OK.
    static void ClearRankingCache();
    // Star-map axes: loads both on the first call, else keeps the list shown in its axis array
    // and shows the checked axis (current axis -2: only keeps it).
    void OnAxisChanged();
    void SaveAxes();
    // Related pages: the frame's other split panes, those related to the owner pane displayed.
    void FillRelatedPanes();
    void OnOkRelated();
    const int* GetAxis(int axis) const { return axis == 0 ? m_axisX : m_axisY; }

    // Puts the sequence, code and name columns on top of the displayed list; false when code and
    // name are missing from the list and from the dictionary.
    bool NormaliseFixedColumns();

    const std::vector<SETDATA>& GetRecords() const { return m_arSetData; }
    plat::ListBox& GetDisplayedList() { return m_listDisplayed; }
    plat::ListBox& GetAvailableList() { return m_listAvailable; }
    plat::ComboBox& GetGroupCombo() { return m_comboGroup; }
    plat::ComboBox& GetSourceCombo() { return m_comboSource; }

protected:
    bool OnInitDialog() override;
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;
    void describeModal(plat::ModalRequest& req) const override;

private:
    std::string SelectedGroup() const;
    // The loaded record of the group and column, null when none.
    SETDATA* FindRecord(const std::string& section, int id);
    void RefreshMoveButtons(int row);
    void RefreshFieldButtons();
    void EnableItem(std::uint32_t id, bool on);
    bool IsColumnMode() const { return m_nMode == int(kTemplateId); }
    void OnOkRanking();
    void MoveSingle(bool toDisplayed);
    void FillRankingItems();

    plat::ComboBox m_comboGroup;
    plat::ComboBox m_comboSource;
    plat::ListBox m_listDisplayed;
    plat::ListBox m_listAvailable;
    plat::Font m_listFont;
    int m_nMode;
    int m_nPrevRow = -1;
    int m_nCurAxis = -1;
    int m_axisX[kAxisSize] = {};
    int m_axisY[kAxisSize] = {};
    std::string m_strPrevTitle;
    // The group and column whose settings the controls show, and the group stored into last.
    std::string m_strPrevGroup;
    int m_nPrevId = -1;
    std::string m_strEditedGroup;
    SETDATA m_scratch;
    std::vector<SETDATA> m_arSetData;
    plat::Window* m_pOwner = nullptr;  // not owned
};
