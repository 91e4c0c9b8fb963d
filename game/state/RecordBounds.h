// What a player record may hold with the content the game ships: levels within the level list, no
// negative karma or counts, selected tools within their catalogues, a special level that exists.
// A record edited by hand (or damaged) is moved to the nearest state the game can play. Game layer.
#pragma once
#include <string>
#include <vector>
#include "game/state/SaveState.h"

struct Catalogs;

struct RecordBounds {
    // How many of each the content holds; 0 where a catalogue could not be read (left unchecked).
    int normalLevels = 0;
    int bonusLevels = 0;
    int scrapes = 0;
    int brushes = 0;
    int hoses = 0;

    static RecordBounds Of(const Catalogs& catalogs);
};

// Moves every field of `state` that is out of bounds to the nearest valid value; one line for each
// field moved, saying what it held and what it holds now.
std::vector<std::string> KeepWithinBounds(SaveState& state, const RecordBounds& bounds);

// Karma added to a balance: a balance near the top of the counter stays at its top rather than
// turning negative.
int AddKarma(int balance, int amount);
