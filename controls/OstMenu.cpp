#include "controls/OstMenu.h"

#include "platform/controls/Resources.h"

namespace {

std::uint32_t MenuId(int id) { return id == -1 ? 0u : std::uint32_t(id); }

} // namespace

bool COstMenu::LoadMenu(std::uint32_t id)
{
    std::optional<plat::Menu> loaded = plat::resources::menu(id);
    if (!loaded)
        return false;
    static_cast<plat::Menu&>(*this) = std::move(*loaded);
    return true;
}

bool COstMenu::InsertMenu(std::uint32_t position, std::uint32_t flags, int id, const std::string& text)
{
    return insertMenu(position, flags, MenuId(id), text);
}

bool COstMenu::AppendMenu(std::uint32_t flags, int id, const std::string& text)
{
    return appendMenu(flags, MenuId(id), text);
}

bool COstMenu::ModifyMenu(std::uint32_t id, const std::string& text)
{
    return modifyMenu(id, plat::MF_BYCOMMAND | plat::MF_STRING, id, text);
}
