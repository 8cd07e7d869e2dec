// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The browser build's ties to its page. The page (dist/web/index.html with pre.js) mounts the
// lasting storage at the data folder before main() and defines the Module functions called here.
#ifdef __EMSCRIPTEN__
#include "platform/web/web_page.h"

#include <emscripten.h>

#include <string>

#include "platform/options.h"

EM_JS(void, PageShowAbout, (const char* text), {
  if (Module.oxtavelAbout) Module.oxtavelAbout(UTF8ToString(text));
});
EM_JS(void, PageGameEnded, (), {
  if (Module.oxtavelEnded) Module.oxtavelEnded();
});
EM_JS(void, PageStore, (), {
  if (Module.oxtavelStore) Module.oxtavelStore();
});

// The game's stack is put aside while the page waits (asyncify), so the browser runs its event
// listeners, the sound and the storage meanwhile.
EM_ASYNC_JS(void, PageWaitForInput, (int ms), {
  if (Module.oxtavelWait) {
    await Module.oxtavelWait(ms);
  } else {
    await new Promise(function (resolve) { setTimeout(resolve, ms); });
  }
});

void WebShowAbout(const char* text) { PageShowAbout(text); }
void WebGameEnded() { PageGameEnded(); }
void WebStoreUserData() { PageStore(); }
void WebWaitForInput(int ms) { PageWaitForInput(ms); }

// The game's state as one line of JSON (as the replay script's `state` prints it), for the page's
// tests; the text lives until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* oxtavel_state() {
  static std::string text;
  StateReporter reporter = CurrentStateReporter();
  text = reporter ? reporter() : std::string("{}");
  return text.c_str();
}
#endif
