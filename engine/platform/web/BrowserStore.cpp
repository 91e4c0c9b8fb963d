/*
 * Carries texts between the page's Module.gcStore and a WriteBehindStore. Opening copies in the
 * pairs the page has already loaded, so the page must fill that list first. From then on each
 * change goes out with an id, and the page's answer comes back through gc_store_finished, which
 * finds the store by the pointer kept here.
 */
#include "engine/platform/web/BrowserStore.h"
#include <emscripten/emscripten.h>
#include <cstdlib>

namespace {

engine::WriteBehindStore* openStore = nullptr;

// Texts cross from the page as UTF-8 copies on the wasm heap, freed here.
std::string TakeString(char* text) {
    std::string s = text ? text : "";
    std::free(text);
    return s;
}

EM_JS(int, gc_idb_loaded_count, (), { return Module.gcStore.loaded.length; });
// Part 0 is the key, part 1 the value. lengthBytesUTF8 leaves out the closing zero, hence the
// extra byte: "é" is 2 bytes and takes 3.
EM_JS(char*, gc_idb_loaded_part, (int index, int part), {
    var s = Module.gcStore.loaded[index][part];
    var n = lengthBytesUTF8(s) + 1;
    var p = _malloc(n);
    stringToUTF8(s, p, n);
    return p;
});
EM_JS(char*, gc_idb_open_error, (), {
    var s = Module.gcStore.openError || "";
    var n = lengthBytesUTF8(s) + 1;
    var p = _malloc(n);
    stringToUTF8(s, p, n);
    return p;
});
// UTF8ToString would turn a null into "", so a null value is passed on as null and stays distinct
// from an empty text.
EM_JS(void, gc_idb_write, (double id, const char* key, const char* value), {
    Module.gcStore.write(id, UTF8ToString(key), value ? UTF8ToString(value) : null);
});

}  // namespace

// The page's answer to a write: ok, or the browser's reason.
extern "C" EMSCRIPTEN_KEEPALIVE void gc_store_finished(double id, int ok, const char* error) {
    if (openStore) openStore->Finished(static_cast<uint64_t>(id), ok != 0, error ? error : "");
}

namespace engine {

std::unique_ptr<WriteBehindStore> OpenBrowserStore(WriteBehindStore::ErrorSink errorSink) {
    std::map<std::string, std::string> loaded;
    const int count = gc_idb_loaded_count();
    for (int i = 0; i < count; ++i) loaded[TakeString(gc_idb_loaded_part(i, 0))] = TakeString(gc_idb_loaded_part(i, 1));
    auto store = std::make_unique<WriteBehindStore>(
        std::move(loaded),
        [](uint64_t id, const std::string& key, const std::optional<std::string>& value) {
            gc_idb_write(static_cast<double>(id), key.c_str(), value ? value->c_str() : nullptr);
        },
        [] { return emscripten_get_now() / 1000.0; }, std::move(errorSink));
    openStore = store.get();
    return store;
}

std::string BrowserStoreOpenError() { return TakeString(gc_idb_open_error()); }

}  // namespace engine
