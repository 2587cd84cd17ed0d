// The window class under every analysis view: a scroll view that never scrolls, drawing its
// chart objects through a memory bitmap in hundredths of an inch, with a selection list.
#pragma once

#include "host/CommandIds.h"
#include "platform/frame/ScrollView.h"
#include "view/core/KtView.h"

#include <cstdint>
#include <memory>

class COstCoolTab;
class COstPrintWnd;
struct CommEventRecord;
namespace formula {
struct DragDataInfo;
}
namespace plat {
class Archive;
class Bitmap;
class Menu;
struct PrintInfo;
}

// One logical unit of every view is 1/100 inch on screen, preview and printer.
inline constexpr int kViewLogicalPerInch = 100;
// The memory bitmap is made this many pixels larger than the drawing area, and never shrinks.
inline constexpr int kMemBitmapSlack = 10;
// View-style bits the drawing area reads.
inline constexpr int kViewStylePageBarTop = 0x20;
inline constexpr int kViewStyleTitleGap = 0x100;
inline constexpr int kTitleGapHeight = 20;

// Stores v in one process-wide int and gives its address (valid until the next call).
int* StaticIntRef(int v);

class CKtBaseView : public plat::ScrollView, public CKtView {
public:
    CKtBaseView();
    ~CKtBaseView() override;

    // --- own virtual operations ---
    // Hooks of the paint path: after the background, after the objects, the title.
    virtual void DrawView(plat::Dc* dc) {}
    virtual void DrawAfterObjects(plat::Dc* dc, plat::Rect rc) {}
    virtual void DrawTitle(plat::Dc* dc, plat::Rect rc) {}
    // "OST Comm Data": the record goes to every drawing object in list order; 0.
    virtual plat::LParam OnCommData(plat::WParam w, plat::LParam l);
    virtual void OnContextMenu(plat::Window* window, plat::Point screenPt) {}
    // The main pane container adds its items; null without one.
    virtual void* PrepareObjectMenu(plat::Menu* menu);
    virtual void OnViewNotify(int a, int b, int c) {}
    virtual void OutputData() {}
    virtual void FocusContent() {}
    virtual plat::Window* GetTopBar() { return nullptr; }
    // The page's bottom bar (a window), null for a plain view.
    virtual plat::Window* GetPageData() { return nullptr; }
    // Takes the page bar and the tab strip out of the drawing area (device units).
    virtual void CalcLayoutRect(plat::Rect* rc);
    virtual COstCoolTab* GetTabCtrl() { return m_pTabBar.get(); }
    virtual bool IsFocusablePane() { return true; }
    virtual void OnMouseHook(std::uint32_t a, int b, int c) {}
    virtual CKtBaseView* GetActiveSubPage() { return nullptr; }
    virtual plat::Window* GetChildView(void* a, void* b) { return nullptr; }
    // Moves the page bar: on top at *y (0 when -1, then *y advances), else at the bottom.
    virtual void RepositionChildren(int* y, plat::Rect* rc);
    // Gives the keyboard focus to the program's top-level main window.
    static void FocusMainWindow();

    // The view owns its tab strip from here on.
    void SetTabCtrl(std::unique_ptr<COstCoolTab> strip);
    bool IsActive() const { return m_bActive != 0; }
    // The drawing area in device units (what invalidation is clipped to).
    plat::Rect GetDeviceDrawRect();
    // Draws the drawing objects over rc (screen, bitmap export and printing share it).
    void DrawObjects(plat::Dc* dc, const plat::Rect& rc);

    // --- the view interface ---
    void ReleaseDrawObjects() override;
    void LPtoDPPoint(plat::Point* pt) override;
    void LPtoDPRect(plat::Rect* rc) override;
    void DPtoLPRect(plat::Rect* rc) override;
    void DPtoLPPoint(plat::Point* pt) override;
    void SelectObject(CKtDrawObj* object, bool add) override;
    void SelectObjectsInRect(plat::Rect rect, bool add) override;
    void DeselectObject(CKtDrawObj* object) override;
    bool IsObjectSelected(CKtDrawObj* object) override;
    void GetViewRect(plat::Rect* rc) override;
    // (cx, cy, 1): the scroll size becomes the given size; other modes do nothing.
    void SetScrollSizes(int cx, int cy, int mode) override;
    void InvalidateObject(void* object) override;
    void PrepareDC(plat::Dc* dc, int flag) override { onPrepareDc(*dc, nullptr); }
    bool IsEmbeddedView() override;
    plat::WindowId GetViewHwnd() override { return id(); }
    plat::Window* GetViewWnd() override { return this; }
    void* GetDrawRect() override { return nullptr; }
    void OnInitialUpdateHook() override { onInitialUpdate(); }
    void RedrawContent() override {}
    std::string GetTitleText() override { return {}; }
    // The tab strip: hidden with at most one tab, else across the client width, top or bottom.
    void LayoutTopBar() override;

    // --- the window class ---
    void onPrepareDc(plat::Dc& dc, plat::PrintInfo* info) override;
    void onDraw(plat::Dc& dc) override;
    // The memory picture only serves a shown view: a hidden page gives its screenful back.
    void onHidden() override { m_memBitmap = plat::Bitmap(); }
    void onInitialUpdate() override;
    void onActivateView(bool activate, plat::View* activated, plat::View* deactivated) override;

    // --- selection, mouse, keys and drawing tools ---
    virtual void OnLButtonDown(std::uint32_t flags, int x, int y);
    virtual void OnLButtonUp(std::uint32_t flags, int x, int y);
    virtual void OnLButtonDblClk(std::uint32_t flags, int x, int y);
    virtual void OnRButtonUp(std::uint32_t flags, int x, int y);
    void OnMouseMove(std::uint32_t flags, int x, int y);
    // The cursor of the current tool code; false when the code has none.
    virtual bool SetViewCursor(int a = 0, int b = 0, int c = 0);
    // Selected objects first, then all objects: the first that takes the key; 0 when none.
    virtual int PassKeyToObjects(std::uint32_t ch, std::uint32_t repeat, std::uint32_t flags);
    virtual int OnKeyDown(std::uint32_t ch, std::uint32_t repeat, std::uint32_t flags);
    virtual bool OnKeyDownDefault(std::uint32_t ch, std::uint32_t repeat, std::uint32_t flags);
    // A confirmed keyboard lookup (kind 4096 with its record); 4096 asks the frame to open a
    // page of the record's market, 0 when the view did nothing.
    virtual int OnLookupResult(int kind, const formula::DragDataInfo* record) { return 0; }
    // Drawing-tool commands 30131-30181; true when the id is one of them.
    bool OnDrawToolCommand(std::uint32_t id);
    // The topmost visible object under a logical point, null when none.
    CKtDrawObj* ObjectAt(plat::Point logical) const;
    int GetDragState() const { return m_nDragState; }
    int GetHitCode() const { return m_nHitCode; }
    bool IsClickArmed() const { return m_bClickArmed != 0; }

protected:
    void onLButtonDown(std::uint32_t flags, plat::Point p) override { OnLButtonDown(flags, p.x, p.y); }
    void onLButtonUp(std::uint32_t flags, plat::Point p) override { OnLButtonUp(flags, p.x, p.y); }
    void onLButtonDblClk(std::uint32_t flags, plat::Point p) override { OnLButtonDblClk(flags, p.x, p.y); }
    void onRButtonDown(std::uint32_t flags, plat::Point p) override {}
    void onRButtonUp(std::uint32_t flags, plat::Point p) override { OnRButtonUp(flags, p.x, p.y); }
    void onMouseMove(std::uint32_t flags, plat::Point p) override { OnMouseMove(flags, p.x, p.y); }
    void onKeyDown(std::uint32_t vk, std::uint32_t repeat, std::uint32_t flags) override { OnKeyDown(vk, repeat, flags); }
    void onChar(std::uint32_t ch, std::uint32_t repeat, std::uint32_t flags) override;
    void onSysKeyDown(std::uint32_t vk, std::uint32_t repeat, std::uint32_t flags) override;
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;
    // The drawing tools, the drawn-line list and its actions: the view's own pop-ups offer them.
    bool hasCommandHandler(std::uint32_t id) override;
    // Where the view's keys and characters go when no object takes them (the child frame).
    virtual plat::Window* KeyTarget();
    bool onEraseBkgnd(plat::Dc& dc) override { return true; }
    void onSize(std::uint32_t type, int cx, int cy) override;
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;

    int m_bActive = 0;
    // Mouse handling state.
    int m_nDragState = 0;
    int m_nHitCode = 0;
    std::uint32_t m_nDownFlags = 0;
    plat::Point m_ptDown{0, 0};
    plat::Point m_ptLast{0, 0};
    plat::Point m_ptDragLog{0, 0};
    plat::Point m_ptLastMove{0, 0};
    int m_bClickArmed = 1;
    // Print layout, kept for the printing of views.
    COstPrintWnd* m_pPreviewFrame = nullptr;
    plat::Size m_sizePrintChar{0, 0};
    int m_nPrintPageWidth = 0;
    int m_nPrintPageHeight = 0;
    plat::Size m_sizePrinterRes{0, 0};
    std::unique_ptr<COstCoolTab> m_pTabBar;

private:
    // A throw-away Dc prepared as the view's paint Dc, for the coordinate helpers.
    template <class F> void WithPreparedDc(F&& f);
    void SetHandleCursor(int cursor);
    void DrawBand(const plat::Point& a, const plat::Point& b);
    // Waits for the next key, move, press or release of any window and drops it.
    void SwallowNextInput();
    void EnsureMemBitmap(const plat::Rect& device);

    // Kept per view: a rectangle clipped to one view's area must not serve another.
    plat::Rect m_rcLastObject;
    plat::Rect m_rcLastInvalid;
    bool m_bScrollSizesSet = false;

    // Drawn-line settings, the drawings file, pop-ups, the document, the page archive and the
    // printing hooks.
public:
    std::intptr_t EditAllDrawLines(std::span<const DrawLineRequest> records) override;
    std::intptr_t EditDrawLineProperty(
        int* option1, int* option2, std::span<const DrawLineRequest> records) override;
    // 30164 save, 30165 reload, 30166 line style of the K-line figure; false for other ids.
    bool OnDrawingFileCommand(std::uint32_t id);
    // Shows the menu for the owner (at the cursor unless source is this view); 0 without owner.
    int TrackPopup(const void* source, int x, int y, plat::Menu* menu, plat::Window* owner,
        int flags = 0, void* extra = nullptr) override;
    // The view's own document, else the one its child frame keeps.
    void* GetViewDocument() override;
    // View kind, split mode and the current code record.
    void SerializeView(plat::Archive& ar) override;
    // The page archive of the view; whether the archive stores.
    virtual bool Serialize(plat::Archive& ar);

    // "OST PRINT ONPRINT": prints one page on (Dc*) w with (PrintInfo*) l; both 0 do nothing.
    virtual plat::LParam OnPrintMessage(plat::WParam w, plat::LParam l);
    // The picture of the view as a .bmp (the kind is not read here).
    virtual bool ExportToFile(const std::string& path, int kind);
    // Draws the view (background and objects) into the bitmap, sized to the client area.
    virtual bool PaintToBitmap(plat::Bitmap* bitmap, int flags);
    // The view's drawing at its logical size, one pixel per unit, written as a .bmp; false when
    // no picture could be made or the file could not be written.
    virtual bool CopyToBitmap(const std::string& path, plat::Window* window, int flags);
    virtual void OnFilePrint();
    virtual void OnFilePrintPreview();
    virtual void DrawPrintHeader(plat::Dc* dc, plat::PrintInfo* info);
    virtual void DrawPrintFooter(plat::Dc* dc, plat::PrintInfo* info);
    virtual int GetPrintTopMargin();
    // The first non-empty window text walking up from the parent; pages give their own.
    virtual void GetPrintTitle(std::string* out);
    // The bold text at the right of the header: empty.
    virtual void GetDefaultPrintTitle(std::string* out);
    // Shows the view's preview frame, or opens one; false when it can't be made.
    virtual bool DoPrintPreview(std::uint32_t resourceId, plat::View* printView, bool marginsEditable);
    // The printer: the print dialog unless previewing or printing directly; false (after a
    // message) when no printer can take the job.
    bool DoPreparePrinting(plat::PrintInfo* info);
    bool onPreparePrinting(plat::PrintInfo& info) override { return DoPreparePrinting(&info); }
    void onBeginPrinting(plat::Dc& dc, plat::PrintInfo& info) override { OnBeginPrinting(&dc, &info); }
    void onPrint(plat::Dc& dc, plat::PrintInfo& info) override { OnPrint(&dc, &info); }
    void onEndPrinting(plat::Dc& dc, plat::PrintInfo& info) override { OnEndPrinting(&dc, &info); }
    virtual void OnBeginPrinting(plat::Dc* dc, plat::PrintInfo* info);
    virtual void OnPrint(plat::Dc* dc, plat::PrintInfo* info);
    virtual void OnEndPrinting(plat::Dc* dc, plat::PrintInfo* info) {}
    COstPrintWnd* GetPreviewFrame() const { return m_pPreviewFrame; }
    plat::Size GetPrintCharSize() const { return m_sizePrintChar; }
    plat::Size GetPrintPageSize() const { return {m_nPrintPageWidth, m_nPrintPageHeight}; }
protected:
    // Every text of the header and footer is drawn here.
    virtual int DrawPrintText(plat::Dc* dc, const std::string& text, plat::Rect& rc, unsigned format);
public:
    // The program's top-level main window, found once and kept while it lives.
    static plat::Window* GetTopLevelMainWindow();
    // Scrolls by the size; with doScroll a scroll that happened is painted at once. Whether it
    // scrolled (never, while the scroll size is the client size).
    bool OnScrollBy(plat::Size size, bool doScroll);
    // The child with paneId fills the client area (a view has no control bars of its own).
    void RepositionBars(std::uint32_t first, std::uint32_t last, std::uint32_t paneId);

private:
    // The K-line figure of the main pane container (the active figure first when asked).
    class CKtMinuteFigure* FindKLineFigure(bool activeFirst);
    // Writes the drawings file of the K-line figure for the current instrument.
    void SaveDrawings(bool activeFirst);
    std::intptr_t OpenTradingWindow(const DrawLineRequest& record);
};
