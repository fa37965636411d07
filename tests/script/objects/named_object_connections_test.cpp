// Connections between objects: the graph on both sides, path lengths,
// clearing, and notification along the outgoing connections.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/script_host.h"

namespace {

// Records the notifications it receives and may act on each.
class Receiver : public NamedObject {
 public:
  Receiver(const char* name, NamedObject* parentObject, std::vector<std::string>& log)
      : NamedObject(KernelType(kKernelObject)->ClassID(), name, static_cast<NamedNode*>(parentObject)), log_(log) {}
  int ActionNotify(NamedObject*, unsigned short code, void*) override {
    log_.push_back(std::string(Name()) + ":" + std::to_string(code));
    if (onNotify) onNotify();
    return 1;
  }
  std::function<void()> onNotify;

 private:
  std::vector<std::string>& log_;
};

class Connections : public ::testing::Test {
 protected:
  Receiver* Make(const char* name) { return new Receiver(name, host.Root(), log); }

  testing_support::ScriptHost host;
  std::vector<std::string> log;
  Receiver* a = Make("a");
  Receiver* b = Make("b");
  Receiver* c = Make("c");
};

TEST_F(Connections, AUniqueConnectionIsMadeOnceAndAPlainOneEveryTime) {
  a->AddConnect(b, 1);
  a->AddConnect(b, 1);
  int count = 0;
  for (NamedObject* o = a->GetFirstConnection(); o; o = a->GetNextConnection()) ++count;
  EXPECT_EQ(count, 1);
  a->AddConnect(b, 0);
  count = 0;
  for (NamedObject* o = a->GetFirstConnection(); o; o = a->GetNextConnection()) ++count;
  EXPECT_EQ(count, 2);
}

TEST_F(Connections, PathLengthsFollowOutgoingConnectionsAndCyclesEnd) {
  a->AddConnect(b, 1);
  b->AddConnect(c, 1);
  EXPECT_EQ(a->IsConnectedTo(c), 2);
  EXPECT_EQ(c->IsConnectedTo(a), 0);
  EXPECT_TRUE(a->IsDirectConnectedTo(b));
  EXPECT_FALSE(a->IsDirectConnectedTo(c));
  c->AddConnect(a, 0);
  NamedObject* d = Make("d");
  EXPECT_EQ(b->IsConnectedTo(d), 0) << "a cycle of three ends";
  EXPECT_EQ(c->IsConnectedTo(b), 2);
}

TEST_F(Connections, ClearingAnObjectLeavesNoConnectionToOrFromIt) {
  a->AddConnect(b, 1);
  b->AddConnect(c, 1);
  b->ClearAllConnection();
  EXPECT_FALSE(a->IsConnected());
  EXPECT_FALSE(b->HasConnectionRecord());
  EXPECT_EQ(a->IsConnectedTo(c), 0);
  a->AddConnect(c, 1);
  c->Remove();
  TreeNode::Free(c);
  EXPECT_FALSE(a->IsConnected()) << "a freed object leaves its senders' lists";
}

// A freed object's place is soon another object's: the new one never
// takes over the connections of the one before it.
TEST_F(Connections, AnObjectMadeAfterAFreedOneStartsUnconnected) {
  for (int i = 0; i < 8; ++i) {
    Receiver* sender = Make("sender");
    sender->AddConnect(b, 1);
    ASSERT_TRUE(sender->IsConnected());
    sender->Remove();
    TreeNode::Free(sender);
    Receiver* fresh = Make("fresh");
    EXPECT_FALSE(fresh->HasConnectionRecord());
    EXPECT_FALSE(fresh->IsConnected());
    EXPECT_EQ(fresh->GetFirstConnection(), nullptr);
    fresh->AddConnect(c, 1);
    EXPECT_EQ(fresh->IsConnectedTo(c), 1);
    EXPECT_EQ(fresh->IsConnectedTo(b), 0);
    fresh->Remove();
    TreeNode::Free(fresh);
  }
}

TEST_F(Connections, DisconnectAllKeepsTheIncomingConnections) {
  a->AddConnect(b, 1);
  b->AddConnect(c, 1);
  b->DisconnectAll();
  EXPECT_FALSE(b->IsConnected());
  EXPECT_TRUE(a->IsDirectConnectedTo(b));
}

TEST_F(Connections, NotificationSkipsTheSenderAndAnswersWhetherThereWereConnections) {
  EXPECT_FALSE(a->NotifyConnection(nullptr, 5, nullptr));
  a->AddConnect(b, 1);
  a->AddConnect(c, 1);
  EXPECT_TRUE(a->NotifyConnection(b, 5, nullptr));
  EXPECT_EQ(log, std::vector<std::string>{"c:5"});
}

// Receivers disconnected or freed by an earlier receiver are not notified.
TEST_F(Connections, NotificationSkipsReceiversThatEarlierOnesDisconnectedOrFreed) {
  Receiver* d = Make("d");
  a->AddConnect(b, 1);
  a->AddConnect(c, 1);
  a->AddConnect(d, 1);
  b->onNotify = [&] { a->Disconnect(c); };
  c->onNotify = [&] { ADD_FAILURE() << "c was disconnected"; };
  d->onNotify = [] {};
  EXPECT_TRUE(a->NotifyConnection(nullptr, 1, nullptr));
  EXPECT_EQ(log, (std::vector<std::string>{"b:1", "d:1"}));

  log.clear();
  b->onNotify = [&] {
    d->Remove();
    TreeNode::Free(d);
  };
  EXPECT_TRUE(a->NotifyConnection(nullptr, 2, nullptr));
  EXPECT_EQ(log, std::vector<std::string>{"b:2"});
}

}  // namespace
