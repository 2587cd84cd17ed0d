#include "info/web/KtHtmlView.h"

#include "platform/base/ClassRegistry.h"

bool CKtHtmlView::ExecutePageCommand(const std::string& command)
{
    if (command.empty()) return false;
    m_pageCommands.push_back(command);
    return true;
}

void RegisterHtmlViewClasses() { plat::ClassRegistry::add<plat::View, CKtHtmlView>("CKtHtmlView"); }
