/*
 * Builds links and hands them to the platform. query() encodes and joins pairs, and withQuery()
 * fits such a ready-made string into a URL without encoding it again.
 */
#include "utils/LinkOpener.h"

#include "core/Runtime.h"

bool LinkOpener::open(const std::string& url, const std::string& target) {
    if (!rt::Runtime::hasCurrent()) return false;
    try {
        // True means only that this call did not throw.
        rt::Runtime::current().platform().openURL(url, target);
        return true;
    } catch (...) {
        return false;
    }
}

std::string LinkOpener::withQuery(const std::string& url, const std::string& query) {
    if (query.empty()) return url;
    std::string base = url, fragment;
    // The fragment must stay last: "page#top" with "a=1" becomes "page?a=1#top".
    if (auto hash = url.find('#'); hash != std::string::npos) {
        base = url.substr(0, hash);
        fragment = url.substr(hash);
    }
    auto q = base.find('?');
    // "page?x=1" needs an '&' added, while "page?" and "page?x=1&" can take the query directly.
    if (q == std::string::npos) base += '?';
    else if (q + 1 < base.size() && base.back() != '&') base += '&';
    return base + query + fragment;
}

std::string LinkOpener::encode(const std::string& value) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size());
    // Unsigned, so that bytes from 0x80 up give table indexes 0 to 15: 0xC3 becomes "%C3".
    for (unsigned char c : value) {
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                          c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0xF];
        }
    }
    return out;
}

std::string LinkOpener::query(const std::vector<std::pair<std::string, std::string>>& pairs) {
    std::string out;
    for (const auto& [k, v] : pairs) {
        // Even an empty key and value leave "=" in out, so the next pair still gets its separator.
        if (!out.empty()) out += '&';
        out += encode(k) + "=" + encode(v);
    }
    return out;
}
