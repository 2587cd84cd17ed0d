// The formula tree: roots by kind, groups and formulas, each group and formula with a record that
// points at its expression-map entry; it reads and writes its own formula files.
#pragma once

#include "platform/controls/TreeView.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace plat {
class Archive;
}

namespace formula {

class CDlgFormulaMan;
class CTreeDropTarget;
class CExpValue;
class CExpression;
class CMapVariabile;
class CValue;

// Kind captions of the trees and roots.
inline constexpr const char* kTreeTech = "技术指标";
inline constexpr const char* kTreeExplorer = "条件选股";
inline constexpr const char* kTreeSystem = "交易系统";
inline constexpr const char* kTreeKColor = "五彩Ｋ线";
inline constexpr const char* kTreeRecycle = "回收站";
inline constexpr const char* kTreeCombined = "组合条件";
inline constexpr const char* kTreeCurrentSel = "当前<基本面/行情>选股";
inline constexpr int kKindCurrentSel = 18;
inline constexpr const char* kGroupUser = "自定义";
inline constexpr const char* kGroupCommon = "常用";
inline constexpr const char* kGroupOther = "其它";

// Tree modes.
inline constexpr int kTreePlain = 0;
inline constexpr int kTreeFunctions = 1;
inline constexpr int kTreeManager = 2;
inline constexpr int kTreeReadOnly = 3;
inline constexpr int kTreePickText = 4;
inline constexpr int kTreePickFormula = 5;
inline constexpr int kTreeCheckBoxes = 6;
inline constexpr int kTreeViewTab = 7;

// Record types of items.
inline constexpr uint8_t kItemRoot = 1;
inline constexpr uint8_t kItemGroup = 2;
inline constexpr uint8_t kItemFormula = 4;
inline constexpr uint8_t kItemSpecialRoot = 0x10;

// Refresh flags.
inline constexpr int kRefreshFromManager = 0x10000;
inline constexpr int kRefreshClearFirst = 0x20000;
inline constexpr int kRefreshInsertRecords = 0x40000;
inline constexpr int kRefreshNoGroups = 0x80000;
inline constexpr int kRefreshNoKindRoots = 0x100000;
inline constexpr int kRefreshDropEmpty = 0x200000;

// The context menu's commands.
inline constexpr uint32_t kCmdNewGroup = 32776;
inline constexpr uint32_t kCmdExpandAll = 32777;
inline constexpr uint32_t kCmdCollapseAll = 32778;
inline constexpr uint32_t kCmdNewFormula = 32779;
inline constexpr uint32_t kCmdDeleteFormula = 32780;
inline constexpr uint32_t kCmdModifyFormula = 32781;
inline constexpr uint32_t kCmdDeleteGroup = 32782;
inline constexpr uint32_t kCmdCommonIndicator = 32771;
inline constexpr uint32_t kCmdDeleteCombination = 32783;
inline constexpr const char* kBinDeleteForGood = "公式回收站里的删除将是永久删除";
inline constexpr const char* kBinDeleteToBin = "将删除到公式回收站里";

// The drag loop's cursor outside the tree, and the style of formulas handed over by their text.
inline constexpr uint32_t kIdcFormulaDrag = 28548;
inline constexpr uint32_t kStyleDragByText = 0x20000000;
inline constexpr plat::WParam kDragFormula = 0x1004;
inline constexpr plat::WParam kDragItemText = 0x1008;
inline constexpr size_t kMovedTextMax = 126;

// Item state bits.
inline constexpr uint32_t kTvisBold = 0x10;

// Formula style bits the trees read.
inline constexpr uint32_t kStyleCommon = 1;
inline constexpr uint32_t kStyleRecompiled = 0x10;
inline constexpr uint32_t kStyleTemporary = 0x8000;

// A formula item's text: the name, and the description after the separator when it has one.
std::string FormulaText(const CExpression& formula, const char* separator);

// The kind code of a root or tree caption (ASCII letters without regard to case), 0 for others.
int KindOfRootName(const std::string& text);

// The item data record of groups, formulas and special roots.
struct CTreeGroup {
    uint8_t type = kItemGroup;
    plat::TreeItem item = 0;
    CExpValue* value = nullptr; // formulas
    int32_t specialKind = 0;    // special roots
};

// One item in transfer: files, copies between trees, ticked items handed to the manager.
struct TreeItemRecord {
    CExpValue* value = nullptr;
    std::string text;
    uint8_t type = kItemRoot;
    int32_t image = 0;
    int32_t selectedImage = 0;
    uint8_t kind = 0;
    int32_t state = 16;
    int32_t stateMask = 0;
};

// The compressed form's header and the bounds of a read.
inline constexpr const char* kFormulaFileMarker = "!@#$%^&*()QWAZXSDDCFVGH-1971";
inline constexpr size_t kFormulaMarkerLength = 28;
inline constexpr size_t kFormulaBlockHeader = 272;
inline constexpr size_t kFormulaFileMaxBytes = 64u << 20;
// Whether the bytes start with the marker of the compressed form.
bool IsCompressedBlock(const std::string& bytes);
// The block header and the packed bytes; nothing when packing does not make them smaller.
std::optional<std::string> CompressBlock(const std::vector<uint8_t>& plain);
// The plain bytes of a compressed file; nothing when its header or stream is unsound.
std::optional<std::vector<uint8_t>> InflateBlock(const std::string& file);
// The file bytes of a plain archive, compressed when that makes them smaller.
std::string PackFormulaFile(const std::vector<uint8_t>& plain);
// The plain archive of a file's bytes; false for a damaged compressed form.
bool UnpackFormulaFile(const std::string& file, std::vector<uint8_t>& plain);

class CTreeCtrlFormula : public plat::TreeView {
public:
    explicit CTreeCtrlFormula(const std::string& caption = std::string());
    ~CTreeCtrlFormula() override;

    // Filling.
    void Fill(CMapVariabile* formulas, const std::string& name, uint8_t kind, int rootImage);
    plat::TreeItem BuildFromMap(const std::string& rootText, int16_t kind, int16_t image);
    plat::TreeItem AddItem(const std::string& rootText, uint8_t kind, const std::string& groupName, CExpValue* entry,
                           plat::TreeItem parent, int flags);
    plat::TreeItem InsertRecord(plat::TreeItem parent, TreeItemRecord& record, int flags);
    plat::TreeItem AddFunctionItem(const std::string& rootText, int position, const std::string& groupName,
                                   CValue* function, plat::TreeItem parent);
    int AddFormulaUnderSelection(const std::string& name, CExpValue* entry);
    plat::TreeItem AddOrUpdateFormula(const std::string& name, uint8_t kind, plat::TreeItem item, CMapVariabile* map);
    void Refresh(CTreeCtrlFormula* source, int flags, int styleFilter);
    // A root of its own kind (the current screening, the combined conditions) at the end.
    plat::TreeItem AddSpecialRoot(const std::string& text, int image, int32_t specialKind);
    void Clear();
    void RemoveEmptySiblings(plat::TreeItem item = 0);

    // Lookup.
    plat::TreeItem FindRoot(const std::string& text = std::string()) const;
    plat::TreeItem FindGroup(const std::string& name, plat::TreeItem root = 0) const;
    plat::TreeItem FindFormula(const std::string& name, plat::TreeItem item) const;
    CTreeGroup* FindRecord(const CExpression* formula, int flags);
    CTreeGroup* SelectExpression(const CExpression* formula = nullptr);
    int GetKind() const { return KindOfRootName(m_caption); }
    // Bits of the kind roots present (1, 2, 4, 8); with special also kRootBitCombined and
    // kRootBitCurrentSel, bits of their own so that no kind root seems present.
    static constexpr int kRootBitCombined = 0x100;
    static constexpr int kRootBitCurrentSel = 0x200;
    int GetKindRoots(bool special = false) const;
    bool IsInKindRoot(plat::TreeItem item) const;
    // Whether another record of the same formula lies in an item before the recycle bin.
    bool IsReferencedOutsideBin(const CTreeGroup* record) const;
    CTreeGroup* RecordOf(plat::TreeItem item) const;
    CExpression* FormulaOf(plat::TreeItem item) const;
    plat::TreeItem RootOf(plat::TreeItem item) const;

    // Commands. The password of an item's protected formula: 1 passed (or none), 0 refused.
    int AskPassword(plat::TreeItem item);
    // The first root or group outside the bin named so (case ignored), from a root or all roots;
    // with showMessage the "already exists" box. 0 when none.
    plat::TreeItem GroupNameExists(const std::string& name, bool showMessage, plat::TreeItem from = 0);
    // The group of that name (the existing one), else a new group under the tree's root.
    plat::TreeItem AddGroup(const std::string& name, bool showMessage);
    // Moves a formula item under a group (or the group of that name, made when missing); flag 2
    // expands it. 1 done or already there, 0 otherwise.
    int MoveFormulaToGroup(plat::TreeItem item, plat::TreeItem target, const std::string& groupName, int flags);
    // Check states of the check-box tree: state image 1 clear, 2 checked, 3 partly.
    void SetCheckTree(plat::TreeItem item, int stateImage);
    void UpdateParentChecks(plat::TreeItem firstChild);
    void ToggleCheck(plat::TreeItem item);
    int StateImageOf(plat::TreeItem item) const;

    // The context menu of an item: its commands in order, 0 for a separator; empty: no menu.
    std::vector<uint32_t> MenuCommands(plat::TreeItem item) const;
    // Runs a menu command on the selected item; false for a command not of the tree.
    bool RunCommand(uint32_t command);
    // Expands or collapses an item and everything below it (none: every root).
    void ExpandAll(plat::TreeItem item, bool open);
    void NewGroup();
    // Asks, then deletes the selected formula or group into the bin or, in the bin, for good.
    void ConfirmDelete(bool group);
    // Kind roots and the bin stay. Into the bin: the editor may refuse; for good: the records go.
    void DeleteItem(plat::TreeItem item, bool toBin);
    // Frees an item's record unless the formula still shows outside the bin or the editor keeps it.
    void FreeRecord(plat::TreeItem item, bool ask);
    void ToggleCommon();
    // 8 when a (checked) formula item names one the shared map already holds; 0 none; -1 no flags.
    int FindFirstExisting(int flags, plat::TreeItem parent = 0);
    // Hands the checked items (every item with flag 0x10 or outside the check-box tree), roots
    // first then depth-first, to the manager one record at a time; the bin is skipped.
    void TransferChecked(CDlgFormulaMan* manager, int flags, bool toggleFirst);

    // Formula files: 1 done, 0 not done. An explicit path holds every record in that one file.
    int LoadOrSave(int load, const std::string& path, CDlgFormulaMan* manager, int flags);
    int LoadOrSaveUserFile(int load, const std::string& path, int flags, CTreeCtrlFormula* target);
    int Save() { return LoadOrSave(0, std::string(), nullptr, 0); }
    // userPart 0 the main file's records, 1 the user file's, 2 every record.
    virtual void SerializeItems(plat::Archive& archive, int& count, int userPart);
    std::string MainFilePath() const;
    std::string UserFilePath() const;

    // Dragging. The loop: 1 when the mouse was released outside the tree after moving (moves
    // inside it are done by the loop).
    int DragLoop(plat::Point screenPt);
    // Copies an item and everything below it under a new parent (sorted); the caller deletes it.
    plat::TreeItem MoveSubtree(plat::TreeItem item, plat::TreeItem newParent);
    // Whether this tree takes a dragged formula item on the target item.
    // The dragged item is of the source tree (this tree when none is given).
    bool CanDropOn(plat::TreeItem dragged, plat::TreeItem target, const CTreeCtrlFormula* source = nullptr) const;
    // Copies an item of another tree with its records as the last child of parent here.
    plat::TreeItem AdoptSubtree(CTreeCtrlFormula& source, plat::TreeItem from, plat::TreeItem parent);
    CTreeDropTarget& DropTarget() { return *m_dropTarget; }
    // The drop-highlighted item, 0 for none.
    plat::TreeItem DropHighlight() const;
    void SetDropHighlight(plat::TreeItem item);

    int mode() const { return m_mode; }
    void setMode(int mode) { m_mode = mode; }
    const std::string& name() const { return m_name; }
    void setName(const std::string& name) { m_name = name; }
    const std::string& caption() const { return m_caption; }
    CDlgFormulaMan* owner() const { return m_owner; }
    void setOwner(CDlgFormulaMan* owner) { m_owner = owner; }
    void setImportMap(CMapVariabile* map) { m_importMap = map; }
    size_t recordCount() const { return m_records.size(); }
    bool isBold(plat::TreeItem item) const;

protected:
    bool onReflect(plat::MsgId msg, plat::WParam w, plat::LParam l, plat::LParam* result) override;
    void onKeyDown(uint32_t vk, uint32_t repeat, uint32_t flags) override;
    void onLButtonDown(uint32_t flags, plat::Point p) override;
    void onRButtonDown(uint32_t flags, plat::Point p) override;
    bool onCommand(uint32_t id, uint32_t code, plat::WindowId from) override;

private:
    CTreeGroup* NewRecord(uint8_t type, plat::TreeItem item, CExpValue* value);
    void FreeRecordsUnder(plat::TreeItem item);
    void CopyChildren(const CTreeCtrlFormula& source, plat::TreeItem from, plat::TreeItem to, uint8_t rootKind,
                      int flags, int styleFilter);
    int Write(const std::string& path, int userPart);
    int Read(const std::string& path, CDlgFormulaMan* manager, int flags, CTreeCtrlFormula* target,
             CTreeCtrlFormula** destination);
    void WriteRecord(plat::Archive& ar, CExpValue* value, uint8_t kind, const std::string& text, uint8_t type,
                     int image, int selectedImage, int& count);
    void SerializeChildren(plat::Archive& ar, plat::TreeItem parent, uint8_t kind, int& count, int userPart,
                           bool directUnderRoot);
    bool IsChecked(plat::TreeItem item) const;
    void OnSelectionChanged(plat::TreeItem item, plat::TreeItem previous);
    void OnActivate(plat::TreeItem item);
    plat::TreeItem GroupOfSelection() const;
    bool InBin(plat::TreeItem item) const;
    // Asks the editor view (0x469): 2 when it refused.
    int AskEditor(plat::WParam w, plat::TreeItem item);
    plat::TreeItem CopySubtree(plat::TreeItem from, plat::TreeItem parent);
    // One item's copy (text cut to maxChars characters when given) under parent; its record,
    // which this tree owns, names the copy.
    plat::TreeItem CopyItem(plat::TreeItem from, plat::TreeItem parent, plat::TreeItem after, size_t maxChars);
    // Whether item lies below ancestor.
    bool IsBelow(plat::TreeItem item, plat::TreeItem ancestor) const;
    // Hands a formula item dragged out of the tree to the main window, or to the manager tree
    // it was dropped on.
    void HandOverDrag(plat::TreeItem item);
    bool OnBeginLabelEdit(plat::TreeItem item);
    void OnEndLabelEdit(plat::TreeItem item, const std::string& text);

    int m_mode = kTreePlain;
    CMapVariabile* m_importMap = nullptr;
    std::vector<std::unique_ptr<CTreeGroup>> m_records;
    std::string m_name;
    CDlgFormulaMan* m_owner = nullptr;
    std::string m_caption;
    std::unique_ptr<CTreeDropTarget> m_dropTarget;
    plat::Point m_dragEnd; // where the last drag loop ended, on the screen
    plat::TreeItem m_dropItem = 0;
};

} // namespace formula
