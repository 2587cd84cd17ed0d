// Block definition files: the start-up merge of the system and user block definitions.
#pragma once

// Merges the block definitions at start-up; called once by the settings loader. Returns 1.
// The new block.def is the union of UsrDefblock.def and the previous block.def; when it can't be
// written the previous block.def is put back, so block.def is never left empty or missing.
int MergeBlockDefinitions();
