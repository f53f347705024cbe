// The product's name and version, from the lowest layer up: the system alert's title, the
// --version text, the log's first line and the HTTP client's user agent.
#pragma once

#define VELORN_PRODUCT_TEXT "Velorn Web Updater 3.02r2"
