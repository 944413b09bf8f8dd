#pragma once

#include <string>

// Turns every letter of the four sets into its "lrudLRUD" twin, removes bit 7 from every character
// and then removes every walk that the next walk takes straight back ("rl", "lr", "du", "ud").
// Pushes are never removed, so a push between two opposite walks keeps both.
void CleanUpMoves(std::string& moves);

// The form in which a play history is shown, copied and stored: plain "lrudLRUD" letters without
// bit 7 and without the separators (space, tab) that split the history into segments. Reversals
// stay.
void PlainMoves(std::string& moves);
