/*
 * Builds the engine's services around one backend, turns the names in the build list into scene
 * callbacks, and drives everything frame by frame. The constructor publishes the instance in
 * s_Current, which Current() dereferences, so HasCurrent() is the test where no App may exist. A
 * scene that fails to build calls FailContent, which ends Run's loop once the frame in progress is
 * done. Losing focus pauses components and saves the store, but frames keep running.
 */
#include "engine/App.h"

#include "engine/AssetError.h"
#include "engine/LayoutRebuilder.h"
#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/RenderSettings.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "engine/UI.h"

namespace engine {
namespace {
App* s_Current = nullptr;
}

App::App(AppConfig config, std::unique_ptr<Backend> backend) : m_Backend(std::move(backend)) {
  s_Current = this;
  Time::Reset();
  Input::Reset();
  RenderSettings::Reset();
  m_Assets = std::make_unique<Assets>(config.assetRoot);
  m_Store = config.storeFile.empty() ? KeyValueStore::OpenInMemory() : KeyValueStore::Open(config.storeFile);
  m_World = std::make_unique<World>();
  if (config.loadBuildScenes) RegisterBuildScenes();
}

// The world shuts down while store and assets still exist, so anything components write on the way
// out is there for Save. s_Current is cleared last, and only if no newer App has replaced it.
App::~App() {
  m_World->Shutdown();
  m_World.reset();
  m_Store->Save();
  m_Store.reset();
  m_Assets.reset();
  if (s_Current == this) s_Current = nullptr;
}

App& App::Current() { return *s_Current; }
bool App::HasCurrent() { return s_Current != nullptr; }

void App::RegisterBuildScenes() {
  // A missing list is allowed and stays silent; LoadJson alone would log an error for it.
  if (!m_Assets->Exists("Scenes/build")) return;
  const nlohmann::json* build = m_Assets->LoadJson("Scenes/build");
  if (!build) return;
  if (!build->is_object() || !build->contains("scenes") || !(*build)["scenes"].is_array()) {
    Log::Error("Scenes/build.json: field 'scenes': expected a list of scene names");
    return;
  }
  std::vector<std::string> order;
  for (const auto& entry : (*build)["scenes"]) {
    if (!entry.is_string()) {
      Log::Error("Scenes/build.json: field 'scenes': expected scene names");
      continue;
    }
    std::string name = entry.get<std::string>();
    order.push_back(name);
    // Runs later, when the scene loads, so it owns a copy of the name. The inner lambda borrows
    // that copy and is valid only during this call.
    m_World->RegisterScene(name, [this, name](World& world) {
      if (!Template::BuildScene(world, "Scenes/" + name, [this, &name] { CheckSceneRequirements(name); }))
        FailContent();
    });
  }
  m_World->SetBuildOrder(std::move(order));
}

void App::RequireInScene(const std::string& scene, std::string what, std::function<bool(const World&)> present) {
  m_SceneRequirements.push_back({scene, std::move(what), std::move(present)});
}

// Throws at the first unmet requirement. For scene "Game" lacking "player": "Scenes/Game.json:
// field 'objects': holds no player, which the game needs".
void App::CheckSceneRequirements(const std::string& scene) const {
  for (const SceneRequirement& requirement : m_SceneRequirements)
    if (requirement.scene == scene && !requirement.present(*m_World))
      throw AssetError("Scenes/" + scene + ".json", "objects",
                       "holds no " + requirement.what + ", which the game needs");
}

bool App::LoadFirstScene() {
  World& world = *m_World;
  world.LoadScene(0);
  // The load is still pending here; EndFrame carries it out, so the scene name can be tested at
  // once.
  world.EndFrame();
  return !world.ActiveSceneName().empty();
}

void App::HandleAppEvent(const InputEvent& event) {
  switch (event.type) {
    case InputEvent::Type::FOCUS_LOST:
      // m_Paused absorbs repeated focus events. Saving after the broadcast includes what
      // components write on pausing.
      if (!m_Paused) {
        m_Paused = true;
        m_World->BroadcastPause(true);
        m_Store->Save();
      }
      break;
    case InputEvent::Type::FOCUS_GAINED:
      if (m_Paused) {
        m_Paused = false;
        m_World->BroadcastPause(false);
      }
      break;
    case InputEvent::Type::QUIT: m_Quitting = true; break;
    default: break;
  }
}

// The one frame. Keep this order in step with the header and the frame-order test.
void App::RunFrame() {
  m_Backend->PollEvents(m_Queue);
  for (const InputEvent& e : Input::BeginFrame(m_Queue.Take())) HandleAppEvent(e);

  Time::BeginFrame(m_Backend->FrameDelta());

  m_World->RunStarts();
  PhysicsScene::Step(*m_World, Time::DeltaTime());
  UISystem::ProcessInput(*m_World);
  m_World->RunUpdates();
  m_World->Routines().Step();
  m_World->RunLateUpdates();
  m_World->EndFrame();

  m_Store->CommitPending();

  LayoutRebuilder::Rebuild(*m_World);
  m_Backend->Render(*m_World);
  m_Backend->Present(Time::TargetFrameRate());
}

void App::Run() {
  while (!m_Quitting) RunFrame();
}

}  // namespace engine
