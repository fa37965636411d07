// Web files in local copies: where a file of a web site goes, whether it
// must be fetched at all, which transfer fetches it, and the download events
// around it. Local copies are reused while they are recent.
#pragma once

#include <optional>
#include <string>
#include <string_view>

class FileDescription;
class NamedObject;
class ThreadPreload;

// The transfer method a web site has shown to work.
enum class WebMethod : int { kUndecided = 0, kSockets = 1, kLibrary = 2 };

// The method of the site ("http://host"); undecided for a site not used yet.
WebMethod WebSiteMethod(const std::string& site);
// Forgets the sites and the files downloaded in this run.
void ForgetWebSites();

// The downloads folder: "Corlund Downloads" in the user's cache folder.
std::string DownloadsFolder();

// The local path of a URL path below `root`/`folder`: the path's "%XX"
// escapes read, "." and ".." components, ':' and NUL refused, and the
// result (canonical) lying under the root. None when refused.
std::optional<std::string> LocalPathBelow(const std::string& root, const std::string& folder, std::string_view path);

// A copy written today or on one of the three days before.
bool IsRecentLocalCopy(const char* path);

// The downloads-folder path of an internet path below `base`; false for
// other paths.
bool GetInternetLocalPath(const char* path, const char* base, std::string& localPath);
// Whether port 80 of the host can be reached.
bool IsInternetConnecting(const char* host);

// The short form: fetches the URL into the downloads folder. `localPath`
// receives the local path once the URL is accepted, whether or not the
// download worked. True when a usable local copy is there.
bool DownLoadIt(const char* url, std::string& localPath, bool check, const FileDescription* description,
                ThreadPreload* preload);

// The long form: an application file on its web site, fetched into the
// application's own folders. Null arguments take the application's
// defaults. True when a usable copy is now at the expected local path,
// which `localPath` receives when given.
bool DownLoadIt(const char* webSite, const char* sitePath, const char* localRoot, const char* objectFolder,
                const char* fileName, NamedObject* asking, const char* kindFolder, bool check,
                const FileDescription* description, ThreadPreload* preload, std::string* localPath = nullptr);
