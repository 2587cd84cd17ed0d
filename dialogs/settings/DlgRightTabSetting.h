// "底部指标列表设置...": the ordered tab lists of the right panel's bottom part, one per page kind
// and market, kept in Setting/RightTabFile.cfg and saved on every change.
#pragma once

#include "controls/OstBaseDialog.h"
#include "chart/drawing/DlgLabelAdd.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/ListView.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CDlgRightTabSetting : public COstBaseDialog {
public:
    static constexpr std::uint32_t kDialogId = 30893;
    static constexpr int kPageKindId = 10042;
    static constexpr int kListId = 1459;
    static constexpr int kUpId = 10070;
    static constexpr int kDownId = 10064;
    static constexpr int kAddId = 5;
    static constexpr int kDeleteId = 3;
    static constexpr int kDeleteAllId = 4;

    explicit CDlgRightTabSetting(plat::Window* parent = nullptr);

    // The page kinds: the first word the page flag (0, 1), the second the market kind.
    std::vector<std::unique_ptr<FunNameAndID>> m_ayPageKinds;
    plat::ComboBox m_comboKinds;
    plat::ListView m_list;

    static std::string FilePath();
    // The key of a page kind: "<flag>-<market kind in hexadecimal>".
    static std::string KeyOf(const FunNameAndID& kind);
    void LoadPageKinds();
    void LoadTabList();
    void SaveTabList();
    void OnMove(bool up);
    void OnAdd();
    void OnDelete();
    void OnDeleteAll();

protected:
    bool OnInitDialog() override;
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;
    void describeModal(plat::ModalRequest& req) const override;

private:
    const FunNameAndID* SelectedKind() const;
    int AppendRow(const std::string& text);
};
