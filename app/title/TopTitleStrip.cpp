#include "app/title/TopTitleStrip.h"

#include "app/title/SelfButtonBar.h"
#include "app/title/SelfDrawSettings.h"
#include "common/settings/TitleButtonFile.h"

namespace {

// Painted from the right edge of the menu bar.
constexpr int kTopStripAlignment = 1;

} // namespace

CSelfButtonBar& GetTopTitleStrip()
{
    static CSelfButtonBar strip;
    return strip;
}

CSelfButtonBar& EnsureTopTitleStripLoaded()
{
    CSelfButtonBar& strip = GetTopTitleStrip();
    if (strip.m_bLoaded) return strip;
    strip.Load(kTopStripSection, kTitleButtonFileName, &GetSelfDrawSettings(), kTopStripAlignment);
    strip.m_bLoaded = 1;
    return strip;
}

void ReleaseTopTitleStrip()
{
    CSelfButtonBar& strip = GetTopTitleStrip();
    strip.RemoveAll();
    strip.m_bLoaded = 0;
}
