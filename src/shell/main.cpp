// Process entry.
#include "shell/shell.h"

int main() { return GameMain(); }
