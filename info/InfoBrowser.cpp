#include "info/InfoBrowser.h"

#include "common/instruments/StockLookup.h"
#include "common/instruments/StockUserInfo.h"
#include "platform/frame/MdiChild.h"
#include "info/InfoTreeHost.h"
#include "host/WorkspaceFrames.h"
#include "info/InfoOperateRequest.h"
#include "platform/base/Path.h"
#include "info/DlgKtInfoDataBrowse.h"
#include "info/ViewInfo.h"
#include "platform/controls/ControlConstants.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// The chart pages' request in the browser of the info windows.
bool ShowInfoBrowserRequest(const InfoBrowserRequest& request)
{
    const InfoIndexSubList* list = request.list;
    const InfoIndexSubList::Item* item = request.item;
    // The chart pages' info mines: their days become date groups of the one browser, the item
    // found again by its record.
    std::vector<InfoDateGroup> groups;
    const InfoIndex* select = nullptr;
    std::size_t at = 0, wanted = std::size_t(-1);
    if (list) {
        for (const InfoIndexSubList::DayEntry& day : list->days) {
            InfoDateGroup group {day.date, {}};
            for (const InfoIndexSubList::Item& entry : day.items) {
                InfoIndex record;
                std::memcpy(record.bytes.data(), entry.bytes.data(), std::min(entry.bytes.size(), record.bytes.size()));
                if (&entry == item) wanted = at;
                group.items.push_back(record);
                ++at;
            }
            groups.push_back(std::move(group));
        }
    }
    at = 0;
    for (const InfoDateGroup& group : groups)
        for (const InfoIndex& record : group.items)
            if (at++ == wanted) select = &record;
    // A request without an instrument keeps the empty code.
    StockUserInfo* stock = request.code == CodeInfo{} ? nullptr : FindStockByCodeInfo(&request.code, false);
    return OpenInfoBrowser(plat::Window::fromId(request.owner), request.pathKey, select, stock,
                           list ? &groups : nullptr, nullptr, {}, request.texts[0], request.texts[1], request.iniFile,
                           nullptr, request.mode, 0) != nullptr;
}


// The pop-up browser goes when the user closes it; the next listing makes a new one.
std::unique_ptr<CDlgKtInfoDataBrowse>& PopupBrowser()
{
    // Never destroyed at exit: a window left open goes with the application's windows.
    static auto* popup = new std::unique_ptr<CDlgKtInfoDataBrowse>();
    return *popup;
}

} // namespace

void RegisterInfoBrowser() { SetInfoBrowserHandler(ShowInfoBrowserRequest); }

plat::Window* OpenInfoBrowser(plat::Window* parent, const std::string& keyPattern, const InfoIndex* select,
                              const StockUserInfo* stock, const std::vector<InfoDateGroup>* groups,
                              std::vector<InfoIndex*>* items, const std::string& caption, const std::string& section,
                              const std::string& key, const std::string& iniFile,
                              const std::vector<InfoIndexRecord>* favourites, int listMode, int placement)
{
    if (placement == kInfoPlaceInPage) {
        if (auto* frame = dynamic_cast<plat::MdiChild*>(parent)) {
            auto* page = dynamic_cast<CViewInfo*>(frame->activeView());
            if (!page) return nullptr;
            page->ShowInfoItems(keyPattern, select, stock, groups, items, favourites, caption, section, key, iniFile);
            return page;
        }
    }
    std::unique_ptr<CDlgKtInfoDataBrowse>& popup = PopupBrowser();
    if (popup && !popup->exists()) popup.reset();
    if (!popup) {
        popup = std::make_unique<CDlgKtInfoDataBrowse>(parent, nullptr, select, CDlgKtInfoDataBrowse::kPopupTemplate,
                                                       placement != kInfoPlaceNoList);
        if (!popup->exists()) {
            popup.reset();
            return nullptr;
        }
    }
    popup->ShowInfoItems(keyPattern, select, stock, groups, items, caption, section, key, iniFile, favourites, listMode);
    if (popup->isIconic() || !popup->isVisible()) popup->ShowWindowEx(plat::SW_SHOWNORMAL);
    return popup.get();
}

plat::Window* OpenInfoRecordsBrowser(plat::Window* owner, const std::string& title,
                                     const std::vector<InfoIndexRecord>& records, int listMode)
{
    return OpenInfoBrowser(owner, {}, nullptr, nullptr, nullptr, nullptr, title, {}, {}, {}, &records, listMode, 0);
}

void AnnounceInfoTreeFile(plat::WindowId from, const std::string& group, const std::string& path, int requestFlag)
{
    std::string title = plat::fileName(path);
    title.resize(title.size() - plat::extensionOf(title).size());
    OperateOnInfoTree({group, title, kInfoTreeItemFile, path, 1, 0});
    if (!WorkspaceHasFrame()) return;
    const plat::MsgId message = plat::registerMessage(kMsgInfoModuleOperate);
    for (int operation : {kInfoOperateAddToInfoTree, kInfoOperateAddToFavouritesTree, kInfoOperateAddToTreePage}) {
        InfoOperateRequest request;
        request.window = from;
        request.operation = operation;
        request.message = message;
        request.item = {group, title, kInfoTreeItemFile, path, requestFlag, 0};
        WorkspaceSendToFrame(message, 0, reinterpret_cast<plat::LParam>(&request));
    }
}
