#include "dialogs/settings/SysParamSetting.h"

#include "controls/ControlHost.h"
#include "common/AppServices.h"
#include "common/FolderBuilder.h"
#include "common/TextFormat.h"
#include "common/settings/IniFile.h"
#include "common/settings/PublicData.h"
#include "controls/KtPropertySheetBase.h"
#include "host/FrameAppHost.h"
#include "host/WorkspaceFrames.h"
#include "platform/controls/Button.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/ControlMessages.h"
#include "platform/controls/HotKeyCtrl.h"
#include "platform/controls/MessageBox.h"
#include "platform/controls/Static.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr std::uint32_t kMultiDayEdit = 26170;
constexpr std::uint32_t kMultiMinuteEdit = 26172;
constexpr std::uint32_t kServerTestEdit = 26178;
constexpr int kMinuteStep = 5;
constexpr int kEditMaximum = 65535;
constexpr const char* kMultiDaySection = "多日线天数";
constexpr const char* kServerTestSection = "通讯测试时间";
constexpr const char* kServerTestKey = "自动连接测试最长等待时间";

// The edits whose number is checked before OK stores it.
struct CheckedEdit {
    std::uint32_t id;
    int minimum;
    const char* fallback;
};
constexpr CheckedEdit kCheckedEdits[] = {
    {26175, 1, "10"}, {26176, 100, "800"}, {26165, 1, "1"}, {26170, 1, "10"}};

const char* const kLayouts[] = {"1*2", "1*3", "1*4", "2*1", "2*2", "3*1", "3*2",
                                "3*3", "3*4", "4*1", "4*2", "4*3", "4*4"};
const char* const kGridLines[] = {"1,横向表格线", "2,纵向表格线", "3,纵横表格线", "4,无表格线"};
const char* const kWindowStyles[] = {"1,单窗口风格", "2,多窗口风格"};

plat::DialogTemplate PageTemplate(std::uint32_t id)
{
    using plat::IDC_STATIC;
    plat::DialogTemplate t;
    t.id = id;
    t.rect = {0, 0, 270, 190};
    t.style = plat::WS_CHILD;
    constexpr std::uint32_t list = plat::CBS_DROPDOWNLIST | plat::WS_VSCROLL;
    if (id == CSysParamSetting::kBasicPageId) {
        t.caption = "基本参数设置";
        t.groupBox("多图(行*列)", IDC_STATIC, {7, 4, 125, 30});
        t.ltext("多图组合:", IDC_STATIC, {14, 17, 44, 10}).comboBox(26187, {60, 15, 64, 120}, list);
        t.groupBox("自动换页", IDC_STATIC, {138, 4, 125, 30});
        t.ltext("自动换页(秒):", IDC_STATIC, {145, 17, 60, 10}).editText(26165, {207, 15, 48, 13});
        t.groupBox("智能提示框", IDC_STATIC, {7, 38, 256, 44});
        t.ltext("文本显示最大行数:", IDC_STATIC, {14, 51, 80, 10}).editText(26175, {96, 49, 40, 13});
        t.ltext("自动显示等待(毫秒):", IDC_STATIC, {14, 66, 80, 10}).editText(26176, {96, 64, 40, 13});
        t.groupBox("快速隐藏", IDC_STATIC, {7, 86, 256, 30});
        t.ltext("激活热键：", IDC_STATIC, {14, 99, 44, 10});
        t.add(plat::DlgItemKind::HotKey, 26228, {}, {60, 97, 90, 13}, 0x00010000 /*WS_TABSTOP*/);
        t.checkBox("隐藏时候显示提示", 26213, {158, 98, 100, 12});
        t.groupBox("表格", IDC_STATIC, {7, 120, 256, 64});
        t.ltext("报表分析报表:", IDC_STATIC, {14, 133, 60, 10}).comboBox(26189, {76, 131, 90, 100}, list);
        t.ltext("报价分析报表:", IDC_STATIC, {14, 150, 60, 10}).comboBox(26188, {76, 148, 90, 100}, list);
        t.ltext("明细表报表:", IDC_STATIC, {14, 167, 60, 10}).comboBox(26190, {76, 165, 90, 100}, list);
        t.ltext("窗口风格使用:", IDC_STATIC, {172, 133, 60, 10}).comboBox(26194, {172, 146, 84, 100}, list);
    } else {
        t.caption = "高级参数设置";
        t.groupBox("多周期K线", IDC_STATIC, {7, 4, 256, 30});
        t.ltext("多日线(天):", IDC_STATIC, {14, 17, 50, 10}).editText(26170, {66, 15, 36, 13});
        t.ltext("多分钟线(分钟,5的倍数):", IDC_STATIC, {110, 17, 100, 10}).editText(26172, {212, 15, 40, 13});
        t.groupBox("关闭主窗口", IDC_STATIC, {7, 38, 256, 40});
        t.radioButton("最小化到任务栏通知区域，不退出程序", 26218, {14, 50, 240, 12}, plat::WS_GROUP);
        t.radioButton("退出程序", 26219, {14, 63, 240, 12});
        t.checkBox("自动从本地盘读取数据", 26209, {7, 84, 126, 12});
        t.checkBox("关闭系统时候显示提示", 26211, {138, 84, 126, 12});
        t.checkBox("系统登录连接后自动更新:系统板块/除权数据/财务数据", 26212, {7, 98, 256, 12});
        t.ltext("主力大单成交门限值(区域分析)", IDC_STATIC, {7, 115, 130, 10}).editText(26177, {140, 113, 50, 13});
        t.ltext("手", IDC_STATIC, {194, 115, 20, 10});
        t.ltext("单服务器测试时间", IDC_STATIC, {7, 131, 130, 10}).editText(26178, {140, 129, 50, 13});
        t.ltext("秒", IDC_STATIC, {194, 131, 20, 10});
        t.ltext("K线右边边界宽度", IDC_STATIC, {7, 147, 130, 10}).editText(26179, {140, 145, 50, 13});
        t.ltext("像素", IDC_STATIC, {194, 147, 20, 10});
        t.ltext("波段高低价比较范围(0-100)", IDC_STATIC, {7, 163, 130, 10}).editText(26180, {140, 161, 50, 13});
        t.ltext("%", IDC_STATIC, {194, 163, 20, 10});
        t.checkBox("状态栏使用Windows标准风格", 26214, {7, 177, 126, 12});
        t.checkBox("多分时组图中，不使用多图组合", 26215, {138, 177, 126, 12});
        t.defPushButton("OK", plat::IDOK, {150, 190, 50, 14});
        t.pushButton("Cancel", plat::IDCANCEL, {206, 190, 50, 14});
    }
    return t;
}

bool InRange(std::uint32_t id, std::uint32_t first, std::uint32_t last) { return id >= first && id <= last; }

// The value options of the table, last first; the entry at index 0 is never bound.
template <class Visit>
void ForEachValueOption(Visit visit)
{
    CPublicData* data = GetPublicData();
    if (!data) return;
    auto& options = data->GetSettingList();
    for (std::size_t i = options.size(); i-- > 1;) {
        OstSettingProperty* entry = options[i];
        if (entry && entry->nKind == OstSettingProperty::kValue) visit(*entry);
    }
}

// The nearest multiple of the step, at least one step.
int RoundToStep(int value, int step)
{
    const int rounded = (value + step / 2) / step * step;
    return rounded < step ? step : rounded;
}

} // namespace

CSysParamSetting::CSysParamSetting(std::uint32_t templateId, plat::Window* owner)
    : CKtPropertyPageBase(PageTemplate(templateId), owner)
{
}

CSysParamSetting::CSysParamSetting(OstSettingProperty* focusOption)
    : CKtPropertyPageBase(PageTemplate(kBasicPageId)), m_pFocusOption(focusOption)
{
}

int CSysParamSetting::DoModal()
{
    CKtPropertySheetBase sheet(dialogTemplate().caption);
    sheet.setStyle(plat::PropertySheet::Style::Tabs);
    sheet.setNoApplyButton(true);
    sheet.addPage(*this);
    const int result = sheet.DoModal();
    sheet.forgetPage(this);
    return result == plat::IDOK ? plat::IDOK : 0;
}

bool CSysParamSetting::OnInitDialog()
{
    auto fill = [this](std::uint32_t id, const char* const* items, std::size_t count) {
        if (auto* combo = dynamic_cast<plat::ComboBox*>(childById(id)))
            for (std::size_t i = 0; i < count; ++i) combo->addString(items[i]);
    };
    fill(26187, kLayouts, std::size(kLayouts));
    for (std::uint32_t id : {26188u, 26189u, 26190u}) fill(id, kGridLines, std::size(kGridLines));
    fill(26194, kWindowStyles, std::size(kWindowStyles));
    // Controls the template keeps hidden (and the two that are also disabled).
    for (std::uint32_t id : {26190u, 26194u, 26172u, 26211u, 26214u, 26215u, std::uint32_t(plat::IDOK),
                             std::uint32_t(plat::IDCANCEL)})
        if (plat::Window* w = childById(id)) w->show(plat::SW_HIDE);
    // The hidden fields with a label of their own, the static just before each: it goes too.
    const std::vector<plat::Window*> controls = children();
    for (std::uint32_t id : {26190u, 26194u, 26172u}) {
        const auto at = std::find(controls.begin(), controls.end(), childById(id));
        if (at == controls.begin() || at == controls.end()) continue;
        if (auto* label = dynamic_cast<plat::Static*>(*(at - 1)); label && int(label->controlId()) == plat::IDC_STATIC)
            label->show(plat::SW_HIDE);
    }
    for (std::uint32_t id : {26214u, 26215u})
        if (plat::Window* w = childById(id)) w->enable(false);
    LoadControls();
    return true;
}

void CSysParamSetting::LoadControls()
{
    plat::Window* focus = nullptr;
    ForEachValueOption([&](OstSettingProperty& entry) {
        const auto id = std::uint32_t(entry.nKey);
        plat::Window* control = childById(id);
        if (!control || !control->exists()) return;
        if (InRange(id, kFirstEdit, kLastEdit)) {
            control->setText(entry.strValue);
        } else if (InRange(id, kFirstCombo, kLastCombo)) {
            if (auto* combo = dynamic_cast<plat::ComboBox*>(control)) {
                combo->setText(entry.strValue);
                // A drop-down list shows no typed text: pick the first item the value begins.
                if (combo->text().empty()) combo->setCurSel(combo->findString(0, entry.strValue));
            }
        } else if (InRange(id, kFirstCheck, kLastCheck)) {
            checkDlgButton(int(id), std::atoi(entry.strValue.c_str()));
        } else if (InRange(id, kFirstHotKey, kLastHotKey)) {
            if (auto* hotKey = dynamic_cast<plat::HotKeyCtrl*>(control)) {
                const unsigned long value = std::strtoul(entry.strValue.c_str(), nullptr, 10);
                hotKey->setHotKey(value & 0xFF, (value >> 16) & 0xFF);
            }
        }
        if (&entry == m_pFocusOption) focus = control;
    });
    if (focus) focus->setFocus();
}

void CSysParamSetting::ValidateEdits()
{
    std::string refused;
    for (const CheckedEdit& edit : kCheckedEdits) {
        plat::Window* control = childById(edit.id);
        if (!control || !control->exists()) continue;
        // A whole number only: "1e308" or "12abc" is not read as its first digits.
        const std::string text = control->text();
        char* end = nullptr;
        errno = 0;
        const long value = std::strtol(text.c_str(), &end, 10);
        const bool whole = !text.empty() && errno == 0 && end && *end == '\0';
        if (whole && value >= edit.minimum && value <= kEditMaximum) continue;
        refused += OutOfRangeLine(text, std::to_string(edit.minimum), std::to_string(kEditMaximum), edit.fallback);
        control->setText(edit.fallback);
    }
    // One box for all of them; the page stores the corrected values.
    if (!refused.empty())
        plat::messageBox(this, std::string(kOutOfRangeHeading) + "\n" + refused, "基本参数设置", plat::MB_OK | plat::MB_ICONWARNING);
}

bool CSysParamSetting::ReadControl(std::uint32_t id, std::string& value) const
{
    plat::Window* control = childById(id);
    if (!control || !control->exists()) return false;
    if (InRange(id, kFirstEdit, kLastEdit)) {
        value = control->text();
        if (id == kMultiMinuteEdit)
            value = std::to_string(RoundToStep(int(std::strtol(value.c_str(), nullptr, 10)), kMinuteStep));
    } else if (InRange(id, kFirstCombo, kLastCombo)) {
        auto* combo = dynamic_cast<plat::ComboBox*>(control);
        if (!combo) return false;
        // A list left without a choice keeps the value it had.
        const int selected = combo->getCurSel();
        if (selected < 0) return false;
        value = combo->getLBText(selected);
    } else if (InRange(id, kFirstCheck, kLastCheck)) {
        value = std::to_string(isDlgButtonChecked(int(id)));
    } else if (InRange(id, kFirstHotKey, kLastHotKey)) {
        auto* hotKey = dynamic_cast<plat::HotKeyCtrl*>(control);
        if (!hotKey) return false;
        std::uint32_t vk = 0, modifiers = 0;
        hotKey->getHotKey(&vk, &modifiers);
        value = std::to_string(int(vk | (modifiers << 16)));
    } else {
        return false;
    }
    return true;
}

void CSysParamSetting::OnOK()
{
    ValidateEdits();
    ForEachValueOption([this](OstSettingProperty& entry) {
        const auto id = std::uint32_t(entry.nKey);
        std::string value;
        if (!ReadControl(id, value)) return;
        const int number = int(std::strtol(value.c_str(), nullptr, 10));
        if (id == kMultiDayEdit)
            if (AppServices* app = GetAppServices()) app->WriteProfileInt(kMultiDaySection, kMultiDaySection, number);
        if (id == kServerTestEdit)
            IniWriteInt(kServerTestSection, kServerTestKey, number,
                        GetUserDataPath(kFolderSetting) + kAppProfileFileName);
        entry.StoreInTemplate(8, value);
    });
    GetWorkspaceFrames().RefreshAllFrames();
    // A changed boss key and the tip and page-change options take effect at once.
    ApplyMainFrameSystemOptions();
}

void CSysParamSetting::OnCancel()
{
    GetWorkspaceFrames().RefreshAllFrames();
}

bool CSysParamSetting::onApply()
{
    OnOK();
    return true;
}

void CSysParamSetting::onReset() { OnCancel(); }

bool CSysParamSetting::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    if (id == kReloadCommand) {
        LoadControls();
        return true;
    }
    return CKtPropertyPageBase::onCommand(id, code, from);
}
