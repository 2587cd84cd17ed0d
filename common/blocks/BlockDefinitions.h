// Block definition files: the start-up merge of the system and user block definitions.
#pragma once

// Merges the block definitions at start-up; called once by the settings loader. Returns 1.
int MergeBlockDefinitions();
