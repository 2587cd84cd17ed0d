#include "dialogs/DlgLabelAdd.h"

#include "platform/controls/ControlConstants.h"
#include "platform/controls/FileDialog.h"
#include "platform/controls/MessageBox.h"

namespace {

plat::DialogTemplate LabelAddTemplate()
{
    plat::DialogTemplate tpl;
    tpl.id = CDlgLabelAdd::kDialogId;
    tpl.caption = "添加...";
    tpl.rect = {0, 0, 220, 150};
    int y = 8;
    auto row = [&](const char* label, int id, int width = 140) {
        tpl.ltext(label, plat::IDC_STATIC, {8, y + 2, 50, 10});
        tpl.editText(id, {60, y, width, 12});
        y += 18;
    };
    row("图片名称:", CDlgLabelAdd::kPictureId, 100);
    tpl.pushButton("浏览", CDlgLabelAdd::kBrowseId, {164, 8, 36, 12});
    row("功能:", CDlgLabelAdd::kFunctionNameId);
    row("功能号:", CDlgLabelAdd::kFunctionIdId, 60);
    row("功能类别:", CDlgLabelAdd::kFunctionKindId, 60);
    row("提示信息:", CDlgLabelAdd::kTipId);
    row("参数1:", CDlgLabelAdd::kParam1Id);
    row("参数2:", CDlgLabelAdd::kParam2Id);
    tpl.defPushButton("确定", plat::IDOK, {50, 132, 50, 14});
    tpl.pushButton("取消", plat::IDCANCEL, {120, 132, 50, 14});
    return tpl;
}

} // namespace

CDlgLabelAdd::CDlgLabelAdd(plat::Window* owner, LabelObject* record, bool modify)
    : COstBaseDialog(LabelAddTemplate(), owner), m_pRecord(record), m_bModify(modify)
{
}

bool CDlgLabelAdd::OnInitDialog()
{
    COstBaseDialog::OnInitDialog();
    if (!m_pRecord || !m_bModify)
        return true;
    setDlgItemText(kPictureId, m_pRecord->picture);
    setDlgItemText(kFunctionNameId, m_pRecord->functionName);
    setDlgItemInt(kFunctionIdId, m_pRecord->functionId);
    setDlgItemInt(kFunctionKindId, m_pRecord->functionKind);
    setDlgItemText(kTipId, m_pRecord->tip);
    setDlgItemText(kParam1Id, m_pRecord->param1);
    setDlgItemText(kParam2Id, m_pRecord->param2);
    return true;
}

bool CDlgLabelAdd::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    if (id == std::uint32_t(kBrowseId) && code == plat::BN_CLICKED) {
        plat::FileDialog dialog(true, "bmp", {}, plat::OFN_HIDEREADONLY | plat::OFN_FILEMUSTEXIST,
                                "图片文件 (*.bmp)|*.bmp|所有文件 (*.*)|*.*||", this);
        if (dialog.doModal() == plat::IDOK)
            setDlgItemText(kPictureId, dialog.getFileName());
        return true;
    }
    return COstBaseDialog::onCommand(id, code, from);
}

void CDlgLabelAdd::OnOK()
{
    if (!m_pRecord)
        return;
    // A comma would split the stored row: the fields keep none.
    auto field = [&](int id) {
        std::string text = getDlgItemText(id);
        for (char& c : text)
            if (c == ',')
                c = ' ';
        return text;
    };
    const std::string picture = field(kPictureId);
    if (picture.empty()) {
        plat::messageBox(this, "请输入图片名称!", "提示", plat::MB_OK);
        return;
    }
    m_pRecord->picture = picture;
    m_pRecord->functionName = field(kFunctionNameId);
    m_pRecord->functionId = std::int32_t(getDlgItemInt(kFunctionIdId));
    m_pRecord->functionKind = std::int32_t(getDlgItemInt(kFunctionKindId));
    m_pRecord->tip = field(kTipId);
    m_pRecord->param1 = field(kParam1Id);
    m_pRecord->param2 = field(kParam2Id);
    COstBaseDialog::OnOK();
}
