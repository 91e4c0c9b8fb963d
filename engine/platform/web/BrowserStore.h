// The player's store in the browser: a WriteBehindStore over the page's IndexedDB database
// (app/web/store.js keeps the database, reads it before the game starts and writes each change
// in a transaction of its own). Engine platform layer, browser build only.
#pragma once
#include <memory>
#include "engine/store/WriteBehindStore.h"

namespace engine {

// The store with what the page read from IndexedDB before the game started. One per page: the
// storage's answers find it through the page. `errorSink` hears each write that did not land.
std::unique_ptr<WriteBehindStore> OpenBrowserStore(WriteBehindStore::ErrorSink errorSink);
// Why the page could not open its database ("" when it could): the game then plays on, and every
// change stays unsaved (and is tried again) until the database opens.
std::string BrowserStoreOpenError();

}  // namespace engine
