// The ratio page of a ratio line ("档位"): at most twelve ratios, each checked to show it, in a
// list with an in-place numeric editor.
#pragma once

#include "chart/drawing/DrawLinePage.h"
#include "chart/drawing/NumberEdit.h"
#include "platform/controls/ListView.h"

#include <array>
#include <cstdint>
#include <vector>

class CDlgSetStall : public CDrawLinePage {
public:
    static constexpr std::uint32_t kTemplateId = 10360;
    static constexpr int kRatioCount = 12;
    static constexpr int kListId = 10520;
    static constexpr int kEditorId = 10521;
    static constexpr int kAddId = 10531;
    static constexpr int kDeleteId = 10532;
    static constexpr int kDefaultId = 10533;
    static constexpr int kValueColumn = 1;

    CDlgSetStall(PaneHost* view, CDrawLine* line);

    // Preset by the opener: the tool's ratios and their states (1 shown, 0 hidden, -1 unused).
    std::array<double, kRatioCount> m_ratios{};
    std::array<std::int32_t, kRatioCount> m_states{};
    // The states as the sheet passes them (twelve int32); read at start, written on apply.
    std::vector<std::uint8_t> m_second;

    plat::ListView& List() { return m_list; }
    CNumberEdit& Editor() { return m_editor; }
    // "添加", "删除", a double-click on a value cell, the end of an edit.
    void AddRow();
    void DeleteSelectedRow();
    void BeginEdit(int row, int column);
    void EndEdit();
    bool onApply() override;

protected:
    bool onInitDialog() override;
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;
    bool onNotify(plat::WParam w, plat::NotifyHeader* header, plat::LParam* result) override;
    bool preTranslateMessage(plat::Msg& msg) override;

private:
    void Renumber();
    plat::ListView m_list;
    CNumberEdit m_editor;
    int m_nEditRow = -1;
    int m_nEditColumn = -1;
    int m_nRows = 0;
};
