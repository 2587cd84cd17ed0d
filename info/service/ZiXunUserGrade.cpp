#include "info/service/ZiXunUserGrade.h"

#include "common/InfoPaths.h"
#include "common/bindings/ApiXiaDan.h"
#include "common/TableRequest.h"
#include "common/comm/CommLibraryAbi.h"
#include "common/settings/IniFile.h"
#include "common/settings/PublicData.h"
#include "dialogs/DlgAgreement.h"
#include "dialogs/blocks/DialogPlacement.h"
#include "host/DialogOpeners.h"
#include "info/service/InfoServiceUser.h"
#include "info/InfoServiceWindows.h"
#include "info/service/BaseOracleTable.h"
#include "info/service/InfoServiceRequests.h"
#include "platform/base/Text.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/DialogTemplate.h"
#include "platform/controls/ListView.h"
#include "platform/controls/MessageBox.h"
#include "platform/paint/Dc.h"
#include "platform/paint/DcSelect.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr const char* kGradePromptSection = "GradeAutoUpdatePrompt";
constexpr const char* kGradePromptKey = "AutoUpdatePrompt";
constexpr const char* kGradeAgreementTitle = "资讯等级申请协议";
constexpr const char* kGradeWrapperMagic = "2003";
constexpr std::size_t kGradeWrapperSize = 8;
constexpr std::int16_t kGradeStatusFunc = -30000;
constexpr int kGradeNotifyNothing = 0;
constexpr int kGradeNotifyError = 1;
constexpr int kGradeNotifyDone = 3;
constexpr int kGradeNotifyReady = 4;
constexpr int kGradeNotifyAssets = 5;
constexpr int kGradeDefaultColumnWidth = 80;
constexpr const char* kGradePeriods[] = {"季度", "半年", "一年"};
constexpr const char* kGradeIntro =
    "Delbrook资讯服务由Marlow证券面向全体投资者推出的证券投资资讯分级服务，您可以在允许的范围内申请相应的服务等级，"
    "一旦申请成功后即可浏览相应的资讯信息。\r\n\r\n"
    "※:表示不提供此项服务  △:表示只能浏览资讯标题  ●:表示可以查看资讯内容\r\n\r\n";

CZiXunUserGrade::Runner& GradeRunnerSlot()
{
    static CZiXunUserGrade::Runner runner;
    return runner;
}

plat::DialogTemplate GradeTemplate()
{
    using G = CZiXunUserGrade;
    using plat::DlgItemKind;
    plat::DialogTemplate t;
    t.id = G::kDialogId;
    t.caption = "用户等级申请向导";
    t.rect = {0, 0, 400, 290};
    t.add(DlgItemKind::Static, G::kTitleId, "", {7, 7, 386, 12}, plat::SS_CENTER);
    t.ltext("用户：", G::kUserLabelId, {7, 24, 95, 10});
    t.ltext("名称：", G::kNameLabelId, {104, 24, 95, 10});
    t.ltext("您目前等级：", G::kCurrentLabelId, {201, 24, 95, 10});
    t.ltext("您可申请最高等级：", G::kHighestLabelId, {298, 24, 95, 10});
    t.ltext("申请方式", G::kModeLabelId, {7, 42, 40, 10});
    t.comboBox(G::kModeComboId, {48, 40, 90, 80}, plat::CBS_DROPDOWNLIST);
    t.ltext("申请等级", G::kGradeLabelId, {146, 42, 40, 10});
    t.comboBox(G::kGradeComboId, {188, 40, 90, 80}, plat::CBS_DROPDOWNLIST);
    t.comboBox(G::kPeriodComboId, {286, 40, 60, 80}, plat::CBS_DROPDOWNLIST);
    const std::uint32_t list = plat::LVS_REPORT | plat::LVS_SHOWSELALWAYS;
    t.add(DlgItemKind::ListView, G::kMatrixListId, "", {7, 58, 386, 120}, list, 0x00000200);
    t.add(DlgItemKind::ListView, G::kGradeListId, "", {7, 58, 386, 120}, list, 0x00000200);
    t.add(DlgItemKind::ListView, G::kFeeListId, "", {7, 58, 386, 120}, list, 0x00000200);
    t.add(DlgItemKind::Edit, G::kPageTextId, "", {7, 182, 386, 76},
          plat::ES_MULTILINE | plat::ES_READONLY | plat::ES_AUTOVSCROLL | plat::WS_VSCROLL);
    t.checkBox("自动升级提示", G::kPromptCheckId, {7, 268, 70, 12});
    t.pushButton("重新登陆", G::kReloginId, {80, 266, 50, 14});
    t.pushButton("更新信息", G::kUpdateId, {134, 266, 50, 14});
    t.pushButton("上一步", G::kBackId, {200, 266, 45, 14});
    t.pushButton("下一步", G::kNextId, {249, 266, 45, 14});
    t.pushButton("退出", plat::IDCANCEL, {298, 266, 45, 14});
    t.pushButton("申请", plat::IDOK, {347, 266, 45, 14});
    return t;
}

std::string GradeFirstLine(const std::string& text)
{
    const std::size_t end = text.find("\r\n");
    return end == std::string::npos ? text : text.substr(0, end);
}

const tagZXSrvInfoValue* GradeEntryOfOrdinal(const CZXSrvInfoMap& map, int ordinal, std::int32_t* key)
{
    std::int32_t k = 0;
    if (!KeyOfOrdinal(ordinal, k, map)) return nullptr;
    if (key) *key = k;
    return &map.at(k);
}

} // namespace

int& GradeRequestDepartment()
{
    static int department = 0;
    return department;
}

int& GradeCurrentNumber()
{
    static int number = 0;
    return number;
}

CZiXunUserGrade::CZiXunUserGrade(plat::Window* parent) : COstBaseDialog(GradeTemplate(), parent)
{
    CApiXiaDan& api = GetApiXiaDan();
    if (api.Load() && !api.m_pContainer) api.m_pContainer = api.CallDLLMercant(0);
    // The container is a window of this process, named by the id its opener gave.
    const auto id = plat::WindowId(reinterpret_cast<std::uintptr_t>(api.m_pContainer));
    if (api.m_pContainer && plat::isWindow(id)) m_containerWindow = id;
    m_savedGradeWindow = api.m_hGradeWindow;
    m_pSavedGradeDialog = api.m_pGradeDialog;
    m_savedServiceWindow = GetServiceGradeWindow();
    m_bSavedBinding = true;
}

CZiXunUserGrade::~CZiXunUserGrade()
{
    if (exists()) destroy();
    if (m_bSavedBinding) {
        CApiXiaDan& api = GetApiXiaDan();
        api.m_hGradeWindow = m_savedGradeWindow;
        api.m_pGradeDialog = m_pSavedGradeDialog;
        SetServiceGradeWindow(m_savedServiceWindow);
    }
}

int CZiXunUserGrade::ShowModal()
{
    if (GradeRunnerSlot()) return GradeRunnerSlot()(0);
    return DoModal();
}

void CZiXunUserGrade::SetRunner(Runner runner) { GradeRunnerSlot() = std::move(runner); }

bool CZiXunUserGrade::OnInitDialog()
{
    const CInfoServiceUser& user = GetInfoServiceUser();
    {
        plat::ClientDc cdc(*this);
        plat::FontSelect font(cdc.dc(), &dialogFont());
        m_nUnitWidth = std::max(1, cdc.dc().getTextExtent("A").cx);
    }
    if (auto* mode = itemAs<plat::ComboBox>(kModeComboId)) {
        mode->resetContent();
        if (user.m_nAverageAssetsApply == 1) {
            const int at = mode->addString("日均资产（万元）");
            mode->setItemData(at, 1);
            mode->setCurSel(at);
        }
        if (user.m_nMembershipApply == 1) {
            const int at = mode->addString("会员模式（元）");
            mode->setItemData(at, 2);
            mode->setCurSel(at);
        }
    }
    if (auto* period = itemAs<plat::ComboBox>(kPeriodComboId)) {
        period->resetContent();
        for (const char* p : kGradePeriods) period->addString(p);
        period->setCurSel(0);
    }
    GradeRequestDepartment() = user.m_nDepartment;
    GradeCurrentNumber() = int(std::strtol(user.m_strServiceLevel.c_str(), nullptr, 10));
    m_strUserNumber = user.m_strUserNumber;
    m_strDepartment = std::to_string(user.m_nDepartment);
    setDlgItemText(kUserLabelId, "用户：" + m_strUserNumber);
    setDlgItemText(kNameLabelId, "名称：" + user.m_strUserName);
    setDlgItemText(kCurrentLabelId, "您目前等级：" + user.m_strGradeName);
    setDlgItemText(kHighestLabelId, "您可申请最高等级：" + GradeFirstLine(user.m_strGradeList));
    for (int id : {kMatrixListId, kGradeListId, kFeeListId})
        if (auto* list = itemAs<plat::ListView>(id))
            list->setExtendedStyle(list->getExtendedStyle() | plat::LVS_EX_GRIDLINES | plat::LVS_EX_FULLROWSELECT);
    m_nApplyMode = -1;
    m_nGradePosition = -1;
    m_nFeePeriod = -1;
    const int prompt = IniGetIntDef(kGradePromptSection, kGradePromptKey, 0, CPublicData::MainProfilePath());
    checkDlgButton(kPromptCheckId, prompt == 0 ? 1 : 0);
    // The dialog hears the service's answers while it is open, container or not.
    SetServiceGradeWindow({id(), this});
    m_nPage = -1;
    ShowPage();
    PostNotification({}, kGradeNotifyAssets);
    SendGradeRequest();
    CenterDialogOnScreen(this);
    m_strCaption = text();
    return true;
}

bool CZiXunUserGrade::SendProcedure(const std::string& text, std::int16_t funcNo)
{
    std::vector<std::uint8_t> procedure;
    if (PackProcedureRequest(text, funcNo, TableRequesterOf(*this), procedure) <= 0) return false;
    return SendTableRequest(procedure, *this);
}

void CZiXunUserGrade::SendGradeRequest()
{
    SendProcedure(CSpRankInfoQuery::BuildRequest(GradeRequestDepartment(), 0, '0', 3, "", 0), CSpRankInfoQuery::kFuncNo);
}

void CZiXunUserGrade::PostNotification(const std::string& text, int code)
{
    auto record = std::make_unique<Notification>();
    record->owner = id();
    record->text = text;
    post(kNotifyMessage, plat::WParam(code), std::move(record));
}

void CZiXunUserGrade::StartAssetsCheck()
{
    if (m_containerWindow && plat::isWindow(m_containerWindow)) {
        CApiXiaDan& api = GetApiXiaDan();
        api.m_pGradeDialog = this;
        api.m_hGradeWindow = std::intptr_t(id());
        SetServiceGradeWindow({id(), this});
        if (plat::Window* container = plat::Window::fromId(m_containerWindow))
            container->setProp(kGradeContainerMessage, std::intptr_t(id()));
        std::uint8_t record[kGradeAssetsRequestSize] = {};
        const std::int32_t question = kGradeAssetsQuestion;
        std::memcpy(record, &question, sizeof question);
        if (m_nAssetsTimer == -1) {
            setTimer(kAssetsTimer, kAssetsWaitMs);
            m_nAssetsTimer = std::int32_t(kAssetsTimer);
        }
        plat::sendMessage(m_containerWindow, plat::registerMessage(kGradeContainerMessage),
                          plat::WParam(kGradeAssetsRequestSize), reinterpret_cast<plat::LParam>(record));
        return;
    }
    m_nAssetsReady = 1;
    SendApplyCheck(-1.0);
}

void CZiXunUserGrade::StopAssetsTimer()
{
    if (m_nAssetsTimer == -1) return;
    killTimer(kAssetsTimer);
    m_nAssetsTimer = -1;
}

void CZiXunUserGrade::OnContainerAnswer(plat::WParam length, const std::uint8_t* record)
{
    // Read field by field, and only a whole answer.
    if (!record || length < kGradeAssetsAnswerSize) return;
    std::int32_t kind = 0;
    std::memcpy(&kind, record, sizeof kind);
    if (kind != kGradeAssetsQuestion) return;
    double assets = 0;
    std::memcpy(&assets, record + 8, sizeof assets);
    m_nAssetsReady = 1;
    StopAssetsTimer();
    SendApplyCheck(assets);
}

void CZiXunUserGrade::SendApplyCheck(double value)
{
    SendProcedure(CSpApplyCheckQuery::BuildRequest(GradeRequestDepartment(), m_strUserNumber, float(value)),
                  CSpApplyCheckQuery::kFuncNo);
}

void CZiXunUserGrade::onTimer(std::uint32_t timerId)
{
    if (timerId != kAssetsTimer) return COstBaseDialog::onTimer(timerId);
    const bool running = m_nAssetsTimer != -1;
    StopAssetsTimer();
    if (!running) return;
    m_nAssetsReady = 1;
    SendApplyCheck(-1.0);
}

void CZiXunUserGrade::FillListFromGrid(plat::ListView* list, const CQrmGrid& grid, const std::vector<int>* widths,
                                       int selection, int fullRow)
{
    if (!list || grid.empty() || grid[0].empty()) return;
    list->deleteAllItems();
    while (list->columnCount() > 0) list->deleteColumn(0);
    if (fullRow == 1) list->setExtendedStyle(list->getExtendedStyle() | plat::LVS_EX_FULLROWSELECT);
    for (std::size_t c = 0; c < grid[0].size(); ++c) {
        const int width = widths && c < widths->size() ? (*widths)[c] : kGradeDefaultColumnWidth;
        list->insertColumn(int(c), grid[0][c], plat::LVCFMT_LEFT, width);
    }
    for (std::size_t r = 1; r < grid.size(); ++r) {
        if (grid[r].empty()) continue;
        const int row = list->insertItem(-1, grid[r][0]);
        for (std::size_t c = 1; c < grid[r].size(); ++c) list->setItemText(row, int(c), grid[r][c]);
    }
    if (selection >= 0 && selection < list->getItemCount()) {
        list->setItemState(selection, plat::LVIS_SELECTED | plat::LVIS_FOCUSED, plat::LVIS_SELECTED | plat::LVIS_FOCUSED);
        list->ensureVisible(selection);
    }
}

// ----- answers -----

bool CZiXunUserGrade::OnCommData(const CommEventRecord* record)
{
    if (!record) return false;
    std::string body;
    if (!ReadInfoServiceAnswer(*record, *this, body)) return false;
    if (body.size() >= 4 && body.compare(0, 4, kGradeWrapperMagic) == 0) {
        if (body.size() < kGradeWrapperSize) return true;
        std::uint32_t wrapped = 0;
        for (int i = 0; i < 4; ++i) wrapped |= std::uint32_t(std::uint8_t(body[4 + std::size_t(i)])) << (8 * i);
        if (wrapped != body.size() - kGradeWrapperSize) PostNotification("Worning!!!!", kGradeNotifyError);
        body.erase(0, kGradeWrapperSize);
    }
    TableReplyFrame frame;
    std::string error;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(body.data());
    if (ReadTableReplyFrame(bytes, body.size(), frame, error) != 0) return true;
    if (!frame.block || frame.block[1] != 1 || frame.textSize < 1) return true;
    const std::string text = frame.text ? plat::fromGbk(std::string(frame.text, frame.textSize)) : std::string();
    if (frame.returnCode < 0) {
        PostNotification(text, kGradeNotifyError);
        return true;
    }
    if (frame.queryCode == kGradeStatusFunc) return true;
    CBaseOracleTable* table = nullptr;
    const char* step = "";
    CSpApplyCheckQuery applyCheck;
    switch (frame.queryCode) {
    case CSpRankInfoQuery::kFuncNo: table = &m_rankQuery; step = "验证等级..."; break;
    case CSpServiceRankListQuery::kFuncNo: table = &m_serviceQuery; step = "获取资讯对应服务..."; break;
    case CSpRankApplicationSet::kFuncNo: table = &m_application; step = "申请等级..."; break;
    case CSpApplyCheckQuery::kFuncNo: table = &applyCheck; step = "计算日均资产:"; break;
    default: return true;
    }
    const bool application = table == &m_application;
    if (!table->ParseReply(&frame)) {
        PostNotification((table->GetErrorCode() == 0 ? std::string(step) : std::string()) + table->GetErrorText(),
                         kGradeNotifyError);
        if (application) {
            m_nPage = 0;
            ShowPage();
        }
        return true;
    }
    if (table->GetErrorCode() != 0) {
        PostNotification(table->GetErrorText(), kGradeNotifyError);
        if (application) {
            m_nServicesReady = 2;
            PostNotification({}, kGradeNotifyReady);
        }
        return true;
    }
    if (table == &m_rankQuery) OnGradeAnswer();
    else if (table == &m_serviceQuery) OnServiceListAnswer();
    else if (application) OnApplicationAnswer();
    else {
        // The one-off table is read here while it lives.
        std::string cell;
        cell = applyCheck.CellOf(0, CSpApplyCheckQuery::kApplicateRank);
        std::vector<std::string> entries;
        SplitString(cell, entries, std::string(1, '\x02'));
        for (const std::string& entry : entries) {
            std::vector<std::string> pieces;
            SplitString(entry, pieces, "|");
            if (pieces.size() < 3 || pieces[0] != "3") continue;
            GetInfoServiceUser().m_strGradeList = pieces[2] + "\r\n" + pieces[1];
            setDlgItemText(kHighestLabelId, "您可申请最高等级：" + pieces[2]);
            if (auto* combo = itemAs<plat::ComboBox>(kGradeComboId)) {
                const int at = combo->findStringExact(-1, pieces[2]);
                if (at >= 0) combo->setCurSel(at);
            }
            break;
        }
        m_nAssetsReady = 2;
        PostNotification({}, kGradeNotifyReady);
    }
    return true;
}

void CZiXunUserGrade::OnGradeAnswer()
{
    const int rows = m_rankQuery.GetRowCount();
    if (rows > 0) {
        m_gradeMap.clear();
        m_gradeGrid.assign(std::size_t(rows) + 1, std::vector<std::string>(4));
        m_feeGrid.assign(std::size_t(rows) + 1, std::vector<std::string>(4));
        m_gradeGrid[0] = {"等级", "指标类型", "最小值", "最大值"};
        m_feeGrid[0] = {"等级", "季度", "半年", "一年"};
        using Q = CSpRankInfoQuery;
        for (int n = 0; n < rows; ++n) {
            const std::int32_t number = std::int32_t(std::strtol(m_rankQuery.CellOf(n, Q::kRankNo).c_str(), nullptr, 10));
            tagZXSrvInfoValue value;
            value.order = n;
            value.text = m_rankQuery.CellOf(n, Q::kRankName);
            value.spare = std::int32_t(std::strtol(m_rankQuery.CellOf(n, Q::kRankTs).c_str(), nullptr, 10));
            value.extra = ReplaceAllText(m_rankQuery.CellOf(n, Q::kAgreement), "\x03", "\r\n");
            m_gradeMap[number] = value;
            const std::string kind = m_rankQuery.CellOf(n, Q::kIndexType);
            m_gradeGrid[std::size_t(n) + 1] = {value.text, kind == "1" ? "日均资产" : kind == "2" ? "日均交易量" : "",
                                               m_rankQuery.CellOf(n, Q::kIndexMin), m_rankQuery.CellOf(n, Q::kIndexMax)};
            m_feeGrid[std::size_t(n) + 1] = {value.text, m_rankQuery.CellOf(n, Q::kRankFee2),
                                             m_rankQuery.CellOf(n, Q::kRankFee1), m_rankQuery.CellOf(n, Q::kRankFee)};
        }
        FillComboFromMap(m_gradeMap, itemAs<plat::ComboBox>(kGradeComboId), 0, true);
        const std::vector<int> widths(4, 20 * m_nUnitWidth);
        FillListFromGrid(itemAs<plat::ListView>(kGradeListId), m_gradeGrid, &widths, -1, 1);
        FillListFromGrid(itemAs<plat::ListView>(kFeeListId), m_feeGrid, &widths, -1, 1);
    }
    SendProcedure(CSpServiceRankListQuery::BuildRequest(GradeRequestDepartment(), 0, 0, 0, "", 0),
                  CSpServiceRankListQuery::kFuncNo);
}

void CZiXunUserGrade::OnServiceListAnswer()
{
    using Q = CSpServiceRankListQuery;
    const int rows = m_serviceQuery.GetRowCount();
    auto number = [this](int row, int col) {
        return std::int32_t(std::strtol(m_serviceQuery.CellOf(row, col).c_str(), nullptr, 10));
    };
    // A site code of one character marks a column; longer ones are not columns.
    auto oneCharacterSite = [this](int row) { return plat::utf8CharCount(m_serviceQuery.CellOf(row, Q::kServiceSite)) == 1; };
    if (rows > 0) {
        m_serviceMap.clear();
        for (int r = 0; r < rows; ++r) {
            if (!oneCharacterSite(r)) continue;
            const std::int32_t service = number(r, Q::kServiceNo);
            const auto found = m_serviceMap.find(service);
            if (found != m_serviceMap.end()) {
                found->second.spare |= number(r, Q::kRankNo);
                continue;
            }
            tagZXSrvInfoValue value;
            value.order = int(m_serviceMap.size());
            value.text = m_serviceQuery.CellOf(r, Q::kServiceName);
            value.spare = number(r, Q::kRankNo);
            value.extra = m_serviceQuery.CellOf(r, Q::kServiceContent);
            m_serviceMap[service] = value;
        }
        m_serviceMatrix.assign(m_gradeMap.size() + 1, std::vector<std::string>(m_serviceMap.size() + 1, "※"));
        m_serviceMatrix[0][0].clear();
        for (const auto& [key, value] : m_serviceMap) m_serviceMatrix[0][std::size_t(value.order) + 1] = value.text;
        for (const auto& [key, value] : m_gradeMap) m_serviceMatrix[std::size_t(value.order) + 1][0] = value.text;
        m_visibleColumns.clear();
        for (int r = 0; r < rows; ++r) {
            if (!oneCharacterSite(r)) continue;
            const auto grade = m_gradeMap.find(number(r, Q::kRankNo));
            const auto service = m_serviceMap.find(number(r, Q::kServiceNo));
            if (grade == m_gradeMap.end() || service == m_serviceMap.end()) continue;
            const bool full = number(r, Q::kTitle) == 1;
            m_serviceMatrix[std::size_t(grade->second.order) + 1][std::size_t(service->second.order) + 1] = full ? "●" : "△";
            if (!full) continue;
            const std::string line = service->second.text + ":" + service->second.extra;
            std::string& entry = m_visibleColumns[grade->second.text];
            entry = entry.empty() ? line : entry + "\r\n" + line;
        }
        FillListFromGrid(itemAs<plat::ListView>(kMatrixListId), m_serviceMatrix, nullptr, -1, 1);
    }
    m_nServicesReady = 2;
    PostNotification({}, kGradeNotifyReady);
}

void CZiXunUserGrade::OnApplicationAnswer()
{
    char text[256];
    std::snprintf(text, sizeof text, "恭喜您已成功升级%s等级，下次登陆时自动生效。", m_strChosenGrade.c_str());
    PostNotification(text, kGradeNotifyDone);
}

// ----- notifications -----

void CZiXunUserGrade::OnNotification(plat::WParam code, Notification* record)
{
    switch (int(code)) {
    case kGradeNotifyNothing: return;
    case kGradeNotifyError:
        if (record) plat::messageBox(this, record->text, record->title, record->flags);
        CloseDialog();
        return;
    case kGradeNotifyDone:
        if (record) plat::messageBox(this, record->text, record->title, 32);
        CloseDialog();
        return;
    case kGradeNotifyReady:
        if (m_nServicesReady == 2 && m_nAssetsReady == 2) {
            m_nPage = 0;
            ShowPage();
        }
        return;
    case kGradeNotifyAssets: StartAssetsCheck(); return;
    default: return;
    }
}

void CZiXunUserGrade::CloseDialog()
{
    if (isModal()) EndDialog(plat::IDCANCEL);
    else destroy();
}

// ----- pages -----

void CZiXunUserGrade::ShowPage()
{
    for (int id : {kMatrixListId, kGradeListId, kFeeListId, kModeComboId, kGradeComboId, kModeLabelId, kGradeLabelId,
                   kPeriodComboId, int(plat::IDOK), kUpdateId, kReloginId})
        if (plat::Window* w = item(id)) w->show(plat::SW_HIDE);
    plat::Window* back = item(kBackId);
    plat::Window* next = item(kNextId);
    if (back) back->enable(false);
    if (next) next->enable(false);
    if (m_nPage < -1 || m_nPage > 2) m_nPage = 0;
    auto* matrix = itemAs<plat::ListView>(kMatrixListId);
    if (m_nPage == -1) {
        if (!matrix || matrix->getItemCount() == 0) {
            setDlgItemText(kTitleId, "正在下载...等级对应服务明细表");
            setDlgItemText(kNextId, "下一步");
            setDlgItemText(kPageTextId, "正在下载相应数据.请耐心等待.....");
            return;
        }
        m_nPage = 0;
    }
    if (m_nPage == 0) {
        if (matrix) matrix->show(plat::SW_SHOW);
        setDlgItemText(kTitleId, "等级对应服务明细表");
        setDlgItemText(kNextId, "下一步");
        if (next) next->enable(true);
        std::string text = kGradeIntro;
        for (int ordinal = 0; ordinal < int(m_serviceMap.size()); ++ordinal)
            if (const tagZXSrvInfoValue* v = GradeEntryOfOrdinal(m_serviceMap, ordinal, nullptr))
                text += v->text + ":\r\n" + "\t" + v->extra + "\r\n\r\n";
        setDlgItemText(kPageTextId, text);
        return;
    }
    if (m_nPage == 1) {
        ShowChoicePage();
        return;
    }
    ShowConfirmPage();
}

bool CZiXunUserGrade::ShowChoicePage()
{
    auto* mode = itemAs<plat::ComboBox>(kModeComboId);
    if (mode && mode->getCurSel() < 0 && mode->getCount() > 0) mode->setCurSel(0);
    for (int id : {kModeComboId, kModeLabelId, kGradeComboId, kGradeLabelId})
        if (plat::Window* w = item(id)) w->show(plat::SW_SHOW);
    std::int32_t data = -1;
    m_nApplyMode = GetComboItemData(mode, data, -1) ? data : -1;
    if (m_nApplyMode == 1) {
        if (plat::Window* w = item(kGradeListId)) w->show(plat::SW_SHOW);
        setDlgItemText(kTitleId, "等级对应佣金明细表");
    } else if (m_nApplyMode == 2) {
        if (plat::Window* w = item(kPeriodComboId)) w->show(plat::SW_SHOW);
        if (plat::Window* w = item(kFeeListId)) w->show(plat::SW_SHOW);
        setDlgItemText(kTitleId, "等级对应费用明细表");
    }
    setDlgItemText(kNextId, "申请");
    if (plat::Window* w = item(kBackId)) w->enable(true);
    if (plat::Window* w = item(kNextId)) w->enable(true);
    if (mode) mode->setFocus();
    return true;
}

bool CZiXunUserGrade::ShowConfirmPage()
{
    auto fail = [this] {
        m_nPage = 1;
        ShowChoicePage();
        return false;
    };
    auto* mode = itemAs<plat::ComboBox>(kModeComboId);
    auto* grade = itemAs<plat::ComboBox>(kGradeComboId);
    auto* period = itemAs<plat::ComboBox>(kPeriodComboId);
    if (!mode || !grade || m_nApplyMode < 1 || grade->getCurSel() < 0) return fail();
    if (m_nApplyMode == 2 && (!period || period->getCurSel() < 0)) return fail();
    m_nGradePosition = grade->getCurSel() + 1;
    m_nFeePeriod = m_nApplyMode == 2 ? period->getCurSel() + 1 : 0;
    const std::string gradeText = grade->getLBText(grade->getCurSel());
    std::string fee;
    std::string text = "您选择的申请等级是：" + gradeText;
    if (m_nApplyMode == 2) {
        const int column = m_nFeePeriod;
        for (std::size_t r = 1; r < m_feeGrid.size(); ++r)
            if (!m_feeGrid[r].empty() && plat::equalsNoCase(m_feeGrid[r][0], gradeText)) {
                if (std::size_t(column) < m_feeGrid[r].size()) fee = m_feeGrid[r][std::size_t(column)];
                break;
            }
        text += std::string("，缴费时间是") + kGradePeriods[m_nFeePeriod - 1] + "，缴费金额为：" + fee;
    }
    setDlgItemText(kPageTextId, text);
    const std::string modeText = mode->getCurSel() >= 0 ? mode->getLBText(mode->getCurSel()) : std::string();
    const int answer = plat::messageBox(this, "您选择的申请方式是：" + modeText + "\r\n" + text, m_strCaption,
                                        plat::MB_YESNO | plat::MB_ICONQUESTION | plat::MB_DEFBUTTON2);
    if (answer != plat::IDYES) return fail();
    std::int32_t number = 0;
    GetComboItemData(grade, number, -1);
    const auto found = m_gradeMap.find(number);
    if (found == m_gradeMap.end()) return fail();
    std::string agreement = found->second.extra + "\r\n\r\n";
    if (const auto visible = m_visibleColumns.find(found->second.text); visible != m_visibleColumns.end())
        agreement += "您可浏览的栏目列表为：\r\n" + visible->second;
    CDlgAgreement dialog(this);
    if (dialog.ShowAgreement(kGradeAgreementTitle, agreement) != plat::IDOK) return fail();
    m_strChosenGrade = found->second.text;
    const std::string request = CSpRankApplicationSet::BuildRequest(
        GradeRequestDepartment(), m_strUserNumber, char('1' + m_nFeePeriod), fee, '3',
        std::to_string(GradeCurrentNumber()), std::to_string(number), '2', char('0' + m_nApplyMode), 1);
    SendProcedure(request, CSpRankApplicationSet::kFuncNo);
    return true;
}

void CZiXunUserGrade::SelectHighestGrade()
{
    const std::string highest = GradeFirstLine(GetInfoServiceUser().m_strGradeList);
    auto* combo = itemAs<plat::ComboBox>(kGradeComboId);
    if (!combo || highest.empty()) return;
    for (int i = 0; i < combo->getCount(); ++i)
        if (plat::equalsNoCase(combo->getLBText(i), highest)) combo->setCurSel(i);
}

void CZiXunUserGrade::OnNext()
{
    ++m_nPage;
    const int page = m_nPage;
    ShowPage();
    if (page == 2 && m_nPage != 2) {
        // The confirmation failed: the choice page stands again.
        m_nPage = 1;
    }
    SelectHighestGrade();
}

void CZiXunUserGrade::OnBack()
{
    --m_nPage;
    ShowPage();
}

void CZiXunUserGrade::SelectGradeInLists(int selection)
{
    for (int id : {kGradeListId, kFeeListId}) {
        auto* list = itemAs<plat::ListView>(id);
        if (!list) continue;
        const int item = list->getItemCount() - 1 - selection;
        if (item < 0 || item >= list->getItemCount()) continue;
        list->setItemState(-1, 0, plat::LVIS_SELECTED);
        list->setItemState(item, plat::LVIS_SELECTED | plat::LVIS_FOCUSED, plat::LVIS_SELECTED | plat::LVIS_FOCUSED);
        list->ensureVisible(item);
    }
}

bool CZiXunUserGrade::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    switch (id) {
    case kNextId: OnNext(); return true;
    case kBackId: OnBack(); return true;
    case plat::IDCANCEL:
        if (plat::messageBox(this, "您确定退出申请？", m_strCaption, plat::MB_YESNO | plat::MB_ICONWARNING | plat::MB_DEFBUTTON2) ==
            plat::IDYES)
            CloseDialog();
        return true;
    case plat::IDOK:
        if (isModal()) EndDialog(plat::IDOK);
        return true;
    case kUpdateId:
        PostNotification({}, kGradeNotifyAssets);
        SendGradeRequest();
        return true;
    case kReloginId: SendGradeRequest(); return true;
    case kPromptCheckId:
        IniWriteInt(kGradePromptSection, kGradePromptKey, isDlgButtonChecked(kPromptCheckId) ? 0 : 1,
                    CPublicData::MainProfilePath());
        return true;
    case kModeComboId:
        if (code == plat::CBN_SELCHANGE) {
            m_nPage = 1;
            ShowPage();
        }
        return true;
    case kGradeComboId:
        if (code == plat::CBN_SELCHANGE)
            if (auto* combo = itemAs<plat::ComboBox>(kGradeComboId)) SelectGradeInLists(combo->getCurSel());
        return true;
    default: return COstBaseDialog::onCommand(id, code, from);
    }
}

bool CZiXunUserGrade::onNotify(plat::WParam w, plat::NotifyHeader* header, plat::LParam* result)
{
    if (header && (header->idFrom == std::uintptr_t(kGradeListId) || header->idFrom == std::uintptr_t(kFeeListId)) &&
        (header->code == plat::NM_CLICK || header->code == plat::LVN_ITEMCHANGED)) {
        const auto* nm = reinterpret_cast<const plat::NmListView*>(header);
        auto* combo = itemAs<plat::ComboBox>(kGradeComboId);
        if (combo && nm->iItem >= 0) {
            const int at = combo->getCount() - 1 - nm->iItem;
            if (at >= 0 && at < combo->getCount()) combo->setCurSel(at);
            auto* period = itemAs<plat::ComboBox>(kPeriodComboId);
            if (header->idFrom == std::uintptr_t(kFeeListId) && period && nm->iSubItem >= 1 &&
                nm->iSubItem <= period->getCount())
                period->setCurSel(nm->iSubItem - 1);
        }
        return true;
    }
    return COstBaseDialog::onNotify(w, header, result);
}

void CZiXunUserGrade::onDestroy()
{
    StopAssetsTimer();
    if (m_containerWindow)
        if (plat::Window* container = plat::Window::fromId(m_containerWindow))
            if (container->getProp(kGradeContainerMessage) == std::intptr_t(id())) container->removeProp(kGradeContainerMessage);
    if (GetServiceGradeWindow().window == id()) SetServiceGradeWindow(m_savedServiceWindow);
    ReleaseTableRequester(*this);
    COstBaseDialog::onDestroy();
}

plat::LParam CZiXunUserGrade::windowProc(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg == kNotifyMessage) {
        std::unique_ptr<Notification> record = takePayload<Notification>();
        OnNotification(w, record.get());
        return 0;
    }
    if (msg == plat::registerMessage(kGradeContainerMessage)) {
        OnContainerAnswer(w, reinterpret_cast<const std::uint8_t*>(l));
        return 1;
    }
    return COstBaseDialog::windowProc(msg, w, l);
}

int RunUserGradeDialog(plat::Window* owner)
{
    CZiXunUserGrade dialog(owner);
    return dialog.ShowModal();
}

void RegisterUserGradeOpener()
{
    RegisterDialogOpener("ShowUserGradeDialog", [](DialogRequest& request) { return RunUserGradeDialog(request.owner); });
}
