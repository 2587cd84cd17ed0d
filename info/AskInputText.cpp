#include "info/AskInputText.h"

#include "controls/OstBaseDialog.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/DataExchange.h"
#include "platform/controls/MessageBox.h"

#include <algorithm>

namespace {

class AskInputTextDialog : public COstBaseDialog {
public:
    AskInputTextDialog(plat::DialogTemplate tpl, const std::vector<std::string>* taken)
        : COstBaseDialog(std::move(tpl)), m_taken(taken)
    {
    }
    ~AskInputTextDialog() override { destroy(); }
    std::string m_strText;

protected:
    void doDataExchange(plat::DataExchange& dx) override { plat::ddxText(dx, kAskInputTextEdit, m_strText); }
    void onOK() override
    {
        updateData(true);
        if (m_strText.empty()) {
            plat::messageBox(this, "不允许空字符串", {}, plat::MB_OK | plat::MB_ICONWARNING);
            return;
        }
        if (m_taken && std::find(m_taken->begin(), m_taken->end(), m_strText) != m_taken->end()) {
            plat::messageBox(this, "该命名已经存在，请重新输入", {}, plat::MB_OK | plat::MB_ICONWARNING);
            return;
        }
        COstBaseDialog::onOK();
    }
    void describeModal(plat::ModalRequest& req) const override
    {
        req.className = "AskInputText";
        req.templateId = kAskInputTextDialogId;
    }

private:
    const std::vector<std::string>* m_taken;
};

} // namespace

std::string AskInputText(const std::string& caption, const std::string& prompt, const std::string& text,
                         const std::vector<std::string>* taken, std::uint32_t editStyle)
{
    plat::DialogTemplate t;
    t.id = kAskInputTextDialogId;
    t.caption = caption;
    t.rect = {0, 0, 200, 62};
    t.ltext(prompt, plat::IDC_STATIC, {7, 9, 186, 10});
    t.editText(kAskInputTextEdit, {7, 22, 186, 13}, editStyle);
    t.defPushButton("确定", plat::IDOK, {88, 42, 50, 14});
    t.pushButton("取消", plat::IDCANCEL, {143, 42, 50, 14});
    AskInputTextDialog dialog(std::move(t), taken);
    dialog.m_strText = text;
    if (dialog.doModal() != plat::IDOK) return {};
    return dialog.m_strText;
}
