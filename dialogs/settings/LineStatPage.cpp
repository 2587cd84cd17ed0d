#include "dialogs/settings/LineStatPage.h"

#include "platform/controls/ControlConstants.h"
#include "platform/controls/DataExchange.h"

#include <cstdio>

namespace {

plat::DialogTemplate LineStatPageTemplate()
{
    plat::DialogTemplate tpl;
    tpl.id = CLineStatPage::kTemplateId;
    tpl.caption = "直线状态";
    tpl.rect = {0, 0, 220, 100};
    tpl.style = plat::DS_CONTROL;
    for (int i = 0; i < CLineStatPage::kValueCount; ++i) {
        const int x = 8 + (i % 3) * 70, y = 8 + (i / 3) * 22;
        tpl.checkBox("", CLineStatPage::kFirstCheckId + i, {x, y + 2, 10, 10});
        tpl.editText(CLineStatPage::kFirstValueEditId + i, {x + 12, y, 52, 14});
    }
    return tpl;
}

} // namespace

CLineStatPage::CLineStatPage() : COstPropertyPage(LineStatPageTemplate()) {}

void CLineStatPage::doDataExchange(plat::DataExchange& dx)
{
    for (int i = 0; i < kValueCount; ++i) {
        const int edit = kFirstValueEditId + i;
        double& value = m_values[std::size_t(i)];
        if (!dx.saving()) {
            char text[64] = "";
            if (value > 0) std::snprintf(text, sizeof text, "%f", value);
            setDlgItemText(edit, text);
            continue;
        }
        // Text that is no number leaves the slot unused.
        double typed = 0;
        value = plat::parseDialogDouble(getDlgItemText(edit), &typed) && typed > 0 ? typed : 0;
    }
}

bool CLineStatPage::OnInitDialog()
{
    for (int i = 0; i < kValueCount; ++i) {
        const bool used = m_values[std::size_t(i)] > 0;
        checkDlgButton(kFirstCheckId + i, used ? plat::BST_CHECKED : plat::BST_UNCHECKED);
        if (plat::Window* edit = childById(std::uint32_t(kFirstValueEditId + i))) edit->enable(used);
    }
    return true;
}

void CLineStatPage::OnCheck(int slot)
{
    if (slot < 0 || slot >= kValueCount) return;
    plat::Window* edit = childById(std::uint32_t(kFirstValueEditId + slot));
    if (!edit) return;
    if (isDlgButtonChecked(kFirstCheckId + slot)) {
        edit->enable(true);
        edit->setFocus();
    } else {
        edit->setText({});
        edit->enable(false);
    }
}

bool CLineStatPage::onApply() { return updateData(true); }

bool CLineStatPage::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    const int slot = int(id) - kFirstCheckId;
    if (slot >= 0 && slot < kValueCount && code == plat::BN_CLICKED) {
        OnCheck(slot);
        return true;
    }
    return COstPropertyPage::onCommand(id, code, from);
}
