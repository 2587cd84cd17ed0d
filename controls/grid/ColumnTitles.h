// The titles of the column ids that the shared string table lacks, registered as string resources.
#pragma once

// Registers the shared resources and the column titles (a call while they are registered does
// nothing): before the column dictionary is built, and by the quote resources.
void RegisterColumnTitles();
