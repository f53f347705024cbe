// Error numbers and their messages. The POSIX rows are keyed by the errno constants of the
// system we run on, so a number from errno always finds its own sentence.
#include "files/file_errors.h"

#include <cerrno>
#include <cstdio>

// The table holds three groups: the program's own numbers from 20001, rows keyed by the errno
// constants of this system, and the negative file-manager statuses. error_str scans it from the
// top and takes the first row whose code matches, so the row order decides the message whenever
// two constants share a value. The scan stops at the row with a null message. err_link_refused
// (20015) has no row, so error_str turns it into the generic "Error code 20015" text.
const err_msg_t kErrMsgs[] = {
    {20001, "We were unable to open a zip file. It may be missing or damaged"},
    {20002, "We were unable to read from a zip file (short-read error). It may be missing or damaged"},
    {20003, "We were unable to create a zip file"},
    {20004, "We were unable to write to a zip file. It may be missing or damaged"},
    {20005, "We cannot compress a zip file because its source file resource fork is more than 2 GB. The source file is probably damaged"},
    {20006, "We could not open a file to read from it"},
    {20007, "We were unable to connct to the network due to an internal reconnect error"},
    {20008, "We wre unable to connect to the network due to a bad state error"},
    {20009, "We could not allocate a connection to the network"},
    {20010, "We could not write the incoming file from the web to disk"},
    {20011, "We could not find the server over the network"},
    {20012, "Part of the downloaded zip file is corrupted (the resource fork header is bad)"},

    {EAGAIN, "Resource temporarily unavailable"},
    {EDEADLK, "Resource deadlock avoided"},
    {ENAMETOOLONG, "File name too long"},
    {ENOSYS, "Function not implemented"},
    {ENOTEMPTY, "Directory not empty"},
    {EILSEQ, "Wide character encoding error"},
    {E2BIG, "Argument list too long"},
    {EACCES, "Permission denied. Perhaps you do not have access to a directory or file system"},
    {EBADF, "Bad file descriptor"},
    {EBUSY, "Device busy"},
    {ECHILD, "No child processes"},
    {EDOM, "Numerical argument out of domain"},
    {EEXIST, "File exists"},
    {EFAULT, "Bad address"},
    {EFBIG, "File too large"},
    {EINTR, "Interrupted system call"},
    {EINVAL, "Invalid argument"},
    {EIO, "Input/output error"},
    {EISDIR, "Is a directory"},
    {EMFILE, "Too many open files"},
    {EMLINK, "Too many links"},
    {ENFILE, "Too many open files in system"},
    {ENODEV, "Operation not supported by device"},
    {ENOENT, "No such file or directory"},
    {ENOEXEC, "Exec format error"},
    {ENOLCK, "No locks available"},
    {ENOMEM, "Out of memory"},
    {ENOSPC, "No space left on device. Perhaps your hard drive is full"},
    {ENOTDIR, "Not a directory"},
    {ENOTTY, "Inappropriate ioctl for device"},
    {ENXIO, "Device not configured"},
    {EPERM, "Operation not permitted. Perhaps you do not have access to a directory or file system"},
    {EPIPE, "Broken pipe"},
    {ERANGE, "Result too large"},
    {EROFS, "The destination file system is read-only"},
    {ESPIPE, "Illegal seek"},
    {ESRCH, "No such process"},
    {EXDEV, "Cross-device link"},

    {fnfErr, "File not found"},
    {paramErr, "param err"},
    {dirFulErr, "Directory is full"},
    {dskFulErr, "The disk is full"},
    {nsvErr, "no such volume"},
    {ioErr, "An internal I/O error occurred"},
    {bdNamErr, "bad name"},
    {fnOpnErr, "file not open"},
    {eofErr, "end of file"},
    {posErr, "position error"},
    {mFulErr, "Memory is full"},
    {tmfoErr, "Too many files open"},
    {wPrErr, "A disk is write protected"},
    {fLckdErr, "File locked"},
    {vLckdErr, "Hard disk is locked"},
    {fBsyErr, "A file is in use by another application"},
    {dupFNErr, "duplicate file name"},
    {opWrErr, "File already open with write permissions by another application"},
    {rfNumErr, "refnum error"},
    {gfpErr, "get file position error"},
    {volOffLinErr, "A needed volume is offline"},
    {permErr, "Permissions error - perhaps you do not have access to a directory"},
    {nsDrvErr, "no such drive"},
    {noMacDskErr, "Not a macintosh disk"},
    {badMDBErr, "bad master directory block"},
    {wrPermErr, "Write permissions error - perhaps you do not have enough access to a directory"},
    {dirNFErr, "directory not found"},
    {memFullErr, "Out of memory (memory is full)"},
    {afpAccessDenied, "You have insufficient privileges for this operation"},

    {0, nullptr},
};

// 0 is handled before the scan. That is needed because the terminating row also has code 0 but no
// message to return.
std::string error_str(int err) {
  if (err == 0) return std::string();
  for (const err_msg_t* row = kErrMsgs; row->message; ++row)
    if (row->code == err) return row->message;
  // Any int fits in 32 bytes: "Error code " plus at most 11 characters for a value such as
  // -2147483648 plus the terminator. An unknown number such as -999 gives "Error code -999".
  char buf[32];
  std::snprintf(buf, sizeof buf, "Error code %d", err);
  return buf;
}

// Returns 0 for every err, so a failed delete is never reported.
int show_del_err(int /*err*/) { return 0; }

// Returns 0 for success and for an existing folder in either form, EEXIST or dupFNErr (-48), and 1
// for anything else. For example, EACCES gives 1, while 0 and EEXIST give 0.
int show_make_dir_err(int err) { return (err == 0 || err == EEXIST || err == dupFNErr) ? 0 : 1; }
