#include "dialogs/settings/KeySet.h"

#include "platform/controls/ControlConstants.h"
#include "platform/controls/DataExchange.h"
#include "platform/ui/Input.h"
#include "platform/ui/ModalHook.h"
#include "dialogs/settings/KeyTables.h"

namespace {

constexpr plat::MsgId kFirstKeyMessage = 0x100;  // WM_KEYDOWN
constexpr plat::MsgId kLastKeyMessage = 0x109;

plat::DialogTemplate KeySetTemplate()
{
    plat::DialogTemplate t;
    t.id = CKeySet::kTemplateId;
    t.caption = "定义键盘";
    t.rect = {0, 0, 200, 90};
    t.ltext("静态", int(CKeySet::kPageNameId), {7, 7, 186, 10});
    t.ltext("快键:", -1, {7, 26, 40, 10});
    t.editText(CKeySet::kHotKeyEditId, {50, 24, 143, 13});
    t.ltext("键盘精灵:", -1, {7, 45, 40, 10});
    t.editText(CKeySet::kSpiritEditId, {50, 43, 143, 13});
    t.defPushButton("确认", plat::IDOK, {88, 69, 50, 14});
    t.pushButton("取消", plat::IDCANCEL, {143, 69, 50, 14});
    return t;
}

} // namespace

CKeySet::CKeySet(plat::Window* owner) : COstBaseDialog(KeySetTemplate(), owner) {}

CKeySet::~CKeySet() { destroy(); }

void CKeySet::describeModal(plat::ModalRequest& req) const
{
    req.className = "CKeySet";
    req.templateId = kTemplateId;
    req.caption = "定义键盘";
}

std::string CKeySet::CaptureText(std::uint32_t vk, bool ctrl, bool shift, bool alt)
{
    if (!ctrl && !shift) return {};  // Alt alone types normally
    const std::string name = KeyNameText(vk);
    if (name.empty()) return {};
    std::string prefix;
    if (ctrl) prefix += "Ctrl+";
    if (shift) prefix += "Shift+";
    if (alt) prefix += "Alt+";
    return prefix + name;
}

bool CKeySet::OnInitDialog()
{
    if (m_pEntry) {
        m_strHotKey = KeyText(*m_pEntry);
        m_strSpirit = m_pEntry->spiritText;
    }
    COstBaseDialog::OnInitDialog();
    setDlgItemText(kPageNameId, m_strPageName);
    return true;
}

void CKeySet::doDataExchange(plat::DataExchange& dx)
{
    plat::ddxText(dx, int(kHotKeyEditId), m_strHotKey);
    plat::ddxText(dx, int(kSpiritEditId), m_strSpirit);
}

void CKeySet::OnOK()
{
    if (!updateData(true)) return;
    if (m_pEntry) {
        ParseKeyText(m_strHotKey, &m_pEntry->modifiers, &m_pEntry->key);
        m_pEntry->spiritText = m_strSpirit;
    }
    COstBaseDialog::OnOK();
}

bool CKeySet::preTranslateMessage(plat::Msg& msg)
{
    if (msg.message >= kFirstKeyMessage && msg.message <= kLastKeyMessage) {
        plat::Window* edit = childById(kHotKeyEditId);
        plat::Window* target = plat::Window::fromId(msg.window);
        if (edit && target == edit) {
            const std::string text = CaptureText(std::uint32_t(msg.wParam), plat::getKeyState(plat::VK_CONTROL) < 0,
                                                 plat::getKeyState(plat::VK_SHIFT) < 0,
                                                 plat::getKeyState(plat::VK_MENU) < 0);
            if (!text.empty()) {
                edit->setText(text);
                return false;  // the edit still gets the message
            }
        }
    }
    return COstBaseDialog::preTranslateMessage(msg);
}
