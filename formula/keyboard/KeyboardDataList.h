// The keyboard lookup's result list: its tables (shortcuts, the instrument ranges the main
// program hands over, the library's technical indicators), the worker that searches them for
// every new text, and the delivery of the chosen line with "Compile Drag Data".
#pragma once

#include "controls/InPlaceEdit.h"
#include "formula/data/DragDataInfo.h"
#include "formula/data/ExchangeRecords.h"
#include "formula/keyboard/KeyboardSearch.h"
#include "platform/controls/ListBox.h"
#include "platform/paint/Font.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace plat {
struct DrawItemStruct;
}

namespace formula {

class CWndKeyboard;

inline constexpr plat::MsgId kMsgKeyboardKey = kMsgLookupEditKey; // WM_USER+10 (key, source window object)
inline constexpr plat::MsgId kMsgKeyboardPass = plat::WM_USER + 0x2A0; // a pass's lines, posted
inline constexpr const char* kKeyShortCutFile = "KeyShortCut.ini";
inline constexpr const char* kWindowStyleFile = "windowstyle.ini";

// "Compile Drag Data" codes of a chosen line.
inline constexpr int32_t kDragInstrument = 0x1000;
inline constexpr int32_t kDragLookupFormula = 0x1002;
inline constexpr int32_t kDragShortcutPage = 0x100A;
inline constexpr int32_t kDragShortcutParams = 0x1013;
inline constexpr int32_t kDragMinutePeriod = 0x1014;

// The owner-drawn list box: one line per row, the line's font height plus leading tall.
class CListBoxKeyboard : public plat::ListBox {
public:
    virtual void DrawItem(const plat::DrawItemStruct& dis);
    virtual void MeasureItem(int& height);
    virtual int CompareItem() { return 0; }
    virtual void DeleteItem() {}

protected:
    bool onReflect(plat::MsgId msg, plat::WParam w, plat::LParam l, plat::LParam* result) override;
    // The item data of a row; null for none.
    virtual const ListBoxItemData* ItemDataOf(int row) const { return nullptr; }
};

class CKeyboardDataList : public CListBoxKeyboard {
public:
    CKeyboardDataList();
    ~CKeyboardDataList() override;

    // Creates the list box (with a client edge) as the lookup window's child.
    bool Create(uint32_t style, const plat::Rect& rect, CWndKeyboard& parent, uint32_t id);
    plat::Size PreferredSize();

    // Kind 0x500: selector 0x500 replaces the ranges (the request's data is a
    // std::vector<KtStockPosition*>); another selector adds or removes a page's hot key
    // (a PageHotKeyItem, the remove flag in the request's value).
    void OnExpressRequest(int selector, const ExpressRequest& request);
    void AddOrRemoveShortcut(const std::string& code, const std::string& name, bool remove, int kind);
    int FindShortcut(const std::string& code, const std::string& name) const;
    // 1 when a search started, 0 when the text did not change.
    int StartSearch(const std::string& text);
    // Ends the worker; a running pass is abandoned.
    void StopSearch();
    // Sends the selected line (or the ".M" period of the committed text) to the target.
    void Deliver(const std::string& committed);
    // Digits only, as many as the pages take for a number command (1, 2 or 4).
    static bool IsTypedNumber(const std::string& text);

    uint16_t SearchMode() const { return m_mode; }
    void SetSearchMode(uint16_t mode) { m_mode = mode; }
    const std::vector<OstDefaultKeyInfo>& Shortcuts() const { return m_shortcuts; }
    const std::vector<KtStockPosition>& Ranges() const { return m_ranges; }
    // The pass whose lines show (0 before any).
    uint64_t ShownPass() const { return m_shown ? m_shown->pass : 0; }
    uint64_t LatestPass() const { return m_pass.load(); }
    const KeyboardPassResult* Shown() const { return m_shown.get(); }
    const DragDataInfo& LastRecord() const { return m_record; }

protected:
    int onCreate() override;
    void onKeyDown(uint32_t vk, uint32_t repeat, uint32_t flags) override;
    void onChar(uint32_t ch, uint32_t repeat, uint32_t flags) override;
    void onLButtonDblClk(uint32_t flags, plat::Point p) override;
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;
    const ListBoxItemData* ItemDataOf(int row) const override;

private:
    struct Job {
        uint64_t pass = 0;
        std::string text;
        uint16_t mode = 0;
        KeyboardSnapshot snapshot;
    };
    void LoadShortcuts();
    void RebuildShortcutSnapshot();
    void RebuildInstrumentSnapshot();
    std::shared_ptr<const std::vector<KeyboardFormula>> FormulaSnapshot() const;
    void WorkerLoop(plat::WindowId list);
    void ShowPass(std::unique_ptr<KeyboardPassResult> result);
    void Send(int32_t code, plat::LParam l);

    CWndKeyboard* m_owner = nullptr;
    std::vector<OstDefaultKeyInfo> m_shortcuts;
    std::vector<KtStockPosition> m_ranges;
    KeyboardSnapshot m_tables; // formulas are taken anew at each search
    uint16_t m_mode = kSearchAll;
    std::string m_searchText;
    plat::Font m_font;
    DragDataInfo m_record;
    std::unique_ptr<KeyboardPassResult> m_shown;

    std::thread m_worker;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::optional<Job> m_job;
    std::atomic<uint64_t> m_pass{0};
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_running{false};
};

} // namespace formula
