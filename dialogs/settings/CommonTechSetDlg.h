// The settings page "定义常用指标": the user's short list of indicator formulas, composed from
// all indicators with two drag lists; OK rewrites the formulas' common mark and the program's
// common-indicator list and tells the formula library.
#pragma once

#include "controls/OstPropertyPage.h"
#include "dialogs/KtDragListBox.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace formula {
class CExpValue;
}

class CCommonTechSetDlg : public CKtPropertyPageBase {
public:
    static constexpr std::uint32_t kTemplateId = 30849;
    static constexpr std::uint32_t kLeftListId = 10004;
    static constexpr std::uint32_t kRightListId = 10008;
    static constexpr std::uint32_t kLeftLabelId = 10182;
    static constexpr std::uint32_t kRightLabelId = 10181;
    static constexpr std::uint32_t kAddId = 10009;
    static constexpr std::uint32_t kAddAllId = 10139;
    static constexpr std::uint32_t kRemoveId = 1218;
    static constexpr std::uint32_t kRemoveAllId = 1219;
    static constexpr std::uint32_t kUpId = 10010;
    static constexpr std::uint32_t kDownId = 10011;
    // Ends the left text of a formula that is common now.
    static constexpr char kMarker = '*';

    // One line of either list; the lines point at these, the page owns them.
    struct ListData {
        formula::CExpValue* pEntry = nullptr;  // the formula table's entry, not owned
        std::string strText;
    };

    explicit CCommonTechSetDlg(plat::Window* owner = nullptr);
    ~CCommonTechSetDlg() override;

    void LoadIndicatorLists();
    // Adds the selected left line to the chosen ones, or takes the selected chosen line out
    // (text: empty, the selected line). 1 when a line moved.
    virtual int TransferIndicator(plat::ListBox* list, const std::string& text);
    void AddAllIndicators();
    void RemoveAllIndicators();
    void MoveChosen(bool up);
    void UpdateChosenButtons();
    void UpdateAddButton();
    void OnOK();

    CKtDragListBox& GetLeftList() { return m_listLeft; }
    CKtDragListBox& GetRightList() { return m_listRight; }

protected:
    bool OnInitDialog() override;
    bool onApply() override;
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;

private:
    ListData* NewData(formula::CExpValue* entry, const std::string& text);
    // The left line of a chosen text: the one marked for it, else the first containing it; -1.
    int FindLeftContaining(const std::string& text) const;

    CKtDragListBox m_listLeft;
    CKtDragListBox m_listRight;
    std::vector<std::unique_ptr<ListData>> m_ayData;
};
