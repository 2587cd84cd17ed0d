#include "comm/settings/UserPwdSearchDlg.h"

#include "common/comm/CommLibraryAbi.h"
#include "platform/base/Text.h"
#include "platform/controls/DataExchange.h"
#include "platform/controls/MessageBox.h"

#include <cstring>

namespace {

plat::DialogTemplate UserPwdSearchTemplate()
{
    plat::DialogTemplate t;
    t.id = kIddUserPwdSearch;
    t.caption = "查询指定帐号密码";
    t.rect = {0, 0, 200, 60};
    t.ltext("查询的帐号：", plat::IDC_STATIC, {10, 12, 50, 10});
    t.editText(kIdcQueryAccount, {62, 10, 128, 13});
    t.defPushButton("查询", plat::IDOK, {80, 38, 50, 14});
    t.pushButton("取消", plat::IDCANCEL, {140, 38, 50, 14});
    return t;
}

}  // namespace

PasswordQueryRecord BuildPasswordQuery(const std::string& siteUserRaw, const std::string& account)
{
    PasswordQueryRecord r;
    r.SetU16(PasswordQueryRecord::kType, kPasswordQueryType);
    r.SetI32(PasswordQueryRecord::kProtocol, kPasswordQueryProtocolWord);
    r.SetU16(PasswordQueryRecord::kSubType, kPasswordQuerySubType);
    r.SetRawText(PasswordQueryRecord::kSiteUser, PasswordQueryRecord::kSiteUserWidth, siteUserRaw);
    r.SetI32(PasswordQueryRecord::kOne, 1);
    const std::string gbk = plat::toGbk(account);
    r.SetRawText(PasswordQueryRecord::kAccount, PasswordQueryRecord::kAccountWidth,
                 plat::gbkCut(gbk, PasswordQueryRecord::kAccountWidth));
    return r;
}

std::string PasswordAnswerText(const ByteBuffer& answer)
{
    if (!answer.HasData() || std::size_t(answer.Length()) <= kPasswordAnswerText)
        return {};
    const std::size_t room = std::min(kPasswordAnswerTextWidth, std::size_t(answer.Length()) - kPasswordAnswerText);
    const char* p = reinterpret_cast<const char*>(answer.Data() + kPasswordAnswerText);
    return plat::fromGbk(std::string_view(p, strnlen(p, room)));
}

CUserPwdSearchDlg::CUserPwdSearchDlg(std::string siteUserRaw, Sender send)
    : COstBaseDialog(UserPwdSearchTemplate()), m_siteUser(std::move(siteUserRaw)), m_send(std::move(send))
{
}

void CUserPwdSearchDlg::doDataExchange(plat::DataExchange& dx) { plat::ddxText(dx, kIdcQueryAccount, m_strAccount); }

void CUserPwdSearchDlg::OnOK()
{
    // The data exchange ran before: the account is in the member.
    if (m_strAccount.empty()) {
        if (plat::Window* edit = item(kIdcQueryAccount))
            edit->setFocus();
        return;
    }
    const PasswordQueryRecord record = BuildPasswordQuery(m_siteUser, m_strAccount);
    ByteBuffer buffer;
    buffer.Set(record.data(), int(record.size()));
    if (m_send)
        m_send(buffer);
    // The dialog stays open: the answer arrives as a message.
}

plat::LParam CUserPwdSearchDlg::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg != plat::registerMessage(kCommDataMessageName) || l == 0)
        return 0;
    if (w == 1) {
        plat::messageBox(this, reinterpret_cast<const char*>(l));
        setFocus();
    } else if (w == 0) {
        const std::string text = PasswordAnswerText(*reinterpret_cast<const ByteBuffer*>(l));
        plat::messageBox(this, std::string(plat::trimWhite(text)));
    }
    return 0;
}
