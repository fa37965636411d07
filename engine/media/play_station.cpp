/*
 * Runs one station of network play on top of a PlaySession. The script methods set an address,
 * search for sessions, then host or join one and create a player. Arriving data takes the other
 * way: the session announces waiting events, the main loop calls DeliverPlayStationEvents, and
 * each station turns its events into changes of its player list and handler calls. Slow session
 * calls such as searching, joining and closing run with the global lock released. Since handlers
 * may delete stations, the shared station list also serves as the test of whether a pointer is
 * still alive.
 */
#include "engine/media/play_station.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "engine/app/app_context.h"
#include "engine/app/handler_input.h"
#include "engine/core/byte_reader.h"
#include "engine/core/core_context.h"
#include "engine/core/memory.h"
#include "engine/media/remote_call.h"
#include "engine/platform/platform_context.h"
#include "engine/platform/win_constants.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/native_binding.h"
#include "engine/script/types/object_value.h"
#include "engine/script/types/type_io.h"
#include "engine/script/types/value.h"

namespace {

using os::play::PlayEvent;
using os::play::PlayEventKind;

// How long a search for sessions listens for answers.
constexpr std::chrono::milliseconds kSessionSearch{1000};

// The stations that are initialised; main thread only.
std::vector<PlayStation*>& Stations() {
  // The list doesn't own its stations: Initialize adds one and Clearance takes it out.
  static std::vector<PlayStation*> stations;
  return stations;
}

// The receive thread's word that events wait: the main loop hands them to
// DeliverPlayStationEvents.
void AnnounceEvents() {
  if (g_appContext) g_appContext->PostMainMessage(kMsgNetworkPlay);
}

char* CopyOrNull(const char* text) { return text ? NewString(text) : nullptr; }

void ReplaceCopy(char*& field, const char* text) {
  // The copy is made before the old string is freed, so `text` may point into the field being
  // replaced.
  char* copy = CopyOrNull(text);
  MemFree(field);
  field = copy;
}

bool NonEmpty(const char* text) { return text && *text; }

// A null object is allowed and gives the handler an input that holds null.
void AddObjectInput(Dictionary* args, const char* name, NamedObject* object) {
  Value v = ZeroValue();
  v.p = object;
  TaggedValue value(KernelType(kKernelObject), v);
  new ObjectValue(name, args, value);
}

void AddLiteralInput(Dictionary* args, const char* name, const RemoteLiteral& literal) {
  if (const auto* text = std::get_if<std::string>(&literal)) {
    AddTextInput(args, name, *text);
  } else if (const auto* whole = std::get_if<int32_t>(&literal)) {
    AddIntInput(args, name, *whole);
  } else if (const auto* number = std::get_if<double>(&literal)) {
    Value v = ZeroValue();
    v.d = *number;
    TaggedValue value(KernelType(kKernelDouble), v);
    new ObjectValue(name, args, value);
  } else if (const auto* truth = std::get_if<bool>(&literal)) {
    Value v = ZeroValue();
    v.i = *truth ? 1 : 0;
    TaggedValue value(KernelType(kKernelBool), v);
    new ObjectValue(name, args, value);
  } else {
    // Whatever literal is none of the types above is passed as a null object.
    AddObjectInput(args, name, nullptr);
  }
}

}  // namespace

// ---- Player ---------------------------------------------------------------------------------

Player::Player(unsigned long classId, const char* objectName, NamedObject* parent)
    : NamedObject(classId, objectName, static_cast<NamedNode*>(parent)) {}

void Player::Clearance() {
  MemFree(name);
  name = nullptr;
  NamedObject::Clearance();
}

// ---- PlayStation ----------------------------------------------------------------------------

PlayStation::PlayStation(unsigned long classId, const char* objectName, NamedObject* parent)
    : NamedObject(classId, objectName, static_cast<NamedNode*>(parent)) {}

void PlayStation::Initialize() {
  if (NamedObject* owner = ParentObject()) owner->AddControlNode(this);
  // A repeated Initialize keeps the existing session and doesn't list the station twice.
  if (!session_) {
    session_ = std::make_unique<os::play::PlaySession>(AnnounceEvents);
    connections_ = {kTcpConnectionName};
    Stations().push_back(this);
  }
  if (compoundaddress) {
    // SetProtocol replaces `compoundaddress` and frees the old string, so it is given a copy.
    const std::string stored = compoundaddress;
    SetProtocol(protocoltype, stored.c_str());
  }
  NamedObject::Initialize();
}

void PlayStation::Clearance() {
  // The station leaves the list first, which is how a delivery loop still running further up the
  // stack learns that it must stop.
  std::erase(Stations(), this);
  CloseSession();
  session_.reset();
  // This drops the pointers only; it deletes no Player.
  players_.clear();
  sessions_.clear();
  remoteCalls_.clear();
  for (char** field : {&game_name, &station_name, &compoundaddress}) {
    MemFree(*field);
    *field = nullptr;
  }
  NamedObject::Clearance();
}

void PlayStation::WhenAttributeChanged(void* field) {
  // The identifier is made from the first 16 bytes of the name, padded with zeros: "Chess" gives
  // its five bytes and eleven zeros. Names that agree in their first 16 bytes therefore share an
  // identifier, and a null name gives all zeros.
  if (field == &game_name) {
    uint8_t bytes[16] = {};
    if (game_name) std::memcpy(bytes, game_name, std::min<size_t>(std::strlen(game_name), sizeof bytes));
    ByteReader in(bytes, sizeof bytes);
    guid.Data1 = in.I32();
    guid.Data2 = in.U16();
    guid.Data3 = in.U16();
    std::memcpy(guid.Data4, bytes + 8, sizeof guid.Data4);
  }
  NamedObject::WhenAttributeChanged(field);
}

// Writes the fields in the order in which WhenAttributeChanged reads them; 4 + 2 + 2 + 8 bytes
// fill the 16 of the wire form exactly.
os::play::Guid PlayStation::WireGuid() const {
  ByteWriter out;
  out.I32(guid.Data1);
  out.U16(guid.Data2);
  out.U16(guid.Data3);
  out.Bytes(guid.Data4);
  os::play::Guid wire{};
  std::copy(out.Data().begin(), out.Data().end(), wire.begin());
  return wire;
}

std::string PlayStation::StationName() {
  if (NonEmpty(station_name)) return station_name;
  const char* own = Name();
  return own ? own : "";
}

bool PlayStation::MayPlayAt(const os::play::Endpoint& endpoint) {
  const std::string where = endpoint.host + ":" + std::to_string(endpoint.port);
  // Without a platform context to ask, the answer is no.
  return g_platformContext && g_platformContext->ScriptMayPlay(where);
}

// ---- Provider and address

bool PlayStation::SetProtocol(int protocol, const char* address) {
  // Indexed by the protocol number, so the range check below has to come before any use.
  static constexpr const char* kProviderWords[] = {"IPX", "TCP/IP", "Modem", "Serial"};
  if (protocol < kProtocolIPX || protocol > kProtocolSerial) {
    protocoltype = kProtocolIPX;
    return false;
  }
  protocoltype = static_cast<unsigned short>(protocol);
  // Only a TCP/IP address makes an address of our provider.
  if (protocol == kProtocolTCPIP && NonEmpty(address)) {
    // An address that doesn't parse isn't an error in itself: control falls through to the
    // provider check, which can still succeed and then clears the stored address.
    if (auto endpoint = os::play::ParseEndpoint(address)) {
      address_ = std::move(*endpoint);
      ReplaceCopy(compoundaddress, address);
      return true;
    }
  }
  // `connections_` is filled by Initialize with the TCP/IP connection alone, so the other three
  // protocols end in false here, with `protocoltype` already changed and the earlier address kept.
  const bool offered = std::any_of(connections_.begin(), connections_.end(), [&](const std::string& name) {
    return name.find(kProviderWords[protocol]) != std::string::npos;
  });
  if (!offered) return false;
  address_.reset();
  return true;
}

// ---- Sessions

void PlayStation::CloseSession() {
  if (!session_) return;
  // The session's thread may want the global lock to announce its last
  // events while it is being stopped.
  GlobalUnlock unlock;
  // The session is closed but the object stays, so checks of `session_` for null still pass
  // afterwards.
  session_->Close();
}

// Refills `sessions_`, with a null `wanted` asking for sessions of any name. The old list is
// cleared first, so a refused search leaves it empty. True means the search ran, not that it found
// something.
bool PlayStation::EnumSessions(const std::string* wanted) {
  sessions_.clear();
  if (!address_ || !MayPlayAt(*address_)) return false;
  // Only the broadcast address given by the application itself reaches
  // every station of the network.
  const bool broadcast = address_->host == "255.255.255.255";
  GlobalUnlock unlock;
  sessions_ = os::play::PlaySession::FindSessions(WireGuid(), *address_, kSessionSearch, wanted, broadcast);
  return true;
}

// Looks only through the results of the last EnumSessions, so a search has to come first.
bool PlayStation::JoinSession(const std::string& name) {
  const auto found =
      std::find_if(sessions_.begin(), sessions_.end(), [&](const os::play::FoundSession& s) { return s.name == name; });
  if (found == sessions_.end() || !session_) return false;
  bool joined = false;
  {
    // The inner scope takes the global lock back before CloseSession, which releases it for
    // itself.
    GlobalUnlock unlock;
    joined = session_->Join(WireGuid(), *found);
  }
  if (!joined) {
    CloseSession();
    return false;
  }
  host_ = false;
  return true;
}

bool PlayStation::StartAsServer(const char* sessionName) {
  // A null name clears the station's name, and StationName then falls back to the object's own.
  ReplaceCopy(station_name, sessionName);
  if (!session_) return false;
  const os::play::Endpoint served = address_.value_or(os::play::Endpoint{"0.0.0.0", os::play::kDefaultPort});
  if (protocoltype != kProtocolTCPIP || !MayPlayAt(served)) return false;
  // A negative limit becomes 0 before the unsigned cast, which would turn -1 into 4294967295.
  const int most = std::max<int32_t>(max_players, 0);
  if (!session_->Host(WireGuid(), served, StationName(), uint32_t(most))) {
    CloseSession();
    return false;
  }
  host_ = true;
  return true;
}

// Searches for a session that carries the station's name and joins it; it hosts nothing itself. An
// empty argument keeps the name already set.
bool PlayStation::RegisterServer(const char* serverName) {
  if (NonEmpty(serverName)) ReplaceCopy(station_name, serverName);
  if (!NonEmpty(station_name)) return false;
  const std::string wanted = station_name;
  return EnumSessions(&wanted) && JoinSession(wanted);
}

// Searches, joins and creates the player in one go, each step depending on the one before. The
// station's name serves as the player's name.
bool PlayStation::JoinPlay(const char* server) {
  if (!NonEmpty(server)) return false;
  joinedSession_ = server;
  if (!EnumSessions(&joinedSession_) || !JoinSession(joinedSession_)) return false;
  return CreatePlayer(StationName().c_str());
}

bool PlayStation::CreatePlayer(const char* playerName) {
  if (!session_ || !playerName) return false;
  // A station without a name takes that of its player.
  if (!NonEmpty(station_name)) ReplaceCopy(station_name, playerName);
  std::optional<uint32_t> id;
  {
    GlobalUnlock unlock;
    id = session_->CreatePlayer(playerName);
  }
  if (!id) {
    CloseSession();
    return false;
  }
  return true;
}

void PlayStation::Leave() { CloseSession(); }

std::vector<std::string> PlayStation::ListServer() {
  std::vector<std::string> names;
  if (EnumSessions(nullptr))
    for (const os::play::FoundSession& found : sessions_) names.push_back(found.name);
  return names;
}

// ---- Messages

bool PlayStation::SendStationMessage(Player* to, uint32_t kind, const std::string& text) {
  if (!session_) return false;
  // The message is the kind followed by the bare text, with neither length nor terminator;
  // HandlePlayerMessage takes everything after the kind as text. A null `to` is sent as player 0.
  ByteWriter out;
  out.U32(kind);
  out.Bytes({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
  return session_->Send(to ? uint32_t(to->ID) : 0, out.Data());
}

// Replaces the whole list, so an empty one switches remote calls off, as they are at the start.
void PlayStation::EnableRemoteCall(std::vector<std::string> methods) { remoteCalls_ = std::move(methods); }

bool PlayStation::IsRemoteCallEnabled(const std::string& method) const {
  return std::find(remoteCalls_.begin(), remoteCalls_.end(), method) != remoteCalls_.end();
}

// ---- Players

Player* PlayStation::AddPlayer(uint32_t id, const std::string& playerName) {
  ObjType* type = RegisteredType("Player");
  if (!type) return nullptr;
  auto* player = static_cast<Player*>(type->NewObject(playerName.c_str(), this));
  if (!player) return nullptr;
  player->SetDynamic();
  player->name = NewString(playerName.size(), playerName.data());
  player->ID = int32_t(id);
  players_.push_back(player);
  return player;
}

Player* PlayStation::FindPlayer(uint32_t id) {
  // `ID` is stored signed for scripts, so it is cast back; ids above 2147483647 still match.
  const auto found = std::find_if(players_.begin(), players_.end(), [id](Player* p) { return uint32_t(p->ID) == id; });
  return found == players_.end() ? nullptr : *found;
}

void PlayStation::RemovePlayer(uint32_t id) {
  Player* player = FindPlayer(id);
  if (!player) return;
  // The player leaves the list before the handler runs: a handler that calls EnumPlayers clears
  // that list and would otherwise delete the player while it is still in use here. The object
  // itself is deleted only after the handler has seen it.
  std::erase(players_, player);
  Dictionary* args = NewHandlerInput(this);
  AddObjectInput(args, "player", player);
  CallHandler(this, "OnPlayerLeave", args);
  DeleteChild(player, false, 0);
}

void PlayStation::ClearPlayers() {
  // The list is emptied before the first deletion, so a lookup made meanwhile can't find a player
  // that is going away.
  for (Player* player : std::exchange(players_, {})) DeleteChild(player, false, 0);
}

// Deletes the Player objects and makes new ones from the session, so pointers from before the call
// are no longer valid. The reference returned is to the station's own list, which later events
// change.
const std::vector<Player*>& PlayStation::EnumPlayers() {
  ClearPlayers();
  if (session_)
    for (const os::play::PlayerInfo& info : session_->Players()) AddPlayer(info.id, info.name);
  return players_;
}

// ---- Events

void PlayStation::HandlePlayerMessage(uint32_t from, std::span<const uint8_t> data) {
  ByteReader in(data);
  const uint32_t kind = in.U32();
  // A message too short to hold a kind is dropped.
  if (in.Failed()) return;
  const std::span<const uint8_t> rest = in.Bytes(in.Remaining());
  const std::string text(rest.begin(), rest.end());
  if (kind == kTextMessage) {
    Player* sender = FindPlayer(from);
    // A message may come from a player not yet listed, so the list is read again once; if that
    // doesn't help, the handler gets a null "from".
    if (!sender) {
      EnumPlayers();
      sender = FindPlayer(from);
    }
    Dictionary* args = NewHandlerInput(this);
    AddTextInput(args, "message", text);
    AddObjectInput(args, "from", sender);
    CallHandler(this, "OnPlayerMessage", args);
  } else if (kind == kRemoteCallMessage) {
    PerformRemoteCall(text);
  }
}

// Runs a handler of this station named by another player. The method name is what stands before
// the first bracket, without blanks and tabs: "Move (3)" gives "Move". It must both exist on the
// station and be listed by EnableRemoteCall, otherwise the call is dropped silently.
void PlayStation::PerformRemoteCall(const std::string& text) {
  const size_t open = text.find('(');
  if (open == std::string::npos) return;
  std::string method = text.substr(0, open);
  std::erase_if(method, [](char c) { return c == ' ' || c == '\t'; });
  TypeIO* handler = ScriptMethodInterface(this, method.c_str());
  if (!handler || !IsRemoteCallEnabled(method)) return;
  const std::optional<RemoteCall> call = ReadRemoteCall(text);
  const std::vector<TypeIO::Parameter>& parameters = handler->Parameters();
  // Too many arguments are refused in the same way as unreadable ones. Fewer are accepted, and the
  // inputs left over are simply not added.
  if (!call || call->arguments.size() > parameters.size()) {
    if (g_scriptContext)
      g_scriptContext->LogRefusal("remote call \"" + text.substr(0, 200) + "\": its arguments are not literals");
    return;
  }
  Dictionary* args = NewHandlerInput(this);
  // Arguments are matched to parameters by position but handed over under the parameter's name.
  for (size_t i = 0; i < call->arguments.size(); ++i)
    if (parameters[i].element) AddLiteralInput(args, parameters[i].element->Name(), call->arguments[i]);
  CallHandler(this, method.c_str(), args);
}

void PlayStation::DeliverEvents() {
  if (!session_) return;
  for (PlayEvent& event : session_->TakeEvents()) {
    switch (event.kind) {
      case PlayEventKind::kPlayerJoined:
        // A player already listed, for instance through EnumPlayers, gives null here, so it is
        // neither added twice nor announced by this event.
        if (Player* player = FindPlayer(event.player) ? nullptr : AddPlayer(event.player, event.name)) {
          Dictionary* args = NewHandlerInput(this);
          AddObjectInput(args, "player", player);
          CallHandler(this, "OnPlayerJoin", args);
        }
        break;
      case PlayEventKind::kPlayerLeft:
        RemovePlayer(event.player);
        break;
      case PlayEventKind::kMessage:
        HandlePlayerMessage(event.player, event.data);
        break;
      case PlayEventKind::kSessionLost:
        CallHandler(this, "OnLostServer", nullptr);
        break;
      case PlayEventKind::kBecameHost:
        host_ = true;
        CallHandler(this, "OnBecomingServer", nullptr);
        break;
    }
    // A handler may have deleted the station.
    if (std::find(Stations().begin(), Stations().end(), this) == Stations().end()) return;
  }
}

// Walks a copy of the list, as handlers may change the real one, and looks each pointer up again
// before using it. A station made during the walk isn't in the copy and waits for the next call.
void DeliverPlayStationEvents() {
  // A handler may delete a station or make another.
  for (PlayStation* station : std::vector<PlayStation*>(Stations()))
    if (std::find(Stations().begin(), Stations().end(), station) != Stations().end()) station->DeliverEvents();
}
