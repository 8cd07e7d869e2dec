// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The build links and the runtime generator matches the classic sequence.
#include <gtest/gtest.h>

#include "device/device.h"

TEST(Runtime, ClassicGeneratorSequence) {
  RuntimeSeed(1);
  const int expected[] = {41, 18467, 6334, 26500, 19169};
  for (int e : expected) EXPECT_EQ(RuntimeRand(), e);
}
