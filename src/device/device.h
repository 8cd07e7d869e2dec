// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The device's window manager and runtime: messages, the one window, its timer, time, chance, paths.
#pragma once

#include <cstdint>
#include <string>

struct DeviceWindow;
using HWND = DeviceWindow*;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;
using UINT = uint32_t;

constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_ACTIVATE = 0x0006;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
// The desktop asks the program to end (the window's close button, SIGTERM, SIGINT).
constexpr UINT WM_DESKTOPQUIT = 0x8001;

constexpr WPARAM WA_INACTIVE = 0;
constexpr WPARAM WA_ACTIVE = 1;

// The handheld's virtual-key codes that the desktop keys arrive as.
constexpr int VK_RETURN = 0x0D;
constexpr int VK_SHIFT = 0x10;
constexpr int VK_CONTROL = 0x11;
constexpr int VK_ESCAPE = 0x1B;
constexpr int VK_SPACE = 0x20;
constexpr int VK_LEFT = 0x25;
constexpr int VK_UP = 0x26;
constexpr int VK_RIGHT = 0x27;
constexpr int VK_DOWN = 0x28;
constexpr int VK_LWIN = 0x5B;
constexpr int VK_F21 = 0x84;
constexpr int VK_APP1 = 0xC1;  // the handheld's application buttons: A, B, C
constexpr int VK_APP2 = 0xC2;
constexpr int VK_APP3 = 0xC3;

struct MSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

inline int LowWord(uintptr_t v) { return static_cast<int>(v & 0xFFFF); }
inline int HighWord(uintptr_t v) { return static_cast<int>((v >> 16) & 0xFFFF); }
inline LPARAM MakePointParam(int x, int y) {
  return static_cast<LPARAM>((static_cast<uint32_t>(y & 0xFFFF) << 16) | static_cast<uint32_t>(x & 0xFFFF));
}

// --- window ---
// Another running instance's window with this class and title, or null. Headless runs never look.
HWND FindInstanceWindow(const char* className, const char* title);
// Brings another instance's window to the front.
void BringToFront(HWND other);
// Creates the program's only window; WM_CREATE is sent before it returns. Null on failure.
HWND CreateDeviceWindow(const char* className, const char* title, WNDPROC proc);
void ShowDeviceWindow(HWND window);
// Sends WM_PAINT at once, as an update of the window does.
void UpdateDeviceWindow(HWND window);
void DestroyDeviceWindow(HWND window);
// Paints one line of text centred in the client area (the WM_PAINT of the loading screen).
void PaintCentredText(HWND window, const char* text);
// Runs the About box modally; returns the dialog's result (1 when Done is pressed).
int RunAboutBox(HWND window);

// --- messages ---
// Fetches the next message, blocking while nothing is due. Returns false for WM_QUIT.
bool GetMessage(MSG* msg);
// What PeekMessage found.
enum class Peeked { kMessage, kQuit, kNothing };
// GetMessage without the wait, for a loop that the browser drives (a page's script may not block):
// the next message, WM_QUIT, or nothing due now, with *waitMs until the timer is (input may come
// sooner).
Peeked PeekMessage(MSG* msg, uint32_t* waitMs);
// The accelerator table: Ctrl+A becomes WM_COMMAND kAboutCommand, Ctrl+Q WM_COMMAND kQuitCommand.
// True when translated.
constexpr WPARAM kAboutCommand = 40003;
constexpr WPARAM kQuitCommand = 1;
bool TranslateAccelerator(HWND window, MSG* msg);
LRESULT DispatchMessage(const MSG* msg);
LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
bool PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// One periodic timer per window: WM_TIMER with this id every periodMs, only when nothing else waits.
// While the picture stands still the device may deliver it less often (see device.cpp).
bool SetTimer(HWND window, UINT id, UINT periodMs);
// The handheld's frame timer: a tick every 5 ms. The game's window asks for it, the device runs
// at it while the picture moves, a back end's clock moves at least this much a tick, and each
// tick of a replay script is this much game time.
constexpr UINT kFramePeriodMs = 5;
// Input from the desktop or a replay (keys, stylus, activation, commands, the desktop's quit):
// queued like PostMessage, written to the recording, and the timer back to its full rate.
bool PostInputMessage(UINT message, WPARAM wParam, LPARAM lParam);

// --- frame pacing ---
// The game's answer to "will the next frames change the picture by themselves?": true while
// state waits that a coming frame acts on (a lifted piece, a pending step, a tap to convert...).
using FramesBusyQuery = bool (*)();
void SetFramesBusyQuery(FramesBusyQuery query);
// Fills in the six keys the player has bound now (Left, Right, Up, Down, Play, Exit; negative for
// none), for the About box. Set by the game; null until then.
using BoundKeysQuery = void (*)(int keys[6]);
void SetBoundKeysQuery(BoundKeysQuery query);
BoundKeysQuery CurrentBoundKeysQuery();
// Called for every presented frame: whether it changed the picture.
void NoteFramePresented(bool changed);
// The period the timer runs at now: the window's own, or the slower one of a still picture.
UINT CurrentTimerPeriod();
// True while the picture stands still: nothing the coming frames do by themselves will show.
bool PictureStill();

// --- runtime ---
// Milliseconds since an arbitrary start. The device clock starts at 1000 ms; headless and in unit
// tests (no back end) it moves only through Sleep and the replay script.
uint32_t GetTickCount();
void Sleep(uint32_t ms);
// The runtime's random generator: state = state * 214013 + 2531011, draws (state >> 16) & 0x7FFF.
void RuntimeSeed(uint32_t seed);
int RuntimeRand();
// Folder the game's settings files live in: --data-dir when given, else the executable's folder,
// or for an installed game the user's data folder. Empty when there is no folder to keep them in
// (the game then plays without saving). The folder may not exist yet.
std::string ModuleDirectory();
// The user's data folder for the game by the desktop's rules: $XDG_DATA_HOME/oxtavel when that is
// an absolute path, else $HOME/.local/share/oxtavel when HOME is one; empty otherwise.
std::string UserDataFolder(const char* xdgDataHome, const char* home);
// Folder the sounds and music are read from (the executable's folder, or the installed data folder).
std::string AssetDirectory();
// Overrides ModuleDirectory (the command line's --data-dir; tests).
void SetDataDirectory(const std::string& dir);
// Called after the data files were written: makes them last where the files alone do not (the
// browser keeps its folder in memory until told to store it). Nothing to do on the desktop.
void UserDataWritten();
// What UserDataWritten runs: the browser page's store; none on the desktop.
void SetUserDataStore(void (*store)());
// The shell's "save everything now", for a browser page that is being hidden or has seen the
// settings change (the desktop saves at the game's own moments only and never calls it).
using PageSaveHook = void (*)();
void SetPageSaveHook(PageSaveHook save);
PageSaveHook CurrentPageSaveHook();
// The shell's "close the binding screen, keeping the six keys it would replace", for a browser page
// whose player goes back while it waits (the desktop's window does the same as it closes).
using BindingCancelHook = void (*)();
void SetBindingCancelHook(BindingCancelHook cancel);
BindingCancelHook CurrentBindingCancelHook();
// Strings 1-3 of the program: the window's title, the loading screen's text, the window's class.
constexpr int kTitleString = 1;
constexpr int kLoadingString = 2;
constexpr int kClassNameString = 3;
const char* LoadStringResource(int id);
