// Forms and HTTP requests of drawables: the form data that "Submit"
// collects from an object's named children, and the request that it and
// "HTTPCommand" send.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

class NamedDrawingObject;

// Appends the form data of the object's drawable client children to
// `text`: "name=value" pairs joined by "&", each name and value
// percent-encoded. A child whose name does not start with a capital letter
// A to Z is not a field; its own children are walked in its place.
void CollectFormData(NamedDrawingObject* object, std::string& text);

// The form encoding of application/x-www-form-urlencoded: letters, digits
// and "-", ".", "_", "~" stay, a space becomes "+", any other byte "%XX".
std::string PercentEncode(std::string_view text);

// A synchronous request waits at most this long; a request that runs out
// of time answers an empty result.
constexpr std::chrono::seconds kHttpRequestTimeout{30};

struct HttpRequest {
  std::string method;  // "GET" or "POST"
  std::string url;
  std::string body;
  std::string contentType;  // with a body: "application/x-www-form-urlencoded"
  std::chrono::seconds timeout = kHttpRequestTimeout;
  // The application may not send to the address: the request fails without
  // being sent.
  bool refused = false;
};

// The request of a form (the data is form-encoded) or of a command (the
// data as the script gave it).
HttpRequest MakeHttpRequest(const char* method, const char* url, std::string data, bool form);

// Sends the request and waits for the answer; the response text, empty on
// failure or when the time-out expires.
std::string SendHttpRequest(const HttpRequest& request);
