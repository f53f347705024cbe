// Opening a web page in the user's browser.
#pragma once

#include <functional>
#include <string>

// Opens `address` in the user's web browser. Only http:// and https:// addresses are opened
// (anything else is logged and ignored); the address reaches the opener as one argument.
// Failures are logged only. Main thread.
void go_to_URL(const std::string& address);

// 1 for an address that starts with "http://" or "https://" (letter case ignored) and holds no
// control characters.
int url_is_web_address(const std::string& address);

// Replaceable opener (tests record the address); empty means the desktop's opener.
extern std::function<void(const std::string& address)> go_to_URL_opener;
