#include "host/InfoBrowserRequest.h"

#include <memory>

namespace {

struct InfoBrowserState {
    InfoBrowserHandler handler;
    std::unique_ptr<InfoBrowserRequest> last;
    int count = 0;
};

InfoBrowserState& InfoBrowserStateCell()
{
    static InfoBrowserState state;
    return state;
}

} // namespace

void SetInfoBrowserHandler(InfoBrowserHandler handler) { InfoBrowserStateCell().handler = std::move(handler); }

const InfoBrowserRequest* LastInfoBrowserRequest() { return InfoBrowserStateCell().last.get(); }

int InfoBrowserRequestCount() { return InfoBrowserStateCell().count; }

bool OpenInfoBrowser(plat::WindowId owner, const std::string& pathKey, const InfoIndexSubList::Item* item,
                     const CodeInfo* code, const InfoIndexSubList* list, const std::string& text1,
                     const std::string& text2, const std::string& text3, const std::string& iniFile, int mode)
{
    auto request = std::make_unique<InfoBrowserRequest>();
    request->owner = owner;
    request->pathKey = pathKey;
    request->item = item;
    if (code)
        request->code = *code;
    request->list = list;
    request->texts[0] = text1;
    request->texts[1] = text2;
    request->texts[2] = text3;
    request->iniFile = iniFile;
    request->mode = mode;
    InfoBrowserState& state = InfoBrowserStateCell();
    ++state.count;
    state.last = std::move(request);
    return state.handler && state.handler(*state.last);
}
