#pragma once
// What the page around the game offers, reached through JavaScript: the
// browser's connectivity, page visibility, full screen, the canvas's size,
// and saving the file system's persistent folder to IndexedDB.

namespace tw::browser {

// The persistent folder: IndexedDB holds what is written under it once saved (see saveFiles).
inline constexpr const char* kPersistentDir = "/persist";

// The browser's own idea of whether it is online: navigator.onLine, kept up
// to date by the window's online and offline events.
bool online();
// Whether the page is hidden (another tab, a minimised window, a locked phone).
bool hidden();
// The canvas's size in CSS pixels.
void canvasSize(int& width, int& height);
// Whether the page is in full screen now.
bool fullScreen();
// Ask for full screen (on) or leave it; the browser grants full screen only
// within an input event, so the request waits for the next one.
void requestFullScreen(bool on);
// Copy the persistent folder to IndexedDB in the background; a call while a
// copy is under way runs one more copy after it, so the last write always goes.
void saveFiles();

}  // namespace tw::browser
