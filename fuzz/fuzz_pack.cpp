// The pack loader on book.json text: simdjson's reader (falling back on
// nlohmann's for text simdjson refuses) must never crash, and on any document
// both readers can hold it must agree with nlohmann's reader of the same
// document: the same pack, or the same refusal.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "content/PackLimits.h"
#include "content/PackLoader.h"
#include "core/JsonDepth.h"

namespace {

// What a pack holds, field by field, as text to compare.
std::string describe(const rt::Pack& p) {
    std::ostringstream o;
    o.precision(17);
    o << p.version << ' ' << p.frameRate << ' ' << p.stageWidth << 'x' << p.stageHeight << " root " << p.root << '\n';
    for (auto& [k, f] : p.fonts) o << "font " << k << ' ' << f << '\n';
    for (auto& [k, s] : p.sounds) o << "sound " << k << ' ' << s.file << ' ' << s.duration << '\n';
    for (auto& [k, i] : p.images) o << "image " << k << ' ' << i.file << ' ' << i.width << 'x' << i.height << '\n';
    for (auto& [id, s] : p.symbols) {
        o << "symbol " << id << ' ' << int(s.kind) << ' ' << s.className << ' ' << s.frames << " image " << s.image
          << " props " << s.props.dump() << '\n';
        for (auto& [l, f] : s.labels) o << " label " << l << ' ' << f << '\n';
        for (auto& [f, l] : s.frameLabels) o << " on " << f << ' ' << l << '\n';
        for (auto& c : s.children) {
            o << " child " << c.symbol << ' ' << c.name << ' ' << c.from << '-' << c.to << ' ' << c.x << ',' << c.y
              << ' ' << c.scaleX << ',' << c.scaleY << ' ' << c.alpha << ' ' << c.visible;
            for (auto& m : c.motion) o << ' ' << m.frame << ':' << m.x << ',' << m.y;
            o << '\n';
        }
        for (auto& a : s.audio) o << " audio " << a.sound << ' ' << a.from << '-' << a.to << '\n';
        if (s.track) {
            o << " track " << int(s.track->kind) << ' ' << s.track->frame1StopsAllSound;
            for (int e : s.track->ends) o << " e" << e;
            for (auto f : s.track->forms) o << " f" << int(f);
            for (int st : s.track->stops) o << " s" << st;
            o << '\n';
        }
        for (auto& sh : s.shapes) {
            o << " shape " << int(sh.type) << ' ' << sh.x << ',' << sh.y << ' ' << sh.w << 'x' << sh.h << ' '
              << sh.radius << ' ' << sh.fill << ' ' << sh.stroke << ' ' << sh.strokeWidth;
            for (double v : sh.points) o << ' ' << v;
            o << '\n';
        }
        const rt::TextDef& t = s.text;
        o << " text " << t.text << '|' << t.font << ' ' << t.size << ' ' << t.color << ' ' << int(t.direction) << ' '
          << int(t.align) << ' ' << int(t.valign) << ' ' << t.width << 'x' << t.height << ' ' << t.input << ' '
          << t.restrict << ' ' << t.maxChars << '\n';
    }
    return o.str();
}

// The pack read by `read`, or "refused: " and the loader's message.
template <class Read> std::string outcome(Read read) {
    try {
        return describe(read());
    } catch (const rt::PackError& e) {
        return std::string("refused: ") + e.what();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string dir = "/nonexistent-pack";
    outcome([&] { return rt::parsePackText(text, dir, false); });

    // The same document through both readers. Only text nested within the
    // loader's bound is parsed here (nlohmann's tree is walked recursively),
    // and the document is written out again without the keys given twice,
    // which only the text can show.
    if (!rt::jsonNestingWithin(text, size_t(rt::limits::kMaxDepth))) return 0;
    auto doc = nlohmann::ordered_json::parse(text, nullptr, false);
    if (doc.is_discarded()) return 0;
    std::string canonical;
    try {
        canonical = doc.dump();
    } catch (const nlohmann::json::exception&) {
        return 0;
    }
    std::string fast = outcome([&] { return rt::parsePackText(canonical, dir, false); });
    std::string slow = outcome([&] { return rt::parsePack(doc, dir, false); });
    if (fast != slow) {
        std::fprintf(stderr, "the two readers disagree on\n%s\nsimdjson:\n%s\nnlohmann:\n%s\n", canonical.c_str(),
                     fast.c_str(), slow.c_str());
        std::abort();
    }
    return 0;
}
