#pragma once
// What the editor needs from a windowing system, and nothing more.
//
// The text store and the editor are plain C++ objects; everything they ask of the desktop
// goes through the interfaces below. The Qt backend (src/platform/qt/) implements them for
// the real program; tests and benchmarks use fakes and a headless window. No Qt header is
// included here.
//
// Process-wide services (the keyboard, the one system caret, the font system, the system
// colours, the clipboard and the application) are reached through Services(), which the
// program or a test fills in at start-up. Window-bound services come with each editor
// window (IControlHost), and a paint draws on an ICanvas.
//
// The parts:
//   PlatformTypes.h   colours, fonts, bitmaps, points and rectangles
//   SystemServices.h  the process-wide services, Services(), TBusyCursor, TWorkScope
//   WorkProgress.h    IWorkProgress: progress and stopping of long work
//   Canvas.h          ICanvas
//   ControlHost.h     IControlHost, IControlHostClient, posted messages, scroll bars

#include "Canvas.h"
#include "ControlHost.h"
#include "PlatformTypes.h"
#include "SystemServices.h"
