// The rate-us prompt of the publisher layer: an in-game dialog whose rate button opens the
// game's store page. Publisher layer (stand-in). Once the player has rated, the prompt stays away.
#pragma once
#include <string>

namespace norva {

class NorvaRateUs {
public:
    static constexpr const char* kRatedKey = "norva.rated";

    // The prompt after a level (shown only to a player who has not rated yet).
    static void Popup();
    // The settings screen's rate button: straight to the store page.
    static void Button();

    // The store page address (a setting of the game); an empty one opens nothing.
    static void SetStoreAddress(const std::string& url);
    static const std::string& StoreAddress();
};

}  // namespace norva
