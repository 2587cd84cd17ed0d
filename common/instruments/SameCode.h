// Comparing two code records by their code texts, as pages compare the current code.
#pragma once

struct CodeInfo;

// TRUE when both records hold the same code text (the market words are not compared); FALSE
// when either is null. (IsSameCode of CodeInfo.h compares the market words too.)
bool IsSameCodeText(const CodeInfo* a, const CodeInfo* b);
