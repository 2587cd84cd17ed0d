#include "dialogs/tools/DlgChangeIcon.h"

#include "common/BitmapExport.h"
#include "common/FolderBuilder.h"
#include "common/TextFormat.h"
#include "host/DialogOpeners.h"
#include "platform/base/Path.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/FileDialog.h"
#include "platform/controls/MessageBox.h"
#include "platform/system/Process.h"
#include "platform/ui/ModalHook.h"


namespace {

constexpr const char* kChangeIconCaption = "更改图标";
constexpr const char* kChangeIconNote =
    "\n    选择好图标文件后按“更改”按钮完成图标的更改，执行成功后将在原目录下生成fennick.exe文件。\n\n另请注意：\n    "
    "选择的图标必须是在我们提供的组图标的基础上更改而成。更改图标时，只能更改图标的画法而不能加入或删除图标类型(32*32 "
    "256)，这样才能确保更改的成功。\n   如果没有我们提供的组图标文件，可按“导出”按钮来生成。\n\n    祝工程顺利!^_^";

plat::DialogTemplate ChangeIconTemplate()
{
    using D = CDlgChangeIcon;
    plat::DialogTemplate t;
    t.id = D::kTemplateId;
    t.caption = kChangeIconCaption;
    t.rect = {0, 0, 250, 170};
    t.ltext("图标文件:", plat::IDC_STATIC, {8, 10, 40, 8});
    t.editText(D::kPathId, {50, 8, 170, 13});
    t.pushButton("...", D::kBrowseId, {224, 8, 18, 13});
    t.ltext(kChangeIconNote, plat::IDC_STATIC, {8, 26, 234, 118});
    t.pushButton("导出", D::kExportId, {40, 150, 50, 14});
    t.defPushButton("更改", plat::IDOK, {100, 150, 50, 14});
    t.pushButton("关闭", plat::IDCANCEL, {160, 150, 50, 14});
    return t;
}

} // namespace

CDlgChangeIcon::CDlgChangeIcon(plat::Window* parent) : COstBaseDialog(ChangeIconTemplate(), parent) {}

CDlgChangeIcon::~CDlgChangeIcon() { destroy(); }

void CDlgChangeIcon::describeModal(plat::ModalRequest& req) const
{
    req.className = "CDlgChangeIcon";
    req.templateId = kTemplateId;
    req.caption = kChangeIconCaption;
}

std::string CDlgChangeIcon::ExportPath() { return plat::homeDir() + kExportName; }

std::string CDlgChangeIcon::TargetPath() { return GetProgramDir() + kCopyName; }

std::string CDlgChangeIcon::ProgramFilePath() const { return plat::currentExecutablePath(); }

void CDlgChangeIcon::OnBrowse()
{
    plat::FileDialog open(true, "*.ico", {}, plat::OFN_HIDEREADONLY | plat::OFN_OVERWRITEPROMPT,
                          "图标文件(*.ico)|*.ico|全部文件|*.*||", this);
    if (open.doModal() != plat::IDOK) return;
    m_strIconPath = open.getPathName();
    setDlgItemText(kPathId, m_strIconPath);
}

void CDlgChangeIcon::OnExport()
{
    const std::string path = ExportPath();
    if (ExportProgramIcon(path))
        plat::messageBox(this, "成功导出图标到文件：" + path + "!", "导出成功", plat::MB_ICONWARNING);
    else
        plat::messageBox(this, "导出失败", "失败", plat::MB_ICONERROR);
}

void CDlgChangeIcon::OnChange()
{
    const std::string source = ProgramFilePath();
    const std::string target = TargetPath();
    // The copy never replaces a file already there.
    if (plat::fileExists(target) || !plat::copyFile(source, target)) {
        plat::messageBox(this, FormatText("不能将文件%s复制到%s", source.c_str(), target.c_str()), "失败",
                         plat::MB_ICONERROR);
        return;
    }
    // The copy's icon group is the program's, beside it, until the new one replaces it.
    const std::string sidecar = ProgramIconPath(target);
    const bool grouped = ExportProgramIcon(sidecar);
    const int result = grouped ? ReplaceProgramIcon(target, m_strIconPath) : -7;
    const bool iconFault = result == -2 || result == -8 || result == -9;
    plat::messageBox(this, ReplaceProgramIconText(result, iconFault ? m_strIconPath : target), "更改提示",
                     plat::MB_ICONWARNING);
    if (result != 1) {
        // A failed change leaves no half-made copy behind.
        plat::removeFile(target);
        plat::removeFile(sidecar);
    }
}

bool CDlgChangeIcon::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    if (code == plat::BN_CLICKED) {
        switch (id) {
        case kBrowseId: OnBrowse(); return true;
        case kExportId: OnExport(); return true;
        case kNothingId: return true;
        default: break;
        }
    }
    return COstBaseDialog::onCommand(id, code, from);
}

void RegisterChangeIconOpener()
{
    RegisterDialogOpener("CDlgChangeIcon", [](DialogRequest& request) {
        CDlgChangeIcon dialog(request.owner);
        return dialog.DoModal();
    });
}
