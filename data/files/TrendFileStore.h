// The local store's trend cache files: one per market table, owned here, freed with the table.
#pragma once

class CKtBourseInfo;
class CKtTrendFile;

// The table's cache file, made, linked into the table and opened when it has none; null for no
// table. The table keeps only a link; the file and its positions live until the table goes.
CKtTrendFile* GetTrendFile(CKtBourseInfo* table, bool truncate);
// Frees the table's cache file (flushed) and empties the table's links to it.
void ReleaseTrendFile(CKtBourseInfo* table);
