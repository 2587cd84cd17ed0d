// The dialog templates of the report list's column chooser and column format dialog, in
// dialog units, registered with the program's resources.
#include "controls/lists/GfxColumnDialogTemplates.h"

#include "controls/lists/GfxCustomizeColumnDlg.h"
#include "controls/lists/GfxFormatColumnDlg.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/Resources.h"

namespace {

constexpr std::uint32_t kGfxListBoxStyle = plat::LBS_NOTIFY | plat::LBS_EXTENDEDSEL | plat::WS_VSCROLL |
                                           plat::WS_TABSTOP | plat::LBS_NOINTEGRALHEIGHT;

plat::DialogTemplate GfxCustomizeTemplate()
{
    plat::DialogTemplate t;
    t.id = IDD_GFX_CUSTOMIZE_COLUMNS;
    t.caption = "列/字段定制";
    t.rect = {0, 0, 314, 170};
    t.fontFace = "MS Sans Serif";
    t.fontPointSize = 8;
    t.defPushButton("确认", plat::IDOK, {253, 15, 56, 14}, plat::WS_DISABLED);
    t.pushButton("取消", plat::IDCANCEL, {253, 32, 56, 14});
    t.ltext("可选列:", plat::IDC_STATIC, {5, 5, 45, 8});
    t.add(plat::DlgItemKind::ListBox, IDC_GFX_AVAILABLE, {}, {5, 15, 90, 130}, kGfxListBoxStyle | plat::LBS_SORT,
          plat::WS_EX_CLIENTEDGE);
    t.ltext("显示的列:", plat::IDC_STATIC, {150, 5, 85, 8});
    t.add(plat::DlgItemKind::ListBox, IDC_GFX_SHOWN, {}, {150, 15, 95, 130}, kGfxListBoxStyle, plat::WS_EX_CLIENTEDGE);
    t.pushButton("添加 ->", IDC_GFX_ADD, {100, 15, 45, 14}, plat::WS_DISABLED);
    t.pushButton("<- 删除", IDC_GFX_REMOVE, {100, 35, 45, 14}, plat::WS_DISABLED);
    t.pushButton("向上", IDC_GFX_UP, {150, 150, 45, 14}, plat::WS_DISABLED);
    t.pushButton("向下", IDC_GFX_DOWN, {200, 150, 45, 14}, plat::WS_DISABLED);
    t.pushButton("恢复缺省", IDC_GFX_RESTORE, {253, 49, 56, 14});
    return t;
}

plat::DialogTemplate GfxFormatTemplate()
{
    plat::DialogTemplate t;
    t.id = IDD_GFX_FORMAT_COLUMN;
    t.caption = "列设置";
    t.rect = {0, 0, 290, 148};
    t.fontFace = "MS Sans Serif";
    t.fontPointSize = 8;
    t.ltext("列/字段:", plat::IDC_STATIC, {5, 5, 35, 8});
    t.add(plat::DlgItemKind::ListBox, IDC_GFX_FORMAT_COLUMNS, {}, {5, 15, 80, 105},
          plat::LBS_NOTIFY | plat::WS_VSCROLL | plat::WS_TABSTOP | plat::LBS_NOINTEGRALHEIGHT, plat::WS_EX_CLIENTEDGE);
    t.groupBox({}, plat::IDC_STATIC, {95, 5, 190, 115});
    t.ltext("格式:", plat::IDC_STATIC, {100, 13, 35, 8});
    t.comboBox(IDC_GFX_FORMAT_KIND, {145, 10, 135, 40}, plat::CBS_DROPDOWNLIST | plat::WS_VSCROLL);
    t.ltext({}, IDC_GFX_FORMAT_EDITOR, {145, 24, 135, 8});
    t.ltext("标签1:", plat::IDC_STATIC, {100, 39, 35, 8});
    t.editText(IDC_GFX_FORMAT_LABEL1, {144, 36, 135, 14});
    t.ltext("标签2:", plat::IDC_STATIC, {100, 55, 35, 8});
    t.editText(IDC_GFX_FORMAT_LABEL2, {144, 52, 135, 14});
    t.add(plat::DlgItemKind::Static, plat::IDC_STATIC, {}, {100, 71, 179, 1}, plat::SS_SUNKEN);
    t.ltext("宽度:", plat::IDC_STATIC, {100, 80, 22, 8});
    t.editText(IDC_GFX_FORMAT_WIDTH, {144, 77, 55, 14});
    t.ltext("字符", plat::IDC_STATIC, {204, 79, 18, 8});
    t.add(plat::DlgItemKind::Static, plat::IDC_STATIC, {}, {100, 96, 179, 1}, plat::SS_SUNKEN);
    t.ltext("位置:", plat::IDC_STATIC, {100, 104, 34, 8});
    t.radioButton("左边", IDC_GFX_FORMAT_LEFT, {144, 104, 36, 10});
    t.radioButton("居中", IDC_GFX_FORMAT_CENTER, {195, 104, 36, 10});
    t.radioButton("右边", IDC_GFX_FORMAT_RIGHT, {242, 104, 29, 10});
    t.defPushButton("确定", plat::IDOK, {91, 129, 50, 14});
    t.pushButton("取消", plat::IDCANCEL, {149, 129, 50, 14});
    return t;
}

} // namespace

void EnsureGfxColumnDialogTemplates()
{
    if (!plat::resources::dialog(IDD_GFX_CUSTOMIZE_COLUMNS))
        plat::resources::addDialog(GfxCustomizeTemplate());
    if (!plat::resources::dialog(IDD_GFX_FORMAT_COLUMN))
        plat::resources::addDialog(GfxFormatTemplate());
}

plat::DialogTemplate GfxColumnDialogTemplate(std::uint32_t id)
{
    EnsureGfxColumnDialogTemplates();
    return plat::resources::dialog(id).value_or(plat::DialogTemplate{});
}
