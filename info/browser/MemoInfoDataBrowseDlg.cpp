#include "info/browser/MemoInfoDataBrowseDlg.h"

#include "host/Messages.h"
#include "common/DateNumbers.h"
#include "common/FolderBuilder.h"
#include "common/RunLog.h"
#include "common/instruments/StockLookup.h"
#include "common/instruments/StockUserInfo.h"
#include "formula/data/DragDataInfo.h"
#include "host/DialogKeyLookup.h"
#include "host/DialogOpeners.h"
#include "host/WorkspacePages.h"
#include "platform/base/Path.h"
#include "platform/base/Text.h"
#include "platform/base/Time.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/MessageBox.h"
#include "platform/controls/Resources.h"
#include "platform/paint/Dc.h"
#include "platform/paint/DcSelect.h"
#include "platform/ui/Input.h"
#include "platform/ui/Ipc.h"
#include "host/PageAccess.h"
#include "host/PaneHost.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kFolderMemo = 13;
constexpr const char* kDefaultName = "default";
constexpr const char* kCaption = "备忘录";
constexpr const char* kDeletePrompt = "你确定要删除此项？";
constexpr const char* kDeleteCaption = "提示";
constexpr int kListTypeReportsSelection = 21;
constexpr std::uint32_t kSelectedFocused = plat::LVIS_SELECTED | plat::LVIS_FOCUSED;
// The columns take parts of the client width less 20 pixels; at a resize they follow the width
// of "A" in the dialog font.
constexpr int kColumnSlack = 20;
constexpr int kCompactGap = 2;
constexpr int kFullFormBelowList = 32;

// The open memo browser; the dialog clears it when its window goes.
COstBaseDialog* g_pMemoBrowser = nullptr;

// Whether the window is the control or lies inside it (the edit of a combo box, the field of
// a picker).
bool IsIn(plat::WindowId window, const plat::Window& control)
{
    for (plat::Window* w = plat::Window::fromId(window); w; w = w->parent())
        if (w == &control) return true;
    return false;
}

plat::DialogTemplate MemoTemplate()
{
    RegisterMemoBrowserResources();
    return plat::resources::dialog(IDD_MEMO_BROWSER).value_or(plat::DialogTemplate{});
}

// The entry of a code in the combo box: the code, then the instrument's name when it is known.
std::string CodeEntryText(const std::string& code)
{
    const std::string six = code.substr(0, CodeInfo::kCodeLength);
    StockUserInfo* stock = FindStockByCode(six, 0);
    const std::string name = stock ? stock->GetName() : std::string();
    return name.empty() ? six : six + " " + name;
}

// The instrument of a code text: its table entry's key when it is known, else the code alone.
CodeInfo CodeOfText(const std::string& code)
{
    const std::string six = code.substr(0, CodeInfo::kCodeLength);
    if (StockUserInfo* stock = FindStockByCode(six, 0)) return stock->key;
    return CodeInfo(0, six);
}

std::string DateText(std::int32_t date)
{
    int y = 0, m = 0, d = 0;
    if (!plat::unpackDate(date, y, m, d)) return {};
    char text[16];
    std::snprintf(text, sizeof text, "%04d/%02d/%02d", y, m, d);
    return text;
}

std::int32_t Today() { return TimeToDateNumber(plat::nowUtc()); }

// The first line of a text, cut to what fits the 64-byte title field.
std::string TitleOfText(const std::string& text)
{
    const std::string line = text.substr(0, text.find_first_of("\r\n"));
    const std::string gbk = plat::toGbk(line);
    return plat::fromGbk(plat::gbkCut(gbk, MemoIndexRecord::kTitleBytes));
}

} // namespace

void RegisterMemoBrowserResources()
{
    static bool done = false;
    if (done) return;
    done = true;
    plat::DialogTemplate t;
    t.id = IDD_MEMO_BROWSER;
    t.caption = "备忘录浏览器";
    t.rect = {0, 0, 282, 249};
    t.style = plat::WS_POPUP | plat::WS_CAPTION | plat::WS_SYSMENU | plat::WS_THICKFRAME | plat::WS_MINIMIZEBOX;
    t.fontFace = "宋体";
    t.fontPointSize = 9;
    t.ltext("主题:", plat::IDC_STATIC, {7, 9, 22, 8});
    t.editText(kMemoSubjectEdit, {32, 7, 120, 13});
    t.ltext("时间:", plat::IDC_STATIC, {158, 9, 20, 8});
    t.add(plat::DlgItemKind::DateTime, kMemoDatePicker, "", {180, 7, 95, 13}, 0x00010000);
    t.add(plat::DlgItemKind::Static, kMemoTextArea, "", {7, 24, 268, 108});
    t.pushButton("保存(&S)", kMemoSaveButton, {7, 138, 44, 14});
    t.pushButton("新建(&N)", kMemoNewButton, {55, 138, 44, 14});
    t.pushButton("删除(&D)", kMemoDeleteButton, {103, 138, 44, 14});
    t.pushButton("更多记录(&H)", kMemoMoreButton, {151, 138, 56, 14});
    t.pushButton("前", kMemoPrevButton, {209, 138, 10, 14});
    t.pushButton("后", kMemoNextButton, {219, 138, 10, 14});
    t.pushButton("关闭(&C)", plat::IDCANCEL, {231, 138, 44, 14});
    t.add(plat::DlgItemKind::ListView, kMemoList, "", {7, 156, 268, 68},
          plat::LVS_REPORT | plat::LVS_SINGLESEL | plat::LVS_SHOWSELALWAYS | 0x00010000, 0x00000200);
    t.ltext("查找代码(&F):", plat::IDC_STATIC, {7, 232, 52, 8});
    t.comboBox(kMemoCodeCombo, {60, 230, 110, 100}, plat::CBS_DROPDOWN | plat::WS_VSCROLL);
    t.checkBox("自动保存(&U)", kMemoAutoSaveCheck, {180, 231, 60, 10});
    plat::resources::addDialog(t);
}

// ---------------------------------------------------------------------------------------------
// Creation

CMemoInfoDataBrowseDlg::CMemoInfoDataBrowseDlg(plat::Window* parent, COstBaseDialog** ownerSlot, const CodeInfo* code,
                                               bool listOnly)
    : COstBaseDialog(MemoTemplate(), parent)
{
    SetOwnerSlot(ownerSlot);
    if (code) m_code = *code;
    m_bListOnly = listOnly ? 1 : 0;
    bindControl(kMemoList, m_list);
    bindControl(kMemoDatePicker, m_datePicker);
    if (!Create(parent)) return;
    if (parent && parent->exists()) {
        const plat::Rect p = parent->windowRect();
        const plat::Rect me = windowRect();
        const int x = p.left + (p.width() - me.width()) / 2;
        const int y = p.top + (p.height() - me.height()) / 2;
        setWindowPos(0, x, y, 0, 0, plat::SWP_NOSIZE | plat::SWP_NOZORDER);
    }
}

CMemoInfoDataBrowseDlg::~CMemoInfoDataBrowseDlg() = default;

bool CMemoInfoDataBrowseDlg::OnInitDialog()
{
    const plat::DateTime first{1978, 1, 1};
    const plat::DateTime last{2038, 1, 1};
    m_datePicker.setRange(&first, &last);
    m_datePicker.setFormat("yyyy-MM-dd dddd");
    m_list.SetListType(kListTypeReportsSelection);
    auto makeBox = [this](int id, int area, std::uint32_t style) {
        auto box = std::make_unique<CRichEditViewExt>();
        plat::Window* place = item(area);
        const plat::Rect r = place ? place->rectInParent() : plat::Rect{};
        if (!box->create(style | plat::WS_CHILD | plat::WS_VISIBLE | plat::WS_TABSTOP, r, *this, std::uint32_t(id),
                         plat::WS_EX_CLIENTEDGE))
            return std::unique_ptr<CRichEditViewExt>();
        box->setFont(dialogFont());
        return box;
    };
    m_pTextEdit = makeBox(kMemoTextBoxId, kMemoTextArea, plat::ES_MULTILINE | plat::WS_VSCROLL | plat::ES_WANTRETURN);
    m_pTitleEdit = makeBox(kMemoTitleBoxId, kMemoSubjectEdit, plat::ES_AUTOHSCROLL | plat::ES_WANTRETURN);
    for (int hidden : {kMemoPrevButton, kMemoNextButton, kMemoAutoSaveCheck, kMemoTextArea})
        if (plat::Window* w = item(hidden)) w->show(plat::SW_HIDE);
    FillCodeCombo();
    Layout();
    UpdateButtons(nullptr);
    m_bCompact = 0;
    return true;
}

plat::ComboBox* CMemoInfoDataBrowseDlg::GetCodeCombo() const { return itemAs<plat::ComboBox>(kMemoCodeCombo); }

std::string CMemoInfoDataBrowseDlg::MemoFolder() { return GetUserDataPath(kFolderMemo); }

std::string CMemoInfoDataBrowseDlg::CodeText() const
{
    const std::string code = m_code.codeText();
    // A code that could name another folder reads and writes nothing of its own.
    return plat::isSafeFileName(code) ? code : std::string();
}

std::string CMemoInfoDataBrowseDlg::IndexPath() const
{
    const std::string code = CodeText();
    const std::string name = code.empty() ? kDefaultName : code;
    return MemoFolder() + name + "/" + name + ".idx";
}

std::string CMemoInfoDataBrowseDlg::TextPath(const MemoIndexRecord* record) const
{
    const std::string code = CodeText();
    if (code.empty() || !record) return MemoFolder() + kDefaultName + "/" + kDefaultName + ".cnt";
    return MemoFolder() + code + "/" + std::to_string(record->created) + ".cnt";
}

// ---------------------------------------------------------------------------------------------
// The instrument and its index

void CMemoInfoDataBrowseDlg::SetInstrument(const CodeInfo* code, bool listOnly)
{
    if (code) {
        m_code = *code;
        const std::string entry = CodeEntryText(m_code.codeText());
        if (plat::ComboBox* combo = GetCodeCombo()) combo->setText(entry);
        setText(std::string(kCaption) + " [ " + entry + " ] ");
    }
    RefreshList(listOnly);
}

void CMemoInfoDataBrowseDlg::RefreshList(bool listOnly)
{
    ++m_nQuiet;
    m_list.deleteAllItems();
    if (m_pTextEdit) m_pTextEdit->setText({});
    if (m_pTitleEdit) m_pTitleEdit->setText({});
    setDlgItemText(kMemoSubjectEdit, {});
    m_pShown = nullptr;
    m_strText.clear();
    --m_nQuiet;
    m_bListOnly = listOnly ? 1 : 0;
    if (listOnly) return;
    if (m_list.columnCount() == 0) {
        const int width = std::max(0, m_list.clientRect().width() - kColumnSlack);
        m_list.insertColumn(0, "时间", plat::LVCFMT_LEFT, width * 2 / 10);
        m_list.insertColumn(0, "标题", plat::LVCFMT_LEFT, width * 8 / 10);
    }
    LoadIndex();
}

bool CMemoInfoDataBrowseDlg::LoadIndex()
{
    const std::string path = IndexPath();
    std::string bytes;
    if (!plat::readFile(path, bytes)) {
        // A missing index is made empty where its folder exists; the folder is not made here.
        if (plat::fileExists(path) || !plat::dirExists(plat::folderOf(path))) return false;
        if (!plat::writeFileAtomic(path, {})) return false;
    }
    const std::size_t n = bytes.size() / MemoIndexRecord::kImageSize;
    for (std::size_t i = 0; i < n; ++i) {
        auto record = std::make_unique<MemoIndexRecord>(MemoIndexRecord::FromBytes(
            reinterpret_cast<const std::uint8_t*>(bytes.data()) + i * MemoIndexRecord::kImageSize));
        MemoIndexRecord* shown = record.get();
        m_pRecords.push_back(std::move(record));
        AddRow(shown);
    }
    if (m_list.getItemCount() > 0) SelectRow(0);
    return true;
}

bool CMemoInfoDataBrowseDlg::SaveIndex()
{
    const std::string code = CodeText();
    bool done = false;
    if (m_list.getItemCount() == 0) {
        const std::string folder = MemoFolder() + code;
        if (!code.empty() && plat::dirExists(folder)) {
            // Links inside are removed, never followed: nothing outside the folder goes.
            done = plat::removeTree(folder);
            if (!done) WriteRunLog("memo: cannot remove " + folder);
        }
    } else {
        const std::string folder = MemoFolder() + (code.empty() ? kDefaultName : code);
        if (!plat::dirExists(folder)) {
            plat::makeDirs(folder);
            if (!code.empty()) AddCodeEntry(code);
        }
        std::string image;
        for (int row = 0; row < m_list.getItemCount(); ++row) {
            auto* record = reinterpret_cast<MemoIndexRecord*>(m_list.getItemData(row));
            if (!record || record->state == MemoIndexRecord::kNew) continue;
            record->state = MemoIndexRecord::kSaved;
            image += record->ToBytes();
        }
        // Written whole: a failure keeps the index that was there.
        done = plat::writeFileAtomic(IndexPath(), image);
        if (!done) WriteRunLog("memo: cannot write " + IndexPath());
    }
    if (done) RefreshActivePage();
    return done;
}

void CMemoInfoDataBrowseDlg::RefreshActivePage() const
{
    PageAccess* page = WorkspaceCurrentPage();
    if (!page || page->GetLinkedObject()) return;
    StockUserInfo* stock = page->PagePane()->GetCurrentStock();
    if (!stock || stock->key.codeText() != m_code.codeText()) return;
    page->RefreshPage(int(plat::registerMessage(kMsgCompileUpdateData)), 0);
}

// ---------------------------------------------------------------------------------------------
// Note texts

std::string CMemoInfoDataBrowseDlg::LoadText(const MemoIndexRecord* record) const
{
    if (!record) return {};
    std::string bytes;
    if (!plat::readFile(TextPath(record), bytes)) return {};
    return plat::textFileToUtf8(bytes);
}

int CMemoInfoDataBrowseDlg::SaveText(MemoIndexRecord* record, const std::string& text)
{
    if (!record) return -1;
    const std::string path = TextPath(record);
    // The first note of an instrument makes its folder, which the code box then lists.
    if (!plat::dirExists(plat::folderOf(path))) {
        plat::makeDirs(plat::folderOf(path));
        AddCodeEntry(CodeText());
    }
    if (!plat::writeFileAtomic(path, text)) {
        WriteRunLog("memo: cannot write " + path);
        return 0;
    }
    record->state = MemoIndexRecord::kSaved;
    UpdateButtons(record);
    return 1;
}

void CMemoInfoDataBrowseDlg::SaveCurrent(bool keepDate)
{
    const int row = m_list.getNextItem(-1, plat::LVNI_SELECTED);
    SaveBoxesInto(row >= 0 ? reinterpret_cast<MemoIndexRecord*>(m_list.getItemData(row)) : nullptr, keepDate);
}

void CMemoInfoDataBrowseDlg::SaveBoxesInto(MemoIndexRecord* record, bool keepDate)
{
    std::string text = m_pTextEdit ? m_pTextEdit->text() : std::string();
    if (text.empty()) text = kMemoEmptyText;
    m_strText = text;
    std::string title = m_pTitleEdit ? m_pTitleEdit->text() : std::string();
    if (title.empty()) {
        title = TitleOfText(text);
        ++m_nQuiet;
        if (m_pTitleEdit) m_pTitleEdit->setText(title);
        --m_nQuiet;
    }
    std::unique_ptr<MemoIndexRecord> made;
    if (!record) {
        made = std::make_unique<MemoIndexRecord>();
        made->created = UniqueCreatedTime();
        record = made.get();
    }
    if (!keepDate) record->dateNumber = PickerDate();
    record->title = plat::fromGbk(plat::gbkCut(plat::toGbk(title), MemoIndexRecord::kTitleBytes));
    if (SaveText(record, text) <= 0) return;
    if (made) {
        m_pRecords.push_back(std::move(made));
        AddRow(record);
        SelectRow(m_list.getItemCount() - 1);
    } else if (const int row = m_list.findItemByData(reinterpret_cast<std::uintptr_t>(record)); row >= 0) {
        UpdateRow(row, record);
    }
}

std::int32_t CMemoInfoDataBrowseDlg::UniqueCreatedTime() const
{
    // Each note names its own text file: a note made in the same second as another of the
    // instrument moves on to the next free second.
    std::int32_t created = std::int32_t(plat::nowUtc());
    auto taken = [this](std::int32_t t) {
        for (int row = 0; row < m_list.getItemCount(); ++row)
            if (auto* r = reinterpret_cast<MemoIndexRecord*>(m_list.getItemData(row)); r && r->created == t) return true;
        return false;
    };
    while (taken(created)) ++created;
    return created;
}

bool CMemoInfoDataBrowseDlg::BoxesHoldText() const
{
    return (m_pTitleEdit && !m_pTitleEdit->text().empty()) || (m_pTextEdit && !m_pTextEdit->text().empty());
}

void CMemoInfoDataBrowseDlg::UpdateButtons(const MemoIndexRecord* record)
{
    if (plat::Window* save = item(kMemoSaveButton)) save->enable(BoxesHoldText());
    if (plat::Window* del = item(kMemoDeleteButton)) del->enable(record != nullptr);
}

// ---------------------------------------------------------------------------------------------
// Rows

void CMemoInfoDataBrowseDlg::AddRow(MemoIndexRecord* record)
{
    const int row = m_list.insertItem(m_list.getItemCount(), record->title);
    m_list.setItemText(row, 1, DateText(record->dateNumber));
    m_list.setItemData(row, reinterpret_cast<std::uintptr_t>(record));
}

void CMemoInfoDataBrowseDlg::UpdateRow(int row, const MemoIndexRecord* record)
{
    m_list.setItemText(row, 0, record->title);
    m_list.setItemText(row, 1, DateText(record->dateNumber));
}

void CMemoInfoDataBrowseDlg::SelectRow(int row)
{
    if (row < 0 || row >= m_list.getItemCount()) return;
    m_list.setItemState(row, kSelectedFocused, kSelectedFocused);
    m_list.ensureVisible(row);
}

MemoIndexRecord* CMemoInfoDataBrowseDlg::SelectedRecord() const
{
    const int row = m_list.getNextItem(-1, plat::LVNI_SELECTED);
    return row >= 0 ? reinterpret_cast<MemoIndexRecord*>(m_list.getItemData(row)) : nullptr;
}

std::int32_t CMemoInfoDataBrowseDlg::PickerDate() const
{
    const plat::DateTime t = m_datePicker.getTime();
    return plat::isValidDate(t.year, t.month, t.day) ? plat::packDate(t) : Today();
}

void CMemoInfoDataBrowseDlg::ShowRecord(MemoIndexRecord* record)
{
    ++m_nQuiet;
    m_pShown = record;
    m_strText = LoadText(record);
    if (m_pTextEdit) m_pTextEdit->setText(m_strText);
    const std::string title = record ? record->title : std::string();
    if (m_pTitleEdit) m_pTitleEdit->setText(title);
    setDlgItemText(kMemoSubjectEdit, title);
    const std::int32_t date = record && record->dateNumber ? record->dateNumber : Today();
    m_datePicker.setTime(plat::fromPacked(date, 0));
    --m_nQuiet;
}

void CMemoInfoDataBrowseDlg::OnRowSelected(MemoIndexRecord* record)
{
    // The boxes still show the record selected before: a change of it is saved into it.
    if (m_pShown && m_pShown != record && m_pShown->state == MemoIndexRecord::kChanged) SaveBoxesInto(m_pShown, true);
    if (record || m_list.getNextItem(-1, plat::LVNI_SELECTED) < 0) ShowRecord(record);
    UpdateButtons(record);
}

void CMemoInfoDataBrowseDlg::OnContentChanged()
{
    if (m_nQuiet || !m_pTitleEdit || m_pTitleEdit->text().empty()) return;
    MemoIndexRecord* record = SelectedRecord();
    if (record && record->state != MemoIndexRecord::kNew) {
        const bool changed = m_pTitleEdit->text() != record->title || PickerDate() != record->dateNumber ||
                             (m_pTextEdit && m_pTextEdit->text() != m_strText);
        if (changed) record->state = MemoIndexRecord::kChanged;
    }
    UpdateButtons(record);
}

// ---------------------------------------------------------------------------------------------
// Buttons

void CMemoInfoDataBrowseDlg::OnNewNote()
{
    // What the boxes hold before there is a note becomes the first one.
    if (m_list.getItemCount() == 0) SaveCurrent(false);
    auto record = std::make_unique<MemoIndexRecord>();
    record->created = UniqueCreatedTime();
    const plat::DateTime shown = m_datePicker.getTime();
    record->dateNumber = plat::isValidDate(shown.year, shown.month, shown.day) ? plat::packDate(shown) : Today();
    MemoIndexRecord* added = record.get();
    m_pRecords.push_back(std::move(record));
    AddRow(added);
    SelectRow(m_list.getItemCount() - 1);
    added->state = MemoIndexRecord::kNew;
    UpdateButtons(added);
    if (plat::Window* title = m_pTitleEdit ? static_cast<plat::Window*>(m_pTitleEdit.get()) : item(kMemoSubjectEdit)) {
        title->setFocus();
        if (m_pTitleEdit) m_pTitleEdit->setSel(0, -1);
    }
}

void CMemoInfoDataBrowseDlg::OnDeleteNote(bool ask)
{
    const int row = m_list.getNextItem(-1, plat::LVNI_SELECTED);
    if (row < 0) return;
    if (ask && plat::messageBox(this, kDeletePrompt, kDeleteCaption, plat::MB_YESNO | plat::MB_ICONQUESTION) != plat::IDYES)
        return;
    const int count = m_list.getItemCount();
    const int neighbour = row == count - 1 ? row - 1 : row + 1;
    if (neighbour >= 0 && neighbour < count)
        ShowRecord(reinterpret_cast<MemoIndexRecord*>(m_list.getItemData(neighbour)));
    // The record stays in memory and its text file on disk; the next index leaves it out.
    ++m_nQuiet;
    m_list.deleteItem(row);
    --m_nQuiet;
    SelectRow(row > 0 ? row - 1 : 0);
    if (m_list.getNextItem(-1, plat::LVNI_SELECTED) < 0) ShowRecord(nullptr);
    UpdateButtons(SelectedRecord());
}

void CMemoInfoDataBrowseDlg::OnMoreRecords()
{
    m_bCompact = m_bCompact ? 0 : 1;
    Layout();
    if (m_bCompact) {
        m_list.setFocus();
        return;
    }
    const plat::WindowId focus = plat::Window::focus();
    if (focus == id() || focus == m_list.id() || focus == 0) {
        if (m_pTitleEdit) {
            m_pTitleEdit->setFocus();
            m_pTitleEdit->setSel(0, -1);
        }
    }
}

void CMemoInfoDataBrowseDlg::OnCodeChosen()
{
    plat::ComboBox* combo = GetCodeCombo();
    if (!combo) return;
    const int chosen = combo->getCurSel();
    if (chosen < 0) return;
    const CodeInfo code = CodeOfText(combo->getLBText(chosen));
    if (code.codeText() == m_code.codeText()) return;
    if (MemoIndexRecord* record = SelectedRecord(); record && record->state == MemoIndexRecord::kChanged)
        SaveCurrent(false);
    SaveIndex();
    SetInstrument(&code, false);
}

void CMemoInfoDataBrowseDlg::OnCloseDialog()
{
    MemoIndexRecord* record = SelectedRecord();
    if ((record && record->state == MemoIndexRecord::kChanged) || BoxesHoldText()) SaveCurrent(false);
    SaveIndex();
    ++m_nQuiet;
    m_list.deleteAllItems();
    m_pShown = nullptr;
    m_pRecords.clear();
    if (m_pTextEdit) m_pTextEdit->destroy();
    if (m_pTitleEdit) m_pTitleEdit->destroy();
    --m_nQuiet;
    COstBaseDialog::OnCancel();
}

void CMemoInfoDataBrowseDlg::OnCancel() { OnCloseDialog(); }

// ---------------------------------------------------------------------------------------------
// The code box

void CMemoInfoDataBrowseDlg::AddCodeEntry(const std::string& code)
{
    plat::ComboBox* combo = GetCodeCombo();
    if (!combo || code.empty()) return;
    const std::string six = code.substr(0, CodeInfo::kCodeLength);
    for (int i = 0; i < combo->getCount(); ++i)
        if (combo->getLBText(i).substr(0, CodeInfo::kCodeLength) == six) return;
    combo->addString(CodeEntryText(six));
}

void CMemoInfoDataBrowseDlg::FillCodeCombo()
{
    for (const plat::DirEntry& entry : plat::listDir(MemoFolder()))
        if (entry.isDir) AddCodeEntry(entry.name);
}

// ---------------------------------------------------------------------------------------------
// Layout

void CMemoInfoDataBrowseDlg::Layout()
{
    if (plat::Window* subject = item(kMemoSubjectEdit)) {
        if (m_pTitleEdit) m_pTitleEdit->moveWindow(subject->rectInParent());
        subject->show(plat::SW_HIDE);
    }
    if (plat::Window* area = item(kMemoTextArea))
        if (m_pTextEdit) m_pTextEdit->moveWindow(area->rectInParent());
    const plat::Rect list = m_list.rectInParent();
    const plat::Rect outer = windowRect();
    const plat::Rect client = clientRect();
    // The frame around the client area (caption and borders) is kept.
    const int frame = outer.height() - client.height();
    const int clientHeight = m_bCompact ? list.top - kCompactGap : list.bottom + kFullFormBelowList;
    setWindowPos(0, 0, 0, outer.width(), clientHeight + frame, plat::SWP_NOMOVE | plat::SWP_NOZORDER);
    if (!m_bCompact && m_list.columnCount() >= 2) {
        plat::ClientDc cdc(*this);
        plat::FontSelect font(cdc.dc(), &dialogFont());
        const int a = std::max(1, cdc.dc().getTextExtent("A").cx);
        m_list.setColumnWidth(0, std::max(0, client.width() - 26 * a - kColumnSlack));
        m_list.setColumnWidth(1, 15 * a);
    }
}

void CMemoInfoDataBrowseDlg::onSize(std::uint32_t type, int cx, int cy)
{
    COstBaseDialog::onSize(type, cx, cy);
    if (cx == 0 && cy == 0) return;
    if (m_nQuiet) return;
    ++m_nQuiet;
    Layout();
    --m_nQuiet;
}

// ---------------------------------------------------------------------------------------------
// Messages

bool CMemoInfoDataBrowseDlg::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    switch (id) {
    case kMemoNewButton: if (code == plat::BN_CLICKED) OnNewNote(); return true;
    case kMemoSaveButton: if (code == plat::BN_CLICKED) SaveCurrent(false); return true;
    case kMemoDeleteButton: if (code == plat::BN_CLICKED) OnDeleteNote(); return true;
    case kMemoMoreButton: if (code == plat::BN_CLICKED) OnMoreRecords(); return true;
    case kMemoPrevButton:
    case kMemoNextButton:
        if (code == plat::BN_CLICKED) {
            const int row = m_list.getNextItem(-1, plat::LVNI_SELECTED);
            SelectRow(id == kMemoPrevButton ? row - 1 : row + 1);
            m_list.setFocus();
        }
        return true;
    case kMemoCodeCombo:
        if (code == plat::CBN_SELCHANGE) OnCodeChosen();
        return true;
    case kMemoSubjectEdit:
    case kMemoTextBoxId:
    case kMemoTitleBoxId:
        if (code == plat::EN_CHANGE) OnContentChanged();
        return true;
    default: return COstBaseDialog::onCommand(id, code, from);
    }
}

bool CMemoInfoDataBrowseDlg::onNotify(plat::WParam w, plat::NotifyHeader* header, plat::LParam* result)
{
    if (header && header->idFrom == std::uint32_t(kMemoDatePicker) && header->code == plat::DTN_DATETIMECHANGE) {
        OnContentChanged();
        return true;
    }
    return COstBaseDialog::onNotify(w, header, result);
}

plat::LParam CMemoInfoDataBrowseDlg::windowProc(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg == kListOwnerMessage) {
        if (w == plat::WParam(kListTypeReportsSelection) && !m_nQuiet)
            OnRowSelected(reinterpret_cast<MemoIndexRecord*>(l));
        return 0;
    }
    if (msg >= plat::kRegisteredMessageFirst && msg == plat::registerMessage(kMsgCompileDragData)) {
        // The record is an address: only a sender in this process passes one.
        if (l == 0 || plat::Ipc::cameFromOutside(msg, w, l)) return 0;
        const auto* drag = reinterpret_cast<const formula::DragDataInfo*>(l);
        if (MemoIndexRecord* record = SelectedRecord(); record && record->state == MemoIndexRecord::kChanged)
            SaveCurrent(false);
        SaveIndex();
        const CodeInfo code = CodeInfo::fromBytes(drag->code);
        SetInstrument(&code, false);
        if (plat::ComboBox* combo = GetCodeCombo()) combo->setFocus();
        return 0;
    }
    return COstBaseDialog::windowProc(msg, w, l);
}

bool CMemoInfoDataBrowseDlg::preTranslateMessage(plat::Msg& msg)
{
    if (msg.message == plat::WM_KEYDOWN || msg.message == plat::WM_CHAR) {
        plat::ComboBox* combo = GetCodeCombo();
        const bool inCombo = combo && IsIn(msg.window, *combo);
        if (inCombo && ForwardKeyToKeyboardSpirit(this, &msg) != 0) return true;
    }
    if (msg.message != plat::WM_KEYDOWN) return COstBaseDialog::preTranslateMessage(msg);
    const bool ctrl = plat::getKeyState(plat::VK_CONTROL) < 0;
    if (msg.wParam == plat::VK_RETURN) {
        if (ctrl) {
            // As the close button; posted, so the key's own handling ends before the window goes.
            post(plat::WM_COMMAND, plat::IDCANCEL, 0);
            return true;
        }
        if (IsIn(msg.window, m_datePicker)) {
            if (m_pTextEdit) m_pTextEdit->setFocus();
            return true;
        }
        if (IsIn(msg.window, m_list)) {
            if (m_pTitleEdit) m_pTitleEdit->setFocus();
            return true;
        }
        if (plat::Window* subject = item(kMemoSubjectEdit); subject && msg.window == subject->id()) {
            nextDlgCtrl();
            return true;
        }
    }
    if (msg.wParam == plat::VK_DELETE && IsIn(msg.window, m_list)) {
        OnDeleteNote();
        return true;
    }
    return COstBaseDialog::preTranslateMessage(msg);
}

// ---------------------------------------------------------------------------------------------
// The opener

CMemoInfoDataBrowseDlg* GetMemoBrowser() { return static_cast<CMemoInfoDataBrowseDlg*>(g_pMemoBrowser); }

void CMemoInfoDataBrowseDlg::TakeSelection(const std::string& text)
{
    if (text.empty()) return;
    // Before the first note the boxes are that note; otherwise the text starts a new one.
    if (m_list.getItemCount() > 0) OnNewNote();
    if (m_pTextEdit) m_pTextEdit->setText(text);
    UpdateButtons(SelectedRecord());
}

CMemoInfoDataBrowseDlg* OpenMemoBrowser(plat::WindowId parent, const std::string& code, bool listOnly, bool hide,
                                        const std::string& selection)
{
    const bool given = !code.empty();
    const CodeInfo key = given ? CodeOfText(code) : CodeInfo();
    if (!g_pMemoBrowser) {
        auto dialog = std::make_unique<CMemoInfoDataBrowseDlg>(plat::Window::fromId(parent), &g_pMemoBrowser,
                                                               given ? &key : nullptr, listOnly);
        // A dialog without a window would never show: drop it, so the next call tries again.
        if (!dialog->exists()) return nullptr;
        g_pMemoBrowser = dialog.release();
    }
    CMemoInfoDataBrowseDlg* browser = GetMemoBrowser();
    browser->SetInstrument(given ? &key : nullptr, listOnly);
    if (!listOnly) browser->TakeSelection(selection);
    if (hide) browser->show(plat::SW_HIDE);
    else browser->ShowWindowEx(plat::SW_SHOW);
    return browser;
}

void RegisterMemoBrowserOpener()
{
    RegisterDialogOpener("CMemoInfoDataBrowseDlg", [](DialogRequest& request) {
        StockUserInfo* stock = request.instrument;
        const std::string code = stock ? stock->key.codeText() : std::string();
        const plat::WindowId parent = request.owner ? request.owner->id() : 0;
        return OpenMemoBrowser(parent, code, false, false) ? plat::IDOK : plat::IDCANCEL;
    });
}
