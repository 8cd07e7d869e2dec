// Menus (placeholder).
#include "screens/menu.h"

int32_t MenuPage, MenuItem;
void MenuFrame() {}
void MenuKey(int32_t) {}
void ActivateItem() {}
void SwitchPage(int32_t page, int32_t item) { MenuPage = page; MenuItem = item; }
