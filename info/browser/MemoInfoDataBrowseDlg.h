// The memo browser: the user's notes about an instrument, listed in the order they were made,
// with the selected note's title, date and text to edit; files under Memo/<code>/.
#pragma once

#include "common/instruments/CodeInfo.h"
#include "common/instruments/MemoIndexRecord.h"
#include "controls/OstBaseDialog.h"
#include "controls/OstListCtrlBase.h"
#include "info/RichEditViewExt.h"
#include "platform/controls/DateTimeCtrl.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace plat {
class ComboBox;
}

inline constexpr std::uint32_t IDD_MEMO_BROWSER = 10093;
// The controls of the dialog.
inline constexpr int kMemoSubjectEdit = 2001;
inline constexpr int kMemoDatePicker = 10259;
inline constexpr int kMemoTextArea = 10260;
inline constexpr int kMemoSaveButton = 10241;
inline constexpr int kMemoMoreButton = 10261;
inline constexpr int kMemoNewButton = 10191;
inline constexpr int kMemoDeleteButton = 10190;
inline constexpr int kMemoPrevButton = 10193;
inline constexpr int kMemoNextButton = 10194;
inline constexpr int kMemoList = 10158;
inline constexpr int kMemoCodeCombo = 10264;
inline constexpr int kMemoAutoSaveCheck = 10265;
inline constexpr int kMemoTextBoxId = 256;
inline constexpr int kMemoTitleBoxId = 512;
// The text a note is saved with when its box is empty.
inline constexpr const char* kMemoEmptyText = "请输入";

// Registers the dialog's template once.
void RegisterMemoBrowserResources();

class CMemoInfoDataBrowseDlg : public COstBaseDialog {
public:
    // Creates the window from its template, centred on the parent; with a code, that
    // instrument's notes are shown (listOnly: the index is not read).
    CMemoInfoDataBrowseDlg(plat::Window* parent, COstBaseDialog** ownerSlot, const CodeInfo* code, bool listOnly);
    ~CMemoInfoDataBrowseDlg() override;
    CMemoInfoDataBrowseDlg(const CMemoInfoDataBrowseDlg&) = delete;
    CMemoInfoDataBrowseDlg& operator=(const CMemoInfoDataBrowseDlg&) = delete;

    // A code (when given) becomes the instrument shown; then the list is read again.
    void SetInstrument(const CodeInfo* code, bool listOnly);
    void RefreshList(bool listOnly);
    // Reads the instrument's index into the list; whether the file opened.
    bool LoadIndex();
    // Writes the list's saved notes as the index (removing the instrument's folder when no note
    // is left); whether anything was saved or deleted.
    bool SaveIndex();
    std::string LoadText(const MemoIndexRecord* record) const;
    // -1 without a record, 0 when the file cannot be written, 1 when it is saved.
    int SaveText(MemoIndexRecord* record, const std::string& text);
    // Saves the boxes as the selected note (a new one when no row is selected).
    void SaveCurrent(bool keepDate);
    void UpdateButtons(const MemoIndexRecord* record);

    // The buttons' actions.
    void OnNewNote();
    void OnDeleteNote(bool ask = true);
    void OnMoreRecords();
    void OnCodeChosen();
    void OnCloseDialog();
    // Text chosen elsewhere: the boxes take it as a new note, unsaved until 保存 or 关闭.
    void TakeSelection(const std::string& text);

    // The folder of the notes (Memo/) and the note files of a record.
    static std::string MemoFolder();
    std::string IndexPath() const;
    std::string TextPath(const MemoIndexRecord* record) const;

    const CodeInfo& GetCode() const { return m_code; }
    COstListCtrlBase& GetList() { return m_list; }
    CRichEditViewExt* GetTextBox() const { return m_pTextEdit.get(); }
    CRichEditViewExt* GetTitleBox() const { return m_pTitleEdit.get(); }
    plat::DateTimeCtrl& GetDatePicker() { return m_datePicker; }
    plat::ComboBox* GetCodeCombo() const;
    MemoIndexRecord* SelectedRecord() const;
    bool IsCompact() const { return m_bCompact != 0; }

protected:
    bool OnInitDialog() override;
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;
    bool onNotify(plat::WParam w, plat::NotifyHeader* header, plat::LParam* result) override;
    plat::LParam windowProc(plat::MsgId msg, plat::WParam w, plat::LParam l) override;
    bool preTranslateMessage(plat::Msg& msg) override;
    void onSize(std::uint32_t type, int cx, int cy) override;
    void OnCancel() override;

private:
    // Saves the boxes as the record (a new one for null), keeping its date when asked.
    void SaveBoxesInto(MemoIndexRecord* record, bool keepDate);
    bool BoxesHoldText() const;
    // Now, or the next second no listed note was made in.
    std::int32_t UniqueCreatedTime() const;
    void FillCodeCombo();
    void AddCodeEntry(const std::string& code);
    void Layout();
    // Shows a record in the boxes (none: empty boxes, today's date).
    void ShowRecord(MemoIndexRecord* record);
    void OnRowSelected(MemoIndexRecord* record);
    void OnContentChanged();
    void AddRow(MemoIndexRecord* record);
    void UpdateRow(int row, const MemoIndexRecord* record);
    void SelectRow(int row);
    void RefreshActivePage() const;
    std::int32_t PickerDate() const;
    std::string CodeText() const;

    COstListCtrlBase m_list;
    plat::DateTimeCtrl m_datePicker;
    std::unique_ptr<CRichEditViewExt> m_pTextEdit;
    std::unique_ptr<CRichEditViewExt> m_pTitleEdit;
    CodeInfo m_code{0x1201, "000001"};
    std::vector<std::unique_ptr<MemoIndexRecord>> m_pRecords;
    std::uint8_t m_bListOnly = 0;
    std::int16_t m_bCompact = 0;
    std::string m_strText;
    // The record the boxes show: a change of the selection saves into it, not into the row
    // that has just been selected.
    MemoIndexRecord* m_pShown = nullptr;
    int m_nQuiet = 0;
};

// The one memo browser: made on first use under the parent, then handed the code (a 6-character
// instrument code, or empty to keep the one shown) and shown (hidden with hide, restored when
// minimised). A selection (text chosen in another window) is put in the text box as a new note.
// Null when it could not be made.
CMemoInfoDataBrowseDlg* OpenMemoBrowser(plat::WindowId parent, const std::string& code, bool listOnly, bool hide,
                                        const std::string& selection = {});
// The open memo browser, or null.
CMemoInfoDataBrowseDlg* GetMemoBrowser();
// Registers the opener of the name "CMemoInfoDataBrowseDlg": the active page's instrument.
void RegisterMemoBrowserOpener();
