// The preferences files: the installer's settings (proxy, flags, message texts, credentials),
// the maker's site settings shipped with the program, and the display settings.
//
// Format: the text header (version 10), then one line per setting: key, one blank, value, LF.
// Every setting can be overridden for one run with "--pref:<key>=<value>". Values cannot hold
// line ends; a text value loses its CR and LF bytes when written.
#pragma once

#include <fstream>
#include <functional>
#include <map>
#include <string>

// Reads (mode 0) or writes (mode 1) one preferences file. In write mode the object is the
// file being written.
class scan_class : public std::ofstream {
 public:
  int mode;                                   // 0 read, 1 write
  std::map<std::string, std::string> values;  // read mode: every key found in the file

  // Mode 1 creates the file and writes its header (a failure raises the warning alert of
  // ouf_open and leaves an object that writes nothing). Mode 0 reads the file; a missing,
  // empty or foreign file leaves `values` empty. Any thread, one object per thread.
  scan_class(const std::string& path, int mode);
  // Write mode: closes the file (a failed close sets the stream's fail flag).
  ~scan_class();

  // Write mode: writes "key value\n" in decimal, returns 0. Read mode: takes "--pref:<key>",
  // else the file's value, through atoi into *field and returns 1; otherwise 0, field kept.
  int int_io(int* field, const std::string& key);
  // The same for a text: written only when not empty (CR and LF dropped), read unchanged.
  int str_io(std::string* field, const std::string& key);
};

class pref_class {
 public:
  // Reads (mode 0) or writes (mode 1) the file of `kind`: 11 the installer's preferences (read
  // also takes the site settings from "RESOURCE:site_settings.txt" first), 10 the display
  // settings, 12 the calibration file (header only). A file that holds the Basic credentials is
  // written readable by its owner only (0600). Returns 0. Main thread (or the thread running the
  // full finish-up).
  int IO_set(int kind, int mode);
  // Does nothing; returns 0.
  int IO_sta(int, int, std::string);
};
extern pref_class pref;

// The lookup server's host name ("_lookup_host" in the site settings).
extern std::string site_lookup_host;

// The settings the files hold besides the file layer's own, bound by the layers that own the
// fields (installed at start-up): each is called with the open file, in read or write mode, and
// binds its fields with int_io / str_io in the file's order. Empty: the file holds only what
// the file layer owns.
// The site settings after "_lookup_host" (the engine's and the network's).
extern std::function<void(scan_class& file)> pref_site_fields;
// The installer's preferences after the four message texts (the engine's and the network's).
extern std::function<void(scan_class& file)> pref_installer_fields;
// True when the installer's preferences about to be written hold a secret (the credentials):
// the file is then made readable by its owner only before it is written.
extern std::function<bool()> pref_installer_secret;
// The display settings: the whole of "Velorn Screen Res.prf" (the shell's windows, renderer
// and interface record).
extern std::function<void(scan_class& file)> pref_display_fields;

// Path of the installer's preferences file: the Preferences folder + "Velorn Installer.prf".
std::string installer_prefs_path();
