// Serialises the file layer's own lines to the main log: readers run on worker threads too.
#pragma once

#include <mutex>

std::mutex& xmap_log_lock();
