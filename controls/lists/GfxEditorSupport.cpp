#include "controls/lists/GfxEditorSupport.h"

#include "controls/ControlCommandIds.h"
#include "controls/lists/GfxListDefs.h"
#include "controls/lists/GfxPopupMenu.h"
#include "platform/controls/CmdTarget.h"
#include "platform/controls/ListView.h"
#include "platform/controls/RichEdit.h"
#include "platform/paint/Dc.h"
#include "platform/ui/Input.h"

namespace {

// The edit menu's states, read from the edit.
class GfxEditMenuStates : public plat::CmdTarget {
public:
    explicit GfxEditMenuStates(plat::RichEdit& edit) : m_edit(edit) {}

protected:
    bool onUpdateCommand(plat::CmdUi& ui) override
    {
        int start = 0, end = 0;
        m_edit.getSel(&start, &end);
        switch (ui.id()) {
        case kCmdEditUndo: ui.enable(m_edit.canUndo()); return true;
        case kCmdEditCut:
        case kCmdCopy: ui.enable(start != end); return true;
        case kCmdEditPaste: ui.enable(m_edit.canPaste()); return true;
        default: return false;
        }
    }

private:
    plat::RichEdit& m_edit;
};

} // namespace

void GfxSendEndLabelEdit(plat::WindowId list, std::uint32_t editorId, int row, int column, const std::string* text)
{
    plat::NmLvDispInfo info;
    info.hdr.from = list;
    info.hdr.idFrom = editorId;
    info.hdr.code = plat::LVN_ENDLABELEDIT;
    info.item.mask = plat::LVIF_TEXT;
    info.item.iItem = row;
    info.item.iSubItem = column;
    info.hasText = text != nullptr;
    if (text)
        info.item.text = *text;
    plat::Window* target = plat::Window::fromId(list);
    const plat::WParam listId = target ? plat::WParam(target->controlId()) : 0;
    plat::sendMessage(list, plat::WM_NOTIFY, listId, reinterpret_cast<plat::LParam>(&info.hdr));
}

void GfxSendEditNav(plat::WindowId list, int direction, int row, int column)
{
    GfxEditNavCell cell;
    cell.row = row;
    cell.column = column;
    plat::sendMessage(list, GFXM_EDITNAV, plat::WParam(direction), reinterpret_cast<plat::LParam>(&cell));
}

void GfxSendListDblClk(plat::WindowId list)
{
    plat::Window* target = plat::Window::fromId(list);
    plat::Window* parent = target ? target->parent() : nullptr;
    if (!parent)
        return;
    plat::NotifyHeader header;
    header.from = list;
    header.idFrom = target->controlId();
    header.code = plat::NM_DBLCLK;
    // Sent, so the record outlives the call.
    parent->send(plat::WM_NOTIFY, plat::WParam(header.idFrom), reinterpret_cast<plat::LParam>(&header));
}

void GfxPlaceCaretAtMouse(plat::Window& editor)
{
    const plat::Point at = editor.screenToClient(plat::getCursorPos());
    editor.post(plat::WM_LBUTTONDOWN, plat::MK_LBUTTON, plat::makeLParam(at.x, at.y));
    editor.post(plat::WM_LBUTTONUP, 0, plat::makeLParam(at.x, at.y));
}

void GfxColourAllText(plat::RichEdit& edit, plat::Color color)
{
    plat::CharFormat cf;
    cf.mask = plat::CFM_COLOR;
    cf.color = color;
    edit.setDefaultCharFormat(cf);
    int start = 0, end = 0;
    edit.getSel(&start, &end);
    edit.setSel(0, -1);
    edit.setSelectionCharFormat(cf);
    edit.setSel(start, end);
}

std::string GfxUtf8Of(char32_t c)
{
    std::string out;
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
    return out;
}

int GfxTextWidth(const plat::Font& font, const std::string& text)
{
    plat::Dc dc;
    dc.selectFont(font);
    return dc.getTextExtent(text).cx;
}

void GfxShowEditMenu(plat::RichEdit& edit, plat::Point screen)
{
    CGfxPopupMenu menu;
    menu.AppendMenu(plat::MF_STRING, int(kCmdEditUndo), "&Annulla");
    menu.AppendMenu(plat::MF_SEPARATOR, -1);
    menu.AppendMenu(plat::MF_STRING, int(kCmdEditCut), "&Taglia");
    menu.AppendMenu(plat::MF_STRING, int(kCmdCopy), "&Copia");
    menu.AppendMenu(plat::MF_STRING, int(kCmdEditPaste), "&Incolla");
    menu.LoadToolBar(kGfxMenuToolBar);
    menu.MakeOwnerDraw(menu);
    GfxEditMenuStates states(edit);
    menu.UpdateMenuState(menu, states);
    menu.TrackPopupMenu(plat::TPM_RIGHTBUTTON, screen.x, screen.y, &edit);
}

bool GfxEditMenuCommand(plat::RichEdit& edit, std::uint32_t id)
{
    switch (id) {
    case kCmdEditUndo: edit.undo(); return true;
    case kCmdEditCut: edit.cut(); return true;
    case kCmdCopy: edit.copy(); return true;
    case kCmdEditPaste: edit.paste(); return true;
    default: return false;
    }
}
