// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// One game per user and display: the display's name in one form, and the hand-over between starts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "backends/sdl/instance.h"

TEST(Instance, EveryWayOfWritingADisplayGivesOneName) {
  char host[256] = {};
  gethostname(host, sizeof host - 1);
  struct Case {
    std::string display, canonical;
  } cases[] = {
      {":43", ":43"},           {":43.0", ":43"},         {":43.1", ":43"},       {"unix:43", ":43"},
      {"unix/:43", ":43"},      {"localhost:43", ":43"},  {"LocalHost:43.0", ":43"}, {"127.0.0.1:43", ":43"},
      {std::string(host) + ":43", ":43"},                  {"tcp/localhost:43", ":43"}, {":043", ":43"},
      {"far.example:43", "far.example:43"},                {"Far.Example:43.2", "far.example:43"},
      {":0", ":0"},             {":4", ":4"},
      // Nothing we can read as a display number is kept as it was.
      {"", ""},                 {"43", "43"},             {":x", ":x"},           {"node::0", "node::0"},
      {"/tmp/launch/org:0", "/tmp/launch/org:0"},         {":99999999999", ":99999999999"},
  };
  for (const Case& c : cases) EXPECT_EQ(CanonicalDisplay(c.display), c.canonical) << c.display;
}

namespace {

// A display name no real game uses.
std::string TestDisplay(const char* what) { return std::string("test-") + std::to_string(getpid()) + "-" + what; }

}  // namespace

TEST(Instance, ASecondStartHandsOverOnlyToAGameThatAnswers) {
  const std::string display = TestDisplay("answer");
  InstanceLock first;
  ASSERT_FALSE(first.HandOverOrClaim(display));  // nobody there: the first start keeps the name

  // The first game answers from its message loop.
  std::atomic<bool> asked{false}, stop{false};
  std::thread loop([&] {
    while (!stop) {
      if (first.Answer()) asked = true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  });
  InstanceLock second;
  EXPECT_TRUE(second.HandOverOrClaim(display));
  stop = true;
  loop.join();
  EXPECT_TRUE(asked);

  // A game that does not answer (busy, or closing) counts as absent, after a short wait.
  InstanceLock third;
  auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(third.HandOverOrClaim(display));
  auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_GE(waited, std::chrono::milliseconds(900));
  EXPECT_LT(waited, std::chrono::seconds(5));

  // Once the first lets go of the name, the start that opened its own window takes it over.
  first.Release();
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  EXPECT_FALSE(third.Answer());  // takes the name; nobody asked yet
  InstanceLock fourth;
  std::thread loop2([&] {
    for (int i = 0; i < 400 && !third.Answer(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  });
  EXPECT_TRUE(fourth.HandOverOrClaim(display));
  loop2.join();
}

TEST(Instance, InvisibleOrUnnamedDisplaysAreNeverShared) {
  InstanceLock a, b;
  EXPECT_FALSE(a.HandOverOrClaim(""));
  EXPECT_FALSE(b.HandOverOrClaim(""));
  EXPECT_FALSE(a.Answer());
}
