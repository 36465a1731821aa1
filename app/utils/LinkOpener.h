#pragma once
// Opening outside pages through the platform, and the small URL helpers the
// link buttons need.
#include <string>
#include <utility>
#include <vector>

class LinkOpener {
public:
    // Opens `url` in the window target ("_blank", "_top"). A failure to open
    // is swallowed (the user is never told); the result says whether it opened.
    static bool open(const std::string& url, const std::string& target = "_blank");

    // `url` with `query` appended: after '?' when the url has no query yet,
    // after '&' otherwise; a fragment stays at the end.
    static std::string withQuery(const std::string& url, const std::string& query);

    // Percent-encodes every byte but the unreserved characters of RFC 3986
    // (letters, digits, '-', '.', '_', '~'), in upper-case hex.
    static std::string encode(const std::string& value);

    // key=value pairs joined with '&', every key and value encoded.
    static std::string query(const std::vector<std::pair<std::string, std::string>>& pairs);
};
