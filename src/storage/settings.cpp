// Settings files (placeholder).
#include "storage/settings.h"

int32_t Career[6] = {2, 1, 0, 1, 1, 0};
void LoadSettings() {}
void SaveSettings() {}
void SaveCareerFile() {}
int32_t ParseDigits(const char*) { return 0; }
