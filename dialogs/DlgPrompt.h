// The notice window (dialog 10015): one notice as plain text sized to it, or as a web page (an
// address with an optional size and title, or an HTML text kept in Setting/Notice.cfg); with
// Setting/prompt.bmp a skinned caption band; in mode 1 a hover tip that goes with the mouse.
#pragma once

#include "controls/ChatRichEd.h"
#include "controls/OstBaseDialog.h"
#include "controls/OstShadeButton.h"
#include "platform/paint/Bitmap.h"

#include <cstdint>
#include <memory>
#include <string>

class CKtHtmlManView;

// The kinds of notice texts: plain text, a web address, an HTML text.
inline constexpr int kNoticePlain = 0;
inline constexpr int kNoticeUrl = 1;
inline constexpr int kNoticeHtml = 2;
// 1 for a text beginning (after blanks, in any case) with "http:" or "www", else 2 when it
// holds "html", "<" and ">", else 0.
int ClassifyNoticeText(const std::string& text);
// The address a web notice opens: "www…" becomes "http://www…"; empty for anything that is
// not http(s) (such texts are shown as plain text).
std::string NoticeWebAddress(const std::string& text);

class CDlgPrompt : public COstBaseDialog {
public:
    static constexpr std::uint32_t kDialogId = 10015;
    static constexpr int kTextId = 1309;
    static constexpr int kSaveButtonId = 10060;
    static constexpr std::uint32_t kBrowserId = 10001;
    // The deferred show and the hover tip's mouse watch.
    static constexpr std::uint32_t kShowTimerId = 1;
    static constexpr std::uint32_t kHoverTimerId = 2;
    static constexpr std::uint32_t kHoverTimerMs = 300;
    static constexpr std::uint32_t kDeferredShowMs = 1000;
    static constexpr int kCaptionBand = 21;
    // The band above a hover tip that still counts as inside it.
    static constexpr int kHoverSlack = 22;
    static constexpr const char* kNoticeFile = "Notice.cfg";

    // Creates the modeless window at once from dialog 10015 (hidden until shown) with the text;
    // *holder points at this object until the window is destroyed. parent may be null.
    CDlgPrompt(plat::Window* parent, CDlgPrompt** holder, const std::string& text,
               std::uint32_t dialogId = kDialogId, int mode = 0);
    ~CDlgPrompt() override;

    // Shows a notice (an empty text hides the window); with deferShow the window shows itself
    // after a second. 0.
    int SetNotice(const std::string& text, bool deferShow = false);
    // SW_SHOW is refused while the window text and the text are both empty.
    bool ShowPrompt(int showCommand);
    // The text shown, the address opened or the path of Notice.cfg.
    const std::string& GetText() const { return m_strText; }
    void SetOwnerWindow(plat::Window* owner) { m_owner = owner ? owner->id() : 0; }
    plat::WindowId GetOwnerWindow() const { return m_owner; }
    // Restarts the deferred show: when it fires the notice comes up in front.
    void StartShowTimer(std::uint32_t delayMs);
    // Writes the text shown to a file the user picks ("保存数据").
    void SaveAsText();
    bool IsWebMode() const { return m_bWebMode != 0; }
    CKtHtmlManView* GetBrowserPage() const { return m_pBrowser.get(); }
    CChatRichEd& RichEdit() { return m_richEdit; }
    bool HasCaptionSkin() const { return !m_captionImage.isNull(); }
    const plat::Rect& GetCloseRect() const { return m_closeRect; }
    static std::string NoticeFilePath();

protected:
    bool OnInitDialog() override;
    void OnOK() override { OnCancel(); }
    void OnCancel() override;
    void onTimer(std::uint32_t timerId) override;
    void onSize(std::uint32_t type, int cx, int cy) override;
    void onPaint(plat::Dc& dc) override;
    bool onEraseBkgnd(plat::Dc& dc) override;
    void onLButtonDown(std::uint32_t flags, plat::Point p) override;
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;
    void onNcDestroy() override;

private:
    void ShowWebNotice(int kind, std::string text, bool deferShow);
    void ShowPlainNotice(const std::string& text);
    void OnTitleChange(const std::string& title);
    plat::Rect LayoutRect() const;

    COstShadeButton m_saveButton;
    CChatRichEd m_richEdit;
    std::string m_strText;
    CDlgPrompt** m_ppHolder = nullptr;
    plat::Bitmap m_captionImage;
    plat::Bitmap m_closeImage;
    plat::Rect m_closeRect;
    char m_nMode = 0;
    std::unique_ptr<CKtHtmlManView> m_pBrowser;
    char m_bWebMode = 0;
    plat::WindowId m_owner = 0;
};
