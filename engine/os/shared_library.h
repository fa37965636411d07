// Libraries the engine opens when it first needs them (sound, MIDI, movies,
// printing, HTTP, joysticks): an application that uses none of them maps
// none of them. A library is opened by its soname, and every function the
// engine calls in it is resolved once into a table of function pointers;
// the table is given only when the libraries and all the functions are
// there.
#pragma once

#include <initializer_list>
#include <span>
#include <string>

// A member of a function table, typed as the library's own declaration.
#define WYM_LIBRARY_SLOT(name) decltype(&::name) name = nullptr;
// The entry that fills that member, in a list made inside a member
// function of the table.
#define WYM_LIBRARY_SYMBOL(name) ::os::SymbolSlot{#name, &this->name},

namespace os {

// A function's name and the function pointer it fills.
struct SymbolSlot {
  const char* name;
  void* slot;  // the address of a function pointer
};

// Opens the libraries `sonames` as the system's loader finds libraries and
// fills every slot with the function of its name from the first of them
// that has it; false when a library or a function is missing, with `error`
// saying which. Libraries once opened stay for the life of the process:
// the threads they start (a mixer, a synthesiser) may outlive any owner.
bool OpenSharedLibraries(std::span<const char* const> sonames, std::span<const SymbolSlot> slots,
                         std::string& error);

// Writes "wym: <purpose> unavailable: <error>" to standard error.
void TellLibraryUnavailable(const char* purpose, const std::string& error);

// The function table `Table` of a library (or a family of libraries that
// call each other), loaded when it is made: a function's static, made on
// first use. `Table` lists its members with WYM_LIBRARY_SLOT and has a
// member function `Slots()` giving their entries (WYM_LIBRARY_SYMBOL) as
// an array. A failure is told once on standard error, naming what is
// unavailable (`purpose`: "sound", "movies").
template <typename Table>
class LibraryFunctions {
 public:
  LibraryFunctions(const char* purpose, std::initializer_list<const char*> sonames) {
    const auto slots = table_.Slots();
    loaded_ = OpenSharedLibraries(std::span(sonames.begin(), sonames.size()), slots, error_);
    if (!loaded_) TellLibraryUnavailable(purpose, error_);
  }
  LibraryFunctions(const LibraryFunctions&) = delete;
  LibraryFunctions& operator=(const LibraryFunctions&) = delete;

  // The table, or null when it could not be loaded.
  const Table* Get() const { return loaded_ ? &table_ : nullptr; }
  // Why it could not be loaded; empty when it was.
  const std::string& Error() const { return error_; }

 private:
  Table table_;
  bool loaded_ = false;
  std::string error_;
};

}  // namespace os
