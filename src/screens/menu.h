// The front end's menu pages: drawing, keys, stylus taps and the page switch.
#pragma once

#include <cstdint>

// Page shown: 0 main, 1 play, 2 help, 4 settings.
extern int32_t MenuPage;
// Highlighted entry, 0-3 (4 on the help page).
extern int32_t MenuItem;

void MenuFrame();
void MenuKey(int32_t key);
void ActivateItem();
void SwitchPage(int32_t page, int32_t item);
