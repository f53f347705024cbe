// Files shipped inside the application are named "RESOURCE:<name>"; this turns such a name into
// a real path in the application's resources folder. Also UTF-8 <-> UTF-16 conversions.
// Everything here keeps no state but the resources folder itself: any thread.
#pragma once

#include <string>

// When path starts with exactly "RESOURCE:" (case counts), removes that prefix and returns true;
// otherwise returns false and leaves path unchanged.
bool UTL_path_is_resource(std::string& path);

// The path of a resource in the application's resources folder, or "" when there is no such
// file or folder (or the name is empty). The resources folder is, in this order: the one set
// with UTL_resource_set_folder; "Contents/Resources/" of the application folder that holds the
// running program ("<X>.app/Contents/MacOS/<program>"); "Velorn Installer.app/Contents/
// Resources/" beside the running program (build-time tools and tests).
std::string UTL_resource_get_file(const std::string& name);

// Overrides where resources are looked up ("" returns to the default). Main thread, before
// other threads use resources.
void UTL_resource_set_folder(const std::string& folder);

// The resources folder in use, ending in "/", or "" when none can be found.
std::string UTL_resource_folder();

// UTF-8 to UTF-16, lenient: malformed bytes never fail the conversion and never make it read
// past the input (a sequence cut short by the end gives U+FFFD).
void string_utf_8_to_16(const std::string& in, std::u16string& out);

// UTF-16 to UTF-8; a surrogate without its partner is written as a code point of its own.
void string_utf_16_to_8(const std::u16string& in, std::string& out);
