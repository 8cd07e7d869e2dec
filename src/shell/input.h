// Keys and stylus: the custom keys, the binding of keys, taps turned into activations.
#pragma once

#include <cstdint>

#include "platform/device.h"
#include "shell/custom_keys.h"

// Which custom key the binding screen asks for next: 0 Left ... 5 Exit.
extern int32_t BindingIndex;
// Set by the menu frame when a tap hit an entry: the next message activates it.
extern int32_t PendingActivate;
// The last stylus release the menus have not consumed (TapX 0 = none).
extern int32_t TapX;
extern int32_t TapY;
// 1 from a stylus release until the next menu frame has looked at it.
extern int32_t TapWaiting;

// The two conversions that turn a pending tap into a key press: true, with the key, when one
// applies (the tap is then used up).
bool TakePendingTap(WPARAM* key);
// Called as the binding screen opens: the keys to keep if the program ends before six are bound.
void RememberKeysBeforeBinding();
// While the binding screen waits: puts back the keys it replaced and closes it.
void DropUnfinishedBinding();
// Saves the settings; a binding still under way is saved as the keys it replaced, and goes on.
bool SaveSettingsBeforeBinding();
void HandleKeyDown(int32_t key);
void HandleKeyUp(int32_t key);
void HandleStylus(UINT message, int32_t x, int32_t y);
