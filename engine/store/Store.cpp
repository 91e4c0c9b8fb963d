/*
 * Forwards each call to the store held by the current engine, looked up afresh every time, so that
 * store must exist first. GetString turns a missing value into empty text; only Read and HasKey
 * can tell the two apart.
 */
#include "engine/store/Store.h"
#include "engine/core/Engine.h"

namespace engine {

StoreRead Store::Read(const std::string& key) { return Engine::Current().store->Read(key); }
bool Store::HasKey(const std::string& key) { return Engine::Current().store->HasKey(key); }
std::string Store::GetString(const std::string& key) {
    return Engine::Current().store->GetString(key).value_or(std::string());
}
bool Store::SetString(const std::string& key, const std::string& value) {
    return Engine::Current().store->SetString(key, value);
}
bool Store::DeleteKey(const std::string& key) { return Engine::Current().store->DeleteKey(key); }
StoreWriteError Store::LastWriteError() { return Engine::Current().store->LastWriteError(); }

}  // namespace engine
