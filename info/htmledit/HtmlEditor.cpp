#include "info/htmledit/HtmlEditor.h"

#include "controls/OstFileDialogBase.h"
#include "info/dialogs/HyperParagraphProp.h"
#include "platform/base/Path.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/Edit.h"
#include "platform/controls/MessageBox.h"

namespace {

constexpr const char* kHtmlSaveFilter = "HTML files(*.htm;*.html)|*.htm;*.html|All files(*.*)|*.*|";
constexpr int kToolButtonWidth = 24;
constexpr int kToolButtons = int(CHyperToolBar::kLastCommand - CHyperToolBar::kFirstCommand + 1);

} // namespace

CHtmlEditor::CHtmlEditor() = default;
CHtmlEditor::~CHtmlEditor() = default;

bool CHtmlEditor::Create(plat::Window* hostStatic, void*, plat::Window* ownerWindow, int, int, int)
{
    if (!hostStatic || !hostStatic->exists() || !hostStatic->parent()) return false;
    auto edit = std::make_unique<plat::Edit>();
    const std::uint32_t style = plat::WS_VISIBLE | plat::WS_VSCROLL | plat::ES_MULTILINE | plat::ES_AUTOVSCROLL |
                                plat::ES_WANTRETURN;
    if (!edit->create(style, hostStatic->rectInParent(), *hostStatic->parent(), kEditorControlId)) return false;
    hostStatic->show(plat::SW_HIDE);
    m_edit = std::move(edit);
    m_pOwnerWindow = ownerWindow;
    return true;
}

plat::Window* CHtmlEditor::GetWindow() const { return m_edit.get(); }

void CHtmlEditor::MoveWindow(const plat::Rect& rect)
{
    if (m_edit && m_edit->exists()) m_edit->moveWindow(rect);
}

std::string CHtmlEditor::GetHtmlSource() const { return m_edit ? m_edit->text() : std::string(); }

void CHtmlEditor::SetHtmlSource(const std::string& html)
{
    if (m_edit) m_edit->setText(html);
}

bool CHtmlEditor::ExecCommand(int id)
{
    if (id == kCmdNewDocument) {
        SetHtmlSource({});
        return true;
    }
    if (id != kCmdSaveDocument) return false;
    COstFileDialogBase dialog(false, "htm", {}, plat::OFN_HIDEREADONLY | plat::OFN_OVERWRITEPROMPT, kHtmlSaveFilter,
                              m_pOwnerWindow);
    if (dialog.doModal() != plat::IDOK) return true;
    if (!plat::writeFileAtomic(dialog.getPathName(), GetHtmlSource()))
        plat::messageBox(m_pOwnerWindow, "文件保存失败: " + dialog.getPathName(), "", plat::MB_ICONWARNING);
    return true;
}

void CHtmlEditor::NotifyHost(int code, bool post)
{
    if (!m_pNotifyWindow || !m_pNotifyWindow->exists()) return;
    if (post)
        m_pNotifyWindow->post(CHyperToolBar::kToolBarMessage, plat::WParam(code), 0);
    else
        m_pNotifyWindow->send(CHyperToolBar::kToolBarMessage, plat::WParam(code), 0);
}

std::string CHtmlEditor::EditParagraph()
{
    CHyperParagraphProp dialog(m_pOwnerWindow);
    return dialog.DoModal() == plat::IDOK ? dialog.GetStyleText() : std::string();
}

bool CHyperToolBar::Create(plat::Window& parent, std::uint32_t style, std::uint32_t id)
{
    return createChild(parent, plat::Rect{0, 0, GetBarWidth(), kHeight}, id, style | plat::WS_VISIBLE);
}

void CHyperToolBar::Bind(CHtmlEditor* editor, std::uint32_t editorId)
{
    m_pEditor = editor;
    m_nEditorId = editorId;
}

int CHyperToolBar::GetBarWidth() const { return kToolButtons * kToolButtonWidth; }

bool CHyperToolBar::OnToolCommand(std::uint32_t id)
{
    // The formatting buttons come with the full editor; the range is taken so it reaches no one else.
    return id >= kFirstCommand && id <= kLastCommand;
}

bool CHyperToolBar::OnToolMessage(plat::MsgId msg, plat::WParam, plat::LParam)
{
    return msg == kToolBarMessage && m_pEditor != nullptr;
}
