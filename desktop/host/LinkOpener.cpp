/*
 * Checks a link by parsing it with libcurl and, if it is https with a host, hands it to xdg-open
 * as a child process that a detached thread waits for.
 */
#include "desktop/host/LinkOpener.h"

#include <curl/curl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

bool isHttpsLink(const std::string& url) {
    CURLU* parsed = curl_url();
    if (!parsed) {
        return false;
    }
    bool ok = false;
    if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        char* scheme = nullptr;
        char* host = nullptr;
        ok = curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
             curl_url_get(parsed, CURLUPART_HOST, &host, 0) == CURLUE_OK && std::string(scheme) == "https" &&
             host[0] != '\0';
        // Both strings are allocated by libcurl; curl_free accepts null for one that was not
        // obtained.
        curl_free(scheme);
        curl_free(host);
    }
    curl_url_cleanup(parsed);
    return ok;
}

bool openHttpsLink(const std::string& url) {
    if (!isHttpsLink(url)) {
        return false;
    }
    // posix_spawnp takes non-const char pointers, hence the writable copies; success means only
    // that the program started.
    std::string program = "xdg-open";
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
        return false;
    }
    // The browser may take its time; the game does not wait for it, but the child is reaped.
    std::thread([child] { waitpid(child, nullptr, 0); }).detach();
    return true;
}
