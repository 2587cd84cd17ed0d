#include "dialogs/operator/OperatorShells.h"

#include "platform/controls/ControlConstants.h"

namespace {

plat::DialogTemplate DistributeTemplate()
{
    plat::DialogTemplate t;
    t.id = CUserTechDistribute::kDialogId;
    t.caption = "用户指标分配(仅当日有效)";
    t.rect = {0, 0, 220, 96};
    t.ltext("分配的行情帐号", plat::IDC_STATIC, {7, 9, 60, 10});
    t.editText(CUserTechDistribute::kAccountId, {70, 7, 143, 13});
    t.ltext("指标组名称", plat::IDC_STATIC, {7, 27, 60, 10});
    t.comboBox(CUserTechDistribute::kGroupId, {70, 25, 143, 100}, plat::CBS_DROPDOWN | plat::WS_VSCROLL);
    t.editText(CUserTechDistribute::kStatusId, {7, 45, 206, 13}, plat::ES_READONLY);
    t.defPushButton("分配", plat::IDOK, {108, 72, 50, 14});
    t.pushButton("取消", plat::IDCANCEL, {163, 72, 50, 14});
    return t;
}

plat::DialogTemplate ServerManagerTemplate()
{
    plat::DialogTemplate t;
    t.id = CSrvManager::kDialogId;
    t.caption = "后台系统管理/操作";
    t.rect = {0, 0, 240, 236};
    const char* buttons[] = {"公告信息发布", "用户管理",     "后台程序运行报告", "配置排名列数据",   "数据下载/服务器补线",
                             "服务器数据监控", "帮助",         "下载用户反馈意见", "信息地雷",         "专家信息发布",
                             "通讯设置",     "连接...",      "板块维护",         "板块指数维护",     "在线用户管理",
                             "下载配置文件", "数据权限设置"};
    int i = 0;
    for (const char* text : buttons) {
        t.pushButton(text, 1100 + i, {7 + (i % 2) * 115, 7 + (i / 2) * 20, 110, 14});
        ++i;
    }
    t.defPushButton("确定", plat::IDOK, {128, 215, 50, 14});
    t.pushButton("取消", plat::IDCANCEL, {183, 215, 50, 14});
    return t;
}

std::unique_ptr<CSrvManager>& ServerManagerSlot()
{
    static std::unique_ptr<CSrvManager> manager;
    return manager;
}

} // namespace

CUserTechDistribute::CUserTechDistribute(plat::Window* parent) : COstBaseDialog(DistributeTemplate(), parent)
{
    bindControl(kGroupId, m_groups);
}

CUserTechDistribute::~CUserTechDistribute() { destroy(); }

bool CUserTechDistribute::OnInitDialog() { return true; }

void CUserTechDistribute::OnOK()
{
    // The server's assignment request is not known: the dialog checks what was typed and ends.
    if (getDlgItemText(kAccountId).empty()) {
        m_strStatus = "请输入分配的行情帐号";
    } else if (getDlgItemText(kGroupId).empty()) {
        m_strStatus = "请选择指标组名称";
    } else {
        COstBaseDialog::OnOK();
        return;
    }
    setDlgItemText(kStatusId, m_strStatus);
}

CSrvManager::CSrvManager() : COstBaseDialog(ServerManagerTemplate(), nullptr) {}

CSrvManager::~CSrvManager() { destroy(); }

CSrvManager* GetServerManager() { return ServerManagerSlot().get(); }

CSrvManager* CreateServerManager()
{
    if (!ServerManagerSlot()) ServerManagerSlot() = std::make_unique<CSrvManager>();
    return ServerManagerSlot().get();
}

void ReleaseServerManager() { ServerManagerSlot().reset(); }

void OnOperatorCommand27200() {}

void OnOperatorAnswer080D(const std::uint8_t*, int) {}
