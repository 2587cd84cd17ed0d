// The HTML editor the publishing window embeds: for now its source text, a new empty document,
// saving the document to a file, and the paragraph dialog; and its tool bar.
#pragma once

#include "platform/ui/Window.h"

#include <cstdint>
#include <memory>
#include <string>

namespace plat {
class Edit;
}

class CHtmlEditor {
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

    // The codes of message 867 to the notify window.
    static constexpr int kNotifyApplyDefaults = 5003;

    static constexpr int kCmdNewDocument = 4109;
    static constexpr int kCmdSaveDocument = 33;
    static constexpr std::uint32_t kEditorControlId = 468;

    CHtmlEditor();
    ~CHtmlEditor();
    CHtmlEditor(const CHtmlEditor&) = delete;
    CHtmlEditor& operator=(const CHtmlEditor&) = delete;

    // Made over the host static control (its rectangle, in the static's parent), which is hidden;
    // false when there is no host or the window cannot be made.
    bool Create(plat::Window* hostStatic, void* owner, plat::Window* ownerWindow, int reserved, int mode, int flags);
    plat::Window* GetWindow() const;
    void MoveWindow(const plat::Rect& rect);

    std::string GetHtmlSource() const;
    void SetHtmlSource(const std::string& html);
    // 4109 empties the document, 33 saves it to a file the user picks; false for other ids.
    bool ExecCommand(int id);
    // The paragraph dialog; on OK its style text, else empty.
    std::string EditParagraph();

    // What the page model borrows: the owner of its message boxes, the notification of the tool
    // bar (message 867, sent or posted to the notify window), and the ready timer after a load,
    // which cleans the page once it has loaded.
    plat::Window* GetMessageOwner() const { return m_pOwnerWindow; }
    void SetNotifyWindow(plat::Window* window) { m_pNotifyWindow = window; }
    void NotifyHost(int code, bool post);
    void StartReadyTimer() { m_bCleanAfterLoad = true; }
    bool IsCleanAfterLoad() const { return m_bCleanAfterLoad; }

private:
    std::unique_ptr<plat::Edit> m_edit;
    plat::Window* m_pOwnerWindow = nullptr;
    plat::Window* m_pNotifyWindow = nullptr;
    bool m_bCleanAfterLoad = false;
};

// The editor's tool bar over the publishing window: its command range and its message.
class CHyperToolBar : public plat::Window {
public:
    static constexpr std::uint32_t kFirstCommand = 33372;
    static constexpr std::uint32_t kLastCommand = 33402;
    static constexpr plat::MsgId kToolBarMessage = 867;
    static constexpr int kHeight = 28;

    bool Create(plat::Window& parent, std::uint32_t style, std::uint32_t id);
    void Bind(CHtmlEditor* editor, std::uint32_t editorId);
    // Its own width: the buttons it shows.
    int GetBarWidth() const;
    // The range's commands; true when the id is one of them.
    bool OnToolCommand(std::uint32_t id);
    // Message 867 before the window's own handling; true when it took it.
    bool OnToolMessage(plat::MsgId msg, plat::WParam w, plat::LParam l);
    CHtmlEditor* GetEditor() const { return m_pEditor; }

private:
    CHtmlEditor* m_pEditor = nullptr;
    std::uint32_t m_nEditorId = 0;
};
