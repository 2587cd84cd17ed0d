#include "dialogs/settings/InputMultiPeriod.h"

#include "common/settings/PublicData.h"
#include "host/DialogOpeners.h"
#include "platform/base/Profile.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/DataExchange.h"
#include "platform/ui/ModalHook.h"

namespace {

constexpr const char* kMultiPeriodSection = "多日线天数";
constexpr const char* kUnitKey = "多周期类型";
constexpr const char* kDaysKey = "多日线天数";
constexpr const char* kMinutesKey = "多分钟";
constexpr const char* kMultiPeriodCaption = "请输入分析周期";

plat::DialogTemplate MultiPeriodTemplate()
{
    using D = CInputMultiPeriod;
    plat::DialogTemplate t;
    t.id = D::kTemplateId;
    t.caption = kMultiPeriodCaption;
    t.rect = {0, 0, 204, 46};
    t.fontFace = "MS Shell Dlg";
    t.fontPointSize = 8;
    t.ltext("周期:", plat::IDC_STATIC, {7, 9, 24, 8});
    t.editText(D::kCountId, {33, 7, 50, 13}, plat::ES_NUMBER);
    t.ltext("日", int(D::kUnitLabelId), {87, 9, 12, 8});
    t.checkBox("多分钟线", D::kMinutesId, {7, 28, 60, 10});
    t.defPushButton("确定", plat::IDOK, {147, 7, 50, 14});
    t.pushButton("取消", plat::IDCANCEL, {147, 25, 50, 14});
    return t;
}

} // namespace

CInputMultiPeriod::CInputMultiPeriod(plat::Window* owner) : COstBaseDialog(MultiPeriodTemplate(), owner) {}

CInputMultiPeriod::~CInputMultiPeriod() { destroy(); }

void CInputMultiPeriod::describeModal(plat::ModalRequest& req) const
{
    req.className = "CInputMultiPeriod";
    req.templateId = kTemplateId;
    req.caption = kMultiPeriodCaption;
}

void CInputMultiPeriod::LoadCount(int unit)
{
    const std::string profile = CPublicData::MainProfilePath();
    m_nCount = unit ? plat::profile::readInt(kMultiPeriodSection, kMinutesKey, 3, profile)
                    : plat::profile::readInt(kMultiPeriodSection, kDaysKey, 10, profile);
    setDlgItemText(kUnitLabelId, unit ? "分" : "日");
}

bool CInputMultiPeriod::OnInitDialog()
{
    COstBaseDialog::OnInitDialog();
    if (plat::Window* box = childById(kMinutesId)) box->show(plat::SW_HIDE);
    // Every unit but days shows minutes, and is written back as minutes.
    m_nUnit = plat::profile::readInt(kMultiPeriodSection, kUnitKey, 0, CPublicData::MainProfilePath()) ? 1 : 0;
    LoadCount(m_nUnit);
    updateData(false);
    return true;
}

void CInputMultiPeriod::doDataExchange(plat::DataExchange& dx)
{
    plat::ddxText(dx, int(kCountId), m_nCount);
    // A bar of no days breaks the chart: the count must be a whole number of at least one.
    plat::ddvMinMax(dx, int(kCountId), m_nCount, 1, kMaxCount);
    plat::ddxCheck(dx, int(kMinutesId), m_nUnit);
}

bool CInputMultiPeriod::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    if (id == kMinutesId && code == plat::BN_CLICKED) {
        m_nUnit = isDlgButtonChecked(kMinutesId) ? 1 : 0;
        LoadCount(m_nUnit);
        updateData(false);
        return true;
    }
    return COstBaseDialog::onCommand(id, code, from);
}

void CInputMultiPeriod::OnOK()
{
    if (!updateData(true)) return;
    const std::string profile = CPublicData::MainProfilePath();
    plat::profile::writeInt(kMultiPeriodSection, kUnitKey, m_nUnit, profile);
    plat::profile::writeInt(kMultiPeriodSection, m_nUnit ? kMinutesKey : kDaysKey, m_nCount, profile);
    COstBaseDialog::OnOK();
}

void RegisterMultiPeriodOpener()
{
    RegisterDialogOpener("CInputMultiPeriod", [](DialogRequest& request) {
        CInputMultiPeriod dialog(request.owner);
        return dialog.DoModal();
    });
}
