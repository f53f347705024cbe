// Master folders for installer-maker tests: a small but complete simulator copy (every folder
// and required file the maker insists on, executables for each platform (the Linux simulator a
// runnable stand-in), a large file, names
// with blanks, a symbolic link, an application bundle, scenery tiles and files the maker's
// filter leaves out), a second release made from it, and tree snapshots to compare copies.
#pragma once

#include <map>
#include <string>
#include <vector>

// Writes release 1 of the master folder into root (created; ends without "/").
void write_master_v1(const std::string& root);

// Turns release 1 into release 2: a changed file, a removed file, an added file, a link that
// points elsewhere now; everything else stays as it was.
void change_master_to_v2(const std::string& root);

// A minimal Windows executable header ("MZ", PE signature at 64) followed by `filler` bytes.
std::string pe_image(size_t filler);

// Writes a file (folders made as needed) with the given bytes and permission bits.
void put_file(const std::string& path, const std::string& bytes, int mode = 0644);
// Makes every folder above path (not path itself).
void make_parent_folders(const std::string& path);
// Makes a symbolic link at path holding text.
void put_link(const std::string& path, const std::string& text);
// Deterministic pseudo-random bytes.
std::string noise(size_t n, unsigned seed);

// One entry of a tree: a regular file (bytes and permission bits) or a symbolic link (text).
struct tree_entry {
  bool link = false;
  int mode = 0;
  std::string bytes;  // the file's bytes, or the link text
  bool operator==(const tree_entry& o) const {
    return link == o.link && mode == o.mode && bytes == o.bytes;
  }
};
// Every file and link below root, keyed by the path relative to root (folders are not listed).
std::map<std::string, tree_entry> snapshot_tree(const std::string& root);

// Whether a Linux copy holds the master's file `rel`: every file but the Mac and Windows ones
// (by the installer-maker's platform rules), as an install for Linux leaves them.
bool on_linux_copy(const std::string& rel);
// `tree` without the files a Linux copy does not hold.
std::map<std::string, tree_entry> linux_view(std::map<std::string, tree_entry> tree);
// Copies the master folder `master` into `copy` (made as needed) as a Linux copy holds it: no
// Mac or Windows programs and no folders they alone filled. False when the copy failed.
bool copy_for_linux(const std::string& master, const std::string& copy);

// The script that stands in for a simulator program: when started it writes into the file named
// by $VELORN_SIM_MARKER (when set) a line "started" with its arguments, "folder <working
// folder>", "arguments <count>", "argument <a>" for each, "own session" (or "session of <id>")
// and "stream <n> <target>" for its standard streams.
std::string sim_stand_in_script();

// Runs tools/make-install-set; returns its exit status; its standard error goes to *err.
int run_make_install_set(const std::vector<std::string>& args, std::string* err = nullptr);

// The set name of web sets (the product's version string).
extern const char* const kWebSetName;
