// The index-strip settings "指数条设置": the page period in seconds and four lists, one per slot
// of the strip, of the instruments of its pages in page order, six at most each.
#pragma once

#include "common/instruments/CodeInfo.h"
#include "controls/OstBaseDialog.h"
#include "dialogs/KtDragListBox.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class IndexStripEntries;
namespace formula {
struct DragDataInfo;
}
using formula::DragDataInfo;

inline constexpr std::uint32_t kIndexUserDefTemplate = 10166;

class CDlgIndexUserDef : public COstBaseDialog {
public:
    // A list whose rows are reordered by dragging within it.
    using ReorderList = CKtDragListBox;

    static constexpr int kSlots = 4;
    static constexpr int kListLimit = 6;
    static constexpr std::uint32_t kListIds[kSlots] = {10158, 16134, 10317, 33404};
    static constexpr std::uint32_t kAddId = 10066;
    static constexpr std::uint32_t kDeleteId = 10065;
    static constexpr std::uint32_t kSecondsEditId = 10036;

    // The instrument picker behind "添加": true and the key when one was chosen. The picker
    // dialog over this one unless replaced.
    using InstrumentPicker = std::function<bool(plat::Window* owner, CodeInfo& picked)>;
    static void SetInstrumentPicker(InstrumentPicker picker);

    // seconds: the period shown and edited (null: none, the edit stays empty and unread). The
    // dialog edits the strip given, else the program's.
    explicit CDlgIndexUserDef(int* seconds = nullptr, plat::Window* owner = nullptr, IndexStripEntries* strip = nullptr);
    ~CDlgIndexUserDef() override;

    // The lists from the strip: each slot's pages 0 to 5, empty entries skipped.
    void LoadLists(const IndexStripEntries& strip);
    std::array<std::vector<CodeInfo>, kSlots>& Lists() { return m_lists; }
    int* Seconds() const { return m_pSeconds; }
    // OK: each list (at most six) into its slot's entries from page 0, the rest cleared, every
    // quote snapshot zeroed. An instrument the stock table doesn't know keeps its key.
    void ApplyLists(IndexStripEntries& strip) const;

    // The list that takes drops and buttons, -1 for none.
    void SetCurrentList(int slot);
    int GetCurrentList() const { return m_nCurrent; }
    ReorderList& GetList(int slot) { return m_listBoxes[std::size_t(slot)]; }
    // An instrument dropped or picked: 0 when refused or already listed (then selected).
    int OnCompileDragData(const DragDataInfo* info);
    void OnAdd();
    void OnDelete();

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;
    void describeModal(plat::ModalRequest& req) const override;

private:
    // The rows as keys, in display order.
    void ReadListBoxes();
    int AddRow(int slot, const CodeInfo& key, const std::string& text);

    int* m_pSeconds = nullptr;
    IndexStripEntries* m_pStrip = nullptr;
    int m_nCurrent = -1;
    std::array<std::vector<CodeInfo>, kSlots> m_lists;
    std::array<ReorderList, kSlots> m_listBoxes;
    std::vector<std::unique_ptr<CodeInfo>> m_keys;  // the rows' item data
};
