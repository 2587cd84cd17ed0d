#include "frame/info/InfoModuleOperate.h"

#include "frame/MainFrameHost.h"
#include "frame/bars/DialogBarRegistry.h"
#include "frame/info/InfoTreeBar.h"
#include "platform/frame/MdiFrame.h"
#include "common/InfoIndexFile.h"
#include "common/InfoPaths.h"
#include "frame/KtChildFrame.h"
#include "info/InfoOperateRequest.h"
#include "info/NewsTreeCtrl.h"
#include "info/ViewInfo.h"
#include "platform/base/Path.h"
#include "platform/ui/Ipc.h"

CViewInfo* FindInfoViewIn(plat::Window* w)
{
    if (!w) return nullptr;
    if (auto* info = dynamic_cast<CViewInfo*>(w)) return info;
    for (plat::Window* child : w->children())
        if (CViewInfo* found = FindInfoViewIn(child)) return found;
    return nullptr;
}

namespace {

FrameInfoTreeBar* InfoTreeBar()
{
    FrameInfoTreeBar* bar = MainFrameInfoTreeBar();
    return bar && bar->AsControlBar().exists() ? bar : nullptr;
}

class MainInfoTree final : public InfoTreeHost {
public:
    plat::LParam Operate(const InfoTreeItem& item) override;
    bool IsInfoTreeBar(const plat::Window* window) override
    {
        return dynamic_cast<const FrameInfoTreeBar*>(window) != nullptr;
    }
};

plat::LParam MainInfoTree::Operate(const InfoTreeItem& item)
{
    FrameInfoTreeBar* bar = InfoTreeBar();
    if (!bar) return 0;
    if (item.kind == kInfoTreeItemRemove) {
        bar->DeleteTreeItem(item.group, item.title);
        return 1;
    }
    if (item.kind != kInfoTreeItemFile) return 0;
    CNewsTreeCtrl* tree = bar->GetInfoTree();
    const plat::TreeItem group = tree ? tree->FindChildItem(item.group, 0) : 0;
    if (group && tree->FindChildItem(item.title, group)) return 1;  // there already
    return bar->AddTreeItem(item.group, item.title, item.kind, item.path, {}) ? 1 : 0;
}

// A favourite record goes into Favorites/最近收藏.fav once; the file's tree item.
bool KeepFavouriteRecord(const InfoIndexRecord& record, InfoTreeItem* item)
{
    const std::string file = GetInfoDataSubDir("") + kInfoFavouritesFile;
    std::string pattern, section, key, ini;
    ParseInfoSourceEntry(record.source, pattern, section, key, ini);
    const CodeInfo code = CodeInfo::fromBytes(record.code.data());
    if (!InfoIndexContains(record.item, file) &&
        !AppendInfoIndexEntry(&record.item, &code, pattern, section, key, ini, file))
        return false;
    std::string title = plat::fileName(file);
    title.resize(title.size() - plat::extensionOf(title).size());
    *item = {kInfoFavouritesGroup, title, kInfoTreeItemFile, file, 1, 0};
    return true;
}

}  // namespace

FrameInfoTreeBar* AsInfoTreeBar(plat::ControlBar* bar) { return dynamic_cast<FrameInfoTreeBar*>(bar); }

FrameInfoTreeBar* MainFrameInfoTreeBar()
{
    plat::MdiFrame* main = ProgramMainFrame();
    return main ? AsInfoTreeBar(MainFrameFindBar(main, kBarTypeInfoTree)) : nullptr;
}

InfoTreeHost& MainFrameInfoTree()
{
    static MainInfoTree tree;
    return tree;
}

plat::LParam AnswerInfoModuleOperate(CKtChildFrame& frame, plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    // The request holds addresses: only a sender in this process passes one.
    if (!l || plat::Ipc::cameFromOutside(msg, w, l)) return 0;
    const auto* request = reinterpret_cast<const InfoOperateRequest*>(l);
    InfoTreeItem item = request->item;
    if (request->dataKind == kInfoOperateDataRecord) {
        if (!request->record || !KeepFavouriteRecord(*request->record, &item)) return 0;
        if (request->operation != kInfoOperateAddToInfoTree) return 1;
    }
    switch (request->operation) {
    case kInfoOperateAddToInfoTree: return MainFrameInfoTree().Operate(item);
    case kInfoOperateFindInfoPage: {
        CViewInfo* page = FindInfoViewIn(&frame);
        return reinterpret_cast<plat::LParam>(page);
    }
    default:
        // The favourites bar's tree and the info-tree page keep their own lists for now.
        return 0;
    }
}
