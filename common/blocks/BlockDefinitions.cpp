#include "common/blocks/BlockDefinitions.h"

// The block files come with their own change; until then there is nothing to merge.
int MergeBlockDefinitions() { return 1; }
