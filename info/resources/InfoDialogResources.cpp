#include "info/resources/InfoDialogResources.h"

#include "platform/base/Text.h"
#include "platform/controls/Resources.h"
#include "platform/ui/Window.h"

namespace {

// The branch offices of the select are the operating firm's; these stand for them.
constexpr const char* kAddAccountPage = R"page(<html><head><meta http-equiv="Content-Type" content="text/html; charset=gb2312">
<title>添加账户</title>
<script>
function verify() {
  var f = document.frmLogin;
  if (f.user.value == "") { alert("请输入用户名称！"); f.user.focus(); return false; }
  if (f.password.value == "") { alert("请输入密码！"); f.password.focus(); return false; }
  if (f.checkpassword.value == "") { alert("请输入确认密码！"); f.checkpassword.focus(); return false; }
  if (f.limit.value == "") { alert("请输入同时最大登录数！"); f.limit.focus(); return false; }
  if (f.overtime.value == "") { alert("请输入最大超时（分）！"); f.overtime.focus(); return false; }
  if (f.password.value != f.checkpassword.value) {
    alert("密码不一致，请重新输入密码！");
    f.password.value = ""; f.checkpassword.value = ""; f.password.focus(); return false;
  }
  return true;
}
</script></head>
<body style="margin:8px;font-size:12px">
<table width="100%" border="0" cellspacing="1" cellpadding="4" bgcolor="#999999">
<tr><td bgcolor="#DDDDDD"><b>添加账户</b> 带*号的项必须填写</td></tr>
<tr><td bgcolor="#F4F4F4">
<form name="frmLogin" id="frmLogin" method="get" onsubmit="return verify()">
<table border="0" cellspacing="2" cellpadding="2">
<tr><td>选择营业部 *</td><td><select name="OstAddUsrCommand">
<option value="1" selected>第一营业部</option><option value="2">第二营业部</option><option value="3">第三营业部</option>
</select></td></tr>
<tr><td>用户名称 *</td><td><input type="text" name="user" maxlength="16"></td></tr>
<tr><td>密码 *</td><td><input type="password" name="password" maxlength="16"></td></tr>
<tr><td>确认密码 *</td><td><input type="password" name="checkpassword" maxlength="16"></td></tr>
<tr><td>同时最大登录数 *</td><td><input type="text" name="limit" maxlength="2"></td></tr>
<tr><td>最大超时（分）*</td><td><input type="text" name="overtime" maxlength="3"></td></tr>
<tr><td>简短说明</td><td><textarea name="comment" rows="5" cols="40"></textarea></td></tr>
<tr><td></td><td><input type="submit" value="确认/添加"> <input type="reset" value="重新填写"></td></tr>
</table></form></td></tr></table></body></html>
)page";

} // namespace

void RegisterInfoDialogResources()
{
    static bool done = false;
    if (done) return;
    done = true;
    plat::DialogTemplate html;
    html.id = IDD_KT_HTML_DLG;
    html.rect = {0, 0, 317, 204};
    html.fontFace = "MS Shell Dlg";
    html.fontPointSize = 8;
    // Resizable, with caption, system menu, both boxes, and shown at creation.
    html.style = plat::WS_POPUP | plat::WS_CAPTION | plat::WS_SYSMENU | plat::WS_THICKFRAME | plat::WS_MINIMIZEBOX |
                 plat::WS_MAXIMIZEBOX | plat::WS_VISIBLE;
    html.add(plat::DlgItemKind::Tab, IDC_KT_HTML_TAB, "", {0, 0, 317, 204});
    plat::resources::addDialog(html);
    // The add-account form and the empty page, GBK as the pages say.
    plat::resources::addRaw(plat::RT_HTML, IDR_HTML_ADD_ACCOUNT, plat::toGbk(kAddAccountPage));
    plat::resources::addRaw(plat::RT_HTML, IDR_HTML_EMPTY, "<html><body></body></html>");
}
