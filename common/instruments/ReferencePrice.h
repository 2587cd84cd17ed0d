// Markets whose daily change is measured against a quote record's reference price.
#pragma once

struct CodeInfo;

// TRUE for the futures markets (their change runs from the settlement price); a null record
// answers FALSE.
bool UsesReferencePrice(const CodeInfo* code);
