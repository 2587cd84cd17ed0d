#include "info/dialogs/DlgQVZiXunInfo.h"

#include "common/TableRequest.h"
#include "common/comm/CommLibraryAbi.h"
#include "common/settings/IniFile.h"
#include "common/settings/PublicData.h"
#include "data/comm/CommDataManager.h"
#include "host/TopWindows.h"
#include "host/DialogOpeners.h"
#include "info/service/InfoServiceUser.h"
#include "data/comm/LoginAccount.h"
#include "info/service/InfoServiceRequests.h"
#include "platform/base/Text.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/MessageBox.h"
#include "platform/controls/TreeView.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"

#include <cstdio>
#include <cstdlib>

namespace {

constexpr const char* kHelpSection = "QV_ZXINFO_HELP";
constexpr const char* kHelpStem = "YYKH";
constexpr plat::Color kHelpBack = 0xFFF7F7;
constexpr plat::Color kTreeRed = 0x0000FF;
constexpr plat::Color kTreeBlue = 0xFF0000;
constexpr std::int16_t kStatusAnswerFunc = -30000;
constexpr int kDescriptionLimit = 1024;
constexpr int kFieldLimit = 100;

CDlgQVZiXunInfo::Runner& ColumnRunner()
{
    static CDlgQVZiXunInfo::Runner runner;
    return runner;
}

CDlgQVZiXunInfo::ConnectionCheck& ConnectionCheckSlot()
{
    static CDlgQVZiXunInfo::ConnectionCheck check;
    return check;
}

bool HasQuoteConnection()
{
    if (ConnectionCheckSlot()) return ConnectionCheckSlot()();
    return GetCommDataManager().GetConnection(1) != nullptr;
}

plat::DialogTemplate ReservationTemplate()
{
    using plat::DlgItemKind;
    using Id = CDlgQVZiXunInfo;
    plat::DialogTemplate t;
    t.id = Id::kDialogId;
    t.caption = "资讯信息";
    t.rect = {0, 0, 330, 230};
    t.add(DlgItemKind::TreeView, Id::kTreeId, "", {7, 7, 120, 170}, plat::TVS_HASBUTTONS | plat::TVS_CHECKBOXES);
    t.add(DlgItemKind::Static, Id::kDescriptionCaptionId, "说明", {134, 7, 80, 10});
    t.add(DlgItemKind::Edit, Id::kDescriptionId, "", {134, 19, 189, 80}, plat::ES_MULTILINE | plat::WS_VSCROLL);
    t.add(DlgItemKind::Button, Id::kGroupId, "", {134, 104, 189, 73}, plat::BS_GROUPBOX);
    t.add(DlgItemKind::Static, Id::kNameLabelId, "姓名", {140, 118, 60, 10});
    t.add(DlgItemKind::Edit, Id::kNameId, "", {204, 116, 112, 12});
    t.add(DlgItemKind::Static, Id::kTelLabelId, "电话号码", {140, 136, 60, 10});
    t.add(DlgItemKind::Edit, Id::kTelId, "", {204, 134, 112, 12});
    t.add(DlgItemKind::Static, Id::kMailLabelId, "邮箱地址(EMail)", {140, 154, 62, 10});
    t.add(DlgItemKind::Edit, Id::kMailId, "", {204, 152, 112, 12});
    t.add(DlgItemKind::Edit, Id::kHelpId, "", {7, 182, 316, 20}, plat::ES_MULTILINE);
    t.add(DlgItemKind::Button, plat::IDOK, "确定", {160, 209, 50, 14}, plat::BS_DEFPUSHBUTTON);
    t.add(DlgItemKind::Button, Id::kRefreshId, "刷新", {216, 209, 50, 14});
    t.add(DlgItemKind::Button, plat::IDCANCEL, "关闭", {273, 209, 50, 14});
    return t;
}

std::string ReplaceInHelp(std::string text, const std::string& what, const std::string& with)
{
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

} // namespace

bool IsValidPhone(const std::string& text, int minLength, int anyPrefix)
{
    if (text.empty() || (minLength > 0 && int(text.size()) < minLength)) return false;
    if (anyPrefix == 0) {
        static const char* prefixes[] = {"13", "14", "15", "17", "18", "19"};
        bool ok = false;
        for (const char* p : prefixes) ok = ok || text.rfind(p, 0) == 0;
        if (!ok) return false;
    }
    for (char c : text)
        if (c != ' ' && c != '-' && (c < '0' || c > '9')) return false;
    return true;
}

bool IsValidEmail(const std::string& text, int maxLength)
{
    if (text.empty() || (maxLength > 0 && int(text.size()) >= maxLength)) return false;
    const std::size_t at = text.find('@');
    if (at == std::string::npos || at < 2 || at + 2 >= text.size()) return false;
    if (text.find('@', at + 1) != std::string::npos) return false;
    return text.find('.', at + 1) != std::string::npos;
}

CDlgQVZiXunInfo::CDlgQVZiXunInfo(plat::Window* parent)
    : COstBaseDialog(ReservationTemplate(), parent), m_pDescription(std::make_unique<CText>()),
      m_pHelp(std::make_unique<CText>()), m_pTel(std::make_unique<CText>()), m_pName(std::make_unique<CText>()),
      m_pMail(std::make_unique<CText>())
{
    bindControl(kDescriptionId, *m_pDescription);
    bindControl(kHelpId, *m_pHelp);
    bindControl(kTelId, *m_pTel);
    bindControl(kNameId, *m_pName);
    bindControl(kMailId, *m_pMail);
}

CDlgQVZiXunInfo::~CDlgQVZiXunInfo()
{
    RemoveTopWindow(this);
    if (exists()) {
        ReleaseTableRequester(*this);
        destroy();
    }
}

int CDlgQVZiXunInfo::DoModal()
{
    if (ColumnRunner()) return ColumnRunner()(m_nMode, m_nColumnId);
    return COstBaseDialog::DoModal();
}

void CDlgQVZiXunInfo::SetRunner(Runner runner) { ColumnRunner() = std::move(runner); }
void CDlgQVZiXunInfo::SetConnectionCheckForTests(ConnectionCheck check) { ConnectionCheckSlot() = std::move(check); }

plat::TreeView* CDlgQVZiXunInfo::GetTree() const { return itemAs<plat::TreeView>(kTreeId); }

bool CDlgQVZiXunInfo::OnInitDialog()
{
    // The frame hands the information answers to its top-level windows.
    AddTopWindow(this, [this](const CommEventRecord& record) { OnCommData(&record); });
    ApplyKind();
    OnRefresh();
    return true;
}

void CDlgQVZiXunInfo::ApplyKind()
{
    if (m_nMode != kKindReservation) return;
    m_pDescription->setLimitText(kDescriptionLimit);
    m_pTel->setLimitText(kFieldLimit);
    m_pMail->setLimitText(kFieldLimit);
    m_pName->setReadOnly(true);
    m_pName->setText(GetInfoServiceUser().m_strDisplayName);
    setDlgItemText(kGroupId, "请留下您的联系方式");
    const std::string profile = CPublicData::MainProfilePath();
    const std::string stem = kHelpStem;
    const int open = IniGetIntDef(kHelpSection, stem + "_OPEN", 0, profile);
    const std::string info = ReplaceInHelp(IniGetStringDef(kHelpSection, stem + "_INFO", "", profile), "\\r\\n", "\r\n");
    const std::string colour = IniGetStringDef(kHelpSection, stem + "_COLOR", "", profile);
    m_pHelp->setReadOnly(true);
    plat::TreeView* tree = GetTree();
    if (open != 0) {
        unsigned value = 0;
        if (std::sscanf(colour.c_str(), "0X%6X", &value) == 1) m_pHelp->SetTextColor(plat::Color(value));
        m_pHelp->SetBkColor(kHelpBack);
        m_pHelp->setText(info);
    } else {
        m_pHelp->show(plat::SW_HIDE);
        // The tree reaches down to where the help box ended.
        if (tree) {
            plat::Rect r = tree->rectInParent();
            r.bottom = m_pHelp->rectInParent().bottom;
            tree->moveWindow(r);
        }
    }
    if (plat::Window* group = item(kGroupId); group && m_pName->exists()) {
        plat::Rect g = group->rectInParent();
        const int height = g.height();
        g.top = m_pName->rectInParent().top - 15;
        g.bottom = g.top + height;
        group->moveWindow(g);
        plat::Rect d = m_pDescription->rectInParent();
        d.bottom = g.top - 5;
        m_pDescription->moveWindow(d);
    }
    m_pDescription->setReadOnly(false);
    if (tree) tree->modifyStyle(plat::TVS_CHECKBOXES, 0);
    setDlgItemText(plat::IDOK, "我要预约");
    setDlgItemText(kDescriptionCaptionId, "预约说明");
    setText("预约功能申请");
}

void CDlgQVZiXunInfo::OnRefresh()
{
    plat::TreeView* tree = GetTree();
    if (!HasQuoteConnection()) {
        if (tree) {
            tree->setTextColor(kTreeRed);
            tree->setBkColor(kHelpBack);
        }
        m_pDescription->setText("无法连接到服务器...");
        return;
    }
    if (tree) tree->setTextColor(kTreeBlue);
    m_pDescription->setText("正在更新数据...");
    SendProcedureRequest(CSpReservationListQuery::BuildRequest(0), CSpReservationListQuery::kFuncNo);
}

bool CDlgQVZiXunInfo::SendProcedureRequest(const std::string& text, std::int16_t funcNo)
{
    // The requests of one window leave spaced on its timer; nothing waits for the answer.
    std::vector<std::uint8_t> procedure;
    if (PackProcedureRequest(text, funcNo, TableRequesterOf(*this), procedure) <= 0) return false;
    return SendTableRequest(procedure, *this);
}

void CDlgQVZiXunInfo::OnSubmit()
{
    plat::TreeView* tree = GetTree();
    const plat::TreeItem selected = tree ? tree->getSelectedItem() : 0;
    if (!selected) return;
    if (!IsValidPhone(m_pTel->text(), 7, 1)) {
        ShowMessage("请填写必要的联系电话,以便我们的工作人员及时与你联系", 1);
        m_pTel->setFocus();
        return;
    }
    if (!IsValidEmail(m_pMail->text(), 0)) {
        ShowMessage("请填写正确的邮箱地址,以便我们的工作人员及时与你联系", 1);
        m_pMail->setFocus();
        return;
    }
    std::string mail = m_pMail->text();
    for (char& c : mail)
        if (c == ';' || c == ',') c = ' ';
    const std::string request =
        CSpReservationSet::BuildRequest(GetInfoServiceUser().m_nDepartment, GetLoginUserName(),
                                        int(tree->getItemData(selected)), m_pTel->text(), mail, "", 1);
    SendProcedureRequest(request, CSpReservationSet::kFuncNo);
}

void CDlgQVZiXunInfo::ShowMessage(const std::string& text, int send)
{
    m_message.text = text;
    m_message.caption = this->text();
    m_message.style = plat::MB_ICONINFORMATION;
    if (send) this->send(kShowMessageMsg, 1, plat::LParam(&m_message));
    else post(kShowMessageMsg, 1, plat::LParam(&m_message));
}

bool CDlgQVZiXunInfo::OnCommData(const CommEventRecord* record)
{
    if (!record) return false;
    TableReplyFrame frame;
    std::string error;
    if (!ReadTableAnswer(*record, *this, frame, error)) {
        if (!error.empty()) ShowMessage(error, 0);
        return false;
    }
    const std::string text = frame.text ? plat::fromGbk(std::string(frame.text, frame.textSize)) : std::string();
    if (frame.queryCode == kStatusAnswerFunc) {
        if (frame.returnCode < 0) ShowMessage(text, 0);
        return true;
    }
    if (frame.returnCode < 0) {
        ShowMessage(text, 0);
        return true;
    }
    if (frame.queryCode == CSpReservationListQuery::kFuncNo) {
        if (!m_listQuery.ParseReply(&frame))
            ShowMessage((m_listQuery.GetErrorCode() == 0 ? "获取预约表..." : "") + m_listQuery.GetErrorText(), 0);
        else if (m_listQuery.GetErrorCode() != 0)
            ShowMessage(m_listQuery.GetErrorText(), 0);
        else
            FillList();
        return true;
    }
    if (frame.queryCode == CSpReservationSet::kFuncNo) {
        if (!m_reservation.ParseReply(&frame))
            ShowMessage((m_reservation.GetErrorCode() == 0 ? "我的预约..." : "") + m_reservation.GetErrorText(), 0);
        else if (m_reservation.GetErrorCode() != 0)
            ShowMessage(m_reservation.GetErrorText(), 0);
        else
            ShowMessage("预约成功,我们的工作人员将尽快与您联系", 0);
        return true;
    }
    return true;
}

void CDlgQVZiXunInfo::FillList()
{
    plat::TreeView* tree = GetTree();
    if (!tree) return;
    m_mapDescriptions.clear();
    tree->deleteAllItems();
    const int rows = m_listQuery.GetRowCount();
    for (int row = 0; row < rows; ++row) {
        const int number = std::atoi(m_listQuery.CellOf(row, CSpReservationListQuery::kReservationNo).c_str());
        const plat::TreeItem it = tree->insertItem(m_listQuery.CellOf(row, CSpReservationListQuery::kReservationName));
        tree->setItemData(it, std::uintptr_t(number));
        m_mapDescriptions[number] = m_listQuery.CellOf(row, CSpReservationListQuery::kComments);
    }
    plat::TreeItem pick = 0;
    if (m_nColumnId >= 0) {
        pick = tree->findItemByData(std::uintptr_t(m_nColumnId));
    } else if (!m_strPreselectName.empty()) {
        for (plat::TreeItem it = tree->getRootItem(); it && !pick; it = tree->getNextSiblingItem(it))
            if (tree->getItemText(it) == m_strPreselectName) pick = it;
    } else {
        pick = tree->getRootItem();
    }
    if (pick) tree->selectItem(pick);
    tree->setFocus();
    if (plat::Window* refresh = item(kRefreshId)) refresh->show(plat::SW_HIDE);
    ShowSelection();
}

void CDlgQVZiXunInfo::ShowSelection()
{
    plat::TreeView* tree = GetTree();
    const plat::TreeItem it = tree ? tree->getSelectedItem() : 0;
    if (!it) return;
    const auto found = m_mapDescriptions.find(int(tree->getItemData(it)));
    const std::string description = found == m_mapDescriptions.end() ? "没有说明" : found->second;
    m_pDescription->setText("名称: " + tree->getItemText(it) + " \r\n说明: " + description);
}

bool CDlgQVZiXunInfo::onNotify(plat::WParam w, plat::NotifyHeader* header, plat::LParam* result)
{
    if (header && header->idFrom == std::uintptr_t(kTreeId)) {
        if (header->code == plat::TVN_SELCHANGED) {
            ShowSelection();
            return true;
        }
        if (header->code == plat::NM_CLICK) {
            // A click selects the item under the mouse at once.
            if (plat::TreeView* tree = GetTree())
                if (const plat::TreeItem it = tree->hitTest(tree->screenToClient(plat::getCursorPos()))) tree->selectItem(it);
            return true;
        }
    }
    return COstBaseDialog::onNotify(w, header, result);
}

bool CDlgQVZiXunInfo::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    if (id == std::uint32_t(kRefreshId)) {
        OnRefresh();
        return true;
    }
    return COstBaseDialog::onCommand(id, code, from);
}

plat::LParam CDlgQVZiXunInfo::windowProc(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg == kShowMessageMsg) {
        if (w != 1 || l != plat::LParam(&m_message)) return 0;
        plat::messageBox(this, m_message.text, m_message.caption, plat::MB_OK | m_message.style);
        return 1;
    }
    if (msg == plat::registerMessage(kCommDataMessageName) && l) {
        OnCommData(reinterpret_cast<const CommEventRecord*>(l));
        return 0;
    }
    return COstBaseDialog::windowProc(msg, w, l);
}

void RegisterReservationOpener()
{
    RegisterDialogOpener("CDlgQVZiXunInfo", [](DialogRequest& request) {
        CDlgQVZiXunInfo dialog(request.owner);
        dialog.m_nMode = CDlgQVZiXunInfo::kKindReservation;
        return dialog.DoModal();
    });
}
