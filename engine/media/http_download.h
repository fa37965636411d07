// The transfers of one file into a local path: HTTP over the engine's own
// sockets, the library (libcurl) path, and FTP. Each writes "<path>.part"
// and renames it into place only when the whole file arrived, so that a
// broken copy is never left under the real name.
#pragma once

#include <cstdint>
#include <string>

#include "engine/os/ftp_client.h"
#include "engine/os/http_client.h"

class FileDescription;
class ThreadPreload;

// Transfer results.
enum : int { kTransferWritten = 0, kTransferCurrent = 1, kTransferFailed = -1 };

// Whether a local copy created as `description` tells is as new as the
// server's file of `date` (compared in local time, to the second).
bool IsCopyCurrent(const FileDescription& description, const os::HttpDate& date);

// Reads the answer to a GET on `socket` into `localPath`: written, current
// (with a description whose creation time is not older than the answer's
// Last-Modified: nothing written) or failed (no status 200, a head that
// does not end within its cap, a read error, a body shorter or longer than
// its Content-Length, a failed write). Each block raises or posts one
// "OnDownloading"; the preload's counters grow with it.
int ReceiveHttpFile(int socket, const char* localPath, const FileDescription* description, ThreadPreload* preload);

// Keeps the server's date as the file's creation time (in its attribute;
// where there are none, as its last-write time). False when the file is
// not there.
bool SetFileTimeFromHttpDate(const char* path, const os::HttpDate& date);

// The library path of a GET of `url`; results as ReceiveHttpFile. With the
// check flag and a description, an answer without Last-Modified counts as
// current.
int DownloadWithWinInet(const char* url, const char* localPath, bool check, const FileDescription* description,
                        ThreadPreload* preload);

// Retrieves `remotePath` over the logged-in connection into `localPath`;
// no progress events.
bool FtpRetrieveFile(os::FtpConnection& connection, const std::string& remotePath, const char* localPath,
                     ThreadPreload* preload);

// The worker was asked to stop: its transfers count as failed.
bool Stopped(const ThreadPreload* preload);
