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

}  // namespace rt
