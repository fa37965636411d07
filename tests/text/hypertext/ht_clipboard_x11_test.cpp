// Hypertext and the clipboard of a real X server (Xvfb), with a second X
// client of the test on the other side: copied text reaches it as UTF-8,
// its text comes back in the code page, and an object it offers in the
// engine's own format is not taken. Skipped without DISPLAY.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/app_context.h"
#include "engine/app/app_model.h"
#include "engine/os/display.h"
#include "engine/os/event_loop.h"
#include "engine/os/tick.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/script/system/object_clipboard.h"
#include "engine/script/types/obj_type.h"
#include "engine/text/hypertext/hyper_text.h"
#include "engine/text/text_module.h"
#include "engine/ui/controls/paint/paint_device.h"
#include "engine/ui/ui_module.h"
#include "tests/os/x11_test_lock.h"
// The X headers after the engine's: their macros would break it.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

constexpr EngineModule kClipboardTestModules[] = {kDrawingModule, kUiModule, kTextModule};

// The other program: a plain X client with a window of its own.
class OtherClient {
 public:
  OtherClient() : x_(XOpenDisplay(nullptr)) {
    if (!x_) return;
    window_ = XCreateSimpleWindow(x_, DefaultRootWindow(x_), 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(x_, window_, PropertyChangeMask);
  }
  ~OtherClient() {
    StopOffering();
    if (x_) XCloseDisplay(x_);
  }
  bool Open() const { return x_ != nullptr; }
  ::Atom Intern(const char* name) { return XInternAtom(x_, name, False); }

  // Asks the clipboard's owner for UTF8_STRING, taking large answers in
  // pieces (INCR); `pump` runs the owner's side meanwhile. Nothing when an
  // answer or a piece does not come within five seconds.
  template <typename Pump>
  std::optional<std::string> ReadUtf8(Pump&& pump) {
    const ::Atom property = Intern("OTHER_CLIENT");
    XConvertSelection(x_, Intern("CLIPBOARD"), Intern("UTF8_STRING"), property, window_, CurrentTime);
    XFlush(x_);
    XEvent event;
    if (!Await(SelectionNotify, pump, event) || event.xselection.property == None) return std::nullopt;
    // The property events so far are the answer's own.
    while (XCheckTypedWindowEvent(x_, window_, PropertyNotify, &event)) {
    }
    std::string text;
    ::Atom type = Take(property, text);
    if (type == Intern("INCR")) {
      // Taking the answer asked for the first piece; an empty one ends.
      text.clear();
      for (std::string piece = "-"; !piece.empty(); text += piece) {
        do {
          if (!Await(PropertyNotify, pump, event)) return std::nullopt;
        } while (event.xproperty.atom != property || event.xproperty.state != PropertyNewValue);
        type = Take(property, piece);
      }
    }
    if (type != Intern("UTF8_STRING")) return std::nullopt;
    return text;
  }

  // Takes the clipboard and answers its requests from a thread of its own
  // until StopOffering: TARGETS and the given targets with their bytes;
  // data longer than `piece` goes in pieces (INCR). Silent, it takes the
  // clipboard and answers nothing.
  void Offer(const std::map<std::string, std::string>& data, size_t piece = size_t(1) << 20, bool silent = false) {
    StopOffering();
    offered_.clear();
    for (const auto& [target, bytes] : data) offered_[Intern(target.c_str())] = bytes;
    XSetSelectionOwner(x_, Intern("CLIPBOARD"), window_, CurrentTime);
    XSync(x_, False);
    const ::Atom targets = Intern("TARGETS");
    const ::Atom incr = Intern("INCR");
    stop_ = false;
    server_ = std::thread([this, targets, incr, piece, silent] {
      // The transfer in pieces under way: where, of which target, how far.
      struct Pieces {
        ::Window requestor = 0;
        ::Atom property = None, target = None;
        size_t sent = 0;
        bool done = true;
      } pieces;
      while (!stop_) {
        if (!XPending(x_)) {
          std::this_thread::sleep_for(std::chrono::milliseconds(5));
          continue;
        }
        XEvent event;
        XNextEvent(x_, &event);
        if (event.type == PropertyNotify && !pieces.done && event.xproperty.window == pieces.requestor &&
            event.xproperty.atom == pieces.property && event.xproperty.state == PropertyDelete) {
          // The requestor took the last piece: the next one, or an empty end.
          const std::string& bytes = offered_[pieces.target];
          const size_t count = std::min(piece, bytes.size() - pieces.sent);
          XChangeProperty(x_, pieces.requestor, pieces.property, pieces.target, 8, PropModeReplace,
                          reinterpret_cast<const unsigned char*>(bytes.data() + pieces.sent), int(count));
          pieces.sent += count;
          pieces.done = count == 0;
          XFlush(x_);
          continue;
        }
        if (event.type != SelectionRequest || silent) continue;
        const XSelectionRequestEvent& request = event.xselectionrequest;
        XEvent reply{};
        reply.xselection.type = SelectionNotify;
        reply.xselection.requestor = request.requestor;
        reply.xselection.selection = request.selection;
        reply.xselection.target = request.target;
        reply.xselection.time = request.time;
        reply.xselection.property = None;
        if (request.target == targets) {
          std::vector<::Atom> atoms{targets};
          for (const auto& entry : offered_) atoms.push_back(entry.first);
          XChangeProperty(x_, request.requestor, request.property, XA_ATOM, 32, PropModeReplace,
                          reinterpret_cast<unsigned char*>(atoms.data()), int(atoms.size()));
          reply.xselection.property = request.property;
        } else if (auto found = offered_.find(request.target);
                   found != offered_.end() && found->second.size() > piece) {
          XSelectInput(x_, request.requestor, PropertyChangeMask);
          const long size = long(found->second.size());
          XChangeProperty(x_, request.requestor, request.property, incr, 32, PropModeReplace,
                          reinterpret_cast<const unsigned char*>(&size), 1);
          pieces = Pieces{request.requestor, request.property, request.target, 0, false};
          reply.xselection.property = request.property;
        } else if (found != offered_.end()) {
          XChangeProperty(x_, request.requestor, request.property, request.target, 8, PropModeReplace,
                          reinterpret_cast<const unsigned char*>(found->second.data()), int(found->second.size()));
          reply.xselection.property = request.property;
        }
        XSendEvent(x_, request.requestor, False, NoEventMask, &reply);
        XFlush(x_);
      }
    });
  }
  void StopOffering() {
    stop_ = true;
    if (server_.joinable()) server_.join();
  }

 private:
  template <typename Pump>
  bool Await(int type, Pump& pump, XEvent& event) {
    const uint32_t start = os::TickMs();
    while (!XCheckTypedWindowEvent(x_, window_, type, &event)) {
      if (int32_t(os::TickMs() - start) > 5000) return false;
      pump();
    }
    return true;
  }
  // The property's bytes, deleted once read, and its type.
  ::Atom Take(::Atom property, std::string& out) {
    ::Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* bytes = nullptr;
    XGetWindowProperty(x_, window_, property, 0, 1 << 20, True, AnyPropertyType, &type, &format, &items, &after,
                       &bytes);
    out = bytes && format == 8 ? std::string(reinterpret_cast<char*>(bytes), items) : std::string();
    if (bytes) XFree(bytes);
    return type;
  }

  ::Display* x_;
  ::Window window_ = 0;
  std::map<::Atom, std::string> offered_;
  std::atomic<bool> stop_ = true;
  std::thread server_;
};

class HyperTextClipboardX11 : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterModules(kClipboardTestModules); }
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    unsetenv("WYM_HEADLESS");
    lock_ = std::make_unique<os::X11TestLock>();
    context_.LoadAppFonts();
    model_ = new AppModel("App");
    context_.appModel = model_;
    model_->OpenDisplay();
    ASSERT_NE(context_.display, nullptr);
    ASSERT_NE(model_->Clipboard(), nullptr);
    ASSERT_TRUE(other_.Open());
    host_ = dynamic_cast<NamedDrawingObject*>(context_.GetObjectClass("Frame")->NewObject("host", nullptr));
    text_ = dynamic_cast<HyperText*>(context_.GetObjectClass("HyperText")->NewObject("page", host_));
    // "café" with the code page's e acute.
    text_->ReadMarkup("<ht>caf&eacute; au lait</ht>", true);
    XY origin{0, 0};
    WH size{PixelLength(1) * 300, 100};
    text_->RenderSelf(origin, size, nullptr);
  }
  void TearDown() override {
    other_.StopOffering();
    if (host_) TreeNode::Free(host_);
    context_.appModel = nullptr;
    if (model_) TreeNode::Free(model_);
  }
  // One pass of the engine's event loop, which answers clipboard requests.
  void Pump() {
    os::Event event;
    if (context_.display->Loop().Next(event, 10)) context_.display->Loop().Dispatch(event);
  }

  AppContext context_;
  std::unique_ptr<os::X11TestLock> lock_;
  AppModel* model_ = nullptr;
  NamedDrawingObject* host_ = nullptr;
  HyperText* text_ = nullptr;
  OtherClient other_;
};

TEST_F(HyperTextClipboardX11, CopiedTextReachesAnotherClientAsUtf8_X11) {
  context_.keyboardState = 2;
  ASSERT_TRUE(text_->WhenAcceleratorKey('A', "A"));
  ASSERT_TRUE(text_->WhenAcceleratorKey('C', "C"));
  context_.keyboardState = 0;
  const std::optional<std::string> read = other_.ReadUtf8([this] { Pump(); });
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(*read, "caf\xC3\xA9 au lait");
}

TEST_F(HyperTextClipboardX11, LargeCopiedTextReachesAnotherClientInPieces_X11) {
  // 300 KB in paragraphs of a kilobyte, each ending in the code page's
  // e acute.
  std::string words;
  while (words.size() < 1000) words += "au lait ";
  std::string markup = "<ht>";
  std::string expected;
  for (int line = 0; expected.size() < 300000; ++line) {
    markup += (line ? "<p>" : "") + words + std::to_string(line) + " caf&eacute;";
    expected += (line ? "\n" : "") + words + std::to_string(line) + " caf\xC3\xA9";
  }
  text_->ClearDocument();
  text_->ReadMarkup(markup + "</ht>", true);
  XY origin{0, 0};
  WH size{PixelLength(1) * 300, 100};
  text_->RenderSelf(origin, size, nullptr);
  context_.keyboardState = 2;
  ASSERT_TRUE(text_->WhenAcceleratorKey('A', "A"));
  ASSERT_TRUE(text_->WhenAcceleratorKey('C', "C"));
  context_.keyboardState = 0;
  const std::optional<std::string> read = other_.ReadUtf8([this] { Pump(); });
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->size(), expected.size());
  EXPECT_TRUE(*read == expected);
}

TEST_F(HyperTextClipboardX11, TextOfAnotherClientPastesInTheCodePage_X11) {
  other_.Offer({{"UTF8_STRING", "na\xC3\xAFve"}});
  EXPECT_EQ(RetrieveTextFromClipboard(), "na\xEFve");
}

TEST_F(HyperTextClipboardX11, LargeTextComesInPiecesAndDamagedTextComesReplaced_X11) {
  std::string large;
  while (large.size() < 300000) large += "line of text " + std::to_string(large.size()) + "\n";
  other_.Offer({{"UTF8_STRING", large}}, 65536);
  EXPECT_EQ(RetrieveTextFromClipboard(), large);
  // Broken UTF-8: each broken character becomes one the code page lacks.
  other_.Offer({{"UTF8_STRING", "a\377b\303"}});
  EXPECT_EQ(RetrieveTextFromClipboard(), "a?b?");
}

TEST_F(HyperTextClipboardX11, AnOwnerThatDoesNotAnswerGivesNothingInTime_X11) {
  other_.Offer({{"UTF8_STRING", "never sent"}}, size_t(1) << 20, true);
  const uint32_t start = os::TickMs();
  EXPECT_EQ(RetrieveTextFromClipboard(), "");
  // One bounded wait, not one for each name text goes by.
  EXPECT_LT(os::TickMs() - start, uint32_t(2 * kClipboardReadTimeoutMs));
}

TEST_F(HyperTextClipboardX11, AnObjectOfAnotherClientIsNotPasted_X11) {
  // The object text of a copied hypertext, offered by someone else.
  context_.keyboardState = 2;
  ASSERT_TRUE(text_->WhenAcceleratorKey('A', "A"));
  ASSERT_TRUE(text_->WhenAcceleratorKey('C', "C"));
  context_.keyboardState = 0;
  ObjectClipboard* clipboard = model_->Clipboard();
  const std::optional<std::string> object = clipboard->GetTextFromClipboard(clipboard->ObjectFormat());
  ASSERT_TRUE(object.has_value());
  other_.Offer({{"ScriptY", *object}});
  EXPECT_EQ(RetrieveTextFromClipboard(), "");
  clipboard->confirmForeignPaste = [] { return false; };
  List<NamedObject*> pasted;
  EXPECT_FALSE(clipboard->GetObjectFromClipboard(pasted, host_, nullptr));
  EXPECT_TRUE(pasted.Empty());
  // The object was there to take: with the user's consent it is pasted.
  clipboard->confirmForeignPaste = [] { return true; };
  EXPECT_TRUE(clipboard->GetObjectFromClipboard(pasted, host_, nullptr));
}

}  // namespace
