// The chooser of a saved combined condition, and the prompt for a combined condition's name.
#pragma once

#include "controls/OstBaseDialog.h"

#include <cstdint>
#include <string>

namespace formula {

class CDlgUnionList;
class UnionSelCondition;

inline constexpr uint32_t kDlgSelUnionId = 7123;
inline constexpr int kIdSelUnionList = 10211;
inline constexpr int kIdSelUnionDelete = 10212;

class CSelUnionDlg : public COstBaseDialog {
public:
    // Modal on the combined-condition dialog, whose saved conditions it lists.
    explicit CSelUnionDlg(CDlgUnionList* parent);

protected:
    bool onInitDialog() override;
    void onOK() override;
    bool onCommand(uint32_t id, uint32_t code, plat::WindowId from) override;

private:
    UnionSelCondition* SelectedCondition() const;
    void DeleteSelected();
    CDlgUnionList* m_owner = nullptr;
};

inline constexpr uint32_t kDlgInputUnionNameId = 223;
inline constexpr int kIdUnionName = 1177;

class CDlgInputUnionName : public COstBaseDialog {
public:
    explicit CDlgInputUnionName(plat::Window* parent);
    // The name proposed, and the name typed when the dialog ends with OK.
    std::string m_name;

protected:
    bool onInitDialog() override;
    void onOK() override;
};

} // namespace formula
