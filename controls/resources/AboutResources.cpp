#include "controls/resources/AboutResources.h"

#include "platform/controls/ControlConstants.h"
#include "platform/controls/Resources.h"
#include "platform/ui/Window.h"

namespace {

using plat::DlgItemKind;

constexpr std::uint32_t kCaption = 0x00C00000; // WS_CAPTION
constexpr std::uint32_t kSysMenu = 0x00080000; // WS_SYSMENU

// The controls both forms of the version dialog share.
void AddAboutItems(plat::DialogTemplate& t)
{
    t.add(DlgItemKind::Picture, plat::IDC_STATIC, "", {7, 7, 21, 20}, plat::SS_ICON);
    t.add(DlgItemKind::Edit, IDC_ABOUT_TITLE, "", {36, 7, 210, 12}, plat::ES_READONLY);
    t.add(DlgItemKind::Edit, IDC_ABOUT_VERSION, "", {36, 22, 210, 12}, plat::ES_READONLY);
    t.add(DlgItemKind::Edit, IDC_ABOUT_NOTICE, "", {36, 37, 210, 24}, plat::ES_READONLY | plat::ES_MULTILINE);
    t.add(DlgItemKind::ListView, IDC_ABOUT_LIST, "", {7, 66, 239, 62}, plat::LVS_REPORT | plat::LVS_SINGLESEL);
    t.add(DlgItemKind::Static, IDC_ABOUT_HIDDEN_LINK, "", {0, 0, 0, 0}, plat::WS_DISABLED);
    t.add(DlgItemKind::Static, IDC_ABOUT_LINK, "", {0, 0, 0, 0}, plat::SS_NOTIFY);
    t.add(DlgItemKind::Button, plat::IDOK, "确定", {196, 133, 50, 14}, plat::BS_DEFPUSHBUTTON | plat::WS_TABSTOP);
}

plat::DialogTemplate AboutText()
{
    plat::DialogTemplate t;
    t.id = IDD_ABOUT_TEXT;
    t.caption = "关于...";
    t.rect = {0, 0, 253, 168};
    t.style = plat::DS_MODALFRAME | kCaption | kSysMenu;
    t.fontFace = "MS Shell Dlg";
    t.fontPointSize = 8;
    AddAboutItems(t);
    return t;
}

plat::DialogTemplate AboutPicture()
{
    plat::DialogTemplate t = AboutText();
    t.id = IDD_ABOUT_PICTURE;
    t.caption.clear();
    t.style = plat::WS_POPUP;
    return t;
}

plat::DialogTemplate PathDialog()
{
    plat::DialogTemplate t;
    t.id = IDD_PATH_DIALOG;
    t.caption = "浏览文件夹";
    t.rect = {0, 0, 220, 210};
    t.style = plat::DS_MODALFRAME | kCaption | kSysMenu;
    t.fontFace = "宋体";
    t.fontPointSize = 9;
    t.add(DlgItemKind::TreeView, IDC_PATH_TREE, "", {7, 7, 206, 150},
          plat::TVS_HASLINES | plat::TVS_HASBUTTONS | plat::TVS_LINESATROOT | plat::WS_TABSTOP);
    t.add(DlgItemKind::Static, plat::IDC_STATIC, "文件夹:", {7, 164, 30, 10});
    t.add(DlgItemKind::Edit, IDC_PATH_EDIT, "", {40, 162, 173, 13}, plat::WS_DISABLED);
    t.add(DlgItemKind::Button, IDC_PATH_NEW_FOLDER, "新建文件夹(&N)", {7, 186, 60, 14}, plat::WS_DISABLED);
    t.add(DlgItemKind::Button, plat::IDOK, "确定", {106, 186, 50, 14}, plat::BS_DEFPUSHBUTTON | plat::WS_TABSTOP);
    t.add(DlgItemKind::Button, plat::IDCANCEL, "取消", {163, 186, 50, 14}, plat::WS_TABSTOP);
    return t;
}

} // namespace

void RegisterAboutResources()
{
    namespace res = plat::resources;
    const struct {
        std::uint32_t id;
        plat::DialogTemplate (*make)();
    } dialogs[] = {{IDD_ABOUT_TEXT, AboutText}, {IDD_ABOUT_PICTURE, AboutPicture}, {IDD_PATH_DIALOG, PathDialog}};
    for (const auto& d : dialogs)
        if (!res::contains(plat::ResourceKind::Dialog, d.id))
            res::addDialog(d.make());
    const plat::StringResource strings[] = {
        {IDS_ABOUT_TITLE, "Orvex行情分析终端"},
        {IDS_ABOUT_NOTICE, "本终端提供的行情与资讯仅供参考，不构成投资建议。"},
        {IDS_ABOUT_VERSION, "版本信息:"},
    };
    for (const plat::StringResource& s : strings)
        if (!res::contains(plat::ResourceKind::String, s.id))
            res::addString(s.id, s.text);
}
