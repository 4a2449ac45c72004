// straddle in a browser page. The page (web/index.html) hands over its
// options, the save folder in the browser's storage is loaded before main
// runs (web/pre.js), and the browser's animation frames drive App::RunFrame.
//
//   ?level=N              start at level N
//   ?autoplay=1&levels=K  the bot plays K levels through the touch path and
//                         prints one line per level, as the headless command does
//   ?store=NAME           a separate saved game (letters, digits, - and _)
//   ?miss=1 / ?dev=1      as the command line's --miss / --dev

#include <emscripten/emscripten.h>

#include <cstdio>
#include <memory>
#include <string>

#include "AutoPilot.h"
#include "CommandLine.h"
#include "PageOptions.h"
#include "Session.h"
#include "engine/App.h"
#include "engine/Log.h"
#include "engine/platform/web/WebBackend.h"
#include "player/Player.h"

using namespace straddle;

namespace {

// Where pre.js mounts the browser's persistent storage, and the packed assets.
constexpr const char* c_SaveFolder = "/save";
constexpr const char* c_AssetFolder = "/assets";

// JavaScript bodies: clang-format would split its operators (=== into == =).
// clang-format off
EM_JS(char*, PageQuery, (), {
  var text = (typeof location !== "undefined" && location.search) || "";
  var size = lengthBytesUTF8(text) + 1;
  var out = _malloc(size);
  stringToUTF8(text, out, size);
  return out;
});

EM_JS(void, ShowFailure, (const char* message), {
  if (Module.showFailure) Module.showFailure(UTF8ToString(message));
});

EM_JS(void, PageReady, (), {
  if (Module.gameReady) Module.gameReady();
});

EM_JS(void, SyncSaves, (), {
  if (Module.syncSaves) Module.syncSaves();
});
// clang-format on

struct WebSession {
  engine::web::WebBackend* backend = nullptr;
  std::unique_ptr<engine::App> app;
  std::unique_ptr<AutoPilot> pilot;
  int levels = 0;
  long changes = 0;
  std::string state;

  // After a frame whose commit wrote, the save file is copied to the
  // browser's storage (a reload or a killed tab keeps it).
  void SyncIfChanged() {
    const long now = app->Store().Changes();
    if (now == changes) return;
    changes = now;
    SyncSaves();
  }

  void Frame() {
    if (pilot && pilot->LevelsEnded() < levels) {
      pilot->Frame();
      if (pilot->LevelsEnded() >= levels) {
        pilot->Finish();
        std::printf("autoplay: %d of %d levels played\n", pilot->LevelsEnded(), levels);
        std::fflush(stdout);
      }
    } else {
      app->RunFrame();
    }
    SyncIfChanged();
  }
};

WebSession* s_Session = nullptr;

}  // namespace

// window.straddle.state(): the printed state of the run, as JSON text, and
// the stance (rightFoot: the right foot's x from the body's, which only a
// swipe changes; null without a player) for a page test's real swipes.
extern "C" EMSCRIPTEN_KEEPALIVE const char* StraddleState() {
  if (!s_Session || !s_Session->app) return "{}";
  nlohmann::json state = GameState(*s_Session->app);
  if (Player* player = Player::Instance())
    state["rightFoot"] = player->GetRightFootPos().x - player->GetTransform().Position().x;
  else
    state["rightFoot"] = nullptr;
  s_Session->state = state.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return s_Session->state.c_str();
}

int main() {
  char* query = PageQuery();
  const PageOptions options = PageOptions::Parse(query);
  std::free(query);
  for (const std::string& problem : options.problems) engine::Log::Warning("page options: " + problem);

  std::string error;
  auto backend = engine::web::WebBackend::Create("#canvas", error);
  if (!backend) {
    ShowFailure(error.c_str());
    return 1;
  }
  auto* session = new WebSession();
  s_Session = session;
  session->backend = backend.get();
  engine::AppConfig config;
  config.assetRoot = c_AssetFolder;
  config.storeFile = std::string(c_SaveFolder) + "/" + options.store + ".db";
  session->app = std::make_unique<engine::App>(config, std::move(backend));

  CommandLine line;
  line.assets = c_AssetFolder;
  line.level = options.level;
  line.dev = options.dev;
  if (!StartGame(*session->app, line)) {
    ShowFailure("the game's assets are missing from the package");
    return 1;
  }
  session->changes = session->app->Store().Changes();
  SyncSaves();
  if (options.autoplay) {
    session->levels = options.levels;
    session->pilot = std::make_unique<AutoPilot>(
        *session->app, [session](const engine::InputEvent& event) { session->backend->Script(event); },
        AutoPilot::Options{.miss = options.miss},
        [](const AutoPilot::LevelResult& result) {
          std::printf("%s\n", LevelResultLine(result).c_str());
          std::fflush(stdout);
        });
    session->pilot->Begin(options.levels);
  }
  // A hidden page plays nothing: the frame that carries the pause (and
  // commits the store) runs at once, then the loop waits until the page is
  // shown again (browsers slow a hidden page's animation frames, not all of
  // them stop them).
  session->backend->SetVisibilityListener([session](bool hidden) {
    if (!hidden) {
      emscripten_resume_main_loop();
      return;
    }
    session->app->RunFrame();
    session->SyncIfChanged();
    emscripten_pause_main_loop();
  });
  PageReady();
  emscripten_set_main_loop_arg([](void* user) { static_cast<WebSession*>(user)->Frame(); }, session, 0, false);
  return 0;
}
