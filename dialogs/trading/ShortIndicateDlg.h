// The quick alert list (10314 "快速预警列表"): every quick alert of the store with its type,
// first watched instrument and period; one or all can be deleted.
#pragma once

#include "controls/OstBaseDialog.h"
#include "platform/controls/ListView.h"

#include <cstdint>
#include <string>

struct QuickAlert;

class CShortIndicateDlg : public COstBaseDialog {
public:
    static constexpr std::uint32_t kTemplateId = 10314;
    static constexpr int kListId = 1459;
    static constexpr int kDeleteId = 3;
    static constexpr int kDeleteAllId = 4;

    explicit CShortIndicateDlg(plat::Window* parent = nullptr);
    ~CShortIndicateDlg() override;

    static std::string GetTypeName(std::int32_t type);
    // The period column: custom periods (type 9) by their unit and count, others by name.
    static std::string GetPeriodText(const QuickAlert& alert);

    plat::ListView& GetList() { return m_list; }

protected:
    bool OnInitDialog() override;
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;

private:
    void DeleteSelected();
    void DeleteAll();

    plat::ListView m_list;
};
