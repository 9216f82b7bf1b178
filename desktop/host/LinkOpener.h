#pragma once

#include <string>

/// Whether a text is an https URL with a host (parsed by libcurl, as the downloader would).
bool isHttpsLink(const std::string& url);
/// Opens an https link in the desktop's browser: xdg-open started with an argument vector, no shell,
/// so nothing in the link is ever read as a command. False for anything else or when it cannot start.
bool openHttpsLink(const std::string& url);
