// Screenshots, and the naming rule that screenshots and recorded movies share: "V-System_<n>"
// plus an extension in the current folder (the folder that holds the application), n the first
// number whose name is free.
//
// Threads: main thread only; OGL_screenshot needs the GL context current.
#pragma once

#include <string>

// Sets path to the first free capture name for the extension (".png" for screenshots) and
// claims it by creating the file empty and exclusively, so two captures never share a name;
// the caller's writer then replaces the empty file. Any existing entry, a folder included,
// counts as taken. Should the folder refuse the claim for another reason (no write permission),
// path is the first name not taken and the writer's own failure reports it.
void gimme_png_mov_paths(std::string extension, std::string& path);

// Reads the centre of the drawable, at most 2048 x 2048 pixels, as RGB (rows from the bottom)
// into the scratch image (scratch_dx, scratch_dy set to its size); with save non-zero also
// writes it as a PNG under the next free ".png" name. A failed write leaves no file behind.
void OGL_screenshot(int save);

// Does nothing.
void OGL_printer();
