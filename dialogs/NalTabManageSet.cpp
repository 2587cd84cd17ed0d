#include "dialogs/NalTabManageSet.h"

#include "platform/controls/ControlConstants.h"

namespace {

plat::DialogTemplate tabManageTemplate()
{
    plat::DialogTemplate t;
    t.id = kDlgNalTabManageSetId;
    t.caption = "定义常用TAB页";
    t.rect = {0, 0, 260, 180};
    t.editText(kNalTabLinesEdit, {8, 8, 244, 142}, plat::ES_MULTILINE | plat::ES_WANTRETURN | plat::WS_VSCROLL);
    t.defPushButton("确定", plat::IDOK, {124, 158, 60, 14});
    t.pushButton("取消", plat::IDCANCEL, {192, 158, 60, 14});
    return t;
}

} // namespace

CNalTabManageSet::CNalTabManageSet() : plat::Dialog(tabManageTemplate(), nullptr) {}

bool CNalTabManageSet::onInitDialog()
{
    plat::Dialog::onInitDialog();
    std::string text;
    if (m_bHostEdit) {
        for (const std::string& line : m_tabLines) text += line + "\r\n";
    } else {
        text = m_strCategory;
    }
    setDlgItemText(kNalTabLinesEdit, text);
    return true;
}

void CNalTabManageSet::onOK()
{
    const std::string text = getDlgItemText(kNalTabLinesEdit);
    if (m_bHostEdit) {
        // One line per tab; blank lines are dropped.
        m_tabLines.clear();
        std::string line;
        for (std::size_t i = 0; i <= text.size(); ++i) {
            const char c = i < text.size() ? text[i] : '\n';
            if (c == '\r' || c == '\n') {
                if (!line.empty()) m_tabLines.push_back(line);
                line.clear();
            } else {
                line += c;
            }
        }
    } else {
        m_strCategory = text;
    }
    plat::Dialog::onOK();
}
