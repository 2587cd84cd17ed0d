// The keyboard lookup window: a title band with a pin and a close button, the result list and
// the edit field that collects the typed code. The exports create it once (kind 0x500) and
// place and show it with the first typed character (kind 0x600).
#pragma once

#include "controls/InPlaceEdit.h"
#include "controls/OstButton.h"
#include "formula/data/ExchangeRecords.h"
#include "formula/keyboard/KeyboardDataList.h"
#include "platform/ui/Window.h"

#include <cstdint>
#include <memory>
#include <string>

namespace formula {

inline constexpr uint32_t kKeyboardLookupMode = 0x200;
inline constexpr uint32_t kKeyboardPinned = 0x400;
inline constexpr uint32_t kKeyboardHideOnFocusLoss = 0x800;
inline constexpr uint32_t kKeyboardListId = 101;
inline constexpr uint32_t kKeyboardEditId = 102;
inline constexpr uint32_t kKeyboardPinId = 103;
inline constexpr uint32_t kKeyboardCloseId = 104;
inline constexpr uint32_t kKeyboardTimerId = 0x4B42; // one lookup window per library
inline constexpr uint32_t kKeyboardTimerMs = 800;
inline constexpr int kKeyboardBand = 15;
inline constexpr int kKeyboardEditHeight = 21;
inline constexpr size_t kKeyboardEditLimit = 8;
inline constexpr const char* kKeyboardCaption = "键盘精灵";

class CWndKeyboard : public plat::Window {
public:
    CWndKeyboard();
    ~CWndKeyboard() override;

    // A tool-window pop-up owned by the given window, without a title.
    bool CreateKeyboard(plat::Window* owner, const plat::Rect& rect);
    // The creator's way: lookup mode, an empty rectangle, then hidden.
    bool CreateHidden(plat::Window& main);
    void ShowKeyboard(int cmd);
    // Kind 0x600: keeps the place record, moves there, takes the first typed character.
    plat::WindowId ShowLookup(int show, const char* text, const KeyboardPosInfo* place, int32_t mode);
    // WM_USER+10: non-zero when the key was consumed.
    plat::LParam OnKeyMessage(uint32_t key, const void* source);
    void OnEditChange();
    void OnPin();
    void OnCloseButton();

    CKeyboardDataList& List() { return m_list; }
    CInPlaceEdit* Edit() const { return m_edit.get(); }
    COstButton& PinButton() { return m_pin; }
    uint32_t Flags() const { return m_flags; }
    bool IsPinned() const { return m_flags & kKeyboardPinned; }
    const KeyboardPosInfo& Place() const { return m_place; }
    // Where the choices go: the last target a show request named, else the main window.
    plat::WindowId Target() const;
    // Empties the edit field and hides the window (unless pinned) after a choice.
    void HideAfterChoice();

protected:
    int onCreate() override;
    void onDestroy() override;
    void onSize(uint32_t type, int cx, int cy) override;
    void onPaint(plat::Dc& dc) override;
    void onLButtonDown(uint32_t flags, plat::Point p) override;
    void onKeyDown(uint32_t vk, uint32_t repeat, uint32_t flags) override;
    void onChar(uint32_t ch, uint32_t repeat, uint32_t flags) override;
    void onTimer(uint32_t timerId) override;
    void onShowWindow(bool show) override;
    bool onCommand(uint32_t id, uint32_t code, plat::WindowId from) override;
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;

private:
    void SetEditText(const std::string& text);
    void FocusMain();

    CKeyboardDataList m_list;
    std::unique_ptr<CInPlaceEdit> m_edit;
    COstButton m_pin;
    COstButton m_close;
    uint32_t m_flags = kKeyboardHideOnFocusLoss;
    KeyboardPosInfo m_place;
    bool m_initialPending = false;
    // Shown, but the keyboard focus asked for its edit field has not arrived yet.
    bool m_focusPending = false;
    plat::WindowId m_target = 0;
};

} // namespace formula
