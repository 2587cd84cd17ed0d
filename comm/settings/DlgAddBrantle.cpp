#include "comm/settings/DlgAddBrantle.h"

#include "comm/settings/CommSettingsIds.h"
#include "comm/settings/CommunicationDllApp.h"
#include "comm/settings/ServerKinds.h"
#include "common/settings/IniFile.h"
#include "platform/base/Text.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/DataExchange.h"
#include "platform/controls/MessageBox.h"

#include <vector>

namespace {

constexpr int kIdcUser = 1083;
constexpr int kIdcSavePassword = 1017;
constexpr int kIdcUserLabel = 1200;
constexpr int kIdcPasswordLabel = 1201;
constexpr int kIdcOperatorLabel = 1202;
constexpr int kHiddenItems[] = {kIdcUserLabel, kIdcUser,          kIdcPasswordLabel, kIdcPassword,
                                kIdcSavePassword, kIdcOperatorLabel, kIdcOperator};
// The name field holds 64 bytes, two per Chinese character.
constexpr int kNameBytes = 64;
// The server record keeps the port in 16 bits.
constexpr long kPortMax = 65535;
constexpr const char* kCaptionHint = "提示";

plat::DialogTemplate MakeAddBrantleTemplate()
{
    using plat::DlgItemKind;
    plat::DialogTemplate t;
    t.id = kIddAddBrantle;
    t.caption = "添加信息";
    t.rect = {0, 0, 222, 112};
    t.groupBox("站点信息", plat::IDC_STATIC, {7, 4, 208, 82});
    t.ltext("站点名称(&N):", plat::IDC_STATIC, {16, 20, 56, 10});
    t.editText(kIdcName, {74, 18, 132, 13});
    t.ltext("站点地址(&A):", plat::IDC_STATIC, {16, 40, 56, 10});
    t.editText(kIdcAddress, {74, 38, 132, 13});
    t.ltext("端 口 号(&P):", plat::IDC_STATIC, {16, 60, 56, 10});
    t.editText(kIdcPort, {74, 58, 60, 13}, plat::ES_NUMBER);
    // Kept for the callers' values, never shown (hidden at initialisation).
    t.ltext("用 户 ID(&U):", kIdcUserLabel, {16, 80, 56, 10});
    t.editText(kIdcUser, {74, 78, 60, 13});
    t.ltext("用户密码(&W):", kIdcPasswordLabel, {16, 80, 56, 10});
    t.editText(kIdcPassword, {74, 78, 60, 13}, plat::ES_PASSWORD);
    t.checkBox("保存密码", kIdcSavePassword, {140, 78, 60, 10});
    t.ltext("运 营 商(&S):", kIdcOperatorLabel, {16, 80, 56, 10});
    t.comboBox(kIdcOperator, {74, 78, 60, 60}, plat::CBS_DROPDOWNLIST);
    t.defPushButton("确定", plat::IDOK, {108, 92, 50, 14});
    t.pushButton("取消", plat::IDCANCEL, {164, 92, 50, 14});
    return t;
}

void Hint(plat::Window* owner, const char* text, std::uint32_t icon)
{
    plat::messageBox(owner, text, kCaptionHint, plat::MB_OK | icon);
}

}  // namespace

CDlgAddBrantle::CDlgAddBrantle(plat::Window* parent, int mode, int kind)
    : COstBaseDialog(MakeAddBrantleTemplate(), parent), m_nMode(mode), m_nKind(std::uint8_t(kind))
{
    m_strOldName = m_strName;
}

bool CDlgAddBrantle::OnInitDialog()
{
    for (int id : kHiddenItems) {
        if (plat::Window* w = item(id))
            w->show(plat::SW_HIDE);
    }
    auto* combo = itemAs<plat::ComboBox>(kIdcOperator);
    if (!combo)
        return true;
    for (const char* name : kLineKindNames)
        combo->addString(name);
    if (m_nLineKind < 0 || m_nLineKind >= combo->getCount())
        m_nLineKind = 0;
    combo->setCurSel(m_nLineKind);
    return true;
}

void CDlgAddBrantle::doDataExchange(plat::DataExchange& dx)
{
    if (!dx.saving()) {
        plat::ddxText(dx, kIdcName, m_strName);
        plat::ddxText(dx, kIdcPort, m_nPort);
        plat::ddxText(dx, kIdcAddress, m_strAddress);
        plat::ddxText(dx, kIdcUser, m_strUser);
        plat::ddxText(dx, kIdcPassword, m_strPassword);
        if (m_bSavePassword < 0 || m_bSavePassword > 2)
            m_bSavePassword = 0;
        plat::ddxCheck(dx, kIdcSavePassword, m_bSavePassword);
        return;
    }
    // The port comes first, before any other check.
    long port = 0;
    if (!plat::parseDialogInt(getDlgItemText(kIdcPort), true, &port) || port < 1) {
        Hint(this, "请输入端口!", plat::MB_ICONINFORMATION);
        dx.prepareCtrl(kIdcPort);
        dx.fail();
        return;
    }
    plat::ddxText(dx, kIdcName, m_strName);
    // The limit counts GBK bytes, so a stand-in of that many characters is measured.
    plat::ddvMaxChars(dx, kIdcName, std::string(plat::gbkLength(m_strName), 'x'), kNameBytes);
    plat::ddxText(dx, kIdcPort, m_nPort);
    plat::ddvMinMax(dx, kIdcPort, long(m_nPort), 1L, kPortMax);
    plat::ddxText(dx, kIdcAddress, m_strAddress);
    plat::ddxText(dx, kIdcUser, m_strUser);
    plat::ddxText(dx, kIdcPassword, m_strPassword);
    plat::ddxCheck(dx, kIdcSavePassword, m_bSavePassword);
    if (dx.failed())
        return;
    if (m_strName.empty()) {
        Hint(this, "请输入名称!", plat::MB_ICONINFORMATION);
        dx.prepareCtrl(kIdcName);
        dx.fail();
        return;
    }
    m_strName = MakeServerSectionName(m_nKind, m_strName);
    if (m_strAddress.empty()) {
        Hint(this, "请输入地址!", plat::MB_ICONINFORMATION);
        dx.prepareCtrl(kIdcAddress);
        dx.fail();
        return;
    }
    const auto* combo = itemAs<plat::ComboBox>(kIdcOperator);
    const int sel = combo ? combo->getCurSel() : -1;
    m_nLineKind = std::int8_t(sel < 0 ? 0 : sel);
}

void CDlgAddBrantle::OnOK()
{
    const bool unchanged = m_nMode != kBrantleModeAdd &&
                           plat::equalsNoCase(m_strName, MakeServerSectionName(m_nKind, m_strOldName));
    if (!unchanged) {
        std::vector<std::string> sections;
        if (CCommunicationDllApp* app = GetCommApp())
            IniGetKeyNames(nullptr, sections, app->GetFileName());
        for (const std::string& section : sections) {
            if (!plat::equalsNoCase(section, m_strName))
                continue;
            Hint(this, "名称已经存在!", plat::MB_ICONEXCLAMATION);
            gotoDlgCtrl(item(kIdcName));
            return;
        }
    }
    COstBaseDialog::OnOK();
}
