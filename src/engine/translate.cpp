// Until the translation tables are in, every text is shown in English as written.
#include "engine/translate.h"

std::string engine_tr(const std::string& text) { return text; }
