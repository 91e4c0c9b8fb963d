#include "app/StoreTool.h"
#include <fstream>
#include <ostream>
#include <sstream>
#include "engine/store/SqliteStore.h"

namespace app {

int RunStoreTool(const std::string& saveDir, const std::string& action, const std::string& key,
                 const std::string& file, std::ostream& out, std::ostream& err) {
    auto opened = engine::SqliteStore::Open(saveDir, [&err](const std::string& e) { err << "store: " << e << "\n"; });
    if (!opened.store) {
        err << "store: " << opened.error << "\n";
        return 1;
    }
    engine::SqliteStore& store = *opened.store;
    if (action == "keys") {
        for (const std::string& k : store.Keys()) out << k << "\n";
        return 0;
    }
    if (key.empty()) {
        err << "store: " << action << " needs a KEY\n";
        return 2;
    }
    if (action == "get") {
        auto text = store.GetString(key);
        if (!text) {
            err << "store: no key \"" << key << "\" in " << store.Path() << "\n";
            return 1;
        }
        out << *text;
        return 0;
    }
    if (action == "delete") {
        if (!store.HasKey(key)) {
            err << "store: no key \"" << key << "\" in " << store.Path() << "\n";
            return 1;
        }
        return store.DeleteKey(key) ? 0 : 1;
    }
    if (action == "set") {
        if (file.empty()) {
            err << "store: set needs a FILE with the text to store\n";
            return 2;
        }
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            err << "store: " << file << " cannot be opened\n";
            return 1;
        }
        std::stringstream text;
        text << in.rdbuf();
        return store.SetString(key, text.str()) ? 0 : 1;
    }
    err << "store: unknown action \"" << action << "\" (keys, get, set, delete)\n";
    return 2;
}

}  // namespace app
