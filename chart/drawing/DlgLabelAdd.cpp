#include "chart/drawing/DlgLabelAdd.h"

#include "common/FolderBuilder.h"
#include "platform/base/Text.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/FileDialog.h"
#include "platform/controls/ListView.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

constexpr int kFolderObjectButtons = 31;
constexpr const char* kPictureFilterFormat = "图片文件(%s)|%s||";
constexpr const char* kPicturePattern = "*.bmp";

struct LabelFunctionRow {
    std::int32_t kind;
    std::int32_t id;
    const char* name;
};
constexpr LabelFunctionRow kTabLabelFunctions[] = {
    {0, 40001, "笔"}, {0, 40002, "价"}, {0, 40003, "势"}, {0, 40004, "指"}, {0, 40008, "成"},
    {0, 40030, "财"}, {0, 40032, "配"}, {0, 40034, "值"}, {0, 40036, "预"}, {0, 40037, "选"},
    // The short-term event list, so a deleted 异 tab can be put back.
    {0, 40038, "异"},
};
constexpr LabelFunctionRow kButtonFunctions[] = {
    {0, 6, "前一走势"},
    {0, 7, "后一走势"},
    {0, 8, "快速预警列表"},
    {512, 30013, "分时走势"},
    {512, 30012, "技术分析"},
    {512, 30038, "TICK分笔图"},
    {512, 28402, "成交明细（限分时图）"},
    {512, 28407, "分价表（限分时图）"},
    {512, 30014, "个股资料"},
    {512, 29804, "备忘录"},
    {512, 29862, "选择指标"},
    {512, 30070, "历史播放"},
    {512, 27192, "分时日线顶部标签设置"},
    {512, 29878, "选择股票"},
    {512, 29879, "叠加指数"},
    {512, 29894, "重新初始化数据"},
    {512, 30009, "返回"},
    {512, 30451, "公式服务"},
    {512, 29903, "预警系统"},
    {512, 29797, "画线工具条"},
    {512, 30006, "公式管理"},
    {512, 29864, "选股系统"},
    {512, 29876, "系统评测"},
    {512, 30019, "财务/除权数据"},
    {512, 30152, "画线交易"},
};

plat::DialogTemplate LabelAddTemplate()
{
    plat::DialogTemplate tpl;
    tpl.id = CDlgLabelAdd::kDialogId;
    tpl.caption = "添加...";
    tpl.rect = {0, 0, 277, 102};
    tpl.ltext("图片名称", CDlgLabelAdd::kPictureLabelId, {8, 10, 40, 10});
    tpl.editText(CDlgLabelAdd::kPictureId, {52, 8, 160, 12}, plat::ES_READONLY);
    tpl.pushButton("浏览", CDlgLabelAdd::kBrowseId, {218, 7, 50, 14});
    tpl.ltext("功能", plat::IDC_STATIC, {8, 28, 40, 10});
    tpl.comboBox(CDlgLabelAdd::kFunctionId, {52, 26, 160, 160}, plat::CBS_DROPDOWNLIST | plat::WS_VSCROLL);
    tpl.ltext("提示信息", CDlgLabelAdd::kTipLabelId, {8, 46, 40, 10});
    tpl.editText(CDlgLabelAdd::kTipId, {52, 44, 216, 12});
    tpl.ltext("参数1", plat::IDC_STATIC, {8, 64, 40, 10});
    tpl.editText(CDlgLabelAdd::kParam1Id, {52, 62, 80, 12});
    tpl.ltext("参数2", plat::IDC_STATIC, {140, 64, 40, 10});
    tpl.editText(CDlgLabelAdd::kParam2Id, {188, 62, 80, 12});
    tpl.defPushButton("确定", plat::IDOK, {150, 82, 54, 14});
    tpl.pushButton("取消", plat::IDCANCEL, {214, 82, 54, 14});
    return tpl;
}

std::string LabelPictureFilter()
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, kPictureFilterFormat, kPicturePattern, kPicturePattern);
    return buffer;
}

// The chosen file lies in the folder or below it, once both paths are resolved; a path that
// only contains the folder's text somewhere does not.
bool PictureLiesInFolder(const std::string& path, const std::string& folder)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path file = fs::weakly_canonical(fs::path(path), ec);
    if (ec) return false;
    const fs::path root = fs::weakly_canonical(fs::path(folder), ec);
    if (ec || root.empty()) return false;
    auto f = file.begin();
    for (auto r = root.begin(); r != root.end(); ++r, ++f) {
        if (r->empty()) continue;  // the trailing separator of the folder
        if (f == file.end() || plat::toLowerAscii(f->string()) != plat::toLowerAscii(r->string())) return false;
    }
    return f != file.end();
}

} // namespace

CDlgLabelAdd::CDlgLabelAdd(plat::Window* owner, FunctionButtonInfo* record, int mode)
    : COstBaseDialog(LabelAddTemplate(), owner), m_pRecord(record), m_nMode(mode)
{
    bindControl(kFunctionId, m_comboFunction);
}

void CDlgLabelAdd::describeModal(plat::ModalRequest& req) const { req.className = "CDlgLabelAdd"; }

void CDlgLabelAdd::BuildFunctionList(int mode)
{
    m_ayFunctions.clear();
    const auto add = [&](const LabelFunctionRow& row) {
        auto f = std::make_unique<FunNameAndID>();
        f->reserved = row.kind;
        f->market = row.id;
        f->name = row.name;
        m_ayFunctions.push_back(std::move(f));
    };
    if (mode == kModeTabLabel)
        for (const LabelFunctionRow& row : kTabLabelFunctions) add(row);
    else
        for (const LabelFunctionRow& row : kButtonFunctions) add(row);
}

const FunNameAndID* CDlgLabelAdd::FindFunction(std::int32_t kind, std::int32_t id) const
{
    for (const auto& f : m_ayFunctions)
        if (f->reserved == kind && f->market == id) return f.get();
    return nullptr;
}

bool CDlgLabelAdd::IsFunctionUsed(const FunNameAndID& function) const
{
    if (!m_pUsedList) return false;
    for (int r = 0; r < m_pUsedList->getItemCount(); ++r) {
        const std::string text = m_pUsedList->getItemText(r, 0);
        if (!text.empty() && std::atol(text.c_str()) == function.market) return true;
    }
    return false;
}

bool CDlgLabelAdd::OnInitDialog()
{
    COstBaseDialog::OnInitDialog();
    if (m_pRecord) {
        setDlgItemText(kPictureId, m_pRecord->picture);
        setDlgItemText(kTipId, m_pRecord->tip);
        setDlgItemText(kParam1Id, m_pRecord->param1);
        setDlgItemText(kParam2Id, m_pRecord->param2);
    }
    for (int id : {kParam1Id, kParam2Id})
        if (plat::Window* w = item(id)) w->show(plat::SW_HIDE);
    if (m_nMode == kModeTabLabel)
        for (int id : {kBrowseId, kPictureId, kTipLabelId, kPictureLabelId, kTipId})
            if (plat::Window* w = item(id)) w->show(plat::SW_HIDE);
    BuildFunctionList(m_nMode);
    const FunNameAndID* current = m_pRecord ? FindFunction(m_pRecord->functionKind, m_pRecord->functionId) : nullptr;
    m_comboFunction.resetContent();
    for (const auto& f : m_ayFunctions) {
        if (IsFunctionUsed(*f)) continue;
        const int at = m_comboFunction.addString(f->name);
        m_comboFunction.setItemData(at, reinterpret_cast<std::uintptr_t>(f.get()));
        if (f.get() == current) m_comboFunction.setCurSel(at);
    }
    return true;
}

void CDlgLabelAdd::OnBrowse()
{
    const std::string folder = GetUserDataPath(kFolderObjectButtons);
    plat::FileDialog dialog(true, {}, folder + kPicturePattern, plat::OFN_HIDEREADONLY | plat::OFN_OVERWRITEPROMPT,
                            LabelPictureFilter(), this);
    if (dialog.doModal() != plat::IDOK) return;
    const std::string path = dialog.getPathName();
    if (!PictureLiesInFolder(path, folder)) return;
    setDlgItemText(kPictureId, std::filesystem::path(path).filename().string());
}

bool CDlgLabelAdd::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    if (id == std::uint32_t(kBrowseId) && code == plat::BN_CLICKED) {
        OnBrowse();
        return true;
    }
    return COstBaseDialog::onCommand(id, code, from);
}

void CDlgLabelAdd::OnOK()
{
    const int sel = m_comboFunction.getCurSel();
    if (sel < 0 || !m_pRecord) return;
    // The label strips store a button as one comma-separated row: a comma in a text would
    // split it, so the texts keep none.
    const auto field = [&](int id) {
        std::string text = getDlgItemText(id);
        for (char& c : text)
            if (c == ',') c = ' ';
        return text;
    };
    m_pRecord->picture = field(kPictureId);
    m_pRecord->tip = field(kTipId);
    m_pRecord->param1 = field(kParam1Id);
    m_pRecord->param2 = field(kParam2Id);
    if (m_nMode != kModeTabLabel && m_pRecord->picture.empty()) return;
    const auto* function = reinterpret_cast<const FunNameAndID*>(m_comboFunction.getItemData(sel));
    if (!function) return;
    m_pRecord->functionKind = function->reserved;
    m_pRecord->functionId = function->market;
    m_pRecord->functionName = function->name;
    COstBaseDialog::OnOK();
}
