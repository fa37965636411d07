// PlayStation (script class "PlayStation"): one station of network play. It
// hosts or joins a session of its application over our own TCP and UDP
// protocol (engine/os/play_session.h), creates its player, sends text
// messages and remote calls, and raises "OnPlayerJoin", "OnPlayerLeave",
// "OnLostServer", "OnBecomingServer" and "OnPlayerMessage". The other
// players are `Player` children of the station. The session's thread only
// queues what arrives; the station's lists change and its handlers run on
// the main thread alone (DeliverPlayStationEvents).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/os/play_session.h"
#include "engine/script/objects/named_object.h"

// Player (script class "Player"): a player of the station's session.
class Player : public NamedObject {
 public:
  Player(unsigned long classId, const char* name, NamedObject* parent);
  void Clearance() override;

  char* name = nullptr;  // the player's short name
  int32_t ID = 0;
};

// The application identifier as scripts see it (the tuple "GUID").
struct PlayGuid {
  int32_t Data1 = 100;
  uint16_t Data2 = 0;
  uint16_t Data3 = 0;
  uint8_t Data4[8] = {};
};

// The service providers of "NetworkProtocol".
enum NetworkProtocol : unsigned short { kProtocolIPX = 0, kProtocolTCPIP = 1, kProtocolModem = 2, kProtocolSerial = 3 };

// The message kinds of the first four bytes of a message.
inline constexpr uint32_t kTextMessage = 0;
inline constexpr uint32_t kRemoteCallMessage = 0xFFFFFF;

// The one service provider.
inline constexpr const char* kTcpConnectionName = "Internet TCP/IP Connection";

class PlayStation : public NamedObject {
 public:
  PlayStation(unsigned long classId, const char* name, NamedObject* parent);

  void Initialize() override;
  void Clearance() override;
  void WhenAttributeChanged(void* field) override;

  // The script methods; false where the call failed.
  bool SetProtocol(int protocol, const char* address);
  bool StartAsServer(const char* sessionName);
  bool RegisterServer(const char* serverName);
  bool JoinPlay(const char* server);
  bool CreatePlayer(const char* playerName);
  void Leave();
  bool SendStationMessage(Player* to, uint32_t kind, const std::string& text);
  void EnableRemoteCall(std::vector<std::string> methods);
  std::vector<std::string> ListServer();
  // The players of the session, read again from it.
  const std::vector<Player*>& EnumPlayers();
  bool IsServer() const { return host_; }

  // Raises the events the session has queued.
  void DeliverEvents();
  // The session, for tests that look at the wire side.
  os::play::PlaySession* Session() { return session_.get(); }

  char* game_name = nullptr;
  char* station_name = nullptr;
  int32_t max_players = 16;
  PlayGuid guid;
  unsigned short protocoltype = kProtocolIPX;
  char* compoundaddress = nullptr;

 private:
  os::play::Guid WireGuid() const;
  // The station's name, else the object's.
  std::string StationName();
  bool EnumSessions(const std::string* wanted);
  bool JoinSession(const std::string& name);
  bool MayPlayAt(const os::play::Endpoint& endpoint);
  void CloseSession();
  bool IsRemoteCallEnabled(const std::string& method) const;

  Player* AddPlayer(uint32_t id, const std::string& playerName);
  Player* FindPlayer(uint32_t id);
  void RemovePlayer(uint32_t id);
  void ClearPlayers();
  void HandlePlayerMessage(uint32_t from, std::span<const uint8_t> data);
  void PerformRemoteCall(const std::string& text);

  std::unique_ptr<os::play::PlaySession> session_;
  // The address of the last SetProtocol that named one; none for the
  // provider alone.
  std::optional<os::play::Endpoint> address_;
  bool host_ = false;
  std::string joinedSession_;
  std::vector<std::string> connections_;
  std::vector<os::play::FoundSession> sessions_;
  std::vector<Player*> players_;
  std::vector<std::string> remoteCalls_;
};

// Main thread: every station raises the events its session has queued.
void DeliverPlayStationEvents();

// Registers "GUID", "NetworkProtocol", "Player" and "PlayStation".
void InitializePlayStationClasses();
