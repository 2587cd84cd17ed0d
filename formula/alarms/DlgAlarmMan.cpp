#include "formula/alarms/DlgAlarmMan.h"

#include <set>

#include "common/FolderBuilder.h"
#include "common/RunLog.h"
#include "common/instruments/StockUserInfo.h"
#include "formula/alarms/DlgAlarmAnalysis.h"
#include "formula/alarms/DlgAlarmParamSet.h"
#include "formula/alarms/DlgAlarmSet.h"
#include "formula/data/DragDataInfo.h"
#include "formula/manager/LibraryState.h"
#include "formula/manager/QuillonResources.h"
#include "platform/base/Path.h"
#include "platform/base/DamagedFiles.h"
#include "platform/base/BinaryRecord.h"
#include "platform/base/Text.h"
#include "platform/base/Time.h"
#include "platform/controls/Button.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/Menu.h"
#include "platform/controls/MessageBox.h"
#include "platform/controls/Resources.h"
#include "platform/controls/ReadyImage.h"
#include "platform/paint/Bitmap.h"
#include "platform/paint/Dc.h"
#include "platform/ui/Input.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace formula {

namespace {

// Files larger than this are no alarm files.
constexpr uint64_t kAlarmFileMaxBytes = 64ull << 20;
constexpr size_t kConditionCellChars = 255;
constexpr plat::Color kAlarmImageMask = plat::rgb(255, 255, 255);
constexpr int kAlarmListGap = 8;

plat::DialogTemplate AlarmManTemplate()
{
    plat::DialogTemplate t;
    t.id = kDlgAlarmManId;
    t.caption = "预警";
    t.rect = {0, 0, 330, 229};
    t.pushButton(kAlarmTextHide, kIdAlarmHideConditions, {4, 4, 48, 14});
    t.pushButton("预警分析", kIdAlarmAnalysis, {56, 4, 48, 14});
    t.pushButton("删除预警", kIdAlarmDeleteHit, {108, 4, 48, 14});
    t.pushButton("设置...", kIdAlarmSettings, {160, 4, 48, 14});
    t.pushButton(kAlarmTextStart, kIdAlarmStart, {212, 4, 52, 14});
    t.pushButton("关闭窗口", plat::IDCANCEL, {268, 4, 56, 14});
    const uint32_t list = plat::LVS_REPORT | plat::LVS_SHOWSELALWAYS | plat::WS_BORDER | 0x00010000;
    t.add(plat::DlgItemKind::ListView, kIdAlarmConditionList, {}, {4, 22, 266, 90}, list | plat::LVS_SINGLESEL);
    t.pushButton("新增条件", kIdAlarmNewCondition, {276, 22, 48, 14});
    t.pushButton("修改条件", kIdAlarmChangeCondition, {276, 40, 48, 14});
    t.pushButton("删除条件", kIdAlarmDeleteCondition, {276, 58, 48, 14});
    t.add(plat::DlgItemKind::ListView, kIdAlarmHitList, {}, {4, 116, 320, 109}, list);
    return t;
}

std::string CutCell(std::string text, size_t chars)
{
    return std::string(plat::utf8FirstChars(text, chars));
}

int AlarmToday()
{
    return plat::packDate(plat::marketTime(plat::nowUtc()));
}

// The 52-byte images of two records, as the original compared them.
bool SameRecord(const StockUserInfo* a, const StockUserInfo* b)
{
    if (a == b)
        return true;
    if (!a || !b)
        return false;
    plat::RecordWriter left, right;
    a->WriteImage(left);
    b->WriteImage(right);
    return left.data() == right.data();
}

plat::Image DrawAlarmImages()
{
    plat::Bitmap b(4 * kQuillonCell, kQuillonCell);
    b.fill(kAlarmImageMask);
    plat::Dc dc;
    dc.selectBitmap(b);
    // A bell for conditions (green on, grey off), a flag for hits (grey seen, red new).
    const plat::Color colours[4] = {plat::rgb(0, 160, 0), plat::rgb(150, 150, 150), plat::rgb(120, 120, 120),
                                    plat::rgb(220, 0, 0)};
    for (int i = 0; i < 4; ++i) {
        const int x = i * kQuillonCell;
        if (i < 2) {
            dc.fillSolidRect({x + 4, 3, x + 12, 12}, colours[i]);
            dc.fillSolidRect({x + 7, 12, x + 9, 14}, colours[i]);
        } else {
            dc.fillSolidRect({x + 4, 2, x + 5, 14}, plat::rgb(0, 0, 0));
            dc.fillSolidRect({x + 5, 2, x + 13, 8}, colours[i]);
        }
    }
    dc.selectBitmap(plat::Bitmap());
    return plat::Image(b);
}

} // namespace

int& AlarmRunning()
{
    static int running = 0;
    return running;
}

int32_t& AlarmCalcPeriod()
{
    static int32_t period = kAlarmPeriodDefault;
    return period;
}

void RegisterAlarmResources()
{
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    if (plat::resources::contains(plat::ResourceKind::Bitmap, kIdbAlarmImages, {}, kQuillonModule))
        return;
    plat::resources::addBitmap(kIdbAlarmImages, plat::resources::readyImage(DrawAlarmImages()), kQuillonModule);
}

plat::LParam AskMain(plat::WParam code, const void* argument)
{
    return SendCompileDataToMain(code, reinterpret_cast<plat::LParam>(argument));
}

StockUserInfo* ResolveStock(const CodeInfo& code)
{
    CodeInfo asked = code;
    return reinterpret_cast<StockUserInfo*>(AskMain(kAlarmMainStockByCode, &asked));
}

std::vector<std::string> AlarmConditionCells(const CAdvancedAlarmData& condition)
{
    char count[32];
    std::snprintf(count, sizeof count, "%d支股票", int(condition.m_ayStock.size()));
    char hits[16];
    std::snprintf(hits, sizeof hits, "%d", condition.m_nHitCount);
    const bool running = condition.HasFlag(kAlarmFlagActive) && AlarmRunning();
    return {CutCell(condition.m_strName, kConditionCellChars), CutCell(condition.TypeText(), kConditionCellChars),
            CutCell(condition.m_strBlock.empty() ? std::string(count) : condition.m_strBlock, kConditionCellChars), hits,
            running ? kAlarmStateRunning : kAlarmStateStopped};
}

CDlgAlarmMan::CDlgAlarmMan(plat::Window* parent)
    : COstBaseDialog(AlarmManTemplate(), parent),
      m_strConditionPath(GetUserDataPath(kFolderSetting) + kAlarmConditionFile),
      m_strHitPath(GetUserDataPath(kFolderSetting) + kAlarmHitFile)
{
    bindControl(kIdAlarmConditionList, m_conditionList);
    bindControl(kIdAlarmHitList, m_hitList);
}

CDlgAlarmMan::~CDlgAlarmMan()
{
    if (exists())
        killTimer(kAlarmTimerId);
    // Both files, so that changes since the last close are kept too.
    if (m_bInitialised) {
        WriteConditions();
        WriteHits();
    }
    m_conditionList.destroy();
    m_hitList.destroy();
    destroy();
}

bool CDlgAlarmMan::onInitDialog()
{
    COstBaseDialog::onInitDialog();
    AskMain(kAlarmMainRegister, static_cast<plat::Window*>(this));
    RegisterAlarmResources();
    if (const auto strip = plat::resources::bitmap(kIdbAlarmImages, kQuillonModule))
        m_images.createFromStrip(*strip, kQuillonCell, kAlarmImageMask);
    struct Column {
        const char* text;
        int width;
    };
    const Column conditionColumns[] = {
        {"预警条件", 70}, {"预警类型", 70}, {"预警股票", 70}, {"预警次数", 70}, {"预警状态", 100}};
    const Column hitColumns[] = {{"预警代码", 70}, {"预警条件", 70}, {"预警时间(月-日 时:分)", 140}, {"现价/盈亏", 70}};
    for (plat::ListView* list : {&m_conditionList, &m_hitList}) {
        list->setExtendedStyle(list->getExtendedStyle() | plat::LVS_EX_FULLROWSELECT);
        list->setImageList(&m_images, plat::LVSIL_SMALL);
    }
    for (int i = 0; i < 5; ++i)
        m_conditionList.insertColumn(i, conditionColumns[i].text, plat::LVCFMT_CENTER, conditionColumns[i].width);
    for (int i = 0; i < 4; ++i)
        m_hitList.insertColumn(i, hitColumns[i].text, plat::LVCFMT_CENTER, hitColumns[i].width);
    ReadConditions();
    ReadHits();
    m_bInitialised = true;
    FillConditionList();
    FillHitList(false);
    EnableConditionButtons(false);
    EnableHitButton(false);
    setTimer(kAlarmTimerId, kAlarmTimerMs);
    SelectConditionRow(0);
    return true;
}

// --- files ---

int CDlgAlarmMan::ReadConditions()
{
    if (!plat::fileExists(m_strConditionPath))
        return 0;
    plat::Archive ar;
    if (!ar.loadFile(m_strConditionPath, kAlarmFileMaxBytes)) {
        // Unreadable: kept aside, so that the next write does not replace it by an empty list.
        plat::setAsideDamagedFile(m_strConditionPath);
        return 0;
    }
    if (!ReadAlarmConditions(ar, m_ayConditions, AlarmCalcPeriod(), ResolveStock)) {
        // What came before the damage stays; the file is kept aside and rewritten from it.
        WriteRunLog("AlarmCondition.dat damaged at byte " + std::to_string(ar.position()));
        plat::setAsideDamagedFile(m_strConditionPath);
        m_bConditionsDirty = true;
    }
    RebuildCalcList();
    return 1;
}

bool CDlgAlarmMan::WriteConditions()
{
    plat::Archive ar;
    if (!WriteAlarmConditions(ar, m_ayConditions, AlarmCalcPeriod()) || !ar.saveToFile(m_strConditionPath)) {
        WriteRunLog("AlarmCondition.dat could not be written");
        return false;
    }
    m_bConditionsDirty = false;
    return true;
}

int CDlgAlarmMan::ReadHits()
{
    if (!plat::fileExists(m_strHitPath))
        return 0;
    plat::Archive ar;
    if (!ar.loadFile(m_strHitPath, kAlarmFileMaxBytes)) {
        plat::setAsideDamagedFile(m_strHitPath);
        return 0;
    }
    m_ayHits.clear();
    m_nCurrentHit = -1;
    if (!ReadAlarmHits(ar, m_ayHits, m_wOptions)) {
        WriteRunLog("AlarmInfo.dat damaged at byte " + std::to_string(ar.position()));
        plat::setAsideDamagedFile(m_strHitPath);
        m_bHitsDirty = true;
    }
    FillHitList(false);
    return 1;
}

bool CDlgAlarmMan::WriteHits()
{
    plat::Archive ar;
    if (!WriteAlarmHits(ar, m_ayHits, m_wOptions) || !ar.saveToFile(m_strHitPath)) {
        WriteRunLog("AlarmInfo.dat could not be written");
        return false;
    }
    m_bHitsDirty = false;
    return true;
}

void CDlgAlarmMan::HitsChanged()
{
    if (m_wOptions & kAlarmOptionSaveHits)
        m_bHitsDirty = true;
}

// --- lists ---

void CDlgAlarmMan::RebuildCalcList()
{
    // The conditions the old list evaluated: while the alarms run, one of them that has fired
    // stays quiet (adding or deleting another must not wake it); a new one joins when enabled.
    std::set<const void*> known;
    for (const auto& entry : m_ayCalc)
        if (entry && entry->request)
            known.insert(entry->request->single ? static_cast<const void*>(entry->request->single)
                                                : static_cast<const void*>(entry->request->combined));
    m_ayCalc.clear();
    for (const auto& condition : m_ayConditions) {
        auto entry = std::make_unique<AlarmCalcData>();
        entry->period = AlarmCalcPeriod();
        entry->sound = condition->m_strSound;
        entry->stocks = condition->m_ayStock;
        const void* own = condition->m_pSingle ? static_cast<const void*>(condition->m_pSingle.get())
                                               : static_cast<const void*>(condition->m_pUnion.get());
        bool active = condition->HasFlag(kAlarmFlagEnabled);
        if (AlarmRunning() && own && known.count(own))
            active = active && condition->HasFlag(kAlarmFlagActive);
        entry->enabled = active ? 1 : 0;
        condition->SetFlag(kAlarmFlagActive, active);
        auto request = std::make_unique<SelStockRequest>();
        request->options = kSelAlarmRun;
        request->single = condition->m_pSingle.get();
        request->combined = condition->m_pUnion.get();
        request->endDate = AlarmToday();
        entry->request = std::move(request);
        m_ayCalc.push_back(std::move(entry));
    }
}

void CDlgAlarmMan::FillConditionList()
{
    if (!m_conditionList.exists())
        return;
    m_conditionList.deleteAllItems();
    for (size_t i = 0; i < m_ayConditions.size(); ++i) {
        const CAdvancedAlarmData& condition = *m_ayConditions[i];
        const std::vector<std::string> cells = AlarmConditionCells(condition);
        plat::LvItem row;
        row.mask = plat::LVIF_TEXT | plat::LVIF_IMAGE | plat::LVIF_PARAM;
        row.iItem = int(i);
        row.text = cells[0];
        row.iImage = condition.HasFlag(kAlarmFlagEnabled) ? kAlarmImageEnabled : kAlarmImageDisabled;
        row.lParam = i;
        const int at = m_conditionList.insertItem(row);
        for (int c = 1; c < int(cells.size()); ++c)
            m_conditionList.setItemText(at, c, cells[size_t(c)]);
    }
}

void CDlgAlarmMan::FillHitList(bool append)
{
    if (!m_hitList.exists())
        return;
    if (!append)
        m_hitList.deleteAllItems();
    for (size_t i = size_t(m_hitList.getItemCount()); i < m_ayHits.size(); ++i) {
        const AlarmDisplayData& hit = *m_ayHits[i];
        const int at = m_hitList.insertItem(int(i), hit.CodeText(),
                                            (hit.flags & kAlarmHitNew) ? kAlarmImageNew : kAlarmImageSeen);
        m_hitList.setItemText(at, 1, CutCell(hit.condition, kConditionCellChars));
        m_hitList.setItemText(at, 2, FormatAlarmTime(hit.time));
        // "现价/盈亏" stays empty: a hit carries no price.
    }
}

void CDlgAlarmMan::SelectConditionRow(int row)
{
    if (!m_conditionList.exists() || row < 0 || row >= m_conditionList.getItemCount())
        return;
    m_conditionList.setItemState(row, plat::LVIS_SELECTED | plat::LVIS_FOCUSED,
                                 plat::LVIS_SELECTED | plat::LVIS_FOCUSED);
    m_conditionList.ensureVisible(row);
}

void CDlgAlarmMan::EnableConditionButtons(bool on)
{
    const bool enable = on && !AlarmRunning() && m_conditionList.exists() && m_conditionList.getSelectedCount() > 0;
    for (int id : {kIdAlarmChangeCondition, kIdAlarmDeleteCondition})
        if (plat::Window* button = item(id))
            button->enable(enable);
}

void CDlgAlarmMan::EnableHitButton(bool on)
{
    const bool enable = on && m_hitList.exists() && m_hitList.getSelectedCount() > 0;
    if (plat::Window* button = item(kIdAlarmDeleteHit))
        button->enable(enable);
}

bool CDlgAlarmMan::IsValidCondition(int index) const
{
    return index >= 0 && index < int(m_ayConditions.size()) && m_ayConditions[size_t(index)];
}

int CDlgAlarmMan::FindCondition(const std::string& name) const
{
    for (size_t i = 0; i < m_ayConditions.size(); ++i)
        if (m_ayConditions[i] && plat::equalsNoCase(m_ayConditions[i]->m_strName, name))
            return int(i);
    return -1;
}

// --- the evaluation ---

void CDlgAlarmMan::SendCalc()
{
    AskMain(kAlarmMainCalc, &m_ayCalc);
}

void CDlgAlarmMan::PauseCalc()
{
    AskMain(kAlarmMainPause, static_cast<plat::Window*>(this));
}

void CDlgAlarmMan::StartAlarms(bool activateCurrent)
{
    if (activateCurrent && IsValidCondition(m_nCurrent))
        SetActive(m_nCurrent, true);
    setDlgItemText(kIdAlarmStart, kAlarmTextStop);
    if (!m_ayCalc.empty()) {
        for (size_t i = 0; i < m_ayConditions.size() && i < m_ayCalc.size(); ++i) {
            const bool enabled = m_ayConditions[i]->HasFlag(kAlarmFlagEnabled);
            m_ayCalc[i]->enabled = enabled ? 1 : 0;
            m_ayConditions[i]->SetFlag(kAlarmFlagActive, enabled);
        }
        SendCalc();
    }
    AlarmRunning() = 1;
    FillConditionList();
    if (plat::Window* settings = item(kIdAlarmSettings))
        settings->enable(false);
    EnableConditionButtons(false);
    EnableHitButton(false);
}

void CDlgAlarmMan::StopAlarms()
{
    setDlgItemText(kIdAlarmStart, kAlarmTextStart);
    AskMain(kAlarmMainPause, nullptr);
    AskMain(kAlarmMainSoundStop, nullptr);
    AlarmRunning() = 0;
    for (auto& condition : m_ayConditions)
        condition->SetFlag(kAlarmFlagActive, false);
    for (auto& entry : m_ayCalc)
        entry->enabled = 0;
    FillConditionList();
    if (plat::Window* settings = item(kIdAlarmSettings))
        settings->enable(true);
    EnableConditionButtons(false);
    EnableHitButton(false);
}

void CDlgAlarmMan::SetActive(int index, bool on)
{
    if (index != -1 && !IsValidCondition(index))
        return;
    if (AlarmRunning())
        PauseCalc();
    for (size_t i = 0; i < m_ayConditions.size(); ++i) {
        if (index != -1 && int(i) != index)
            continue;
        m_ayConditions[i]->SetFlag(kAlarmFlagEnabled | kAlarmFlagActive, on);
        if (i < m_ayCalc.size())
            m_ayCalc[i]->enabled = on ? 1 : 0;
    }
    if (AlarmRunning())
        SendCalc();
    ConditionsChanged();
    FillConditionList();
}

plat::LParam CDlgAlarmMan::OnHit(AlarmDisplayData* hit)
{
    if (!hit || !IsValidCondition(hit->conditionIndex))
        return -1;
    CAdvancedAlarmData& condition = *m_ayConditions[size_t(hit->conditionIndex)];
    hit->condition = condition.m_strName;
    m_ayHits.push_back(std::make_unique<AlarmDisplayData>(*hit));
    HitsChanged();
    FillHitList(true);
    ++condition.m_nHitCount;
    if (!condition.HasFlag(kAlarmFlagAnswer))
        condition.SetFlag(kAlarmFlagActive, false);
    ConditionsChanged();
    FillConditionList();
    if (hit->description.empty() && condition.m_nKind == kAlarmKindUnion)
        hit->description = DescribeUnionCondition(condition.m_pUnion.get());
    return plat::LParam(condition.m_wFlags);
}

plat::LParam CDlgAlarmMan::AddStockToCurrent(StockUserInfo* stock)
{
    if (!stock || !IsValidCondition(m_nCurrent))
        return -1;
    CAdvancedAlarmData& condition = *m_ayConditions[size_t(m_nCurrent)];
    for (const StockUserInfo* held : condition.m_ayStock)
        if (SameRecord(held, stock))
            return 1;
    condition.m_ayStock.push_back(stock);
    if (AlarmRunning())
        PauseCalc();
    if (size_t(m_nCurrent) < m_ayCalc.size())
        m_ayCalc[size_t(m_nCurrent)]->stocks.push_back(stock);
    if (AlarmRunning())
        SendCalc();
    ConditionsChanged();
    FillConditionList();
    return 0;
}

bool CDlgAlarmMan::AddCondition(StockUserInfo* first, bool fromButton)
{
    if (fromButton) {
        EnableConditionButtons(false);
        EnableHitButton(false);
    }
    auto condition = std::make_unique<CAdvancedAlarmData>();
    CDlgAlarmSet editor(this, condition.get(), first, this);
    editor.m_nChangeMode = kAlarmEditCreate;
    const bool added = editor.DoModal() == plat::IDOK;
    // The settings of "高级" may have changed the period even when the editor was cancelled.
    ConditionsChanged();
    if (added) {
        if (AlarmRunning())
            PauseCalc();
        m_ayConditions.push_back(std::move(condition));
        RebuildCalcList();
        FillConditionList();
        if (AlarmRunning())
            SendCalc();
        if (isVisible()) {
            setFocus();
            SelectConditionRow(int(m_ayConditions.size()) - 1);
        }
    } else if (isVisible()) {
        const int rows = m_conditionList.getItemCount();
        SelectConditionRow(m_nCurrent < 0 || m_nCurrent >= rows ? 0 : m_nCurrent);
    }
    EnableConditionButtons(true);
    return added;
}

void CDlgAlarmMan::ChangeCondition()
{
    if (AlarmRunning() || !IsValidCondition(m_nCurrent))
        return;
    CDlgAlarmSet editor(this, m_ayConditions[size_t(m_nCurrent)].get(), nullptr, this);
    editor.m_nChangeMode = kAlarmEditChange;
    if (editor.DoModal() == plat::IDOK) {
        RebuildCalcList();
        FillConditionList();
    }
    ConditionsChanged();
    setFocus();
    SelectConditionRow(m_nCurrent);
    EnableConditionButtons(true);
}

void CDlgAlarmMan::DeleteCondition()
{
    if (IsValidCondition(m_nCurrent)) {
        if (AlarmRunning())
            PauseCalc();
        m_ayConditions.erase(m_ayConditions.begin() + m_nCurrent);
        RebuildCalcList();
        if (AlarmRunning())
            SendCalc();
        ConditionsChanged();
        FillConditionList();
        if (m_nCurrent >= int(m_ayConditions.size()))
            m_nCurrent = 0;
        if (!m_ayConditions.empty()) {
            m_conditionList.setFocus();
            SelectConditionRow(m_nCurrent);
        }
    }
    EnableHitButton(false);
    EnableConditionButtons(true);
}

void CDlgAlarmMan::DeleteHit()
{
    if (m_nCurrentHit < 0 || m_nCurrentHit >= int(m_ayHits.size()))
        return;
    m_ayHits.erase(m_ayHits.begin() + m_nCurrentHit);
    if (m_hitList.exists() && m_nCurrentHit < m_hitList.getItemCount())
        m_hitList.deleteItem(m_nCurrentHit);
    m_nCurrentHit = -1;
    m_bHitsDirty = true;
}

void CDlgAlarmMan::DeleteAllHits()
{
    m_ayHits.clear();
    if (m_hitList.exists())
        m_hitList.deleteAllItems();
    m_nCurrentHit = -1;
    m_bHitsDirty = true;
}

void CDlgAlarmMan::OpenSettings()
{
    if (!IsValidCondition(m_nCurrent) || m_conditionList.getSelectedCount() == 0) {
        plat::messageBox(this, kAlarmChooseFirst, kAlarmHintCaption, plat::MB_OK | plat::MB_ICONINFORMATION);
        return;
    }
    CDlgAlarmParamSet settings(nullptr, &m_ayConditions, m_nCurrent, m_wOptions, this);
    if (settings.DoModal() == plat::IDOK) {
        const uint16_t before = m_wOptions;
        if (settings.m_bShared) {
            m_wOptions |= kAlarmOptionSharedSound;
            for (size_t i = 0; i < m_ayCalc.size() && i < m_ayConditions.size(); ++i) {
                m_ayCalc[i]->period = AlarmCalcPeriod();
                m_ayCalc[i]->sound = m_ayConditions[i]->m_strSound;
            }
        } else {
            m_wOptions &= uint16_t(~kAlarmOptionSharedSound);
            if (size_t(m_nCurrent) < m_ayCalc.size()) {
                m_ayCalc[size_t(m_nCurrent)]->period = AlarmCalcPeriod();
                m_ayCalc[size_t(m_nCurrent)]->sound = m_ayConditions[size_t(m_nCurrent)]->m_strSound;
            }
        }
        m_wOptions = settings.m_bSave ? uint16_t(m_wOptions | kAlarmOptionSaveHits)
                                      : uint16_t(m_wOptions & ~kAlarmOptionSaveHits);
        ConditionsChanged();
        if (m_wOptions != before)
            m_bHitsDirty = true;
    }
    m_conditionList.setFocus();
    SelectConditionRow(m_nCurrent);
}

void CDlgAlarmMan::OpenAnalysis(const std::string* condition)
{
    CDlgAlarmAnalysis analysis(&m_ayHits, plat::Window::fromId(Library().mainWindow), condition);
    analysis.DoModal();
}

void CDlgAlarmMan::ToggleConditions()
{
    plat::Window* button = item(kIdAlarmHideConditions);
    if (!button || !m_conditionList.exists() || !m_hitList.exists())
        return;
    const bool hide = button->text() == kAlarmTextHide;
    button->setText(hide ? kAlarmTextShow : kAlarmTextHide);
    for (int id : {kIdAlarmConditionList, kIdAlarmNewCondition, kIdAlarmDeleteCondition, kIdAlarmChangeCondition})
        if (plat::Window* control = item(id))
            control->show(hide ? plat::SW_HIDE : plat::SW_SHOW);
    const plat::Rect conditions = screenToClient(m_conditionList.windowRect());
    const plat::Rect hits = screenToClient(m_hitList.windowRect());
    const int top = hide ? conditions.top : conditions.bottom + kAlarmListGap;
    m_hitList.moveWindow(conditions.left, top, hits.right - hits.left, hits.bottom - top);
}

void CDlgAlarmMan::CloseWindow()
{
    WriteConditions();
    WriteHits();
    AskMain(kAlarmMainPause, reinterpret_cast<const void*>(kAlarmPauseKeepGoing));
    if (plat::Window* main = plat::Window::fromId(Library().mainWindow))
        main->setFocus();
    show(plat::SW_HIDE);
}

void CDlgAlarmMan::onCancel()
{
    CloseWindow();
}

// --- messages ---

bool CDlgAlarmMan::onCommand(uint32_t id, uint32_t code, plat::WindowId from)
{
    switch (id) {
    case kIdAlarmStart:
        if (getDlgItemText(kIdAlarmStart) == kAlarmTextStart)
            StartAlarms(false);
        else
            StopAlarms();
        return true;
    case kCmdAlarmStartCurrent: StartAlarms(true); return true;
    case kCmdAlarmStop: StopAlarms(); return true;
    case kCmdAlarmActivateAll: SetActive(-1, true); return true;
    case kCmdAlarmDeactivateAll: SetActive(-1, false); return true;
    case kCmdAlarmActivateCurrent:
        if (IsValidCondition(m_nCurrent))
            SetActive(m_nCurrent, true);
        return true;
    case kCmdAlarmDeactivateCurrent:
        if (IsValidCondition(m_nCurrent))
            SetActive(m_nCurrent, false);
        return true;
    case kIdAlarmNewCondition: AddCondition(nullptr, true); return true;
    case kCmdAlarmAdd: AddCondition(nullptr, false); return true;
    case kIdAlarmChangeCondition:
    case kCmdAlarmChange: ChangeCondition(); return true;
    case kIdAlarmDeleteCondition:
    case kCmdAlarmDelete: DeleteCondition(); return true;
    case kIdAlarmDeleteHit:
        EnableConditionButtons(false);
        EnableHitButton(false);
        DeleteHit();
        return true;
    case kCmdAlarmDeleteHit: DeleteHit(); return true;
    case kCmdAlarmDeleteAllHits: DeleteAllHits(); return true;
    case kIdAlarmSettings: OpenSettings(); return true;
    case kIdAlarmAnalysis:
        EnableConditionButtons(false);
        EnableHitButton(false);
        OpenAnalysis(nullptr);
        return true;
    case kIdAlarmHideConditions: ToggleConditions(); return true;
    case plat::IDCANCEL:
    case kCmdAlarmClose:
    case kCmdAlarmCloseFromHits: CloseWindow(); return true;
    default: return COstBaseDialog::onCommand(id, code, from);
    }
}

void CDlgAlarmMan::OnConditionMenu(int row)
{
    m_nCurrent = row;
    if (row < 0)
        return;
    plat::Menu menu;
    const bool running = AlarmRunning() != 0;
    const uint32_t grey = plat::MF_STRING | plat::MF_GRAYED;
    menu.appendMenu(running ? grey : plat::MF_STRING, kCmdAlarmStartCurrent, kAlarmTextStart);
    menu.appendMenu(running ? plat::MF_STRING : grey, kCmdAlarmStop, kAlarmTextStop);
    menu.appendMenu(running ? grey : plat::MF_STRING, kCmdAlarmChange, "修改预警条件");
    menu.appendMenu(running ? grey : plat::MF_STRING, kCmdAlarmAdd, "增加预警条件");
    menu.appendMenu(running ? grey : plat::MF_STRING, kCmdAlarmDelete, "删除预警条件");
    menu.appendMenu(plat::MF_STRING, kCmdAlarmClose, "关闭窗口");
    // The states are set here: the command route has no update handlers for them.
    const plat::Point at = plat::getCursorPos();
    if (const uint32_t chosen = menu.trackPopupMenu(plat::TPM_RIGHTBUTTON | plat::TPM_RETURNCMD | plat::TPM_NONOTIFY, at.x, at.y, this))
        onCommand(chosen, 0, 0);
}

void CDlgAlarmMan::OnHitMenu(int row)
{
    m_nCurrentHit = row;
    if (row < 0)
        return;
    plat::Menu menu;
    menu.appendMenu(plat::MF_STRING, kCmdAlarmDeleteHit, "删除");
    menu.appendMenu(plat::MF_STRING, kCmdAlarmDeleteAllHits, "删除全部");
    menu.appendMenu(plat::MF_STRING, kCmdAlarmCloseFromHits, "关闭窗口");
    const plat::Point at = plat::getCursorPos();
    if (const uint32_t chosen = menu.trackPopupMenu(plat::TPM_RIGHTBUTTON | plat::TPM_RETURNCMD | plat::TPM_NONOTIFY, at.x, at.y, this))
        onCommand(chosen, 0, 0);
}

void CDlgAlarmMan::OnHitDoubleClick(int row)
{
    if (row < 0 || row >= int(m_ayHits.size()))
        return;
    m_nCurrentHit = row;
    EnableConditionButtons(false);
    EnableHitButton(true);
    DragDataInfo info;
    info.SetCode(m_ayHits[size_t(row)]->code);
    const plat::MsgId drag = plat::registerMessage(kMsgCompileDragData);
    plat::sendMessage(Library().mainWindow, drag, drag, reinterpret_cast<plat::LParam>(&info));
}

bool CDlgAlarmMan::onNotify(plat::WParam w, plat::NotifyHeader* header, plat::LParam* result)
{
    if (!header || (header->idFrom != uintptr_t(kIdAlarmConditionList) && header->idFrom != uintptr_t(kIdAlarmHitList)))
        return COstBaseDialog::onNotify(w, header, result);
    const bool conditions = header->idFrom == uintptr_t(kIdAlarmConditionList);
    const int row = reinterpret_cast<const plat::NmListView*>(header)->iItem;
    switch (header->code) {
    case plat::NM_CLICK:
        if (conditions) {
            m_nCurrent = row;
            EnableConditionButtons(true);
            EnableHitButton(false);
        } else {
            m_nCurrentHit = row;
            EnableHitButton(true);
            EnableConditionButtons(false);
        }
        return true;
    case plat::NM_SETFOCUS:
        EnableConditionButtons(conditions);
        EnableHitButton(!conditions);
        return true;
    case plat::NM_DBLCLK:
        if (conditions) {
            if (row >= 0)
                m_nCurrent = row;
            ChangeCondition();
        } else {
            OnHitDoubleClick(row);
        }
        return true;
    case plat::NM_RCLICK:
        if (conditions)
            OnConditionMenu(row);
        else
            OnHitMenu(row);
        return true;
    default: return COstBaseDialog::onNotify(w, header, result);
    }
}

plat::LParam CDlgAlarmMan::OnRequest(plat::WParam w, plat::LParam l)
{
    const auto* name = reinterpret_cast<const std::string*>(l);
    switch (w) {
    case kAlarmRequestHit: return OnHit(reinterpret_cast<AlarmDisplayData*>(l));
    case kAlarmRequestAddStock: return AddStockToCurrent(reinterpret_cast<StockUserInfo*>(l));
    case kAlarmRequestNewWithStock:
        if (!l)
            return -1;
        AddCondition(reinterpret_cast<StockUserInfo*>(l), false);
        return 1;
    case kAlarmRequestSetCurrent: m_nCurrent = int(l); return 1;
    case kAlarmRequestNameExists:
        if (!name || name->empty())
            return -1;
        return FindCondition(*name) >= 0 ? 1 : 0;
    case kAlarmRequestShow:
        if (l == 0)
            ShowDialog(plat::SW_SHOWNORMAL);
        return 1;
    case kAlarmRequestStart: StartAlarms(true); return 1;
    case kAlarmRequestAnalysis:
        if (!name)
            return 0;
        OpenAnalysis(name);
        return 1;
    case kAlarmRequestActivate:
    case kAlarmRequestDeactivate: {
        const int at = name ? FindCondition(*name) : -1;
        if (at < 0)
            return 0;
        SetActive(at, w == kAlarmRequestActivate);
        return 1;
    }
    default: return 1;
    }
}

plat::LParam CDlgAlarmMan::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg == plat::registerMessage(kMsgCompileData))
        return OnRequest(w, l);
    return COstBaseDialog::onMessage(msg, w, l);
}

void CDlgAlarmMan::onTimer(uint32_t timerId)
{
    if (timerId != kAlarmTimerId)
        return COstBaseDialog::onTimer(timerId);
    if (isVisible() && !m_ayCalc.empty()) {
        char title[64];
        std::snprintf(title, sizeof title, "预警管理 - 共进行%d次计算", m_ayCalc.front()->rounds);
        setText(title);
    }
    if (m_bConditionsDirty)
        WriteConditions();
    if (m_bHitsDirty)
        WriteHits();
}

void CDlgAlarmMan::onShowWindow(bool shown)
{
    COstBaseDialog::onShowWindow(shown);
    if (!shown) {
        for (auto& hit : m_ayHits)
            hit->flags &= uint16_t(~kAlarmHitNew);
        return;
    }
    FillConditionList();
    FillHitList(false);
    if (!m_ayConditions.empty()) {
        setFocus();
        SelectConditionRow(0);
    }
}

} // namespace formula
