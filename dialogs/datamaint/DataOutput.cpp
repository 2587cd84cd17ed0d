#include "dialogs/datamaint/DataOutput.h"

#include "common/FolderBuilder.h"
#include "controls/OstFileDialogBase.h"
#include "controls/OstMessageBox.h"
#include "platform/base/Path.h"
#include "controls/PathDialog.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/DataExchange.h"
#include "platform/controls/MessageBox.h"

#include <algorithm>

namespace {

constexpr const char* kOutputCaption = "导出文件";
constexpr const char* kOutputPromptCaption = "提示";
constexpr const char* kNoNameText = "请输入文件名";
constexpr const char* kBadNameText = "请输入合法文件名";
constexpr const char* kOutputDefaultStem = "KT";
constexpr const char* kChooseFolderTitle = "请选择目录。";

struct OutputKind {
    int bit;
    const char* tab;
    const char* extension;
    const char* filter;
};
constexpr OutputKind kOutputKinds[] = {
    {CDataOutput::kText, "文本文件", ".txt", "Text Files(*.txt)|*.txt|All Files(*.*)|*.*||"},
    {CDataOutput::kExcel, "Excel文件", ".xls", "Excel Files(*.xls)|*.xls|All Files(*.*)|*.*||"},
    {CDataOutput::kBitmap, "图形文件", ".bmp", "Bitmap Files(*.bmp)|*.bmp|All Files(*.*)|*.*||"},
};

plat::DialogTemplate DataOutputTemplate()
{
    plat::DialogTemplate t;
    t.id = CDataOutput::kDialogId;
    t.caption = kOutputCaption;
    t.rect = {0, 0, 240, 84};
    t.add(plat::DlgItemKind::Tab, CDataOutput::kTabId, {}, {6, 6, 228, 50});
    t.ltext("文件名:", plat::IDC_STATIC, {12, 30, 30, 10});
    t.editText(CDataOutput::kNameEditId, {44, 28, 140, 13}, plat::ES_AUTOHSCROLL);
    t.pushButton("浏览...", CDataOutput::kBrowseId, {188, 28, 40, 14});
    t.defPushButton("确定", plat::IDOK, {64, 64, 50, 14});
    t.pushButton("取消", plat::IDCANCEL, {126, 64, 50, 14});
    return t;
}

plat::DialogTemplate DataDownPathTemplate()
{
    plat::DialogTemplate t;
    t.id = CDataDownPath::kDialogId;
    t.caption = "数据路径";
    t.rect = {0, 0, 260, 150};
    t.ltext("当日数据：", plat::IDC_STATIC, {8, 10, 44, 10});
    t.editText(CDataDownPath::kTodayEditId, {54, 8, 150, 13}, plat::ES_AUTOHSCROLL);
    t.pushButton("选择", CDataDownPath::kTodayChooseId, {208, 8, 44, 14});
    t.ltext("盘后数据：", plat::IDC_STATIC, {8, 28, 44, 10});
    t.editText(CDataDownPath::kAfterHoursEditId, {54, 26, 150, 13}, plat::ES_AUTOHSCROLL);
    t.pushButton("选择", CDataDownPath::kAfterHoursChooseId, {208, 26, 44, 14});
    t.checkBox("同时将数据转发到另一台服务器", CDataDownPath::kForwardId, {8, 46, 200, 10});
    t.checkBox("不补充当日数据", CDataDownPath::kNoTodayId, {8, 60, 200, 10});
    t.checkBox("下载分笔数据", CDataDownPath::kTicksId, {8, 74, 200, 10});
    t.checkBox("转换到 SUN-Linux 数据结构", CDataDownPath::kSunLinuxId, {8, 88, 200, 10});
    t.checkBox("历史分时数据使用大结构", CDataDownPath::kLargeStructId, {8, 102, 200, 10});
    t.defPushButton("确定", plat::IDOK, {76, 128, 50, 14});
    t.pushButton("取消", plat::IDCANCEL, {134, 128, 50, 14});
    return t;
}

} // namespace

// ---- CDataOutput ----

bool ConfirmOutputFile(plat::Window* owner, const std::string& path)
{
    const std::string text =
        plat::fileExists(path) ? "文件：" + path + "已存在，确定要覆盖吗？" : "确定输出文件到：" + path + "吗？";
    return OstMessageBox(owner, text, "确认提示", plat::MB_YESNO | plat::MB_ICONEXCLAMATION) == plat::IDYES;
}

void ReportOutputFailure(plat::Window* owner, const std::string& path)
{
    OstMessageBox(owner, "文件：" + path + "输出失败！", "确认提示", plat::MB_OK | plat::MB_ICONEXCLAMATION);
}

CDataOutput::CDataOutput(plat::Window* parent, int kinds) : COstBaseDialog(DataOutputTemplate(), parent), m_nKinds(kinds)
{
    bindControl(kTabId, m_tab);
    for (const OutputKind& kind : kOutputKinds)
        if (kinds & kind.bit) m_extensions.push_back(kind.extension);
}

std::string CDataOutput::DefaultName(int tab) const
{
    const std::string extension =
        tab >= 0 && tab < int(m_extensions.size()) ? m_extensions[std::size_t(tab)] : std::string(".bmp");
    return GetProgramDir() + kOutputDefaultStem + extension;
}

bool CDataOutput::OnInitDialog()
{
    int index = 0;
    for (const OutputKind& kind : kOutputKinds)
        if (m_nKinds & kind.bit) m_tab.insertItem(index++, kind.tab);
    m_nSelected = 0;
    m_tab.setCurSel(0);
    // Without a kind the picture is the fallback, as the default name says.
    setDlgItemText(kNameEditId, DefaultName(0));
    return true;
}

bool CDataOutput::onNotify(plat::WParam w, plat::NotifyHeader* header, plat::LParam* result)
{
    if (header && int(header->idFrom) == kTabId && header->code == plat::TCN_SELCHANGE) {
        m_nSelected = std::max(m_tab.getCurSel(), 0);
        setDlgItemText(kNameEditId, DefaultName(m_nSelected));
        return true;
    }
    return COstBaseDialog::onNotify(w, header, result);
}

void CDataOutput::OnBrowse()
{
    std::string extension = m_nSelected < int(m_extensions.size()) ? m_extensions[std::size_t(m_nSelected)] : ".bmp";
    const char* filter = kOutputKinds[2].filter;
    for (const OutputKind& kind : kOutputKinds)
        if (extension == kind.extension) filter = kind.filter;
    COstFileDialogBase dialog(false, extension.substr(1), kOutputDefaultStem,
                              plat::OFN_HIDEREADONLY | plat::OFN_OVERWRITEPROMPT, filter, this);
    if (dialog.doModal() == plat::IDOK) setDlgItemText(kNameEditId, dialog.getPathName());
}

bool CDataOutput::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    if (id == std::uint32_t(kBrowseId)) {
        OnBrowse();
        return true;
    }
    return COstBaseDialog::onCommand(id, code, from);
}

void CDataOutput::OnOK()
{
    std::string name = getDlgItemText(kNameEditId);
    if (name.empty()) {
        plat::messageBox(this, kNoNameText, kOutputPromptCaption, plat::MB_OK);
        return;
    }
    const std::size_t point = name.rfind('.');
    if (point == std::string::npos) {
        name = DefaultName(m_nSelected);
    } else {
        const std::string extension = name.substr(point + 1);
        if (extension != "txt" && extension != "xls" && extension != "bmp") {
            plat::messageBox(this, kBadNameText, kOutputPromptCaption, plat::MB_OK);
            return;
        }
    }
    // A path of its own starts at the root; any other name goes into the program folder.
    if (name.front() != '/') name = GetProgramDir() + name;
    m_strFileName = name;
    COstBaseDialog::OnOK();
}

// ---- CDataDownPath ----

CDataDownPath::CDataDownPath(plat::Window* parent) : COstBaseDialog(DataDownPathTemplate(), parent) {}

bool CDataDownPath::OnInitDialog()
{
    checkDlgButton(kLargeStructId, m_nLargeStruct ? 1 : 0);
    return true;
}

void CDataDownPath::doDataExchange(plat::DataExchange& dx)
{
    plat::ddxText(dx, kTodayEditId, m_strTodayPath);
    plat::ddxText(dx, kAfterHoursEditId, m_strAfterHoursPath);
    int noToday = m_nNoToday, sunLinux = m_nSunLinux, ticks = m_nTicks;
    plat::ddxCheck(dx, kNoTodayId, noToday);
    plat::ddxCheck(dx, kSunLinuxId, sunLinux);
    plat::ddxCheck(dx, kTicksId, ticks);
    if (dx.saving()) {
        m_nNoToday = noToday;
        m_nSunLinux = sunLinux;
        m_nTicks = ticks;
    } else {
        checkDlgButton(kForwardId, m_nForward ? 1 : 0);
    }
}

void CDataDownPath::Choose(int editId)
{
    std::string chosen;
    CPathDialog picker(this, &chosen);
    plat::DialogTemplate tpl = picker.dialogTemplate();
    tpl.caption = kChooseFolderTitle;
    picker.setTemplate(tpl);
    if (picker.doModal() == plat::IDOK && !chosen.empty()) setDlgItemText(editId, chosen);
}

bool CDataDownPath::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    if (id == std::uint32_t(kTodayChooseId) || id == std::uint32_t(kAfterHoursChooseId)) {
        Choose(id == std::uint32_t(kTodayChooseId) ? kTodayEditId : kAfterHoursEditId);
        return true;
    }
    return COstBaseDialog::onCommand(id, code, from);
}

void CDataDownPath::OnOK()
{
    if (!updateData(true)) return;
    m_nForward = isDlgButtonChecked(kForwardId) ? 1 : 0;
    m_nNoToday = isDlgButtonChecked(kNoTodayId) ? 1 : 0;
    m_nTicks = isDlgButtonChecked(kTicksId) ? 1 : 0;
    m_nSunLinux = isDlgButtonChecked(kSunLinuxId) ? 1 : 0;
    m_nLargeStruct = isDlgButtonChecked(kLargeStructId) ? 1 : 0;
    EndDialog(plat::IDOK);
}
