#pragma once

#include <string>
#include <string_view>

/// The link a share may carry: an https URL with a host and without blanks or control characters is
/// passed on as it is, anything else becomes empty, so configured text can never hand the share
/// dialog another kind of address.
std::string shareLinkOrEmpty(std::string_view url);
