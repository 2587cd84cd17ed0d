// "成本分布设置": the day lists of the 火焰山 and 活跃度 cost distributions and the day's cost
// algorithm; every change of a list is saved at once and the chart redrawn.
#pragma once

#include "chart/painter/MoveCost.h"
#include "controls/OstBaseDialog.h"
#include "dialogs/KtListBox.h"
#include "platform/controls/TabCtrl.h"

#include <array>
#include <cstdint>

class CMoveCostDlg : public COstBaseDialog {
public:
    static constexpr std::uint32_t kTemplateId = 425;
    static constexpr int kEvenId = 1166;        // "平均分布"
    static constexpr int kTriangularId = 1167;  // "三角形分布"
    static constexpr int kTabId = 1100;
    static constexpr int kListId = 1005;
    static constexpr int kAddId = 1306;
    static constexpr int kDeleteId = 1016;

    // settings: the chart's block (the program's when null).
    explicit CMoveCostDlg(plat::Window* parent = nullptr, MoveCostSettings* settings = nullptr);
    ~CMoveCostDlg() override;

    CKtListBox& GetList() { return m_list; }
    plat::TabCtrl& GetTab() { return m_tab; }
    // The selected tab's list and its count; null without a selected tab.
    std::array<std::int32_t, kMoveCostLimits>* SelectedDays(std::int32_t** count);
    void OnAdd();
    void OnDelete();

protected:
    bool OnInitDialog() override;
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;
    bool onNotify(plat::WParam w, plat::NotifyHeader* header, plat::LParam* result) override;
    void describeModal(plat::ModalRequest& req) const override;

private:
    void FillSelectedList();
    void FillList(const std::int32_t* days, int count, const char* word, bool before);
    void ChangedList();

    MoveCostSettings* m_pSettings;
    CKtListBox m_list;
    plat::TabCtrl m_tab;
};

// Sorts the ten slots: the count used values first in ascending order, -1 after them.
void OrderMoveCostDays(std::array<std::int32_t, kMoveCostLimits>& days, std::int32_t count);

// Registers "CMoveCostDlg" (the chart's request 29858 code 27).
void RegisterMoveCostOpener();
