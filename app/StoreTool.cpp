/*
 * Runs one store command from start to exit code: the arguments are checked first, then the file a
 * set needs is read and checked, and only then is the store opened. A command refused for bad use
 * or an unfit file therefore never opens the store. Errors go to the err stream and results to
 * out, so output that is piped on holds nothing but keys or stored text.
 */
#include "app/StoreTool.h"
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <system_error>
#include "engine/store/SqliteStore.h"
#include "game/state/SaveHelper.h"
#include "game/state/SaveManager.h"

namespace app {

namespace {

// The whole text of a regular file, or false with `why`: a folder, a device or a file that
// could not be read to its end would otherwise be stored as an empty or partial text.
bool ReadWholeFile(const std::string& file, std::string& text, std::string& why) {
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    if (ec || !std::filesystem::exists(status)) {
        // A file that is simply missing gets the short message; another failure, such as a folder
        // that may not be searched, adds the system's reason in brackets.
        why = "cannot be opened" + (ec && ec != std::errc::no_such_file_or_directory ? " (" + ec.message() + ")" : "");
        return false;
    }
    if (!std::filesystem::is_regular_file(status)) {
        why = "is not a regular file";
        return false;
    }
    const auto size = std::filesystem::file_size(file, ec);
    std::ifstream in(file, std::ios::binary);
    if (ec || !in) {
        why = "cannot be opened";
        return false;
    }
    text.assign(std::istreambuf_iterator<char>(in), {});
    // The size was taken before the read, so a read that ends early, or a file that grows or
    // shrinks meanwhile, shows as a mismatch: 500 bytes expected and 300 read is refused.
    if (in.bad() || text.size() != size) {
        why = "could not be read to its end";
        return false;
    }
    return true;
}

}  // namespace

int RunStoreTool(const std::string& saveDir, const std::string& action, const std::string& key,
                 const std::string& file, std::ostream& out, std::ostream& err, bool force) {
    if (action != "keys" && action != "get" && action != "set" && action != "delete") {
        err << "store: unknown action \"" << action << "\" (keys, get, set, delete)\n";
        return 2;
    }
    if (action != "keys" && key.empty()) {
        err << "store: " << action << " needs a KEY\n";
        return 2;
    }
    std::string text;
    if (action == "set") {
        if (file.empty()) {
            err << "store: set needs a FILE with the text to store\n";
            return 2;
        }
        std::string why;
        if (!ReadWholeFile(file, text, why)) {
            err << "store: " << file << " " << why << "; nothing was stored\n";
            return 1;
        }
        // The order of the tests matters: with another key or with force the text is not parsed at
        // all. A failed parse leaves its reason in why for the message.
        if (key == SaveManager::kKey && !force && !SaveHelper::Deserialize(text, &why)) {
            err << "store: " << file << " does not read as a player record (" << why
                << "); nothing was stored (--force stores it all the same)\n";
            return 1;
        }
    }

    // Delete counts as writing here, so it opens the store the same way as set.
    const bool reading = action == "keys" || action == "get";
    auto sink = [&err](const std::string& e) { err << "store: " << e << "\n"; };
    auto opened = reading ? engine::SqliteStore::OpenReadOnly(saveDir, sink) : engine::SqliteStore::Open(saveDir, sink);
    if (!opened.store) {
        err << "store: " << opened.error << "\n";
        return 1;
    }
    engine::SqliteStore& store = *opened.store;
    if (action == "keys") {
        engine::StoreKeys listed = store.ListKeys();
        // Keys that were listed are printed even when the listing failed; the exit code 1 then
        // tells that they may not be all.
        for (const std::string& k : listed.keys) out << k << "\n";
        return listed.ok ? 0 : 1;
    }
    if (action == "set") return store.SetString(key, text) ? 0 : 1;

    // Get and delete share this read, so deleting an absent key ends with a message and 1 instead
    // of passing for done.
    engine::StoreRead read = store.Read(key);
    if (read.failed()) return 1;  // the store has reported why
    if (!read.found()) {
        err << "store: no key \"" << key << "\" in " << store.Path() << "\n";
        return 1;
    }
    if (action == "get") {
        out << read.text;
        return 0;
    }
    return store.DeleteKey(key) ? 0 : 1;
}

}  // namespace app
