// The clipboard as the X selection CLIPBOARD. Text goes as UTF8_STRING (and
// STRING, TEXT, text/plain), bitmaps as image/bmp, registered formats as
// targets of their own names with their bytes unchanged. Data beyond one
// request goes out in pieces (INCR), to several requestors at once.
#include "engine/os/tick.h"
#include "engine/os/x11_backend.h"
#include "engine/os/x_client_data.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <cstring>

namespace os {
namespace {

// Bounds what is accepted from another owner, both for a single read and for the sum of the
// pieces: 256 << 20 is 268435456 bytes.
constexpr size_t kMaxTransfer = size_t(256) << 20;
// Applies to each wait of a merge, not to the whole: Set asks for the list of formats and then for
// every format in it.
constexpr int kMergeTimeoutMs = 500;
// Pieces of a transfer; a requestor that deletes none for the time-out is
// given up, and no more than so many are served at once.
constexpr size_t kPieceBytes = size_t(64) << 10;
constexpr int kTransferTimeoutMs = 5000;
constexpr size_t kMaxTransfers = 16;

// What Convert is waiting for, handed to IsAwaited through WaitForEvent's untyped pointer. It must
// outlive the wait.
struct Awaited {
  XId window;
  XId selection;
  XId property;
  bool property_change;  // waiting for new data of an INCR transfer
};

// The property of a SelectionNotify is not compared, because a refusal carries None there and must
// still end the wait. For pieces only new values count: our own deletions of the property raise
// PropertyNotify too.
bool IsAwaited(const XEvent& event, void* data) {
  const auto* a = static_cast<const Awaited*>(data);
  if (a->property_change) {
    return event.type == PropertyNotify && event.xproperty.window == a->window &&
           event.xproperty.atom == a->property && event.xproperty.state == PropertyNewValue;
  }
  return event.type == SelectionNotify && event.xselection.requestor == a->window &&
         event.xselection.selection == a->selection;
}

}  // namespace

X11Clipboard::X11Clipboard(X11Display& display) : display_(display), transfer_timeout_ms_(kTransferTimeoutMs) {}

// The flag alone can be stale while a SelectionClear is still queued, so the server is asked as
// well. Testing the flag first spares that round trip when we own nothing.
bool X11Clipboard::Owned() const {
  return owned_ && XGetSelectionOwner(display_.X(), display_.Intern("CLIPBOARD")) == display_.HelperWindow();
}

// The order matters to Get, which tries the targets one after another and takes the first usable
// answer. A format without a name yields an empty list.
std::vector<XId> X11Clipboard::TargetsOf(ClipboardFormat format) {
  std::vector<XId> targets;
  if (format == kClipboardText) {
    for (const char* name : TextTargetNames()) targets.push_back(display_.Intern(name));
  } else if (format == kClipboardDib) {
    targets.push_back(display_.Intern("image/bmp"));
  } else {
    const std::string name = FormatName(format);
    if (!name.empty()) targets.push_back(display_.Intern(name.c_str()));
  }
  return targets;
}

// Builds the complete new contents first and claims the selection last. The result tells whether
// the server made us the owner; if not, nothing is kept.
bool X11Clipboard::Set(const std::vector<ClipboardItem>& items, bool empty_first) {
  std::vector<ClipboardItem> merged;
  if (!empty_first) {
    // Another owner's data stays beside ours only by copying it now.
    if (Owned()) {
      merged = items_;
    } else {
      // This must precede XSetSelectionOwner below: once we own the selection, the former owner's
      // data can no longer be asked for. Formats that cannot be fetched are left out.
      for (ClipboardFormat format : Formats(kMergeTimeoutMs)) {
        if (auto data = Get(format, kMergeTimeoutMs)) merged.push_back(ClipboardItem{format, std::move(*data)});
      }
    }
  }
  for (const ClipboardItem& item : items) {
    if (item.format == 0) continue;
    // One item per format: a new item replaces the data of an earlier one, so the last of several
    // with the same format wins.
    auto it = std::find_if(merged.begin(), merged.end(), [&](const ClipboardItem& i) { return i.format == item.format; });
    if (it != merged.end()) it->data = item.data;
    else merged.push_back(item);
  }
  items_ = std::move(merged);
  // Keeps StartTransfer from sharing data made from the old items. Transfers already running hold
  // their own reference and finish with what they began.
  ++generation_;
  ::Display* x = display_.X();
  XSetSelectionOwner(x, display_.Intern("CLIPBOARD"), display_.HelperWindow(), CurrentTime);
  // XSetSelectionOwner reports no result, so ownership is confirmed by asking the server.
  owned_ = XGetSelectionOwner(x, display_.Intern("CLIPBOARD")) == display_.HelperWindow();
  if (!owned_) items_.clear();
  return owned_;
}

// Our own formats come straight from memory; another owner's are derived from the names in its
// TARGETS list. Refusal, time-out or a reply of another type gives an empty list.
std::vector<ClipboardFormat> X11Clipboard::Formats(int timeout_ms) {
  std::vector<ClipboardFormat> formats;
  if (Owned()) {
    for (const ClipboardItem& item : items_) formats.push_back(item.format);
    return formats;
  }
  XId type = 0;
  const std::optional<std::vector<uint8_t>> data =
      Convert(display_.Intern("CLIPBOARD"), display_.Intern("TARGETS"), timeout_ms, &type);
  if (!data || type != XA_ATOM) return formats;
  std::vector<std::string> targets;
  // Convert delivers 32-bit items as Xlib longs, so where a long has 8 bytes, 24 bytes hold three
  // atoms. memcpy avoids reading atoms through a byte pointer.
  for (size_t i = 0; i < data->size() / sizeof(::Atom); ++i) {
    ::Atom atom = 0;
    std::memcpy(&atom, data->data() + i * sizeof(::Atom), sizeof atom);
    targets.push_back(display_.AtomName(atom));
  }
  return FormatsOfTargets(targets, names_);
}

// Own items are returned as they were set, without conversion. For another owner each target is
// tried in turn, and the first usable reply is converted to the bytes of the requested format.
std::optional<std::vector<uint8_t>> X11Clipboard::Get(ClipboardFormat format, int timeout_ms) {
  if (Owned()) {
    for (const ClipboardItem& item : items_) {
      if (item.format == format) return item.data;
    }
    return std::nullopt;
  }
  for (XId target : TargetsOf(format)) {
    XId type = 0;
    bool silent = false;
    std::optional<std::vector<uint8_t>> data =
        Convert(display_.Intern("CLIPBOARD"), target, timeout_ms, &type, &silent);
    // An owner that did not answer one name will not answer the next: one
    // wait is all a reader spends on it.
    if (!data && silent) return std::nullopt;
    // A refusal, unlike silence, concerns this target only; the next name may still be served.
    if (!data) continue;
    if (format == kClipboardText) {
      const std::string name = display_.AtomName(target);
      std::string text(data->begin(), data->end());
      // Text ends at its first zero byte: "ab", zero, "c" becomes "ab".
      text.erase(std::find(text.begin(), text.end(), '\0'), text.end());
      // STRING is Latin-1; the others are UTF-8 here.
      const std::u32string chars = name == "STRING" ? CharsFromLatin1(text) : DecodeUtf8(text);
      // Callers receive text in the display's code page, whichever encoding it arrived in; DataFor
      // does the reverse.
      const std::string bytes = display_.GetCodePage().Encode(chars);
      return std::vector<uint8_t>(bytes.begin(), bytes.end());
    }
    if (format == kClipboardDib) {
      if (std::optional<std::vector<uint8_t>> dib = DibFromBmp(*data)) return dib;
      continue;
    }
    return data;
  }
  return std::nullopt;
}

// One exchange at a time through one property of the helper window: clear it, ask, wait for the
// notice, read. `type` must not be null and is written only on success.
std::optional<std::vector<uint8_t>> X11Clipboard::Convert(XId selection, XId target, int timeout_ms, XId* type,
                                                          bool* silent) {
  if (silent) *silent = false;
  ::Display* x = display_.X();
  const XId window = display_.HelperWindow();
  const XId property = display_.Intern("WYM_SELECTION");
  // Removes a value left by an earlier exchange, so that it cannot be read as this answer.
  XDeleteProperty(x, window, property);
  XConvertSelection(x, selection, target, property, window, CurrentTime);
  Awaited awaited{window, selection, property, false};
  XEvent reply;
  // Other events are handled during this wait, so HandleEvent may serve requests or drop items_
  // before it returns.
  if (!display_.WaitForEvent(IsAwaited, &awaited, timeout_ms, &reply)) {
    if (silent) *silent = true;
    return std::nullopt;
  }
  // The owner answered but refused; `silent` stays false, which lets Get try another target.
  if (reply.xselection.property == None) return std::nullopt;

  auto read = [&](std::vector<uint8_t>& out, ::Atom* actual) -> bool {
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* bytes = nullptr;
    // The length counts 4-byte units, hence the division. True deletes the property once it is
    // read to its end, and in an INCR transfer that deletion asks the owner for the next piece.
    if (XGetWindowProperty(x, window, property, 0, long(kMaxTransfer / 4), True, AnyPropertyType, actual, &format,
                           &items, &after, &bytes) != Success)
      return false;
    // 32-bit items are longs in Xlib's memory.
    const size_t unit = format == 32 ? sizeof(long) : size_t(format / 8);
    // A missing property has format 0, hence unit 0: nothing is added and the read still succeeds.
    if (bytes && unit) {
      // The length asked for does not bound the bytes here: with 8-byte longs, 32-bit items take
      // twice their size on the wire.
      if (out.size() + items * unit > kMaxTransfer) {
        XFree(bytes);
        return false;
      }
      out.insert(out.end(), bytes, bytes + items * unit);
    }
    if (bytes) XFree(bytes);
    return true;
  };

  std::vector<uint8_t> data;
  ::Atom actual = None;
  // If this value is the INCR announcement, reading it also deletes it, which starts the owner
  // sending.
  if (!read(data, &actual)) return std::nullopt;
  if (actual == display_.Intern("INCR")) {
    // Large data comes in pieces, each announced by a new property value;
    // an empty piece ends it.
    data.clear();
    awaited.property_change = true;
    // The time-out runs anew for each piece, so a large transfer may take far longer than
    // timeout_ms in total.
    for (;;) {
      if (!display_.WaitForEvent(IsAwaited, &awaited, timeout_ms, &reply)) {
        if (silent) *silent = true;
        return std::nullopt;
      }
      std::vector<uint8_t> piece;
      if (!read(piece, &actual)) return std::nullopt;
      if (piece.empty()) break;
      if (data.size() + piece.size() > kMaxTransfer) return std::nullopt;
      data.insert(data.end(), piece.begin(), piece.end());
    }
  }
  *type = actual;
  return data;
}

// Makes the bytes for one requested target from items_ and sets the property type they go out
// with. Null, for an unknown target or a format we do not hold, makes Serve refuse.
std::optional<std::vector<uint8_t>> X11Clipboard::DataFor(XId target, XId* type) {
  const std::string name = display_.AtomName(target);
  auto find = [&](ClipboardFormat f) -> const ClipboardItem* {
    for (const ClipboardItem& item : items_) {
      if (item.format == f) return &item;
    }
    return nullptr;
  };
  if (name == "TARGETS") {
    // The list names the requested target, TARGETS itself, before those of the items.
    std::vector<::Atom> atoms{static_cast<::Atom>(target)};
    for (const ClipboardItem& item : items_) {
      for (XId t : TargetsOf(item.format)) atoms.push_back(t);
    }
    *type = XA_ATOM;
    // Atoms are copied at their size in memory, the layout Xlib expects for 32-bit properties;
    // Serve divides by the same size to get the count back.
    std::vector<uint8_t> out(atoms.size() * sizeof(::Atom));
    std::memcpy(out.data(), atoms.data(), out.size());
    return out;
  }
  for (const char* text_target : TextTargetNames()) {
    if (name != text_target) continue;
    const ClipboardItem* item = find(kClipboardText);
    if (!item) return std::nullopt;
    std::string text(item->data.begin(), item->data.end());
    text.erase(std::find(text.begin(), text.end(), '\0'), text.end());
    const std::u32string chars = display_.GetCodePage().Decode(text);
    // TEXT leaves the encoding to the owner, so it gets UTF-8 and is labelled UTF8_STRING rather
    // than TEXT; STRING must be Latin-1.
    const std::string bytes = name == "STRING" ? Latin1FromChars(chars) : EncodeUtf8(chars);
    *type = name == "STRING" ? XId(XA_STRING) : name == "TEXT" ? display_.Intern("UTF8_STRING") : target;
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
  }
  if (name == "image/bmp") {
    const ClipboardItem* item = find(kClipboardDib);
    if (!item) return std::nullopt;
    *type = target;
    return BmpFromDib(item->data);
  }
  // A registered format's number is its index in names_ above kFirstRegisteredFormat: index 2 is
  // kFirstRegisteredFormat + 2.
  for (size_t r = 0; r < names_.size(); ++r) {
    if (names_[r] != name) continue;
    const ClipboardItem* item = find(kFirstRegisteredFormat + ClipboardFormat(r));
    if (!item) return std::nullopt;
    *type = target;
    return item->data;
  }
  return std::nullopt;
}

// Every request gets a SelectionNotify, even a refused one, since the requestor would otherwise
// wait for its time-out.
void X11Clipboard::Serve(const XEvent& event) {
  const XSelectionRequestEvent& request = event.xselectionrequest;
  ::Display* x = display_.X();
  XEvent reply{};
  reply.xselection.type = SelectionNotify;
  reply.xselection.requestor = request.requestor;
  reply.xselection.selection = request.selection;
  reply.xselection.target = request.target;
  reply.xselection.time = request.time;
  // None means refusal; it is replaced only after the data, or the start of a transfer, has been
  // put on the requestor's window.
  reply.xselection.property = None;
  // Old clients name no property: the target's name serves.
  const ::Atom property = request.property != None ? request.property : request.target;
  XId type = 0;
  std::optional<std::vector<uint8_t>> data;
  if (request.selection == display_.Intern("CLIPBOARD") && owned_) data = DataFor(request.target, &type);
  // Larger data goes to StartTransfer, except atom lists: pieces are written as 8-bit items, which
  // would not suit them.
  if (data && data->size() <= RequestLimit()) {
    // The element count of a 32-bit property is in atoms, not bytes.
    if (type == XA_ATOM) {
      XChangeProperty(x, request.requestor, property, XA_ATOM, 32, PropModeReplace, data->data(),
                      int(data->size() / sizeof(::Atom)));
    } else {
      XChangeProperty(x, request.requestor, property, type, 8, PropModeReplace, data->data(), int(data->size()));
    }
    reply.xselection.property = property;
  } else if (data && type != XA_ATOM && StartTransfer(event, property, type, std::move(*data))) {
    reply.xselection.property = property;
  }
  // Sent after the property is written, so the requestor finds the value when the notice arrives.
  XSendEvent(x, request.requestor, False, NoEventMask, &reply);
  XFlush(x);
}

size_t X11Clipboard::RequestLimit() const {
  // What one plain request carries, less the request's own header.
  return size_t(XMaxRequestSize(display_.X())) * 4 - 64;
}

// With a maximum request of 65535 units the limit is 65535 * 4 - 64 = 262076 bytes and
// kPieceBytes, 65536, decides; with 4096 units it is 16320, and that decides.
size_t X11Clipboard::PieceLimit() const { return std::min(kPieceBytes, RequestLimit()); }

// Only announces the data and records the transfer; the pieces follow from ContinueTransfer. False
// leaves no new transfer behind, and Serve then refuses the request.
bool X11Clipboard::StartTransfer(const XEvent& event, XId property, XId type, std::vector<uint8_t> data) {
  const XSelectionRequestEvent& request = event.xselectionrequest;
  ::Display* x = display_.X();
  // Stalled transfers go first, so that they do not take up places in the count below.
  ExpireTransfers();
  // Asked again for the same property: the earlier transfer is dropped.
  for (size_t i = 0; i < transfers_.size(); ++i) {
    if (transfers_[i].requestor == request.requestor && transfers_[i].property == property) {
      // Ending it may restore our old event mask on the window, so this comes before that mask is
      // read below.
      EndTransfer(i, false);
      break;
    }
  }
  if (transfers_.size() >= kMaxTransfers) return false;
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(x, request.requestor, &attributes)) return false;  // gone already
  Transfer transfer;
  transfer.requestor = request.requestor;
  transfer.property = property;
  transfer.type = type;
  transfer.target = request.target;
  transfer.generation = generation_;
  // This client's own mask, which matters when the requestor is a window of this process:
  // XSelectInput replaces the whole mask, so the old bits are kept and later put back.
  transfer.previous_mask = attributes.your_event_mask;
  for (const Transfer& other : transfers_) {
    // Our mask from before the first transfer to the window, and the data
    // made for another requestor of the same target.
    if (other.requestor == transfer.requestor) transfer.previous_mask = other.previous_mask;
    if (other.target == transfer.target && other.generation == generation_) transfer.data = other.data;
  }
  if (!transfer.data) transfer.data = std::make_shared<const std::vector<uint8_t>>(std::move(data));
  // Its deletions of the property ask for the pieces; its end ends them.
  XSelectInput(x, transfer.requestor, transfer.previous_mask | PropertyChangeMask | StructureNotifyMask);
  const long size = long(transfer.data->size());
  // The value is the total size, as a long because the format is 32. The events were selected
  // first, so the deletion that answers this announcement cannot be missed.
  XChangeProperty(x, transfer.requestor, property, display_.Intern("INCR"), 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&size), 1);
  transfer.last_ms = TickMs();
  transfers_.push_back(std::move(transfer));
  return true;
}

// Sends one piece for each deletion of the property, so the requestor sets the pace. Deletions
// that match no transfer are left to others.
bool X11Clipboard::ContinueTransfer(const XEvent& event) {
  if (event.type == DestroyNotify) return EndTransfersOf(event.xdestroywindow.window, true);
  if (event.type != PropertyNotify || event.xproperty.state != PropertyDelete) return false;
  auto it = std::find_if(transfers_.begin(), transfers_.end(), [&](const Transfer& t) {
    return t.requestor == event.xproperty.window && t.property == event.xproperty.atom;
  });
  if (it == transfers_.end()) return false;
  Transfer& transfer = *it;
  // 150000 bytes in pieces of 65536 go as 65536, 65536 and 18928; the next deletion finds nothing
  // left and gets the empty piece.
  const size_t count = std::min(PieceLimit(), transfer.data->size() - transfer.sent);
  XChangeProperty(display_.X(), transfer.requestor, transfer.property, transfer.type, 8, PropModeReplace,
                  transfer.data->data() + transfer.sent, int(count));
  transfer.sent += count;
  // Each piece restarts the time-out, which therefore measures the requestor's silence and not the
  // length of the transfer.
  transfer.last_ms = TickMs();
  // The empty piece is the last.
  if (count == 0) EndTransfer(size_t(it - transfers_.begin()), false);
  XFlush(display_.X());
  return true;
}

bool X11Clipboard::EndTransfersOf(XId window, bool destroyed) {
  bool any = false;
  // Runs backwards because EndTransfer erases the entry: only entries already visited move down.
  for (size_t i = transfers_.size(); i-- > 0;) {
    if (transfers_[i].requestor != window) continue;
    EndTransfer(i, destroyed);
    any = true;
  }
  return any;
}

void X11Clipboard::EndTransfer(size_t index, bool destroyed) {
  // Taken out before the erase, because its requestor and mask are still needed below.
  const Transfer transfer = std::move(transfers_[index]);
  transfers_.erase(transfers_.begin() + std::ptrdiff_t(index));
  // Another transfer to the same window still depends on the extended event mask, so only the last
  // one restores it.
  const bool window_in_use = std::any_of(transfers_.begin(), transfers_.end(),
                                         [&](const Transfer& t) { return t.requestor == transfer.requestor; });
  // Selecting events on a destroyed window would raise an X error.
  if (!destroyed && !window_in_use) XSelectInput(display_.X(), transfer.requestor, transfer.previous_mask);
}

void X11Clipboard::ExpireTransfers() {
  const uint32_t now = TickMs();
  for (size_t i = transfers_.size(); i-- > 0;) {
    // The signed difference survives the wrap of the 32-bit tick: from 0xFFFFFF00 to 0x00000100 it
    // is 512 ms.
    if (int32_t(now - transfers_[i].last_ms) >= transfer_timeout_ms_) EndTransfer(i, false);
  }
}

// Transfers are looked at first, as their events belong to the requestors' windows; only then come
// the selection events of the helper window.
bool X11Clipboard::HandleEvent(const XEvent& event) {
  // A transfer's events of our own windows go on to them as well.
  if (ContinueTransfer(event)) return display_.FromXId(event.xany.window) == nullptr;
  if (event.type == SelectionRequest && event.xselectionrequest.owner == display_.HelperWindow()) {
    Serve(event);
    return true;
  }
  if (event.type == SelectionClear && event.xselectionclear.window == display_.HelperWindow()) {
    if (event.xselectionclear.selection == display_.Intern("CLIPBOARD")) {
      // Another client owns the selection now. Transfers under way go on, since their data is held
      // apart from items_.
      owned_ = false;
      items_.clear();
      ++generation_;
    }
    return true;
  }
  return false;
}

}  // namespace os
