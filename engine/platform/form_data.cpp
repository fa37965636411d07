/*
 * Gathers named values from a drawable tree into one text and hands requests to the HTTP client.
 * The walk passes the same string down each level, so nested fields end up in one flat list in
 * child order.
 */
#include "engine/platform/form_data.h"

#include "engine/core/memory.h"
#include "engine/core/text_utils.h"
#include "engine/os/http_client.h"
#include "engine/platform/named_drawing_object.h"
#include "engine/script/objects/dictionary.h"

namespace {

// A field of a form is a child whose own name starts with a capital letter.
bool IsFieldName(NamedObject* child) {
  if (child->IsAnonymous()) return false;
  const char* name = child->Name();
  return name && name[0] >= 'A' && name[0] <= 'Z';
}

// A null value leaves the field out, name included, while an empty one still gives "Name=". Values
// "a b" and "c&d" of fields Name and Tag give "Name=a+b&Tag=c%26d".
void AppendField(NamedDrawingObject* field, std::string& text) {
  int length = 0;
  unsigned char owned = 0;
  char* value = field->GetObjectValue(length, owned);
  if (!value) return;
  if (!text.empty()) text += '&';
  text += PercentEncode(field->Name());
  text += '=';
  text += PercentEncode(std::string_view(value, length > 0 ? size_t(length) : 0));
  // Freed after the encoding has read it, and just when the callee handed the buffer over.
  if (owned) MemFree(value);
}

}  // namespace

void CollectFormData(NamedDrawingObject* object, std::string& text) {
  const unsigned long drawable = ClassIdByName("Drawable");
  if (!object || !drawable) return;
  for (NamedDrawingObject* child = object->FirstClientChildInType(drawable); child;
       child = object->NextClientChildInType(child, drawable)) {
    if (IsFieldName(child))
      AppendField(child, text);
    else
      CollectFormData(child, text);
  }
}

std::string PercentEncode(std::string_view text) { return UrlEncode(text, "-._~"); }

HttpRequest MakeHttpRequest(const char* method, const char* url, std::string data, bool form) {
  HttpRequest request;
  request.method = method ? method : "GET";
  request.url = url ? url : "";
  request.body = std::move(data);
  if (form && !request.body.empty()) request.contentType = "application/x-www-form-urlencoded";
  return request;
}

std::string SendHttpRequest(const HttpRequest& request) {
  if (request.refused) return {};
  os::HttpFormRequest form;
  form.method = request.method;
  form.url = request.url;
  form.body = request.body;
  // A failed request and an empty response both come back as empty text, so callers cannot tell
  // them apart.
  return os::FormatHttpFormRequest(form).value_or("");
}
