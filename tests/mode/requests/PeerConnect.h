#pragma once
// The client's map-server connection opened afresh to a test's loopback peer.
#include "Packets.h"
#include "net/Connection.h"

#include <gtest/gtest.h>

/// Closes the connection and empties its queues, connects it to the peer and has the peer accept.
inline ::testing::AssertionResult ConnectToPeer(nettest::Peer& peer) {
    if (!nettest::ConnectClient(peer))
        return ::testing::AssertionFailure() << "the client and the loopback peer do not connect";
    return ::testing::AssertionSuccess();
}
