#include "info/htmledit/HtmlDocument.h"
#include "info/htmledit/HtmlEditView.h"
#include "info/htmledit/HtmlEditor.h"
#include "info/htmledit/HtmlText.h"

#include "controls/FOPopupColorPaletteWnd.h"
#include "controls/OstMenu.h"
#include "platform/controls/ColorDialog.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/MessageBox.h"
#include "platform/ui/Input.h"

#include <cstdio>

namespace hypertoolbar_detail {

constexpr const char* kFaces[] = {"Arial", "MS Sans Serif", "Times New Roman", "仿宋_GB2312",
                                  "黑体",  "楷体_GB2312",   "隶书",            "宋体"};
constexpr const char* kStartFace = "宋体";
constexpr const char* kStartSize = "16";
constexpr int kListDropDown = 200;
constexpr std::uint32_t kResource = 468;
constexpr int kLastPlace = 36;
constexpr int kCmdFontName = 18;

struct Place {
    std::uint32_t command;
    int style; // 0 button, 1 separator, 2 check
    int image; // or a separator's width
    int allowed;
    int code; // the action code a click carries out; 0 for menus, palettes and separators
    const char* label;
};
// The bar's places in order; the labels stand in for the pictures.
constexpr Place kPlaces[] = {
    {CHyperToolBar::kFontListId, 1, 150, 1, 0, ""},
    {CHyperToolBar::kSizeListId, 1, 45, 1, 0, ""},
    {0, 1, 5, 1, 0, ""},
    {CHyperToolBar::kToolParagraph, 0, 2, 0, 0, "¶"},
    {0, 1, 5, 1, 0, ""},
    {CHyperToolBar::kToolBold, 2, 3, 1, 5, "B"},
    {CHyperToolBar::kToolItalic, 2, 4, 1, 6, "I"},
    {CHyperToolBar::kToolUnderline, 2, 5, 1, 7, "U"},
    {CHyperToolBar::kToolStrike, 2, 6, 1, 8, "S"},
    {CHyperToolBar::kToolTextColour, 0, 7, 1, 0, "文字色"},
    {CHyperToolBar::kToolHighlight, 0, 8, 1, 0, "高亮"},
    {CHyperToolBar::kToolBackColour, 0, 9, 1, 0, "背景"},
    {CHyperToolBar::kToolClearFormat, 0, 10, 1, 12, "清除"},
    {0, 1, 5, 1, 0, ""},
    {CHyperToolBar::kToolLink, 0, 11, 1, 14, "链接"},
    {CHyperToolBar::kToolImage, 0, 12, 1, 16, "图片"},
    {CHyperToolBar::kToolTable, 0, 13, 1, 0, "表格"},
    {CHyperToolBar::kToolUnlabelled, 0, 14, 0, 17, ""},
    {0, 1, 5, 1, 0, ""},
    {CHyperToolBar::kToolAlignLeft, 2, 15, 1, 21, "左"},
    {CHyperToolBar::kToolAlignCentre, 2, 16, 1, 20, "中"},
    {CHyperToolBar::kToolAlignRight, 2, 17, 1, 19, "右"},
    {CHyperToolBar::kToolNumberedList, 2, 18, 1, 22, "1."},
    {CHyperToolBar::kToolBulletList, 2, 19, 1, 23, "•"},
    {CHyperToolBar::kToolRule, 0, 20, 1, 0, "―"},
    {0, 1, 5, 1, 0, ""},
    {CHyperToolBar::kToolDesignMode, 2, 21, 1, 26, "编辑"},
    {CHyperToolBar::kToolSourceMode, 2, 22, 0, 27, "源码"},
    {CHyperToolBar::kToolPageMenu, 0, 23, 0, 0, "页面"},
    {0, 1, 5, 1, 0, ""},
    {CHyperToolBar::kToolUndo, 0, 24, 1, 30, "撤销"},
    {CHyperToolBar::kToolRedo, 0, 25, 1, 31, "恢复"},
    {CHyperToolBar::kToolOpen, 0, 26, 1, 32, "打开"},
    {CHyperToolBar::kToolSave, 0, 27, 1, 33, "保存"},
    {CHyperToolBar::kToolCut, 0, 28, 1, 34, "剪切"},
    {CHyperToolBar::kToolCopy, 0, 29, 1, 35, "复制"},
    {CHyperToolBar::kToolPaste, 0, 30, 1, 36, "粘贴"},
};
static_assert(std::size(kPlaces) == CHyperToolBar::kPlaces);

// The ten check buttons that follow the editor, with their commands.
constexpr std::pair<std::uint32_t, int> kChecks[] = {
    {CHyperToolBar::kToolSourceMode, 2139}, {CHyperToolBar::kToolDesignMode, 2127}, {CHyperToolBar::kToolBold, 52},
    {CHyperToolBar::kToolItalic, 56}, {CHyperToolBar::kToolUnderline, 63}, {CHyperToolBar::kToolStrike, 91},
    {CHyperToolBar::kToolAlignLeft, 59}, {CHyperToolBar::kToolAlignCentre, 57}, {CHyperToolBar::kToolAlignRight, 60},
    {CHyperToolBar::kToolNumberedList, 2184},
};

// The action code of a button (0 for the others).
int CodeOf(std::uint32_t command)
{
    for (const Place& p : kPlaces)
        if (p.command == command) return p.code;
    return 0;
}

std::function<std::uint32_t(const CHyperToolBar::MenuEntries&)>& MenuHook()
{
    static std::function<std::uint32_t(const CHyperToolBar::MenuEntries&)> hook;
    return hook;
}

} // namespace hypertoolbar_detail

namespace htb = hypertoolbar_detail;

CHyperToolBar::CHyperToolBar()
    : m_colourValues{plat::rgb(255, 0, 0), plat::rgb(187, 255, 170), plat::rgb(170, 221, 255), plat::rgb(85, 136, 204)}
{
}

CHyperToolBar::~CHyperToolBar() = default;

void CHyperToolBar::SetMenuChoiceForTests(std::function<std::uint32_t(const MenuEntries&)> choose)
{
    htb::MenuHook() = std::move(choose);
}

std::vector<std::string> CHyperToolBar::OfferedFaces()
{
    std::vector<std::string> faces;
    for (const char* face : htb::kFaces)
        if (plat::Font::isFaceAvailable(face)) faces.push_back(face);
    return faces;
}

bool CHyperToolBar::Create(plat::Window& parent, std::uint32_t style, std::uint32_t id)
{
    // Labels laid out as a list bar's: a label beside the (absent) picture, no room below it.
    if (!createCtrl(parent, plat::Rect{0, 0, 600, kHeight}, id, plat::TBSTYLE_FLAT | plat::TBSTYLE_TOOLTIPS | plat::TBSTYLE_LIST))
        return false;
    if (!(style & plat::WS_VISIBLE)) show(plat::SW_HIDE);
    return true;
}

void CHyperToolBar::Bind(CHtmlEditor* editor, std::uint32_t resource)
{
    CreateToolBar(resource, editor, editor ? editor->GetPlaceholder() : nullptr);
}

bool CHyperToolBar::CreateToolBar(std::uint32_t resource, CHtmlEditor* editor, plat::Window* placeholder)
{
    if (resource != htb::kResource || !exists()) return false;
    if (!editor || !editor->exists() || !placeholder || !placeholder->exists()) return false;
    if (!m_bHasFont) {
        m_font = font();
        m_bHasFont = true;
    }
    m_pEditor = editor;
    m_pPlaceholder = placeholder;
    // The labels stand in for the pictures: no room is kept for an image, so the buttons keep to
    // the bar's height and the bar to the window's width.
    setBitmapSize(plat::Size{0, 0});
    setMaxTextRows(1);
    m_items.clear();
    for (int i = 0; i < kPlaces; ++i) {
        const htb::Place& p = htb::kPlaces[i];
        m_items.push_back({i, p.command, p.style, p.image});
        plat::TbButton b;
        b.command = p.command;
        b.bitmap = p.image;
        b.style = std::uint8_t(p.style == 1 ? plat::TBSTYLE_SEP : p.style == 2 ? plat::TBSTYLE_CHECK : plat::TBSTYLE_BUTTON);
        b.state = plat::TBSTATE_ENABLED;
        if (p.style != 1 && *p.label) b.string = addString(p.label);
        if (!addButton(b)) return false;
        if (p.command) m_allowed[p.command] = p.allowed;
    }
    autoSize();

    auto makeList = [this](int place, std::uint32_t id, std::uint32_t kind) -> std::unique_ptr<plat::ComboBox> {
        plat::Rect r = itemRect(place);
        r.bottom += htb::kListDropDown;
        auto list = std::make_unique<plat::ComboBox>();
        if (!list->create(plat::WS_CHILD | plat::WS_VISIBLE | plat::WS_VSCROLL | plat::WS_TABSTOP | kind |
                              plat::CBS_AUTOHSCROLL,
                          r, *this, id))
            return nullptr;
        list->setFont(m_font);
        return list;
    };
    m_pFontList = makeList(0, kFontListId, plat::CBS_DROPDOWNLIST | plat::CBS_SORT);
    if (!m_pFontList) return false;
    for (const std::string& face : OfferedFaces()) m_pFontList->addString(face);
    m_pFontList->setCurSel(m_pFontList->findStringExact(-1, htb::kStartFace));
    m_pSizeList = makeList(1, kSizeListId, plat::CBS_DROPDOWN);
    if (!m_pSizeList) return false;
    m_pSizeList->addString(" ");
    for (int n = 5; n <= 18; ++n) m_pSizeList->addString(std::to_string(n));
    for (int n = 20; n <= 36; n += 2) m_pSizeList->addString(std::to_string(n));
    m_pSizeList->addString("40");
    m_pSizeList->addString("45");
    m_pSizeList->setCurSel(m_pSizeList->findStringExact(-1, htb::kStartSize));
    m_nLastPlace = htb::kLastPlace;
    return true;
}

int CHyperToolBar::GetBarWidth() const { return buttonCount() > 0 ? contentSize().cx : 600; }

void CHyperToolBar::SetFont(const plat::Font& font, bool)
{
    m_font = font;
    m_bHasFont = true;
    if (m_pFontList) m_pFontList->setFont(font);
    if (m_pSizeList) m_pSizeList->setFont(font);
}

void CHyperToolBar::EnableItem(std::uint32_t command, bool enable)
{
    const auto it = m_allowed.find(command);
    const bool on = enable && (it == m_allowed.end() || it->second != 0);
    if (command == kFontListId && m_pFontList) m_pFontList->enable(on);
    else if (command == kSizeListId && m_pSizeList) m_pSizeList->enable(on);
    else enableButton(command, on);
}

bool CHyperToolBar::IsChecked(std::uint32_t command) const { return isButtonChecked(command); }

void CHyperToolBar::ShowError(const std::string& text) { plat::messageBox(this, text, "Error", plat::MB_ICONERROR); }

std::uint32_t CHyperToolBar::ShowMenu(const MenuEntries& entries)
{
    if (htb::MenuHook()) return htb::MenuHook()(entries);
    COstMenu menu;
    for (const auto& [id, text] : entries) {
        if (id == 0) menu.AppendMenu(plat::MF_SEPARATOR, -1);
        else menu.AppendMenu(plat::MF_STRING, int(id), text);
    }
    const plat::Point pt = plat::getCursorPos();
    return menu.TrackPopupMenu(plat::TPM_RETURNCMD | plat::TPM_NONOTIFY | plat::TPM_RIGHTBUTTON, pt.x, pt.y, this);
}

bool CHyperToolBar::OnToolCommand(std::uint32_t id)
{
    if (id < kFirstCommand || id > kLastCommand) return false;
    if (!m_pEditor) return true;
    const int mode = m_pEditor->GetEditMode();
    std::uint32_t chosen = 0;
    switch (id) {
    case kToolParagraph: chosen = ShowMenu({{4115, "段落"}}); break;
    case kToolTextColour: ShowColourPalette(9, 9, m_colourValues[0]); return true;
    case kToolHighlight: ShowColourPalette(10, 10, m_colourValues[1]); return true;
    case kToolBackColour: ShowColourPalette(11, 11, m_colourValues[2]); return true;
    case kToolTable:
        chosen = ShowMenu({{4098, "插入表格\tCtrl + T"}, {4099, "表格属性"}, {0, ""}, {4100, "向上添加行"},
                           {4101, "向下添加行"}, {4102, "向左添加列"}, {4103, "向右添加列"}, {0, ""},
                           {4104, "删除当前行"}, {4105, "删除当前列"}, {0, ""}, {4106, "拆分单元格"},
                           {4107, "合并单元格"}, {0, ""}, {4108, "表格背景色"}});
        if (chosen == 4108) {
            ShowColourPalette(4108, 16, m_colourValues[3]);
            return true;
        }
        break;
    case kToolRule: chosen = ShowMenu({{4096, "插入分割线"}, {4097, "分割线属性"}}); break;
    case kToolPageMenu:
        if (mode == CHtmlEditor::kModeBrowse) chosen = ShowMenu({{4113, "向后"}, {4114, "向前"}});
        else if (mode == CHtmlEditor::kModeDesign)
            chosen = ShowMenu({{32, "打开"}, {4110, "加载"}, {33, "保存"}, {4109, "清空"}, {0, ""}, {34, "剪切"},
                               {35, "复制"}, {36, "粘贴"}, {0, ""}, {31, "恢复"}, {30, "撤销"}, {0, ""},
                               {4111, "颜色设置"}});
        else chosen = ShowMenu({});
        break;
    default:
        if (const int code = htb::CodeOf(id)) ExecuteCode(code);
        return true;
    }
    if (chosen) ExecuteCode(int(chosen));
    return true;
}

bool CHyperToolBar::RunCode(int command) { return m_pEditor->RunCommand(command, HtmlVariant::Int(0), true); }

void CHyperToolBar::ExecuteCode(int code)
{
    if (!m_pEditor) return;
    CHtmlEditor::cHtmlDocument& doc = m_pEditor->GetDocument();
    CHtmlEditor::cHtmlTableCell cell;
    CHtmlEditor::cHtmlTable table;
    if (code >= 4104 && code <= 4108) {
        cell = doc.GetCurrentCell();
        if (!cell.IsValid()) return;
        table = cell.GetTable();
        if (!table.IsValid()) return;
    }
    bool ok = true;
    switch (code) {
    case 5: ok = RunCode(52); break;
    case 6: ok = RunCode(56); break;
    case 7: ok = RunCode(63); break;
    case 8: ok = RunCode(91); break;
    case 9: ok = m_pEditor->RunCommand(55, HtmlVariant::String(m_colourTexts[0]), true); break;
    case 10: ok = m_pEditor->RunCommand(51, HtmlVariant::String(m_colourTexts[1]), true); break;
    case 11: doc.GetBodyElement(true).SetAttribute("bgcolor", m_colourTexts[2]); break;
    case 12: ok = RunCode(2230); break;
    case 14: ok = RunCode(2124); break;
    case 15:
    case 4098:
        InsertTableDialog();
        doc.CleanUp();
        break;
    case 16: ok = RunCode(2168); break;
    case 19: ok = RunCode(60); break;
    case 20: ok = RunCode(57); break;
    case 21: ok = RunCode(59); break;
    case 22: ok = RunCode(2184); break;
    case 23: ok = RunCode(2185); break;
    case 24:
    case 4096: ok = RunCode(2150); break;
    case 26:
    case 27: m_pEditor->SetViewMode(IsChecked(kToolSourceMode), IsChecked(kToolDesignMode)); break;
    case 30: ok = RunCode(43); break;
    case 31: ok = RunCode(29); break;
    case 32: ok = RunCode(2000); break;
    case 33:
        doc.CleanUp();
        m_pEditor->SaveAsFile();
        break;
    case 34: ok = RunCode(16); break;
    case 35: m_pEditor->CopySelection(); break;
    case 36: ok = RunCode(26); break;
    case 4097: EditRuleProperties(); break;
    case 4099: EditTableProperties(); break;
    case 4100: doc.InsertRow(false); break;
    case 4101: doc.InsertRow(true); break;
    case 4102: doc.InsertColumn(false); break;
    case 4103: doc.InsertColumn(true); break;
    case 4104: table.DeleteRow(cell.GetRowIndex()); break;
    case 4105: table.DeleteColumn(cell.GetColumnPos()); break;
    case 4106: cell.Split(); break;
    case 4107:
        if (!cell.MergeRight()) ShowError("You can only combine cells which have a right neighbour.");
        break;
    case 4108: cell.SetCellBgColor(m_colourTexts[3]); break;
    case 4109: m_pEditor->LoadEmptyPage(); break;
    case 4112: ok = doc.WrapSelection("<Nobr>", "</Nobr>"); break;
    case 4113:
        if (m_pEditor->GetView()) m_pEditor->GetView()->GoBack();
        break;
    case 4114:
        if (m_pEditor->GetView()) m_pEditor->GetView()->GoForward();
        break;
    case 4115: EditParagraph(); break;
    default: break;
    }
    if (!ok) ShowError(kCommandFailed);
}

void CHyperToolBar::ApplyFontName()
{
    if (!m_pEditor || !m_pFontList) return;
    if (!m_pEditor->RunCommand(htb::kCmdFontName, HtmlVariant::String(m_pFontList->text()), true))
        ShowError(kFontFailed);
}

void CHyperToolBar::OnSizeListChange() { setTimer(kSizeTimer, kSizeDelayMs); }

void CHyperToolBar::ApplyFontSize()
{
    killTimer(kSizeTimer);
    if (!m_pEditor || !m_pSizeList) return;
    const std::string text = m_pSizeList->text();
    int n = 0;
    std::size_t i = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9' && n < 1000; ++i) n = n * 10 + (text[i] - '0');
    if (n > 3 && n < 100 &&
        !m_pEditor->RunCommand(CHtmlEditor::cHtmlDocument::kCmdFontSizePx, HtmlVariant::Int(n), true))
        ShowError(kFontFailed);
}

void CHyperToolBar::onTimer(std::uint32_t timerId)
{
    if (timerId == kSizeTimer) ApplyFontSize();
    plat::ToolBarCtrl::onTimer(timerId);
}

bool CHyperToolBar::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    if (id == kFontListId && code == plat::CBN_SELCHANGE) {
        ApplyFontName();
        return true;
    }
    if (id == kSizeListId && (code == plat::CBN_SELCHANGE || code == plat::CBN_EDITCHANGE || code == plat::CBN_CLOSEUP)) {
        OnSizeListChange();
        return true;
    }
    return plat::ToolBarCtrl::onCommand(id, code, from);
}

plat::LParam CHyperToolBar::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg == kPaletteChosen || msg == kPaletteChosen2) {
        ApplyColour(plat::Color(w));
        return 0;
    }
    if (msg == kPaletteMore) {
        PickMoreColours(plat::Color(w));
        return 0;
    }
    return plat::ToolBarCtrl::onMessage(msg, w, l);
}

void CHyperToolBar::onDestroy()
{
    m_pPalette.reset();
    m_pFontList.reset();
    m_pSizeList.reset();
    plat::ToolBarCtrl::onDestroy();
}

void CHyperToolBar::ShowColourPalette(int code, int place, plat::Color initial)
{
    const plat::Rect rect = clientToScreen(itemRect(place));
    m_nPendingColourCode = code;
    m_pPalette.reset();
    auto palette = std::make_unique<CFOPopupColorPaletteWnd>();
    if (palette->Create(plat::WS_POPUP | plat::WS_VISIBLE, rect, this, initial, 300, 200)) {
        palette->SetLineStyleButton(false, true);
        m_pPalette = std::move(palette);
        return;
    }
    PickMoreColours(plat::rgb(255, 0, 0));
}

void CHyperToolBar::PickMoreColours(plat::Color initial)
{
    plat::ColorDialog dialog(initial, plat::CC_FULLOPEN | plat::CC_RGBINIT, this);
    if (dialog.doModal() == plat::IDOK) ApplyColour(dialog.getColor());
}

void CHyperToolBar::ApplyColour(plat::Color colour)
{
    int index = -1;
    switch (m_nPendingColourCode) {
    case 9: index = 0; break;
    case 10: index = 1; break;
    case 11: index = 2; break;
    case 4108: index = 3; break;
    default: break;
    }
    if (index >= 0) {
        m_colourValues[std::size_t(index)] = colour;
        m_colourTexts[std::size_t(index)] = ColourToText(colour);
    }
    ExecuteCode(m_nPendingColourCode);
}

std::string CHyperToolBar::ColourToText(plat::Color colour)
{
    char text[16];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", unsigned(plat::redOf(colour)), unsigned(plat::greenOf(colour)),
                  unsigned(plat::blueOf(colour)));
    return text;
}

bool CHyperToolBar::OnToolMessage(plat::MsgId msg, plat::WParam w, plat::LParam)
{
    if (msg != kToolBarMessage || !m_pEditor) return false;
    OnEditorNotify(int(w));
    return true;
}

void CHyperToolBar::OnEditorNotify(int code)
{
    if (!m_pEditor) return;
    CHtmlEditor::cHtmlDocument& doc = m_pEditor->GetDocument();
    switch (code) {
    case CHtmlEditor::kNotifyUpdateUi: {
        const int mode = m_pEditor->GetEditMode();
        if (mode != m_nLastEditMode) {
            m_nLastEditMode = mode;
            const bool design = mode == CHtmlEditor::kModeDesign;
            EnableItem(kFontListId, design);
            EnableItem(kSizeListId, design);
            for (std::uint32_t c = kToolParagraph; c <= kToolRule; ++c) EnableItem(c, design);
            for (std::uint32_t c = kToolUndo; c <= kToolPaste; ++c) EnableItem(c, design);
            EnableItem(kToolSourceMode, true);
            EnableItem(kToolPageMenu, true);
            EnableItem(kToolDesignMode, mode != CHtmlEditor::kModeSource);
        }
        for (std::size_t i = 0; i < std::size(htb::kChecks); ++i) {
            const auto [button, command] = htb::kChecks[i];
            const std::int32_t state = (m_pEditor->GetCommandState(command) & kHtmlCmdLatched) ? 1 : 0;
            if (state != m_checkStates[i]) {
                m_checkStates[i] = state;
                checkButton(button, state != 0);
            }
        }
        if (mode == CHtmlEditor::kModeDesign) {
            std::string text;
            if (m_pFontList && m_pEditor->QueryCommandText(htb::kCmdFontName, text) && !text.empty() &&
                text != m_lastListTexts[0] && !m_pFontList->getDroppedState()) {
                m_lastListTexts[0] = text;
                m_pFontList->setCurSel(m_pFontList->findStringExact(-1, text));
            }
            if (m_pSizeList && m_pEditor->QueryCommandText(CHtmlEditor::cHtmlDocument::kCmdFontSizePx, text) &&
                !text.empty() && text != m_lastListTexts[1] && !m_pSizeList->getDroppedState()) {
                m_lastListTexts[1] = text;
                m_pSizeList->setText(text);
            }
        }
        break;
    }
    case CHtmlEditor::kNotifyApplyDefaults: {
        doc.SetStyleSheetRule("BODY", kStyleFontSize, "16");
        doc.SetStyleSheetRule("TABLE", kStyleFontSize, "16");
        doc.SetStyleSheetRule("BODY", kStyleFontFamily, "宋体");
        doc.SetStyleSheetRule("TABLE", kStyleFontFamily, "宋体");
        CHtmlEditor::cHtmlElement body = doc.GetBodyElement(false);
        if (body.IsValid()) {
            body.SetAttribute("topMargin", "2");
            body.SetAttribute("leftMargin", "3");
        }
        break;
    }
    case CHtmlEditor::kNotifyLoaded:
        if (m_pPlaceholder && m_pPlaceholder->exists()) m_pPlaceholder->setText(UrlDecode(doc.GetUrl()));
        break;
    default: break;
    }
}
