#include "common/ResourceProfile.h"

#include "common/AppServices.h"
#include "platform/controls/Resources.h"

#include <optional>

namespace {

// The text of a string id; none for a missing or empty string, as the string loader of the
// original platform gave no length for either.
std::optional<std::string> NameText(uint32_t id)
{
    std::optional<std::string> text = plat::resources::string(id);
    if (!text || text->empty())
        return std::nullopt;
    return text;
}

// The application object when there is one and the section id has a text (then in section).
AppServices* ProfileOf(uint32_t sectionId, std::string& section)
{
    AppServices* app = GetAppServices();
    const std::optional<std::string> text = NameText(sectionId);
    if (!app || !text)
        return nullptr;
    section = *text;
    return app;
}

} // namespace

int GetProfileIntRes(uint32_t sectionId, const std::string& key, int defaultValue)
{
    std::string section;
    AppServices* app = ProfileOf(sectionId, section);
    return app ? app->GetProfileInt(section, key, defaultValue) : 0;
}

int GetProfileIntRes2(uint32_t sectionId, uint32_t keyId, int defaultValue)
{
    const std::optional<std::string> key = NameText(keyId);
    return key ? GetProfileIntRes(sectionId, *key, defaultValue) : 0;
}

int WriteProfileIntRes(uint32_t sectionId, const std::string& key, int value)
{
    std::string section;
    AppServices* app = ProfileOf(sectionId, section);
    return app && app->WriteProfileInt(section, key, value) ? 1 : 0;
}

int WriteProfileIntRes2(uint32_t sectionId, uint32_t keyId, int value)
{
    const std::optional<std::string> key = NameText(keyId);
    return key ? WriteProfileIntRes(sectionId, *key, value) : 0;
}

std::string GetProfileStringRes(uint32_t sectionId, const std::string& key,
                                const std::string& defaultText)
{
    std::string section;
    AppServices* app = ProfileOf(sectionId, section);
    return app ? app->GetProfileString(section, key, defaultText) : std::string();
}

std::string GetProfileStringRes2(uint32_t sectionId, uint32_t keyId,
                                 const std::string& defaultText)
{
    const std::optional<std::string> key = NameText(keyId);
    return key ? GetProfileStringRes(sectionId, *key, defaultText) : std::string();
}

int WriteProfileStringRes(uint32_t sectionId, const std::string& key, const std::string& value)
{
    std::string section;
    AppServices* app = ProfileOf(sectionId, section);
    return app && app->WriteProfileString(section, key, value) ? 1 : 0;
}

int WriteProfileStringRes2(uint32_t sectionId, uint32_t keyId, const std::string& value)
{
    const std::optional<std::string> key = NameText(keyId);
    return key ? WriteProfileStringRes(sectionId, *key, value) : 0;
}
