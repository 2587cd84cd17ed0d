#include "formula/manager/DlgFormulaMan.h"

#include "formula/alarms/DlgAlarmMan.h"
#include "formula/blockanalysis/BlockAnalysisDialogs.h"
#include "formula/data/ExchangeRecords.h"
#include "formula/editor/DlgFormulaEdit.h"
#include "formula/editor/DlgFormulaImportExport.h"
#include "formula/editor/DlgNotesAndEidolon.h"
#include "formula/keyboard/WndKeyboard.h"
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/FormulaFileHead.h"
#include "formula/engine/MapVariabile.h"
#include "formula/manager/DlgFormulaFind.h"
#include "formula/manager/DornFile.h"
#include "formula/manager/LibraryState.h"
#include "formula/manager/QuillonResources.h"
#include "formula/manager/SharedObjects.h"
#include "formula/tree/TreeCtrlFormula.h"
#include "common/settings/FormulaLinks.h"
#include "controls/OstFileDialogBase.h"
#include "platform/base/Path.h"
#include "platform/controls/MessageBox.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/Resources.h"
#include "platform/base/Text.h"
#include "platform/ui/App.h"
#include "platform/ui/Input.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace formula {

namespace {

plat::DialogTemplate ManagerTemplate()
{
    plat::DialogTemplate t;
    t.id = kDlgFormulaManId;
    t.caption = "公式管理";
    t.rect = {0, 0, 330, 240};
    t.style |= plat::WS_THICKFRAME;
    t.pushButton("查找&F", kIdFind, {265, 7, 50, 14});
    t.pushButton("新建&N", kIdNew, {265, 26, 50, 14});
    t.pushButton("修改&U", kIdModify, {265, 45, 50, 14});
    t.pushButton("删除&D", kIdDelete, {265, 64, 50, 14});
    t.pushButton("注释&E", kIdNotes, {265, 83, 50, 14});
    t.pushButton("参数修改&P", kIdParams, {265, 102, 50, 14});
    t.pushButton("输出&O", kIdExport, {7, 215, 50, 14});
    t.pushButton("引入&I", kIdImport, {62, 215, 50, 14});
    t.pushButton("临时引入&T", kIdTempImport, {117, 215, 50, 14});
    t.pushButton("关闭&C", kIdClose, {172, 215, 50, 14});
    return t;
}

constexpr uint32_t kTreeStyle = plat::WS_CHILD | plat::WS_BORDER | plat::TVS_HASBUTTONS | plat::TVS_HASLINES |
                                plat::TVS_LINESATROOT | plat::TVS_EDITLABELS | plat::TVS_SHOWSELALWAYS;

// The three image lists of the manager, made once per process: list A (the trees' check-box
// states), the tree pictures (the host's list of the shared table, else the library's own) and
// the tab pictures.
struct ManagerImages {
    bool made = false;
    plat::ImageList states;
    plat::ImageList ownTree;
    const plat::ImageList* tree = nullptr;
    plat::ImageList tabs;
};

ManagerImages& Images()
{
    static ManagerImages images;
    return images;
}

void CutStrip(plat::ImageList& list, uint32_t id, plat::Color mask)
{
    if (const std::optional<plat::Image> strip = plat::resources::bitmap(id, kQuillonModule))
        list.createFromStrip(*strip, kQuillonCell, mask);
}

void MakeImages()
{
    ManagerImages& images = Images();
    if (images.made)
        return;
    images.made = true;
    RegisterQuillonResources();
    CutStrip(images.states, kIdbTreeStates, kStatesMask);
    CutStrip(images.tabs, kIdbManagerTabs, kTabsMask);
    // The main program hands its list as the settings object's shared image list.
    if (const auto* host = static_cast<const SharedImageList*>(SharedObjects().imageList);
        host && host->images.count() > 0) {
        images.tree = &host->images;
    } else {
        CutStrip(images.ownTree, kIdbTreeImages, kTreeImagesMask);
        images.tree = &images.ownTree;
    }
}

} // namespace

const plat::ImageList& CDlgFormulaMan::StateImages() { return Images().states; }
const plat::ImageList* CDlgFormulaMan::TreeImages() { return Images().tree; }
const plat::ImageList& CDlgFormulaMan::TabImages() { return Images().tabs; }

const std::array<ManagerTab, kManagerTabs>& ManagerTabs()
{
    static const std::array<ManagerTab, kManagerTabs> tabs = {
        {{kTreeTech, 1}, {kTreeSystem, 4}, {kTreeExplorer, 2}, {kTreeKColor, 8}}};
    return tabs;
}

int TabOfKind(int kind)
{
    for (int i = 0; i < kManagerTabs; ++i)
        if (ManagerTabs()[i].kind == kind)
            return i;
    return -1;
}

CDlgFormulaMan::CDlgFormulaMan(plat::Window* parent) : COstBaseDialog(ManagerTemplate(), parent) {}

CDlgFormulaMan::~CDlgFormulaMan()
{
    OnBeforeCancel();
    if (Library().manager == this)
        Library().manager = nullptr;
}

bool CDlgFormulaMan::onInitDialog()
{
    COstBaseDialog::onInitDialog();
    setText("公式管理");
    const plat::WindowId main = Library().mainWindow;
    // The table is taken once per process.
    if (!SharedObjectsReady())
        InitSharedObjects([main](uintptr_t code, void* argument) -> void* {
        if (!main)
            return nullptr;
        return reinterpret_cast<void*>(plat::sendMessage(main, plat::registerMessage(kMsgCompileData), code,
                                                         reinterpret_cast<plat::LParam>(argument)));
    });
    if (SharedObjectsReady())
        Library().notify = SharedObjects().notify;
    MakeImages();
    if (!m_tabs.exists() && !m_tabs.create(plat::WS_CHILD | plat::WS_VISIBLE, plat::Rect{10, 10, 400, 300}, *this,
                                           kIdTab))
        return false;
    m_tabs.setImageList(&TabImages());
    if (m_trees.empty()) {
        for (int i = 0; i < kManagerTabs; ++i) {
            m_tabs.insertItemWithImage(i, ManagerTabs()[i].name, i, 0);
            auto tree = std::make_unique<CTreeCtrlFormula>(ManagerTabs()[i].name);
            tree->setMode(kTreeManager);
            if (!tree->create(kTreeStyle, plat::Rect{0, 0, 10, 10}, m_tabs, kIdFirstTree + i, plat::WS_EX_CLIENTEDGE))
                return false;
            tree->setImageList(TreeImages());
            tree->setOwner(this);
            tree->Fill(SharedFormulaMap(), ManagerTabs()[i].name, ManagerTabs()[i].kind, 0);
            m_trees.push_back(std::move(tree));
        }
        m_tabs.setCurSel(0);
    }
    Layout();
    // The keyboard starts on the formulas, not on the first button.
    if (CTreeCtrlFormula* tree = GetCurrentTree()) {
        gotoDlgCtrl(tree);
        return false;
    }
    return true;
}

CTreeCtrlFormula* CDlgFormulaMan::GetCurrentTree(int tab) const
{
    if (!m_tabs.exists())
        return nullptr;
    const int index = tab == -1 ? m_tabs.getCurSel() : tab;
    if (index < 0 || index >= static_cast<int>(m_trees.size()))
        return nullptr;
    return m_trees[index].get();
}

int CDlgFormulaMan::CurrentTab() const { return m_tabs.exists() ? m_tabs.getCurSel() : -1; }

CTreeCtrlFormula* CDlgFormulaMan::FindTree(int kind) const
{
    for (const auto& tree : m_trees)
        if (static_cast<uint8_t>(tree->GetKind()) == static_cast<uint8_t>(kind))
            return tree.get();
    return nullptr;
}

CTreeCtrlFormula* CDlgFormulaMan::FindTreeOf(const CExpression* formula) const
{
    return formula ? FindTree(formula->GetKind()) : nullptr;
}

CTreeCtrlFormula* CDlgFormulaMan::FindTreeByName(const std::string& name) const
{
    for (const auto& tree : m_trees)
        if (plat::equalsNoCase(tree->name(), name) || plat::equalsNoCase(tree->caption(), name))
            return tree.get();
    return nullptr;
}

void CDlgFormulaMan::ShowTree(CTreeCtrlFormula* tree, bool show)
{
    for (size_t i = 0; i < m_trees.size(); ++i) {
        if (m_trees[i].get() == tree)
            m_tabs.setCurSel(static_cast<int>(i));
        else
            m_trees[i]->show(plat::SW_HIDE);
    }
    if (tree && show)
        tree->show(plat::SW_SHOW);
}

void CDlgFormulaMan::Layout()
{
    if (!exists() || !m_tabs.exists())
        return;
    const plat::Rect client = clientRect();
    plat::Window* find = item(kIdFind);
    plat::Window* exportButton = item(kIdExport);
    if (!find || !exportButton)
        return;
    const plat::Rect fr = find->windowRect();
    const plat::Rect er = exportButton->windowRect();
    const int bw = fr.right - fr.left, bh = fr.bottom - fr.top;
    const int ew = er.right - er.left, eh = er.bottom - er.top;
    const plat::Rect tab{10, 10, std::max(10, client.right - bw - 20), std::max(10, client.bottom - eh - 20)};
    m_tabs.moveWindow(tab);
    // The column: find on top, new ... parameters below, the last level with the tab's bottom.
    const int column[] = {kIdFind, kIdNew, kIdModify, kIdDelete, kIdNotes, kIdParams};
    const int count = static_cast<int>(std::size(column));
    for (int i = 0; i < count; ++i)
        if (plat::Window* b = item(column[i])) {
            const int bottom = tab.bottom - (count - 1 - i) * (bh + 5);
            b->moveWindow(tab.right + 10, bottom - bh, bw, bh);
        }
    // The row: export ... close, close's right edge level with the tab's right edge.
    const int row[] = {kIdExport, kIdImport, kIdTempImport, kIdClose};
    const int n = static_cast<int>(std::size(row));
    for (int i = 0; i < n; ++i)
        if (plat::Window* b = item(row[i]))
            b->moveWindow(tab.right - (n - i) * ew - (n - 1 - i) * 5, tab.bottom + 10, ew, eh);
    if (CTreeCtrlFormula* tree = GetCurrentTree()) {
        plat::Rect first;
        const plat::Rect inside = m_tabs.clientRect();
        const int top = m_tabs.getItemRect(0, &first) ? first.bottom + 1 : 1;
        tree->moveWindow(plat::Rect{inside.left, top, inside.right, inside.bottom});
        ShowTree(tree, true);
    }
    invalidate();
}

void CDlgFormulaMan::onSize(uint32_t type, int cx, int cy)
{
    COstBaseDialog::onSize(type, cx, cy);
    if (cx > 0 && cy > 0)
        Layout();
}

void CDlgFormulaMan::OnTabChanged()
{
    Layout();
    const int tab = CurrentTab();
    CTreeCtrlFormula* tree = GetCurrentTree(tab);
    if (!tree)
        return;
    ShowTree(tree, true);
    if (!tree->getRootItem()) {
        tree->Fill(SharedFormulaMap(), ManagerTabs()[tab].name, ManagerTabs()[tab].kind, 0);
        tree->expand(tree->getRootItem(), plat::TVE_EXPAND);
    }
}

void CDlgFormulaMan::SelectTab(int tab)
{
    if (tab < 0 || tab >= kManagerTabs || !m_tabs.exists())
        return;
    m_tabs.setCurSel(tab);
    OnTabChanged();
}

void CDlgFormulaMan::StepTab(int step)
{
    const int current = std::max(0, CurrentTab());
    SelectTab((current + step + kManagerTabs) % kManagerTabs);
}

void CDlgFormulaMan::FillTree(CTreeCtrlFormula* target, int flags)
{
    if (!target)
        return;
    for (size_t i = 0; i < m_trees.size(); ++i) {
        int f = flags;
        if (flags & kRefreshFromManager)
            f = (flags & ~kRefreshFromManager) | (i == 0 ? kRefreshClearFirst : kRefreshFromManager);
        target->Refresh(m_trees[i].get(), f, 0);
    }
}

void CDlgFormulaMan::RefillOutsideTrees()
{
    for (auto& tree : m_outside) {
        const ExternParam& p = m_outsideParams[tree.get()];
        if (p.kind & 0xF) {
            tree->Clear();
            for (int bit : {1, 2, 4, 8})
                if (p.kind & bit)
                    tree->Refresh(FindTree(bit), p.fillFlags, p.styleFilter);
        } else {
            FillTree(tree.get(), p.fillFlags);
        }
        if (p.fillFlags & kRefreshDropEmpty)
            tree->RemoveEmptySiblings();
    }
}

void CDlgFormulaMan::SaveAll()
{
    for (auto& tree : m_trees)
        tree->Save();
}

int CDlgFormulaMan::AddFormula(TreeItemRecord& record, int flags)
{
    CExpression* source = record.value ? record.value->Formula() : nullptr;
    CMapVariabile* map = SharedFormulaMap();
    if (!source || !map)
        return 0;
    std::string name = source->GetName();
    CValue* found = nullptr;
    CExpValue* entry = nullptr;
    bool reused = false;
    if (map->LookupTyped(name, source->GetKind(), found)) {
        if ((flags & 1) && dynamic_cast<CExpValue*>(found)) {
            entry = static_cast<CExpValue*>(found);
            reused = true;
        } else {
            name = MakeUniqueName(map, TypedKey(name, source->GetKind()), name);
            // The unique key carries the kind digit; the name is what follows it.
            const std::string digit = KindDigit(source->GetKind());
            if (!digit.empty() && name.rfind(digit, 0) == 0)
                name = name.substr(digit.size());
        }
    }
    if (!entry)
        entry = new CExpValue();
    auto* formula = new CExpression(nullptr, nullptr, nullptr);
    formula->CopyFrom(source);
    formula->SetName(name);
    if (reused)
        delete entry->Formula();
    entry->SetFormula(formula);
    NotifyHost(formula, 0, '&');
    if (reused)
        return 1;
    map->Add(TypedKey(name, formula->GetKind()), entry);
    int kind = record.kind;
    const char* treeName = kind == 1 ? kTreeTech : kind == 2 ? kTreeExplorer : kind == 4 ? kTreeSystem
                           : kind == 8                       ? kTreeKColor
                                                             : kGroupOther;
    if (kind != 1 && kind != 2 && kind != 4 && kind != 8)
        kind = 1;
    CTreeCtrlFormula* tree = FindTree(kind);
    if (tree) {
        const std::string group = record.text.empty() ? std::string(kGroupOther) : record.text;
        const std::string root = FindTreeByName(treeName) ? std::string(treeName) : tree->name();
        tree->AddItem(root, static_cast<uint8_t>(kind), group, entry, 0, 0);
    }
    return 1;
}

int CDlgFormulaMan::AddDornFormula(CMapVariabile* map, int flags, const DornExpress& record, CTreeCtrlFormula* target)
{
    const std::string name = record.Name();
    if (!map || name.empty())
        return 0;
    std::string key = DornKey(record);
    std::string formulaName = name;
    CValue* found = nullptr;
    CExpValue* entry = nullptr;
    if (map->Lookup(key, found)) {
        if ((flags & 1) && (entry = dynamic_cast<CExpValue*>(found))) {
            delete entry->Formula();
            entry->SetFormula(nullptr);
        } else {
            key = MakeUniqueName(map, key, name);
            formulaName = key.substr(1); // after the kind digit
        }
    }
    const bool reused = entry != nullptr;
    std::unique_ptr<CExpValue> made;
    if (!entry) {
        made = std::make_unique<CExpValue>();
        entry = made.get();
    }
    auto formula = std::make_unique<CExpression>(nullptr, nullptr, nullptr);
    formula->SetName(formulaName);
    entry->SetFormula(formula.release());
    const FormulaImportRecord imported = record.ToImportRecord();
    entry->ImportFormula(&imported);
    if (flags & kStyleTemporary)
        entry->Formula()->SetStyle(kStyleTemporary);
    if (made)
        map->Add(key, made.release());
    if (reused)
        return 1;
    const std::string group = record.hasLast && !record.Group().empty() ? record.Group() : std::string(kGroupOther);
    const int32_t type = record.Type();
    const char* treeName = type == 0 ? kTreeExplorer : type == 1 ? kTreeSystem : (type == 3 || type == 4) ? kTreeTech
                           : type == 5                          ? kTreeKColor
                                                                : kGroupOther;
    const uint8_t kind = type == 0 ? 2 : type == 1 ? 4 : type == 5 ? 8 : 1;
    std::string root = treeName;
    if (!FindTreeByName(root))
        root = kTreeTech;
    CTreeCtrlFormula* tree = target ? target : FindTreeByName(root);
    if (!FindTreeByName(root) || !tree)
        return 1;
    tree->AddItem(root, kind, group, entry, 0, tree->mode() == kTreeCheckBoxes ? 0x10 : 0);
    return 1;
}

void CDlgFormulaMan::ExportFormulas()
{
    COstFileDialogBase dialog(false, "EXP", std::string(), plat::OFN_HIDEREADONLY | plat::OFN_OVERWRITEPROMPT,
                              kFormulaFileFilter, this);
    dialog.setTitle("输出公式");
    if (dialog.doModal() != plat::IDOK || dialog.getPathName().empty())
        return;
    CDlgFormulaImportExport exporter(this);
    exporter.SetManager(this);
    exporter.SetImportFlags(static_cast<int16_t>(m_importFlags));
    exporter.SetPath(dialog.getPathName());
    exporter.SetImportMode(0);
    exporter.DoModal();
}

int CDlgFormulaMan::ImportFormulas(bool temporary, const std::string& chosen)
{
    if (temporary)
        m_importFlags |= kStyleTemporary;
    // The common indicators stay listed: an import only adds formulas or replaces their texts
    // in the entries the list holds.
    const int result = [&] {
        std::string path = chosen;
        if (path.empty()) {
            COstFileDialogBase dialog(true, "EXP", std::string(), plat::OFN_HIDEREADONLY | plat::OFN_OVERWRITEPROMPT,
                                      kFormulaFileFilter, this);
            dialog.setTitle("引入公式");
            if (dialog.doModal() != plat::IDOK || dialog.getPathName().empty())
                return 0;
            path = dialog.getPathName();
        }
        std::string file;
        if (!plat::readFile(path, file, kFormulaFileMaxBytes) || file.empty())
            return 0;
        std::vector<uint8_t> plain;
        const bool unpacked = UnpackFormulaFile(file, plain);
        file.clear();
        auto version = [&] {
            uint32_t v = 0;
            for (size_t i = 0; i < 4 && plain.size() >= 8; ++i)
                v |= uint32_t(plain[4 + i]) << (8 * i);
            return v;
        };
        if (unpacked && version() == static_cast<uint32_t>(kFormulaFileVersion)) {
            CDlgFormulaImportExport importer(this);
            importer.SetManager(this);
            importer.SetImportFlags(static_cast<int16_t>(m_importFlags));
            importer.SetPath(path);
            importer.SetImportMode(1);
            if (importer.DoModal() != plat::IDOK)
                return 0;
            RefillOutsideTrees();
            return 1;
        }
        std::optional<DornFile> foreign;
        if (unpacked)
            foreign = ParseDornFile(std::move(plain));
        // A file whose every record failed its checks is no more use than an unknown one.
        if (!foreign || foreign->records.empty()) {
            plat::messageBox(this, kUnknownFileFormat, "提示", plat::MB_OK | plat::MB_ICONINFORMATION);
            return 0;
        }
        CDlgFormulaImportExport importer(this);
        importer.SetManager(this);
        importer.SetImportFlags(static_cast<int16_t>(m_importFlags));
        importer.SetForeignRecords(std::make_unique<DornFile>(std::move(*foreign)));
        importer.SetImportMode(1);
        if (importer.DoModal() != plat::IDOK)
            return 0;
        RefillOutsideTrees();
        return 1;
    }();
    // The bit is for this one import: a later plain import must not mark its formulas unsaved.
    m_importFlags &= static_cast<uint16_t>(~kStyleTemporary);
    return result;
}

CDlgFormulaFind* CDlgFormulaMan::OpenFormulaFind(uint32_t kindFilter, plat::Window* parent)
{
    std::erase_if(m_finds, [](const std::unique_ptr<CDlgFormulaFind>& d) { return !d->exists(); });
    plat::Window* owner = parent ? parent : plat::Window::fromId(Library().mainWindow);
    auto dialog = std::make_unique<CDlgFormulaFind>(kindFilter, owner);
    if (!dialog->Create(owner))
        return nullptr;
    dialog->show(plat::SW_SHOW);
    m_finds.push_back(std::move(dialog));
    return m_finds.back().get();
}

size_t CDlgFormulaMan::FindDialogCount() const
{
    return static_cast<size_t>(
        std::count_if(m_finds.begin(), m_finds.end(), [](const std::unique_ptr<CDlgFormulaFind>& d) { return d->exists(); }));
}

CTreeCtrlFormula* CDlgFormulaMan::CreateOutsideTree(const ExpressRequest& request, plat::Window* window)
{
    if (!window)
        return nullptr;
    auto tree = std::make_unique<CTreeCtrlFormula>(std::string());
    const uint32_t style =
        plat::WS_CHILD | plat::WS_VISIBLE | plat::TVS_HASBUTTONS | plat::TVS_HASLINES | plat::TVS_SHOWSELALWAYS;
    if (!tree->create(style, window->clientRect(), *window, kIdFirstTree))
        return nullptr;
    CTreeCtrlFormula* raw = tree.get();
    SetupTreeImages(raw);
    raw->setMode(kTreeReadOnly);
    const int32_t extra1 = request.value;
    int flags = kRefreshFromManager;
    if ((request.kind & 0x700) && (request.kind & 0xF0) == 0x10)
        flags = 0x90008;
    if (static_cast<uint32_t>(extra1) > 0xFFFFFF)
        flags = (flags & ~kRefreshNoGroups) | 0x220000;
    ExternParam param;
    param.fillFlags = flags;
    if (request.kind & 0xF) {
        for (int bit : {1, 2, 4, 8})
            if (request.kind & bit)
                raw->Refresh(FindTree(bit), flags, extra1);
        param.styleFilter = extra1;
        param.kind = request.kind;
    } else {
        FillTree(raw, kRefreshFromManager);
    }
    m_outsideParams.emplace(raw, param);
    if (flags & kRefreshDropEmpty)
        raw->RemoveEmptySiblings();
    m_outside.push_back(std::move(tree));
    return raw;
}

plat::LParam CDlgFormulaMan::OnCompileDragData(plat::WParam w, plat::LParam l)
{
    auto* formula = reinterpret_cast<CExpression*>(l);
    if (!formula)
        return 0;
    if (w == kDragSelect) {
        const int tab = TabOfKind(formula->GetKind());
        if (tab < 0)
            return 0;
        SelectTab(tab);
        CTreeCtrlFormula* tree = GetCurrentTree(tab);
        return tree && tree->SelectExpression(formula) ? 1 : 0;
    }
    if (w == kDragBold) {
        CTreeCtrlFormula* tree = FindTreeOf(formula);
        CTreeGroup* record = tree ? tree->FindRecord(formula, 0) : nullptr;
        if (record)
            tree->setItemState(record->item, formula->HasStyle(kStyleCommon) ? plat::TVIS_BOLD : 0, plat::TVIS_BOLD);
        return 1;
    }
    return 0;
}

plat::LParam CDlgFormulaMan::OnCompileData(plat::WParam, plat::LParam)
{
    return SendCompileDataToMain(0x26, reinterpret_cast<plat::LParam>(this));
}

void CDlgFormulaMan::SetEditing(bool enable)
{
    for (int id : {kIdNew, kIdModify, kIdDelete, kIdNotes, kIdParams, kIdImport, kIdExport, kIdTempImport})
        if (plat::Window* b = item(id))
            b->enable(enable);
    m_tabs.enable(enable);
    for (auto& tree : m_trees)
        tree->enable(enable);
    if (enable)
        if (CTreeCtrlFormula* tree = GetCurrentTree()) {
            tree->setFocus();
            tree->invalidate();
        }
    for (CDlgNotesAndEidolon* dialog : {GetNotesDlg(this), GetEidolonDlg(this)})
        if (dialog && dialog->exists() && dialog->isVisible())
            dialog->ShowDialog(plat::SW_HIDE);
}

CDlgFormulaEdit* CDlgFormulaMan::GetFormulaEditor(const CExpression* formula)
{
    if (formula && formula->HasStyle(kStyleTemporary))
        return nullptr;
    if (!m_editor) {
        auto editor = std::make_unique<CDlgFormulaEdit>(this);
        if (!editor->Create(this))
            return nullptr;
        m_editor = std::move(editor);
    }
    m_editor->SetOptionWord(1);
    return m_editor.get();
}

namespace {

CDlgNotesAndEidolon* EnsureNotes(std::unique_ptr<CDlgNotesAndEidolon>& slot, plat::Window* parent, int mode)
{
    if (!slot) {
        auto dialog = std::make_unique<CDlgNotesAndEidolon>(parent, mode);
        if (!dialog->Create(parent))
            return nullptr;
        slot = std::move(dialog);
    }
    return slot.get();
}

} // namespace

CDlgNotesAndEidolon* CDlgFormulaMan::GetNotesDlg(plat::Window* parent)
{
    return EnsureNotes(m_notes, parent, kNotesMode);
}

CDlgNotesAndEidolon* CDlgFormulaMan::GetEidolonDlg(plat::Window* parent)
{
    return EnsureNotes(m_eidolon, parent, kWizardMode);
}

void CDlgFormulaMan::ShowEditor(const CExpression* formula)
{
    CDlgFormulaEdit* editor = m_editor.get();
    if (!editor)
        return;
    CTreeCtrlFormula* tree = formula ? FindTreeOf(formula) : nullptr;
    if (tree)
        SelectTab(TabOfKind(tree->GetKind()));
    else
        tree = GetCurrentTree();
    plat::ComboBox* groups = editor->GroupCombo();
    if (tree && groups) {
        groups->resetContent();
        const plat::TreeItem root = tree->FindRoot(tree->caption());
        plat::TreeItem select = 0;
        if (root) {
            select = tree->AddItem(tree->caption(), static_cast<uint8_t>(tree->GetKind()), kGroupUser, nullptr, root, 0);
            if (formula)
                if (CTreeGroup* record = tree->FindRecord(formula, 0))
                    select = tree->getParentItem(record->item);
            for (plat::TreeItem c = tree->getChildItem(root); c; c = tree->getNextSiblingItem(c)) {
                const int index = groups->addString(tree->getItemText(c));
                groups->setItemData(index, static_cast<std::uintptr_t>(c));
                if (c == select)
                    groups->setCurSel(index);
            }
        }
    }
    editor->ShowDialog(plat::SW_SHOWNORMAL);
}

CDlgFormulaEdit* CDlgFormulaMan::OpenNewFormula(int kind, int16_t option)
{
    CDlgFormulaEdit* editor = GetFormulaEditor();
    if (!editor)
        return nullptr;
    editor->SetTitleFor(kind, "新建");
    editor->SetKind(kind);
    editor->ResetForNewFormula();
    editor->SetOptionWord(option);
    SetEditing(false);
    if (CTreeCtrlFormula* tree = FindTree(kind))
        SelectTab(TabOfKind(kind)), ShowTree(tree, true);
    ShowEditor(nullptr);
    return editor;
}

CDlgFormulaEdit* CDlgFormulaMan::PrepareNewFormula(int kind, int16_t mode)
{
    CDlgFormulaEdit* editor = GetFormulaEditor();
    if (!editor)
        return nullptr;
    editor->SetTitleFor(kind, "新建");
    editor->SetKind(kind);
    editor->ResetForNewFormula();
    editor->SetOptionWord(mode);
    return editor;
}

CExpression* CDlgFormulaMan::SelectedFormula() const
{
    CTreeCtrlFormula* tree = GetCurrentTree();
    if (!tree)
        return nullptr;
    const plat::TreeItem selected = tree->getSelectedItem();
    CTreeGroup* record = selected ? tree->RecordOf(selected) : nullptr;
    if (!record || record->type != kItemFormula)
        return nullptr;
    return tree->FormulaOf(selected);
}

int CDlgFormulaMan::ShowNotesOf(CExpression* formula)
{
    if (!formula)
        return 0;
    CDlgNotesAndEidolon* notes = GetNotesDlg(this);
    if (!notes)
        return 0;
    notes->SetFormula(formula);
    notes->SetNotes(formula->GetNotes(), formula->GetName());
    notes->ShowDialog(plat::SW_SHOW);
    return 1;
}

int CDlgFormulaMan::ShowParamsOf(CExpression* formula)
{
    if (!formula)
        return 0;
    CDlgNotesAndEidolon* wizard = GetEidolonDlg(this);
    if (!wizard)
        return 0;
    wizard->SetFormula(formula);
    if (!formula->GetWizard().empty()) {
        wizard->ShowParamWizard(formula->GetWizard(), formula, formula->GetName());
    } else {
        const std::vector<std::string>& lines = formula->GetParamPrompts();
        // A single line is the heading alone: no parameters to show.
        wizard->ShowParamLines(lines.size() > 1 ? lines : std::vector<std::string>(), formula, formula->GetName());
    }
    return wizard->ShowDialog(plat::SW_SHOW);
}

void CDlgFormulaMan::ActivateMainWindow(plat::Window* caller)
{
    if (exists() && isVisible() && caller != this) {
        // Activating keeps the keyboard where it is inside the manager (the tree SetEditing gave it).
        plat::Window* focused = plat::Window::fromId(plat::Window::focus());
        if (!focused || focused->topLevel() != this)
            setFocus();
        return;
    }
    if (plat::Window* main = plat::Window::fromId(Library().mainWindow))
        main->setFocus();
}

void CDlgFormulaMan::SetupTreeImages(CTreeCtrlFormula* tree)
{
    // The check-box states stay with the tree's own state drawing (list A is StateImages()).
    if (!tree)
        return;
    tree->setImageList(TreeImages());
    tree->setOwner(this);
}

bool CDlgFormulaMan::onCommand(uint32_t id, uint32_t code, plat::WindowId from)
{
    switch (id) {
    case kIdDelete:
        if (CTreeCtrlFormula* tree = GetCurrentTree())
            tree->send(plat::WM_COMMAND, kCmdDeleteFormula, 0);
        return true;
    case kIdNew: {
        CDlgFormulaEdit* editor = GetFormulaEditor();
        if (!editor)
            return true;
        if (CTreeCtrlFormula* tree = GetCurrentTree()) {
            editor->SetTitleFor(tree->GetKind(), "新建");
            editor->SetKind(tree->GetKind());
        }
        editor->ResetForNewFormula();
        SetEditing(false);
        ShowEditor(nullptr);
        return true;
    }
    case kIdModify:
        if (CExpression* formula = SelectedFormula())
            if (CDlgFormulaEdit* editor = GetFormulaEditor(formula))
                if (editor->send(kMsgSelectFormula, 1, reinterpret_cast<plat::LParam>(formula)) != 0)
                    SetEditing(false);
        return true;
    case kIdNotes:
        ShowNotesOf(SelectedFormula());
        return true;
    case kIdParams:
        ShowParamsOf(SelectedFormula());
        return true;
    case kIdExport:
        ExportFormulas();
        return true;
    case kIdImport:
    case kIdTempImport:
        ImportFormulas(id == kIdTempImport);
        return true;
    case kIdFind:
        OpenFormulaFind(kFindAllKinds, this);
        return true;
    default:
        return COstBaseDialog::onCommand(id, code, from);
    }
}

bool CDlgFormulaMan::onNotify(plat::WParam w, plat::NotifyHeader* header, plat::LParam* result)
{
    if (header && header->idFrom == static_cast<uint32_t>(kIdTab) && header->code == plat::TCN_SELCHANGE) {
        OnTabChanged();
        return true;
    }
    return COstBaseDialog::onNotify(w, header, result);
}

plat::LParam CDlgFormulaMan::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg == kMsgSelectFormula) {
        for (int id : {kIdModify, kIdDelete, kIdNotes, kIdParams})
            if (plat::Window* b = item(id))
                b->enable(l != 0);
        if (!l)
            return 0;
        auto* formula = reinterpret_cast<CExpression*>(l);
        if (w == 2) {
            if (CDlgFormulaEdit* editor = GetFormulaEditor(formula))
                if (editor->send(kMsgSelectFormula, 2, l) != 0)
                    SetEditing(false);
        } else {
            for (CDlgNotesAndEidolon* dialog : {m_notes.get(), m_eidolon.get()})
                if (dialog && dialog->exists() && dialog->isVisible())
                    dialog->ShowDialog(plat::SW_HIDE);
        }
        return 0;
    }
    if (msg == plat::registerMessage(kMsgCompileDragData))
        return OnCompileDragData(w, l);
    if (msg == plat::registerMessage(kMsgCompileData))
        return OnCompileData(w, l);
    if (msg == plat::registerMessage(kMsgAllMsgData)) {
        // A nested loop of this thread: quitting it ends only this loop, never the terminal.
        plat::LocalLoop loop;
        return loop.exec();
    }
    return COstBaseDialog::onMessage(msg, w, l);
}

bool CDlgFormulaMan::preTranslateMessage(plat::Msg& msg)
{
    if (msg.message >= 0x100 && msg.message <= 0x109) {
        CTreeCtrlFormula* tree = GetCurrentTree();
        if (msg.message == plat::WM_KEYDOWN && msg.wParam == plat::VK_ESCAPE) {
            ShowDialog(plat::SW_HIDE);
            if (Library().mainWindow)
                if (plat::Window* main = plat::Window::fromId(Library().mainWindow))
                    main->setFocus();
            return true;
        }
        if (tree && msg.message == plat::WM_KEYDOWN && msg.wParam == plat::VK_RETURN && msg.window == tree->id()) {
            tree->send(msg.message, msg.wParam, msg.lParam);
            return true;
        }
    }
    return COstBaseDialog::preTranslateMessage(msg);
}

void CDlgFormulaMan::onOK()
{
    if (Library().mainWindow)
        if (plat::Window* main = plat::Window::fromId(Library().mainWindow))
            main->setFocus();
}

void CDlgFormulaMan::onCancel()
{
    if (Library().mode != 0) {
        // The Part posts WM_QUIT, which here would end the whole terminal: the manager closes.
        ShowDialog(plat::SW_HIDE);
        OnBeforeCancel();
        destroy();
        return;
    }
    ShowDialog(plat::SW_HIDE);
    SaveAll();
    if (Library().mainWindow)
        if (plat::Window* main = plat::Window::fromId(Library().mainWindow))
            main->setFocus();
}

void CDlgFormulaMan::onDestroy()
{
    OnBeforeCancel();
    COstBaseDialog::onDestroy();
}

void CDlgFormulaMan::OnBeforeCancel()
{
    if (m_released)
        return;
    m_released = true;
    if (m_alarms)
        m_alarms->StopModalState();
    m_alarms.reset();
    if (m_editor) {
        m_editor->StopModalState();
        m_editor->OnBeforeCancel();
        if (m_editor->exists())
            m_editor->destroy();
        m_editor.reset();
    }
    for (auto* slot : {&m_notes, &m_eidolon}) {
        if (*slot && (*slot)->exists()) {
            (*slot)->StopModalState();
            (*slot)->destroy();
        }
        slot->reset();
    }
    m_blockAnalysis.reset();
    m_finds.clear(); // each stops and joins its search
    m_keyboard.reset();
    m_outsideParams.clear();
    m_outside.clear();
}

CWndKeyboard* CDlgFormulaMan::EnsureKeyboard(plat::Window* main)
{
    if (!m_keyboard && main) {
        auto keyboard = std::make_unique<CWndKeyboard>();
        if (keyboard->CreateHidden(*main))
            m_keyboard = std::move(keyboard);
    }
    return m_keyboard.get();
}

CDlgAlarmMan* CDlgFormulaMan::EnsureAlarms(const ExpressRequest* request)
{
    if (!m_alarms) {
        // The manager holds and ends the alarm window, so its window owns it too.
        auto alarms = std::make_unique<CDlgAlarmMan>(this);
        if (!alarms->Create(this))
            return nullptr;
        m_alarms = std::move(alarms);
    }
    return m_alarms.get();
}

CDlgBlockAnalysis* CDlgFormulaMan::EnsureBlockAnalysis(const ExpressRequest* request)
{
    // A closed window leaves its object: the next request makes a new one.
    if (m_blockAnalysis && !m_blockAnalysis->exists())
        m_blockAnalysis.reset();
    if (!m_blockAnalysis) {
        auto block = std::make_unique<CDlgBlockAnalysis>(plat::Window::fromId(Library().mainWindow), request);
        if (!block->Create(plat::Window::fromId(Library().mainWindow)))
            return nullptr;
        m_blockAnalysis = std::move(block);
    }
    return m_blockAnalysis.get();
}


} // namespace formula
