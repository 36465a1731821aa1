#include "core/Symbol.h"

namespace rt {

const SymbolDef* Pack::symbol(const std::string& id) const {
    if (!source) {
        auto it = symbols.find(id);
        return it == symbols.end() ? nullptr : &it->second;
    }
    std::lock_guard<std::mutex> lock(source->mutex());
    auto it = symbols.find(id);
    if (it != symbols.end()) return &it->second;
    SymbolDef def;
    def.id = id;
    if (!source->build(*this, id, def)) return nullptr;
    return &symbols.emplace(id, std::move(def)).first->second;
}

const SoundDef* Pack::sound(const std::string& key) const {
    if (!source) {
        auto it = sounds.find(key);
        return it == sounds.end() ? nullptr : &it->second;
    }
    std::lock_guard<std::mutex> lock(source->mutex());
    auto it = sounds.find(key);
    if (it != sounds.end()) return &it->second;
    SoundDef def;
    if (!source->buildSound(key, def)) return nullptr;
    return &sounds.emplace(key, std::move(def)).first->second;
}

}  // namespace rt
