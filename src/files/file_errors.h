// Error numbers of file, archive and network operations and their messages. An error number is
// 0 for success, a Linux errno value, a negative file-manager status, a minizip or 7z status, or
// one of the program's own numbers 20001..20015 below. All functions keep no state: any thread.
#pragma once

#include <string>

// The program's own error numbers.
enum {
  err_zip_open = 20001,         // a zip/7z archive cannot be opened
  err_zip_short_read = 20002,   // a zip entry delivered too few bytes
  err_zip_create = 20003,
  err_zip_write = 20004,        // short write while extracting
  err_zip_fork_too_big = 20005,
  err_file_open_read = 20006,   // a file to checksum cannot be read
  err_net_reconnect = 20007,
  err_net_bad_state = 20008,
  err_net_no_socket = 20009,    // no socket could be made
  err_net_write_disk = 20010,
  err_net_no_host = 20011,      // the host name has no address
  err_zip_fork_header = 20012,  // a resource-fork entry's header is wrong
  err_exe_no_mz = 20013,        // executable to patch does not begin with "MZ"
  err_exe_no_pe = 20014,        // no "PE" signature where the executable header points
  err_link_refused = 20015,     // a path leads through a link that the update does not follow
                                // (no table row: the engine's link_refused_text names the path)
};

// Negative statuses of the file manager that some callers still report.
enum {
  fnfErr = -43, paramErr = -50, dirFulErr = -33, dskFulErr = -34, nsvErr = -35, ioErr = -36,
  bdNamErr = -37, fnOpnErr = -38, eofErr = -39, posErr = -40, mFulErr = -41, tmfoErr = -42,
  wPrErr = -44, fLckdErr = -45, vLckdErr = -46, fBsyErr = -47, dupFNErr = -48, opWrErr = -49,
  rfNumErr = -51, gfpErr = -52, volOffLinErr = -53, permErr = -54, nsDrvErr = -56,
  noMacDskErr = -57, badMDBErr = -60, wrPermErr = -61, dirNFErr = -120, memFullErr = -108,
  afpAccessDenied = -5000,
};

struct err_msg_t {
  int code;
  const char* message;  // null in the terminating row
};
// The message table; the row after the last has a null message.
extern const err_msg_t kErrMsgs[];

// The sentence alerts show for an error number: "" for 0, the table's message, otherwise
// "Error code %d".
std::string error_str(int err);

// Whether a failure to delete a file or folder is worth reporting: never.
int show_del_err(int err);

// Whether a failure to create a folder is worth reporting: not for success or an existing
// folder (EEXIST, dupFNErr), yes for everything else.
int show_make_dir_err(int err);
