// The HTML editor the publishing window embeds: the page (its model in HtmlDocument.h) shown in
// a view that edits it in place, a plain-text view of its source, the keyboard shortcuts, the
// ready timer after a load and the notifications (message 867) to the host; and its tool bar.
#pragma once

#include "platform/frame/ToolBarCtrl.h"
#include "platform/paint/Font.h"
#include "platform/ui/Window.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace plat {
class ComboBox;
class Edit;
}
class HtmlDom;
class HtmlEditView;
struct HtmlVariant;
class CFOPopupColorPaletteWnd;

class CHtmlEditor : public plat::Window {
public:
    // The page model (HtmlElement.h, HtmlTable.h, HtmlStyle.h, HtmlDocument.h).
    class cMisc;
    class cHtmlDomNode;
    class cHtmlElement;
    class cHtmlHR;
    class cHtmlImg;
    class cHtmlParagraph;
    class cHtmlTable;
    class cHtmlTableRow;
    class cHtmlTableCell;
    class cHtmlStyle;
    class cHtmlStyleSheet;
    class cHtmlDocument;
    class CMsieWnd;
    class cStreamReader;

    // The codes of message 867 to the notify window.
    static constexpr int kNotifyFirstReady = 5000;
    static constexpr int kNotifyUpdateUi = 5001;
    static constexpr int kNotifyFocusLost = 5002;
    static constexpr int kNotifyApplyDefaults = 5003;
    static constexpr int kNotifyLoaded = 5004;
    // Edit modes (GetEditMode) and the commands of the same numbers.
    static constexpr int kModeBrowse = 2126;
    static constexpr int kModeDesign = 2127;
    static constexpr int kModeSource = 2139;
    // Child windows and the timer, from the instance number.
    static constexpr std::uint32_t kSourceViewIdBase = 55553;
    static constexpr std::uint32_t kEditorIdBase = 55554;
    static constexpr std::uint32_t kReadyTimerBase = 5006;
    static constexpr std::uint32_t kReadyTimerMs = 100;

    // The host's own commands (the publishing window's buttons).
    static constexpr int kCmdNewDocument = 4109;
    static constexpr int kCmdSaveDocument = 33;
    static constexpr std::uint32_t kEditorControlId = 468;

    CHtmlEditor();
    ~CHtmlEditor() override;

    // The view the editor shows the page in: the embedded browser when the web engine runs,
    // else one that holds the page in memory. Tests put their own.
    using ViewFactory = std::function<std::unique_ptr<HtmlEditView>()>;
    static void SetViewFactoryForTests(ViewFactory factory);

    bool CreateEditor(plat::Window* placeholder, plat::Window* notifyWindow, plat::Window* ownerWindow, bool bodyOnly,
                      bool themeCompatible, bool designAtStart);
    void SetViewMode(bool source, bool design);
    void ShowEditor(bool visible);
    void MoveEditor(int x, int y, int width, int height, std::uint32_t flags);
    int GetEditMode() const;
    std::uint32_t GetCommandState(int command);
    bool RunCommand(int command, const HtmlVariant& value, bool prompt);
    bool QueryCommandText(int command, std::string& text);
    void LoadEmptyPage();
    void SaveAsFile();
    std::int32_t CopySelection();
    // Cleans the page once the next load has finished and polls for it (100 ms).
    void StartReadyTimer();
    void NotifyHost(int code, bool post);
    bool IsEditorReady() const;
    cHtmlDocument& GetDocument() { return *m_pDocument; }
    HtmlEditView* GetView() const { return m_pView.get(); }
    plat::Edit* GetSourceView() const { return m_pSourceView.get(); }
    plat::Window* GetPlaceholder() const { return m_pPlaceholder; }
    bool IsSourceShown() const { return m_bSourceShown; }
    bool IsReadySeen() const { return m_bReadySeen; }
    bool IsCleanAfterLoad() const { return m_bCleanAfterLoad; }
    std::uint32_t GetInstanceNumber() const { return m_nInstance; }
    std::uint32_t ReadyTimerId() const { return kReadyTimerBase + m_nInstance; }
    CMsieWnd& GetHook() { return *m_pHook; }
    plat::Window* GetMessageOwner() const { return m_pOwnerWindow; }
    void SetNotifyWindow(plat::Window* window) { m_pNotifyWindow = window; }
    // The view's events.
    void OnNavigateComplete2();
    void OnUpdateUI();
    // The empty page for a theme flag.
    static std::string EmptyPage(bool themeCompatible);

    // What the publishing window uses: made over its static with itself as notify and owner
    // window, the page as HTML, and its buttons' commands (4109 empties, 33 saves).
    bool Create(plat::Window* hostStatic, void* owner, plat::Window* ownerWindow, int reserved, int mode, int flags);
    plat::Window* GetWindow() { return this; }
    void MoveWindow(const plat::Rect& rect);
    std::string GetHtmlSource() const;
    void SetHtmlSource(const std::string& html);
    bool ExecCommand(int id);

protected:
    void onTimer(std::uint32_t timerId) override;
    bool preTranslateMessage(plat::Msg& msg) override;
    void onDestroy() override;

private:
    bool RunOwnCommand(int command, bool& result);
    bool AskAndInsertLink(bool picture);
    void OpenFile();

    bool m_bSourceShown = false;
    bool m_bVisible = true;
    std::unique_ptr<cHtmlDocument> m_pDocument;
    std::unique_ptr<CMsieWnd> m_pHook;
    std::unique_ptr<plat::Edit> m_pSourceView;
    std::unique_ptr<HtmlEditView> m_pView;
    plat::Window* m_pNotifyWindow = nullptr;
    plat::Window* m_pPlaceholder = nullptr;
    bool m_bBodyOnly = false;
    bool m_bReadySeen = false;
    bool m_bCleanAfterLoad = false;
    bool m_bFirstLoadDone = false;
    bool m_bThemeCompatible = true;
    plat::Window* m_pOwnerWindow = nullptr;
    bool m_bDesignAtStart = true;
    std::uint32_t m_nInstance = 0;
    plat::Font m_font;
};

// The shortcuts and the context menu of the page (the browser hands its input to the editor
// first).
class CHtmlEditor::CMsieWnd {
public:
    explicit CMsieWnd(CHtmlEditor* editor) : m_pEditor(editor) {}
    // A key press in the page: true when it is swallowed.
    bool OnKeyDown(std::uint32_t vk, bool ctrl, bool shift, bool alt);
    // A context menu asked for: true when it is swallowed (while editing).
    bool OnContextMenu();
    void OnFocusLost();

private:
    CHtmlEditor* m_pEditor;
};

// The page's bytes as a stream the page reads.
class CHtmlEditor::cStreamReader {
public:
    static constexpr std::int32_t kOk = 0;
    static constexpr std::int32_t kFalse = 1;
    static constexpr std::int32_t kPointer = std::int32_t(0x80004003u);
    void SetData(const char* text);
    std::int32_t Read(void* buffer, std::uint32_t wanted, std::uint32_t* read);

private:
    std::vector<char> m_data;
    std::size_t m_nPosition = 0;
};

// One place of the editor's tool bar.
struct tagHYPERTOOL_BUTTONINFO {
    int place = 0;
    std::uint32_t command = 0; // 0 for a separator
    int style = 0;             // 0 button, 1 separator, 2 check button
    int image = 0;             // a separator's width
};

// The editor's tool bar over the publishing window.
class CHyperToolBar : public plat::ToolBarCtrl {
public:
    // The bar's commands: its two lists, then its buttons.
    static constexpr std::uint32_t kFontListId = 33372;
    static constexpr std::uint32_t kSizeListId = 33373;
    static constexpr std::uint32_t kToolParagraph = 33374;
    static constexpr std::uint32_t kToolBold = 33375;
    static constexpr std::uint32_t kToolItalic = 33376;
    static constexpr std::uint32_t kToolUnderline = 33377;
    static constexpr std::uint32_t kToolStrike = 33378;
    static constexpr std::uint32_t kToolTextColour = 33379;
    static constexpr std::uint32_t kToolHighlight = 33380;
    static constexpr std::uint32_t kToolBackColour = 33381;
    static constexpr std::uint32_t kToolClearFormat = 33382;
    static constexpr std::uint32_t kToolLink = 33383;
    static constexpr std::uint32_t kToolTable = 33384;
    static constexpr std::uint32_t kToolImage = 33385;
    static constexpr std::uint32_t kToolUnlabelled = 33386;  // the unlabelled place after the table
    static constexpr std::uint32_t kToolAlignRight = 33387;
    static constexpr std::uint32_t kToolAlignCentre = 33388;
    static constexpr std::uint32_t kToolAlignLeft = 33389;
    static constexpr std::uint32_t kToolNumberedList = 33390;
    static constexpr std::uint32_t kToolBulletList = 33391;
    static constexpr std::uint32_t kToolRule = 33392;
    static constexpr std::uint32_t kToolDesignMode = 33393;
    static constexpr std::uint32_t kToolSourceMode = 33394;
    static constexpr std::uint32_t kToolPageMenu = 33395;
    static constexpr std::uint32_t kToolUndo = 33396;
    static constexpr std::uint32_t kToolRedo = 33397;
    static constexpr std::uint32_t kToolOpen = 33398;
    static constexpr std::uint32_t kToolSave = 33399;
    static constexpr std::uint32_t kToolCut = 33400;
    static constexpr std::uint32_t kToolCopy = 33401;
    static constexpr std::uint32_t kToolPaste = 33402;
    static constexpr std::uint32_t kFirstCommand = kFontListId;
    static constexpr std::uint32_t kLastCommand = kToolPaste;
    static constexpr std::uint32_t kSizeTimer = 33403;
    static constexpr std::uint32_t kSizeDelayMs = 200;
    static constexpr plat::MsgId kToolBarMessage = 867;
    static constexpr plat::MsgId kPaletteChosen = 1244;
    static constexpr plat::MsgId kPaletteChosen2 = 1245;
    static constexpr plat::MsgId kPaletteMore = 1246;
    static constexpr int kHeight = 28;
    static constexpr int kPlaces = 37;
    static constexpr const char* kCommandFailed = "The selection or cursor position is invalid for this function!";
    static constexpr const char* kFontFailed = "The selection or cursor position is invalid!";

    CHyperToolBar();
    ~CHyperToolBar() override;

    bool Create(plat::Window& parent, std::uint32_t style, std::uint32_t id);
    // Binds the editor and builds the bar over its placeholder.
    void Bind(CHtmlEditor* editor, std::uint32_t resource);
    bool CreateToolBar(std::uint32_t resource, CHtmlEditor* editor, plat::Window* placeholder);
    int GetBarWidth() const;
    // The range's commands; true when the id is one of them.
    bool OnToolCommand(std::uint32_t id);
    // Message 867 before the window's own handling; true when it took it.
    bool OnToolMessage(plat::MsgId msg, plat::WParam w, plat::LParam l);
    void OnEditorNotify(int code);
    void ExecuteCode(int code);
    void EnableItem(std::uint32_t command, bool enable);
    void ApplyFontName();
    void ApplyFontSize();
    // The size list changed (selection, typing, closing): the size follows 200 ms later.
    void OnSizeListChange();
    void ShowColourPalette(int code, int place, plat::Color initial);
    void ApplyColour(plat::Color colour);
    void PickMoreColours(plat::Color initial);
    static std::string ColourToText(plat::Color colour);
    void SetFont(const plat::Font& font, bool redraw);
    CHtmlEditor* GetEditor() const { return m_pEditor; }
    plat::ComboBox* GetFontList() const { return m_pFontList.get(); }
    plat::ComboBox* GetSizeList() const { return m_pSizeList.get(); }
    const std::vector<tagHYPERTOOL_BUTTONINFO>& GetItems() const { return m_items; }
    int GetPendingColourCode() const { return m_nPendingColourCode; }
    const std::string& GetColourText(int index) const { return m_colourTexts[std::size_t(index)]; }
    CFOPopupColorPaletteWnd* GetPalette() const { return m_pPalette.get(); }
    // The menus' choice, for tests (null: the menu runs).
    using MenuEntries = std::vector<std::pair<std::uint32_t, std::string>>;
    static void SetMenuChoiceForTests(std::function<std::uint32_t(const MenuEntries&)> choose);
    // The faces offered, of those the system has.
    static std::vector<std::string> OfferedFaces();

    // The property dialogs (HtmlPropertyDialogs.cpp).
    void EditRuleProperties();
    void EditTableProperties();
    void InsertTableDialog();
    void EditParagraph();

protected:
    void onTimer(std::uint32_t timerId) override;
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;
    void onDestroy() override;

private:
    std::uint32_t ShowMenu(const MenuEntries& entries);
    bool RunCode(int command);
    void ShowError(const std::string& text);
    bool IsChecked(std::uint32_t command) const;

    std::map<std::uint32_t, int> m_allowed;
    int m_nLastPlace = -1;
    plat::Window* m_pPlaceholder = nullptr;
    CHtmlEditor* m_pEditor = nullptr;
    int m_nLastEditMode = 0;
    std::unique_ptr<plat::ComboBox> m_pFontList;
    std::unique_ptr<plat::ComboBox> m_pSizeList;
    plat::Font m_font;
    bool m_bHasFont = false;
    std::vector<tagHYPERTOOL_BUTTONINFO> m_items;
    std::array<std::string, 4> m_colourTexts{"red", "#AAFFBB", "#FFDDAA", "#CC8855"};
    std::array<plat::Color, 4> m_colourValues{};
    int m_nPendingColourCode = 0xFFFF;
    std::unique_ptr<CFOPopupColorPaletteWnd> m_pPalette;
    std::array<std::int32_t, 10> m_checkStates{};
    std::array<std::string, 2> m_lastListTexts;
};
