// The floating quote pictures of the program's own: the cards' scroll arrows and add card (skin
// folders 3 and 5) and the floating window's background and close box, made when missing.
#pragma once

// Draws and saves the missing pictures (a user's own are never replaced); the number written.
int EnsureFloatQuoteSkins();
