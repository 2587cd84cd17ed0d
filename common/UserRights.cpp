#include "common/UserRights.h"

#include "common/settings/PublicData.h"

bool HasUserRight(int right)
{
    const UserRightsRecord* rights = GetPublicData() ? GetPublicData()->GetUserRights() : nullptr;
    if (!rights) return false;
    if (rights->flags & kUserRightEvery) return true;
    return rights->rights.count(right) != 0;
}
