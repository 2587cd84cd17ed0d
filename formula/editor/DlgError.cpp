#include "formula/editor/DlgError.h"

#include "formula/manager/QuillonResources.h"
#include "platform/base/Text.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/Resources.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace formula {

namespace {

plat::DialogTemplate ErrorTemplate()
{
    plat::DialogTemplate t;
    t.id = kDlgErrorId;
    t.rect = {0, 0, 182, 67};
    t.style = plat::WS_CHILD;
    return t;
}

std::string WithoutLineBreaks(std::string text)
{
    text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }), text.end());
    return text;
}

} // namespace

int CharPosOfGbkOffset(const std::string& utf8, int byteOffset)
{
    const std::string gbk = plat::toGbk(utf8);
    int chars = 0;
    for (size_t pos = 0; pos < gbk.size() && pos < static_cast<size_t>(std::max(byteOffset, 0)); ++chars)
        pos += std::max<size_t>(1, plat::gbkCharLength(gbk, pos));
    return chars;
}

CDlgError::CDlgError(plat::Window* parent, CompileErrorTarget* editor)
    : COstBaseDialog(ErrorTemplate(), parent), m_editor(editor)
{
    SetErrorWindow(this);
}

CDlgError::~CDlgError()
{
    if (GetErrorWindow() == this)
        SetErrorWindow(nullptr);
}

bool CDlgError::onInitDialog()
{
    COstBaseDialog::onInitDialog();
    RegisterQuillonResources();
    if (const std::optional<plat::Image> strip = plat::resources::bitmap(kIdbCompileMarks, kQuillonModule))
        m_images.createFromStrip(*strip, kQuillonCell, kTreeImagesMask);
    if (!m_list.exists())
        m_list.create(plat::WS_CHILD | plat::WS_VISIBLE | plat::LVS_REPORT | plat::LVS_SINGLESEL |
                          plat::LVS_NOCOLUMNHEADER,
                      clientRect(), *this, kIdErrorList);
    m_list.setImageList(&m_images, plat::LVSIL_SMALL);
    // A list's first column is drawn from the left whatever its format asks: a centred
    // 10000-pixel column would put the text far outside the strip.
    m_list.insertColumn(0, std::string(), plat::LVCFMT_LEFT, 10000);
    m_list.setExtendedStyle(m_list.getExtendedStyle() | plat::LVS_EX_FULLROWSELECT);
    m_list.showScrollBar(plat::SB_HORZ, false);
    m_list.showScrollBar(plat::SB_VERT, true);
    return true;
}

void CDlgError::onSize(uint32_t type, int cx, int cy)
{
    COstBaseDialog::onSize(type, cx, cy);
    if (m_list.exists())
        m_list.moveWindow(0, 0, cx, cy);
}

intptr_t CDlgError::SendMessage(uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    return send(message, wParam, lParam);
}

void CDlgError::AddLine(const nodErrorInfo* error)
{
    if (!m_list.exists())
        return;
    const int count = m_list.getItemCount();
    if (!error) {
        m_list.insertItem(count, kCompilePassed, 1);
        return;
    }
    std::string message;
    GetErrorText(error->code, message);
    const std::string text = WithoutLineBreaks(error->name ? *error->name : std::string());
    std::vector<char> line(text.size() + message.size() + 96);
    std::snprintf(line.data(), line.size(), "错误号:%i;错误信息:%s (%s)错误行列:%i-%i", error->code, text.c_str(),
                  message.c_str(), error->start, error->end);
    // The first error of a compile is selected in the source, in characters.
    if (count == 0 && error->start >= 0 && error->end >= 0 && m_editor) {
        const std::string source = m_editor->SourceText();
        m_editor->SelectRange(CharPosOfGbkOffset(source, error->start), CharPosOfGbkOffset(source, error->end));
    }
    m_list.insertItem(count, line.data(), 0);
}

plat::LParam CDlgError::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg == kErrorMessage) {
        AddLine(reinterpret_cast<const nodErrorInfo*>(l));
        return 0;
    }
    return COstBaseDialog::onMessage(msg, w, l);
}

} // namespace formula
