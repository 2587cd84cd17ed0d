// The information pop-up at the main window's bottom-right corner: a pushed info record
// (0x0906), an alarm hit or a caller's prompt, with a title out of "[…]" and the rest as body;
// a click opens what it announces. Pushed records are kept in the ring file PrompList.dat.
// Also the alarm lines of the formula library's alarm-text packets.
#pragma once

#include "common/instruments/StockUserInfo.h"
#include "controls/OstBaseDialog.h"
#include "platform/paint/Bitmap.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The pushed info record of answer 0x0906 (340 bytes, GBK text).
struct InfoPushRecord {
    static constexpr std::size_t kSize = 340;
    static constexpr std::size_t kIndexAt = 16;
    static constexpr std::size_t kPathAt = 20;
    static constexpr std::size_t kPathBytes = 75;
    static constexpr std::size_t kTextAt = 95;
    static constexpr std::size_t kTextBytes = 64;
    static constexpr std::uint16_t kAnswerType = 0x0906;

    std::array<std::uint8_t, kSize> bytes = {};

    std::int32_t ListIndex() const;
    // The display text (UTF-8 of at most 64 GBK bytes, ends at a NUL).
    std::string DisplayText() const;
    // The item's file path and its base name (no folder, no extension).
    std::string FilePath() const;
    std::string ItemName() const;
};

// One alarm line for the HTML notice pop-up.
struct AlartTextData {
    std::string text;
    StockUserInfo stock;
    std::int32_t value = 0;
    // The text is markup made of escaped parts (the alarm lines), not plain text.
    bool isMarkup = false;
};
// Appends the lines of an alarm-text packet of `length` bytes (int16 1 at 18, int32 total at
// 20, items {int32 kind, int32 length, data} from 24; kind 1 names an instrument of the stock
// table). The walk ends at an item that does not fit; names and texts are HTML-escaped. The
// number of lines in the array afterwards, 0 for a refused packet.
int BuildAlarmTextLines(const void* packet, std::size_t length, std::vector<std::unique_ptr<AlartTextData>>& lines);

class CDlgAutoInfoPrompt : public COstBaseDialog {
public:
    static constexpr std::uint32_t kDialogId = 139;
    static constexpr int kSecondId = 1007;
    static constexpr int kCloseId = 1008;
    static constexpr int kBodyId = 1011;
    static constexpr int kUnusedId = 1017;
    static constexpr int kBackgroundWidth = 304;
    static constexpr int kBackgroundHeight = 114;
    static constexpr int kCloseImageSize = 16;
    // Hit areas.
    static constexpr int kHitNone = 0;
    static constexpr int kHitBody = 1;
    static constexpr int kHitSecond = 7;
    static constexpr int kHitClose = 8;
    static constexpr const char* kPromptListFile = "PrompList.dat";
    static constexpr const char* kPromptSection = "PROMP";
    static constexpr int kPromptListCapacity = 20;
    static constexpr const char* kCallerTitle = "信息速递";
    static constexpr std::size_t kSignalExtraBytes = 4;
    static constexpr int kDragCodeShowStock = 0x1000;
    static constexpr int kDragCodeAlarmValue = 0x1017;
    static constexpr int kDragCodeOpenLink = 0x100B;

    // The pop-up of the owner (0: the program's), made when create is set; null otherwise or
    // when it can't be made.
    static CDlgAutoInfoPrompt* GetInstance(plat::WindowId owner, bool create);
    CDlgAutoInfoPrompt(plat::Window* parent);
    ~CDlgAutoInfoPrompt() override;

    // A caller's prompt: from now on the pop-up shows the caller's text under "信息速递" and a
    // click opens the link.
    void ShowPromptText(const std::string& text, const std::string& link, plat::Window* anchor = nullptr);
    // The text of an alarm hit, shown in place of the record's.
    void SetAlarmText(const std::string& text);
    // An alarm hit of an instrument: its line, the instrument and the 4 bytes forwarded on click.
    void AddSignalLine(const std::string& line, const StockUserInfo* stock, const std::uint8_t* extra);
    // Moves to the corner of the anchor (else the main window) and shows itself.
    void PlaceAtCorner();
    // 1 body, 8 close, 7 the second area, 0 elsewhere.
    int HitTest(plat::Point client) const;
    // Appends the record to PrompList.dat: 1 when done or without a user folder, 0 when the
    // file cannot be made.
    int SavePromptRecord();
    // The title and body the pop-up shows now.
    void GetShownTexts(std::string* title, std::string* body);

    // Temp/<user>/2/PrompList.dat; empty without a (safe) login user name.
    static std::string PromptListPath();
    using UserNameSource = std::function<std::string()>;
    static void SetUserNameSourceForTests(UserNameSource source);

    // Takes an info push answer handed over by the frame's answer handler.
    void OnCommData(const struct CommEventRecord* event);
    int GetAnswerCount() const { return m_nAnswers; }
    std::uint16_t GetLastAnswerType() const { return m_wLastType; }
    bool HasRecord() const { return m_nRecordReceived != 0; }
    const InfoPushRecord& GetRecord() const { return m_record; }
    bool HasSignal() const { return m_nStockMode != 0; }
    const StockUserInfo& SignalStock() const { return m_stock; }
    std::array<std::uint8_t, kSignalExtraBytes> SignalExtra() const;
    const std::vector<std::string>& Lines() const { return m_lines; }
    const plat::Rect& BodyRect() const { return m_bodyRect; }
    const plat::Rect& CloseRect() const { return m_closeRect; }
    const plat::Rect& SecondRect() const { return m_secondRect; }

protected:
    bool OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    void onPaint(plat::Dc& dc) override;
    void onLButtonDown(std::uint32_t flags, plat::Point p) override;
    bool onSetCursor(plat::WindowId window, int hitTest, std::uint32_t mouseMsg) override;
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;

private:
    void OpenPushedRecord();
    std::string ShownLine() const;

    InfoPushRecord m_record;
    plat::Bitmap m_background;
    plat::Bitmap m_closeImage;
    plat::Rect m_closeRect;
    plat::Rect m_secondRect;
    plat::Rect m_bodyRect;
    int m_nCallerMode = 0;
    int m_nRecordReceived = 0;
    std::string m_strText;
    std::string m_strLink;
    plat::WindowId m_anchor = 0;
    std::unique_ptr<plat::Font> m_pBodyFont;
    std::string m_strAlarmText;
    int m_nStockMode = 0;
    StockUserInfo m_stock;
    std::int32_t m_nStockValue = 0;
    int m_nAnswers = 0;
    std::uint16_t m_wLastType = 0;
    std::vector<std::string> m_lines;
};
