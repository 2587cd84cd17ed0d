#include "dialogs/settings/TableParamSetting.h"

#include "host/DialogOpeners.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/MessageBox.h"
#include "platform/controls/SpinButton.h"
#include "platform/ui/ModalHook.h"

#include <cstdlib>
#include <sstream>

namespace {

constexpr const char* kTableParamCaption = "参数设置";
// The hidden spins' ranges, as the template sets them.
constexpr std::array<int, CTableParamSetting::kLengthCount> kSpinUpper{20, 40, 80, 240, 360};

plat::DialogTemplate TableParamTemplate()
{
    using D = CTableParamSetting;
    plat::DialogTemplate t;
    t.id = D::kTemplateId;
    t.caption = kTableParamCaption;
    t.rect = {0, 0, 150, 122};
    for (int i = 0; i < D::kLengthCount; ++i) {
        const int y = 8 + i * 18;
        t.ltext("区间天数" + std::to_string(i + 1) + ":", plat::IDC_STATIC, {8, y + 2, 44, 8});
        t.editText(int(D::kEditIds[std::size_t(i)]), {54, y, 40, 13}, plat::ES_NUMBER);
        t.add(plat::DlgItemKind::Spin, int(D::kSpinIds[std::size_t(i)]), {}, {94, y, 10, 13});
        t.ltext("天", plat::IDC_STATIC, {98, y + 2, 10, 8});
    }
    t.pushButton("缺省", D::kDefaultId, {4, 102, 44, 14});
    t.defPushButton("确定", plat::IDOK, {52, 102, 44, 14});
    t.pushButton("取消", plat::IDCANCEL, {100, 102, 44, 14});
    return t;
}

} // namespace

std::string IntervalLengthWarning(int index)
{
    return "区间" + std::to_string(index + 1) + "设置错误，只能设置1~" +
           std::to_string(CTableParamSetting::kUpperBounds[std::size_t(index)]) + "之间的值!";
}

CTableParamSetting::CTableParamSetting(plat::Window* parent, std::vector<int>* lengths)
    : COstBaseDialog(TableParamTemplate(), parent), m_pCallerLengths(lengths)
{
    if (lengths) m_lengths = *lengths;
    m_lengths.resize(kLengthCount, 0);
}

CTableParamSetting::~CTableParamSetting() { destroy(); }

void CTableParamSetting::describeModal(plat::ModalRequest& req) const
{
    req.className = "CTableParamSetting";
    req.templateId = kTemplateId;
    req.caption = kTableParamCaption;
}

bool CTableParamSetting::OnInitDialog()
{
    COstBaseDialog::OnInitDialog();
    for (int i = 0; i < kLengthCount; ++i) {
        if (auto* spin = itemAs<plat::SpinButton>(int(kSpinIds[std::size_t(i)]))) spin->setRange(1, kSpinUpper[std::size_t(i)]);
        if (plat::Window* spin = item(int(kSpinIds[std::size_t(i)]))) spin->show(plat::SW_HIDE);
    }
    ShowLengths();
    return true;
}

void CTableParamSetting::ShowLengths()
{
    for (int i = 0; i < kLengthCount; ++i)
        setDlgItemText(int(kEditIds[std::size_t(i)]), std::to_string(m_lengths[std::size_t(i)]));
}

bool CTableParamSetting::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    if (id == std::uint32_t(kDefaultId) && code == plat::BN_CLICKED) {
        m_lengths.assign(kDefaults.begin(), kDefaults.end());
        ShowLengths();
        return true;
    }
    return COstBaseDialog::onCommand(id, code, from);
}

void CTableParamSetting::OnOK()
{
    for (int i = 0; i < kLengthCount; ++i) {
        const int value = std::atoi(getDlgItemText(int(kEditIds[std::size_t(i)])).c_str());
        m_lengths[std::size_t(i)] = value;
        if (value < 1 || value > kUpperBounds[std::size_t(i)]) {
            plat::messageBox(this, IntervalLengthWarning(i), "提示", plat::MB_ICONWARNING);
            return;
        }
    }
    if (!m_pCallerLengths) return;
    if (*m_pCallerLengths == m_lengths) {
        EndDialog(plat::IDCANCEL);
        return;
    }
    *m_pCallerLengths = m_lengths;
    EndDialog(plat::IDOK);
}

void RegisterTableParamOpener()
{
    RegisterDialogOpener("CTableParamSetting", [](DialogRequest& request) {
        std::vector<int> lengths;
        std::stringstream in(request.arguments);
        for (std::string item; std::getline(in, item, ',');) lengths.push_back(std::atoi(item.c_str()));
        CTableParamSetting dialog(request.owner, &lengths);
        const int result = dialog.DoModal();
        if (result == plat::IDOK) {
            request.answer.clear();
            for (std::size_t i = 0; i < lengths.size(); ++i) request.answer += (i ? "," : "") + std::to_string(lengths[i]);
        }
        return result;
    });
}
