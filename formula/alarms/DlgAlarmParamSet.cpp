#include "formula/alarms/DlgAlarmParamSet.h"

#include "formula/alarms/DlgAlarmMan.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/FileDialog.h"
#include "platform/controls/SpinButton.h"

#include <cctype>

namespace formula {

namespace {

plat::DialogTemplate AlarmParamSetTemplate()
{
    plat::DialogTemplate t;
    t.id = kDlgAlarmParamSetId;
    t.caption = "预警设置";
    t.rect = {0, 0, 220, 96};
    t.ltext("声音文件", plat::IDC_STATIC, {7, 9, 40, 9});
    t.editText(kIdAlarmParamSound, {50, 7, 140, 13});
    t.pushButton("...", kIdAlarmParamBrowse, {194, 7, 18, 13});
    t.ltext("计算周期", plat::IDC_STATIC, {7, 27, 40, 9});
    t.editText(kIdAlarmParamPeriod, {50, 25, 60, 13});
    t.add(plat::DlgItemKind::Spin, kIdAlarmParamSpin, {}, {110, 25, 10, 13}, plat::UDS_ARROWKEYS);
    t.ltext("(秒)", plat::IDC_STATIC, {124, 27, 20, 9});
    t.checkBox("声音文件共享", kIdAlarmParamShared, {7, 45, 80, 10});
    t.checkBox("保存预警结果数据", kIdAlarmParamSave, {100, 45, 90, 10});
    t.defPushButton("确定", plat::IDOK, {104, 74, 50, 14});
    t.pushButton("取消", plat::IDCANCEL, {162, 74, 50, 14});
    return t;
}

} // namespace

int32_t ParseAlarmPeriod(const std::string& text)
{
    int64_t value = 0;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            break;
        value = std::min<int64_t>(value * 10 + (c - '0'), kAlarmPeriodMax + 1);
    }
    return ClampAlarmPeriod(value);
}

CDlgAlarmParamSet::CDlgAlarmParamSet(CAdvancedAlarmData* single, AlarmConditionList* array, int index,
                                     uint16_t options, plat::Window* parent)
    : COstBaseDialog(AlarmParamSetTemplate(), parent), m_bShared((options & kAlarmOptionSharedSound) != 0),
      m_bSave((options & kAlarmOptionSaveHits) != 0), m_pSingle(index == -1 ? single : nullptr),
      m_pArray(index == -1 ? nullptr : array), m_nIndex(index), m_bChecksEnabled(index != -1)
{
}

CAdvancedAlarmData* CDlgAlarmParamSet::Shown() const
{
    if (!m_pArray)
        return m_pSingle;
    return m_nIndex >= 0 && m_nIndex < int(m_pArray->size()) ? (*m_pArray)[size_t(m_nIndex)].get() : nullptr;
}

bool CDlgAlarmParamSet::onInitDialog()
{
    COstBaseDialog::onInitDialog();
    if (const CAdvancedAlarmData* shown = Shown()) {
        m_nPeriod = AlarmCalcPeriod();
        m_strSound = shown->m_strSound;
        setDlgItemText(kIdAlarmParamPeriod, std::to_string(m_nPeriod));
        setDlgItemText(kIdAlarmParamSound, m_strSound);
    }
    for (int id : {kIdAlarmParamShared, kIdAlarmParamSave})
        if (plat::Window* box = item(id))
            box->enable(m_bChecksEnabled);
    if (m_bChecksEnabled) {
        checkDlgButton(kIdAlarmParamShared, m_bShared ? 1 : 0);
        checkDlgButton(kIdAlarmParamSave, m_bSave ? 1 : 0);
    }
    return true;
}

void CDlgAlarmParamSet::Browse()
{
    plat::FileDialog open(true, "wav", {}, plat::OFN_HIDEREADONLY | plat::OFN_OVERWRITEPROMPT,
                          "声音文件(*.wav)|*.wav|所有文件|*.*||", this);
    if (open.doModal() == plat::IDOK)
        setDlgItemText(kIdAlarmParamSound, open.getPathName());
}

void CDlgAlarmParamSet::onOK()
{
    m_strSound = getDlgItemText(kIdAlarmParamSound);
    m_nPeriod = ParseAlarmPeriod(getDlgItemText(kIdAlarmParamPeriod));
    m_bShared = isDlgButtonChecked(kIdAlarmParamShared) != 0;
    m_bSave = isDlgButtonChecked(kIdAlarmParamSave) != 0;
    const plat::Window* save = item(kIdAlarmParamSave);
    if (!m_pArray || (save && !save->isEnabled())) {
        AlarmCalcPeriod() = m_nPeriod;
        if (m_pSingle)
            m_pSingle->m_strSound = m_strSound;
    } else if (!m_bShared) {
        if (CAdvancedAlarmData* shown = Shown()) {
            AlarmCalcPeriod() = m_nPeriod;
            shown->m_strSound = m_strSound;
        }
    } else {
        for (auto& condition : *m_pArray) {
            AlarmCalcPeriod() = m_nPeriod;
            condition->m_strSound = m_strSound;
        }
    }
    endDialog(plat::IDOK);
}

bool CDlgAlarmParamSet::onCommand(uint32_t id, uint32_t code, plat::WindowId from)
{
    if (id == kIdAlarmParamBrowse) {
        Browse();
        return true;
    }
    return COstBaseDialog::onCommand(id, code, from);
}

bool CDlgAlarmParamSet::onNotify(plat::WParam w, plat::NotifyHeader* header, plat::LParam* result)
{
    if (!header || header->idFrom != uintptr_t(kIdAlarmParamSpin) || header->code != plat::UDN_DELTAPOS)
        return COstBaseDialog::onNotify(w, header, result);
    const auto* nm = reinterpret_cast<const plat::NmUpDown*>(header);
    int64_t period = int64_t(ParseAlarmPeriod(getDlgItemText(kIdAlarmParamPeriod))) - nm->iDelta;
    if (period > kAlarmPeriodMax)
        period = kAlarmPeriodMin;
    else if (period < kAlarmPeriodMin)
        period = kAlarmPeriodMax;
    m_nPeriod = int32_t(period);
    setDlgItemText(kIdAlarmParamPeriod, std::to_string(m_nPeriod));
    if (result)
        *result = 1; // the spin keeps no position of its own
    return true;
}

} // namespace formula
