/*
 * Keeps two capped lists of text in a service of the current engine, which every call reaches
 * through R.
 */
#include "game/ui/PresentationRecord.h"
#include <memory>
#include "engine/core/Engine.h"

namespace {
struct Record : engine::Engine::ServiceBase {
    std::vector<std::string> sounds;
    std::vector<std::string> popups;
    size_t maxEntries = 100000;  // a long soak run must not grow without bound
};
// The first call, reading or adding, creates the record, so no start-up step is needed.
Record& R() {
    auto& engine = engine::Engine::Current();
    if (auto* record = engine.Service<Record>()) return *record;
    return *engine.AddService(std::make_unique<Record>());
}
void Keep(std::vector<std::string>& list, const std::string& entry, size_t maxEntries) {
    // A full list drops its oldest tenth at once: at 100000 entries 10000 go, so the costly shift
    // happens rarely.
    if (list.size() >= maxEntries) list.erase(list.begin(), list.begin() + static_cast<long>(maxEntries / 10));
    list.push_back(entry);
}
}  // namespace

void PresentationRecord::AddSound(const std::string& fieldName) { Keep(R().sounds, fieldName, R().maxEntries); }
void PresentationRecord::AddPopup(const std::string& text) { Keep(R().popups, text, R().maxEntries); }
const std::vector<std::string>& PresentationRecord::Sounds() { return R().sounds; }
const std::vector<std::string>& PresentationRecord::Popups() { return R().popups; }
