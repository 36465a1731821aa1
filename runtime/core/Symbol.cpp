#include "core/Symbol.h"

namespace rt {
namespace {

// The definition of `key` in `built`, or, with a source, built by `build`
// into a fresh one (which `prepare` readies) and kept there.
template <class Def, class Prepare, class Build> const Def* lookUp(std::map<std::string, Def>& built,
                                                                   const PackSource* source, const std::string& key,
                                                                   Prepare prepare, Build build) {
    std::unique_lock<std::mutex> lock;
    if (source) lock = std::unique_lock<std::mutex>(source->mutex());
    auto it = built.find(key);
    if (it != built.end()) return &it->second;
    if (!source) return nullptr;
    Def def;
    prepare(def);
    if (!build(def)) return nullptr;
    return &built.emplace(key, std::move(def)).first->second;
}

}  // namespace

const SymbolDef* Pack::symbol(const std::string& id) const {
    return lookUp(
        symbols, source.get(), id, [&](SymbolDef& d) { d.id = id; },
        [&](SymbolDef& d) { return source->build(*this, id, d); });
}

const SoundDef* Pack::sound(const std::string& key) const {
    return lookUp(
        sounds, source.get(), key, [](SoundDef&) {}, [&](SoundDef& d) { return source->buildSound(key, d); });
}

}  // namespace rt
