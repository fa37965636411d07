/*
 * Decides whether a script's file change, request or network session may go ahead. Paths and
 * addresses are first brought to one spelling, because the comparisons and the remembered answers
 * work on plain strings. What the application's places or home host cover passes at once; the rest
 * goes through Answer, which asks the user and stores the reply. The answers live in the policy
 * object, so a new object asks again.
 */
#include "engine/platform/guest_policy.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "engine/core/paths.h"
#include "engine/platform/drawing_composite.h"
#include "engine/platform/message_dialogue.h"
#include "engine/platform/platform_context.h"

namespace fs = std::filesystem;

namespace {

constexpr int kGuestAllowButton = 0;
constexpr int kGuestRefuseButton = 1;

// The resolved form of a place's folder; empty for none.
std::string ResolvedPlaceFolder(const std::string& folder) {
  if (folder.empty()) return {};
  std::error_code error;
  const fs::path resolved = fs::weakly_canonical(fs::absolute(folder, error), error);
  return error ? std::string() : resolved.lexically_normal().string();
}

// True when `path` is `folder` or lies below it (`strictlyBelow`: strictly
// below).
bool IsWithinFolder(const std::string& path, const std::string& folder, bool strictlyBelow) {
  if (folder.empty()) return false;
  if (path == folder) return !strictlyBelow;
  // The closing slash keeps sibling names apart: with folder "/data/app", "/data/app/x" matches
  // and "/data/application" does not.
  const std::string prefix = folder.back() == '/' ? folder : folder + "/";
  return path.starts_with(prefix);
}

std::string GuestApplicationWords(const GuestPlaces& places) {
  return places.application.empty() ? "The application" : "The application \"" + places.application + "\"";
}

// Asks the user over the application's window: true for "Allow". Nobody to
// answer refuses.
bool AskGuestQuestion(const std::string& question) {
  PlatformContext* context = g_platformContext;
  auto* owner = context ? dynamic_cast<DrawingComposite*>(context->appModel) : nullptr;
  return StartMessageDialogue(question.c_str(), "Confirmation", "Allow,Refuse", owner, kGuestAllowButton, kGuestRefuseButton) ==
         kGuestAllowButton;
}

void LogGuestRefusal(const std::string& what) {
  if (g_scriptContext) g_scriptContext->LogRefusal(what);
}

}  // namespace

std::string JudgedPath(const char* path) {
  const std::string resolved = ResolveFilePath(path);
  if (resolved.empty()) return {};
  std::error_code error;
  const fs::path absolute = fs::absolute(resolved, error);
  if (error) return {};
  // weakly_canonical accepts a path whose last parts do not exist yet, so a file about to be
  // created can be judged too.
  const fs::path judged = fs::weakly_canonical(absolute, error);
  return error ? std::string() : judged.lexically_normal().string();
}

bool InsidePlaces(const std::string& judged, const GuestPlaces& places) {
  if (judged.empty()) return false;
  // Closed folders are tested first, so they win over a place that contains them. A place's own
  // folder does not count as inside it, while a closed folder is itself closed.
  for (const std::string& closed : places.closed)
    if (IsWithinFolder(judged, ResolvedPlaceFolder(closed), false)) return false;
  return std::any_of(places.folders.begin(), places.folders.end(),
                     [&](const std::string& folder) { return IsWithinFolder(judged, ResolvedPlaceFolder(folder), true); });
}

std::string HostOf(std::string_view address) {
  std::string_view scheme;
  // Matched without regard to case, but `scheme` takes the lower-case spelling from the list,
  // which the port choice below compares with.
  for (std::string_view known : {"http://", "https://", "ftp://"})
    if (address.size() >= known.size() && strncasecmp(address.data(), known.data(), known.size()) == 0)
      scheme = known;
  if (scheme.empty()) return {};
  std::string_view rest = address.substr(scheme.size());
  // The cut comes before the search for "@", so an "@" in the path or query is not taken for a
  // user part.
  rest = rest.substr(0, rest.find_first_of("/?#\\"));
  // A user part ("name@host") names no host of its own.
  if (const size_t at = rest.rfind('@'); at != std::string_view::npos) rest.remove_prefix(at + 1);
  if (rest.empty()) return {};
  std::string host(rest);
  std::transform(host.begin(), host.end(), host.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  // Inside brackets colons belong to the host, so a last colon before "]" marks no port. Under
  // http "Name" and "Name:" both become "name:80", and "Name:8080" keeps its port.
  const size_t colon = host.rfind(':');
  const bool bracketed = host.find(']') != std::string::npos;
  const char* port = scheme == "ftp://" ? "21" : scheme == "https://" ? "443" : "80";
  if (colon == std::string::npos || (bracketed && colon < host.find(']')))
    host += std::string(":") + port;
  else if (colon + 1 == host.size())
    host += port;
  return host;
}

bool GuestPolicy::Answer(std::map<std::string, bool>& answers, const std::string& key, const std::string& question) {
  // Refusals are remembered like permissions, so the same key is not asked about twice.
  if (const auto known = answers.find(key); known != answers.end()) return known->second;
  const bool allowed = AskGuestQuestion(question);
  answers.emplace(key, allowed);
  return allowed;
}

bool GuestPolicy::MayChange(const char* path, const GuestPlaces& places) {
  const std::string judged = JudgedPath(path);
  if (judged.empty()) return false;
  if (InsidePlaces(judged, places)) return true;
  // The key is the direct parent: allowing "/data/a/x.txt" covers files in "/data/a", but
  // "/data/a/b/y.txt" asks again under "/data/a/b".
  const std::string folder = fs::path(judged).parent_path().string();
  if (Answer(folderAnswers_, folder,
             GuestApplicationWords(places) + " wants to change files in\n" + folder + ".\nAllow?"))
    return true;
  LogGuestRefusal("change of \"" + judged + "\"");
  return false;
}

bool GuestPolicy::MaySend(std::string_view address, const GuestPlaces& places) {
  const std::string host = HostOf(address);
  if (host.empty()) return false;
  // The home must be spelled as HostOf gives it, lower case with a port, or it does not match.
  if (!places.home.empty() && host == places.home) return true;
  if (Answer(hostAnswers_, host, GuestApplicationWords(places) + " wants to send a request to\n" + host + ".\nAllow?"))
    return true;
  LogGuestRefusal("request to \"" + std::string(address) + "\"");
  return false;
}

bool GuestPolicy::MayPlay(const std::string& endpoint, const GuestPlaces& places) {
  if (Answer(hostAnswers_, endpoint,
             GuestApplicationWords(places) + " wants to play over the network at\n" + endpoint + ".\nAllow?"))
    return true;
  LogGuestRefusal("network play at \"" + endpoint + "\"");
  return false;
}

bool GuestPolicy::IsOwnFile(const char* path, const GuestPlaces& places) {
  const std::string judged = JudgedPath(path);
  std::error_code error;
  // Only an existing regular file passes, and the user is not asked.
  return InsidePlaces(judged, places) && fs::is_regular_file(judged, error);
}
