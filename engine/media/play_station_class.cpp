// The tuple "GUID", the enumeration "NetworkProtocol" and the classes
// "Player" and "PlayStation" (on the object class) with the station's
// natives.
#include <string>
#include <vector>

#include "engine/app/library/library_values.h"
#include "engine/media/play_station.h"
#include "engine/script/objects/object_natives.h"
#include "engine/script/script_context.h"
#include "engine/script/types/class_events.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/native_methods.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_array.h"
#include "engine/script/types/type_enum.h"
#include "engine/script/types/type_stream.h"
#include "engine/script/types/type_tuple.h"
#include "engine/script/types/value.h"
#include "engine/script/types/value_blocks.h"

namespace {

using object_natives::values::BoolArg;
using object_natives::values::ObjectArg;
using object_natives::values::SetBool;
using object_natives::values::TextArg;
using object_natives::values::ValueArg;

// Gives null for a null `self` as well as for an object of another class, so each native below
// tests the station before using it.
PlayStation* StationOf(NamedObject* self) { return dynamic_cast<PlayStation*>(self); }

// Keeps two answers apart: the return value says whether the call could be made at all, and
// `result` carries the script's Bool. When the station refuses a request the native still returns
// 0 and the script reads False; a native that returns 1 leaves `result` untouched.
unsigned long AnswerTruth(TaggedValue& result, bool truth) {
  SetBool(result, truth);
  return 0;
}

unsigned long SetProtocolNative(NamedObject* self, NativeArguments* args, TaggedValue& result, ObjEnvironment*) {
  // The positions follow the order of the parameters in the method table of RegisterPlayStation,
  // so a parameter moved there must move here too.
  enum Parameter : size_t { kProtocol, kAddress };
  PlayStation* station = StationOf(self);
  TaggedValue* protocol = ValueArg(args, kProtocol);
  // A protocol value without a type tag is refused like a missing one, before its word is read.
  // The address is not required; what TextArg gives goes on as it is.
  if (!station || !protocol || !protocol->tag) return 1;
  return AnswerTruth(result, station->SetProtocol(protocol->value.w, TextArg(args, kAddress)));
}

unsigned long StartAsServerNative(NamedObject* self, NativeArguments*, TaggedValue& result, ObjEnvironment*) {
  PlayStation* station = StationOf(self);
  if (!station) return 1;
  // Takes the first name that is not null: `station_name`, then the object's own name, then an
  // empty text. An empty `station_name` is therefore used as it stands. The std::string is a copy,
  // so the pointer passed on does not depend on the field staying unchanged during the call.
  const std::string name = station->station_name ? station->station_name : (self->Name() ? self->Name() : "");
  return AnswerTruth(result, station->StartAsServer(name.c_str()));
}

unsigned long RegisterServerNative(NamedObject* self, NativeArguments* args, TaggedValue& result, ObjEnvironment*) {
  enum Parameter : size_t { kServername };
  PlayStation* station = StationOf(self);
  const char* name = TextArg(args, kServername);
  // An empty or missing `servername` is accepted only if the station has a `station_name`. The
  // argument is then passed on as it came, so RegisterServer must expect null and empty.
  if (!station || ((!name || !*name) && !station->station_name)) return 1;
  return AnswerTruth(result, station->RegisterServer(name));
}

unsigned long JoinPlayNative(NamedObject* self, NativeArguments* args, TaggedValue& result, ObjEnvironment*) {
  enum Parameter : size_t { kServer };
  PlayStation* station = StationOf(self);
  const char* server = TextArg(args, kServer);
  if (!station || !server || !*server) return 1;
  return AnswerTruth(result, station->JoinPlay(server));
}

unsigned long JoinNative(NamedObject* self, NativeArguments* args, TaggedValue& result, ObjEnvironment*) {
  enum Parameter : size_t { kLetMeChoose };
  PlayStation* station = StationOf(self);
  if (!station) return 1;
  BoolArg(args, kLetMeChoose, false);
  const std::string name = station->station_name ? station->station_name : (self->Name() ? self->Name() : "");
  return AnswerTruth(result, station->CreatePlayer(name.c_str()));
}

unsigned long LeaveNative(NamedObject* self, NativeArguments*, TaggedValue& result, ObjEnvironment*) {
  // Answers True even when `self` is no station: there is then nothing to leave, which does not
  // count as an error.
  if (PlayStation* station = StationOf(self)) station->Leave();
  return AnswerTruth(result, true);
}

// Shared by SendMessage and AskPerform, which differ only in the message kind and the name of
// their text parameter. Arguments are looked up by name here, so "player" and `textName` must
// match the names in the method table of RegisterPlayStation.
unsigned long SendStationText(NamedObject* self, NativeArguments* args, TaggedValue& result, const char* textName,
                              uint32_t kind) {
  PlayStation* station = StationOf(self);
  if (!station) return 1;
  // An object that is no Player becomes null, so SendStationMessage cannot tell it from a missing
  // player.
  auto* to = dynamic_cast<Player*>(ObjectArg(args, "player"));
  const char* text = TextArg(args, textName);
  return AnswerTruth(result, station->SendStationMessage(to, kind, text ? text : ""));
}

unsigned long SendMessageNative(NamedObject* self, NativeArguments* args, TaggedValue& result, ObjEnvironment*) {
  return SendStationText(self, args, result, "message", kTextMessage);
}

unsigned long AskPerformNative(NamedObject* self, NativeArguments* args, TaggedValue& result, ObjEnvironment*) {
  return SendStationText(self, args, result, "method", kRemoteCallMessage);
}

// The texts of a "Strings" argument; a single "String" counts as one.
std::vector<std::string> TextsArg(NativeArguments* args, size_t position) {
  std::vector<std::string> texts;
  TaggedValue* value = ValueArg(args, position);
  if (!value || !value->tag || !value->value.p) return texts;
  // This test comes before the one for Strings because `value.p` shares its place with a text here
  // and must not be read as a StringStream. A value of neither type gives an empty list, just as a
  // missing one does.
  if (value->Kind() == KernelType(kKernelString)->GetValueType()) {
    texts.emplace_back(value->value.s);
    return texts;
  }
  if (value->Type() != KernelType(kKernelStrings)) return texts;
  auto* stream = static_cast<StringStream*>(value->value.p);
  // Null entries are skipped, since a std::string cannot be built from null: a stream of three
  // with a null in the middle gives two texts.
  for (uint32_t i = 0; i < stream->count; ++i)
    if (const char* text = stream->Texts()[i]) texts.emplace_back(text);
  return texts;
}

unsigned long EnableRemoteCallNative(NamedObject* self, NativeArguments* args, TaggedValue& result, ObjEnvironment*) {
  enum Parameter : size_t { kMethod };
  // The list is handed over even when it is empty, so EnableRemoteCall must expect that.
  if (PlayStation* station = StationOf(self)) station->EnableRemoteCall(TextsArg(args, kMethod));
  return AnswerTruth(result, true);
}

unsigned long ListServerNative(NamedObject* self, NativeArguments*, TaggedValue& result, ObjEnvironment*) {
  PlayStation* station = StationOf(self);
  if (!station) return 1;
  const std::vector<std::string> names = station->ListServer();
  StringStream* stream = nullptr;
  if (!names.empty()) {
    stream = NewStringStream(int(names.size()));
    // `names` is gone on return, so the stream gets strings made by NewString rather than pointers
    // into it. With no servers the block stays null.
    for (size_t i = 0; i < names.size(); ++i) stream->Texts()[i] = NewString(names[i].c_str());
  }
  library_values::SetBlock(result, kKernelStrings, stream);
  return 0;
}

unsigned long ListPlayersNative(NamedObject* self, NativeArguments*, TaggedValue& result, ObjEnvironment*) {
  PlayStation* station = StationOf(self);
  // The stream type "Objects" supplies the element type of the block. Without it no answer can be
  // built, so the native returns 1 rather than an empty list.
  ObjType* objects = g_scriptContext ? g_scriptContext->GetObjectClass("Objects") : nullptr;
  if (!station || !objects || !objects->IsStreamType()) return 1;
  const std::vector<Player*>& players = station->EnumPlayers();
  void* block = players.empty() ? nullptr : NewStreamBlock(objects->ElementType(), false, uint32_t(players.size()));
  if (block) {
    const StreamView view = ViewStream(objects, block);
    const size_t size = ElementSize(view.element);
    // Players lie `size` bytes apart: with an element size of 8, player 2 goes to byte 16. The
    // block points to the same Player objects the station lists, not to copies.
    for (size_t i = 0; i < players.size(); ++i) StorePointer(view.data + i * size, players[i]);
  }
  library_values::SetBlock(result, objects, block);
  return 0;
}

unsigned long IsServerNative(NamedObject* self, NativeArguments*, TaggedValue& result, ObjEnvironment*) {
  PlayStation* station = StationOf(self);
  return station ? AnswerTruth(result, station->IsServer()) : 1;
}

ObjType* RegisterGuid() {
  auto* guid = new TypeTuple("GUID");
  // The offsets come from PlayGuid itself, so the script's tuple follows the layout of the C++
  // struct. A member added to or renamed in the struct needs the same change here.
  guid->AddElement("Data1", KernelType(kKernelInt), offsetof(PlayGuid, Data1), nullptr);
  guid->AddElement("Data2", KernelType(kKernelWord), offsetof(PlayGuid, Data2), nullptr);
  guid->AddElement("Data3", KernelType(kKernelWord), offsetof(PlayGuid, Data3), nullptr);
  auto* bytes = new TypeArray("Data4", guid, KernelType(kKernelChar), 8);
  guid->AddElement("Data4", bytes, offsetof(PlayGuid, Data4), nullptr);
  guid->Initialize();
  return guid;
}

ObjType* RegisterNetworkProtocol() {
  auto* protocol = new TypeEnum("NetworkProtocol");
  protocol->AddName("IPX", kProtocolIPX);
  protocol->AddName("TCPIP", kProtocolTCPIP);
  protocol->AddName("MODEM", kProtocolModem);
  protocol->AddName("SERIAL", kProtocolSerial);
  return protocol;
}

void RegisterPlayer() {
  SampleFields<Player> f(new MakingClass<Player>("Player", KernelType(kKernelObject)));
  f.Add("name", KernelType(kKernelString), &Player::name);
  f.Add("ID", KernelType(kKernelInt), &Player::ID);
}

void RegisterPlayStation(ObjType* guid, ObjType* protocol) {
  auto* cls = new MakingClass<PlayStation>("PlayStation", KernelType(kKernelObject));
  DeclareEvents(cls, {
      {"OnPlayerJoin", {{"player", "Player"}}},
      {"OnPlayerLeave", {{"player", "Player"}}},
      {"OnLostServer", {}},
      {"OnBecomingServer", {}},
      {"OnPlayerMessage", {{"message", "String"}, {"from", "Player"}}},
  });
  SampleFields<PlayStation> f(cls);
  f.Add("game_name", KernelType(kKernelString), &PlayStation::game_name);
  f.Add("station_name", KernelType(kKernelString), &PlayStation::station_name);
  f.Add("max_players", KernelType(kKernelInt), &PlayStation::max_players, IntValue(16));
  f.AddAsMade("guid", guid, &PlayStation::guid);
  f.Add("protocoltype", protocol, &PlayStation::protocoltype);
  f.Add("compoundaddress", KernelType(kKernelString), &PlayStation::compoundaddress);
  // Types are written as names in this table, and RegisteredTypeOrObject is passed along to turn
  // them into types.
  AddNativeMethods(
      cls,
      {
          {"SetProtocol", "Bool", SetProtocolNative, {{"protocol", "NetworkProtocol"}, {"address", "String"}}},
          {"StartAsServer", "Bool", StartAsServerNative, {}},
          {"RegisterServer", "Bool", RegisterServerNative, {{"servername", "String"}}},
          {"JoinPlay", "Bool", JoinPlayNative, {{"server", "String"}}},
          {"Join", "Bool", JoinNative, {{"let_me_choose", "Bool"}}},
          {"Leave", "Bool", LeaveNative, {}},
          {"SendMessage", "Bool", SendMessageNative, {{"player", "Player"}, {"message", "String"}}},
          {"AskPerform", "Bool", AskPerformNative, {{"player", "Player"}, {"method", "String"}}},
          {"EnableRemoteCall", "Bool", EnableRemoteCallNative, {{"method", "Strings"}}},
          {"ListServer", "Strings", ListServerNative, {}},
          {"ListPlayers", "Objects", ListPlayersNative, {}},
          {"IsServer", "Bool", IsServerNative, {}},
      },
      1, RegisteredTypeOrObject);
}

}  // namespace

void InitializePlayStationClasses() {
  // A second call finds "PlayStation" and returns, so the types are not made twice.
  if (!g_scriptContext || RegisteredType("PlayStation")) return;
  // The order matters: the station's fields take the `guid` and `protocol` types as pointers, and
  // its events and methods name "Player".
  ObjType* guid = RegisterGuid();
  ObjType* protocol = RegisterNetworkProtocol();
  RegisterPlayer();
  RegisterPlayStation(guid, protocol);
}
