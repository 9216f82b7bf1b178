/*
 * Lets configured text through as a link only if it passes the scheme, character and host checks,
 * and otherwise returns an empty string.
 */
#include "native/ShareLink.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr std::string_view kScheme = "https://";

bool startsWithHttps(std::string_view url) {
    if (url.size() < kScheme.size()) {
        return false;
    }
    return std::equal(kScheme.begin(), kScheme.end(), url.begin(), [](char want, char got) {
        // Only the given character is lowered, so kScheme itself must stay in lower case.
        return want == std::tolower(static_cast<unsigned char>(got));
    });
}

} // namespace

std::string shareLinkOrEmpty(std::string_view url) {
    if (!startsWithHttps(url)) {
        return {};
    }
    bool clean = std::none_of(url.begin(), url.end(), [](char c) {
        // As a signed char, a UTF-8 byte from 0x80 up would be negative and count as a blank.
        auto byte = static_cast<unsigned char>(c);
        return byte <= 0x20 || byte == 0x7f;
    });
    std::string_view rest = url.substr(kScheme.size());
    std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
    if (!clean || host.empty() || host.front() == ':' || host.front() == '@') {
        return {};
    }
    return std::string(url);
}
