// The sample master of the end-to-end tests, written in this process: the same folders, files
// and texts as scripts/sample_master.sh writes for the demo, so that a test publishing it starts
// no process per file (on a loaded machine each one took seconds).
#pragma once

#include <string>

// Release one at `master` (made as needed) with about `size_mb` megabytes of terrain data in
// eight files. False when a file could not be written.
bool write_sample_master_v1(const std::string& master, int size_mb = 4);

// Turns release one at `master` into release two: changed texts, Weapons/missile.wpn removed,
// Weapons/rocket.wpn added, every other terrain file rewritten with new bytes of its size.
bool change_sample_master_to_v2(const std::string& master);
