// Shared helpers for the unit tests.
#pragma once
