#include "win32/win32_renderer_main.h"

#include <memory>

#include "core/key_table.h"
#include "core/net_scene.h"
#include "core/renderer_settings.h"
#include "win32/win32_gl_window.h"
#include "win32/win32_monitor_covers.h"
#include "win32/win32_window_proc.h"

namespace {

constexpr char kWindowTitle[] = "NoctevaVC";

// Takes every waiting message of the thread; true when one was WM_QUIT.
bool DrainMessages() {
  bool quit = false;
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) quit = true;
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return quit;
}

// Runs unthrottled: the buffer swap sets the pace. The pass that sees a quit
// request is still drawn and shown. Escape ends the loop when it is down
// after the drain or was pressed during it, so a tap whose key-up arrives in
// the same drain is not lost.
void RunMainLoop(RenderWindow& window, KeyTable& keys) {
  bool quit = false;
  while (!quit) {
    if (DrainMessages()) quit = true;
    if (keys.TakeEscapePress()) quit = true;
    if (keys.IsDown(KeyTable::kEscape)) quit = true;
    if (!RenderFrame()) quit = true;
    window.SwapBuffers();
  }
}

}  // namespace

int RunRenderer(const WindowApi& api) {
  auto keys = std::make_unique<KeyTable>();
  AttachKeyTable(keys.get());

  try {
    RenderWindow window(api, RendererWindowProc, kWindowTitle,
                        RendererSettings::width, RendererSettings::height,
                        RendererSettings::colorBits,
                        RendererSettings::fullScreen);
    // After the window, so the monitors are read in the new display mode
    // and a failed window set-up leaves no cover behind; destroyed first.
    MonitorCovers covers(api, window.Handle(),
                         window.FullScreen() ? RendererWindowKind::kFullScreen
                                             : RendererWindowKind::kWindowed);
    AttachMonitorCovers(&covers);
    InitScene();
    RunMainLoop(window, *keys);
    ShutdownScene();
    AttachMonitorCovers(nullptr);
  } catch (const SetupError& error) {
    api.MessageBoxA(nullptr, error.message, "ERROR", MB_ICONERROR | MB_OK);
  }

  AttachKeyTable(nullptr);
  keys.reset();
  return 0;
}
