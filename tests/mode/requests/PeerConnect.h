#pragma once
// The client's map-server connection opened afresh to a test's loopback peer.
#include "Packets.h"
#include "net/Connection.h"

#include <gtest/gtest.h>

/// Closes the connection and empties its queues, connects it to the peer and has the peer accept.
inline ::testing::AssertionResult ConnectToPeer(nettest::Peer& peer) {
    CVelConnection& c = CVelConnection::GetInstance();
    c.Disconnect();
    c.ResetQueues();
    if (!c.Connect(nettest::Addr("127.0.0.1", peer.port)))
        return ::testing::AssertionFailure() << "the client does not connect to the loopback peer";
    if (!peer.Accept())
        return ::testing::AssertionFailure() << "the loopback peer accepts no connection";
    return ::testing::AssertionSuccess();
}
