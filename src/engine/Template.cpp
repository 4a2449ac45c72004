#include "engine/Template.h"

#include <algorithm>

#include "engine/Assets.h"
#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/Log.h"
#include "engine/World.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// Resolves paths below one template root.
class RootResolver : public FieldResolver {
public:
  GameObject* root = nullptr;
  GameObject* ResolveObject(std::string_view path) const override {
    if (!root) return nullptr;
    if (path.empty() || path == ".") return root;
    Transform* t = root->GetTransform().Find(path);
    return t ? &t->GetGameObject() : nullptr;
  }
};

// Resolves "RootName/child/..." among a scene's root objects.
class SceneResolver : public FieldResolver {
public:
  std::vector<GameObject*> roots;
  GameObject* ResolveObject(std::string_view path) const override {
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (GameObject* r : roots) {
      if (r->Name() != first) continue;
      if (slash == std::string_view::npos) return r;
      Transform* t = r->GetTransform().Find(path.substr(slash + 1));
      if (t) return &t->GetGameObject();
    }
    return nullptr;
  }
};

// Builds object trees in one creation group and sets fields once all exist.
class TreeBuilder {
public:
  // root: the path of the template being built, so that one including itself is refused.
  TreeBuilder(World& world, std::string root) : m_World(world) {
    if (!root.empty()) m_Including.push_back(std::move(root));
  }

  GameObject* Build(const Json& node, Transform* parent, const std::string& file, const std::string& where,
                    const FieldResolver* resolver, RootResolver* rootSlot) {
    if (!node.is_object()) throw AssetError(file, where, "expected an object");
    // Each level of children is a frame of this call: a bound keeps a hostile tree off the stack's end.
    if (m_ObjectDepth >= Assets::c_MaxJsonDepth)
      throw AssetError(file, where, "objects nest deeper than " + std::to_string(Assets::c_MaxJsonDepth) + " levels");
    ++m_ObjectDepth;
    GameObject* built = node.contains("template") ? BuildNested(node, parent, file, where, resolver)
                                                  : BuildObject(node, parent, file, where, resolver, rootSlot);
    --m_ObjectDepth;
    return built;
  }

  GameObject* BuildObject(const Json& node, Transform* parent, const std::string& file, const std::string& where,
                          const FieldResolver* resolver, RootResolver* rootSlot) {

    std::string name = ReadString(node, "name", "Object", file, where);
    GameObject* object = m_World.CreateGameObject(name, parent);
    m_Created.push_back(object);
    if (rootSlot) rootSlot->root = object;
    ApplyPose(*object, node, file, where);

    if (auto it = node.find("components"); it != node.end()) {
      if (!it->is_array()) throw AssetError(file, Join(where, "components"), "expected a list");
      for (size_t i = 0; i < it->size(); ++i) AddComponent(*object, (*it)[i], file, Join(where, "components[" + std::to_string(i) + "]"), resolver);
    }
    if (auto it = node.find("children"); it != node.end()) {
      if (!it->is_array()) throw AssetError(file, Join(where, "children"), "expected a list");
      for (size_t i = 0; i < it->size(); ++i)
        Build((*it)[i], &object->GetTransform(), file, Join(where, "children[" + std::to_string(i) + "]"), resolver, nullptr);
    }
    for (auto it = node.begin(); it != node.end(); ++it)
      if (!IsNodeKey(it.key())) throw AssetError(file, Join(where, it.key()), "is not a key of an object");
    return object;
  }

  void ApplyFields() {
    for (const Pending& p : m_Pending) {
      Fields fields(*p.json, p.file, p.where, p.resolver);
      fields.Skip("type");
      fields.Skip("enabled");
      p.component->Describe(fields);
      fields.CheckAllUsed();
    }
  }

  void DestroyCreated() {
    for (GameObject* o : m_Created)
      if (IsAlive(o) && o->GetTransform().Parent() == nullptr) m_World.DestroyImmediate(o);
    for (GameObject* o : m_Created)
      if (IsAlive(o)) m_World.DestroyImmediate(o);
  }

  std::vector<GameObject*> m_Roots;

private:
  struct Pending {
    Component* component;
    const Json* json;
    std::string file;
    std::string where;
    const FieldResolver* resolver;
  };

  static std::string Join(const std::string& where, const std::string& key) {
    return where.empty() ? key : where + "." + key;
  }

  static bool IsNodeKey(const std::string& key) {
    static const char* c_Keys[] = {"name", "active", "layer", "tag", "position", "rotation", "scale",
                                   "components", "children", "template", "overrides"};
    for (const char* k : c_Keys)
      if (key == k) return true;
    return false;
  }

  static std::string ReadString(const Json& node, const char* key, const char* fallback, const std::string& file,
                                const std::string& where) {
    auto it = node.find(key);
    if (it == node.end()) return fallback;
    if (!it->is_string()) throw AssetError(file, Join(where, key), "expected a string");
    return it->get<std::string>();
  }

  void ApplyPose(GameObject& object, const Json& node, const std::string& file, const std::string& where) {
    struct Pose {
      Vector3 position{0.0f};
      Quaternion rotation{1, 0, 0, 0};
      Vector3 scale{1.0f};
      bool active = true;
      int layer = 0;
      std::string tag;
      void Describe(Fields& f) {
        f.Field("position", position);
        f.Field("rotation", rotation);
        f.Field("scale", scale);
        f.Field("active", active);
        f.Field("layer", layer);
        f.Field("tag", tag);
      }
    } values;
    values.position = object.GetTransform().LocalPosition();
    values.rotation = object.GetTransform().LocalRotation();
    values.scale = object.GetTransform().LocalScale();
    values.active = object.ActiveSelf();
    values.layer = object.Layer();
    values.tag = object.Tag();
    // Read straight from the node: only the pose's keys are taken, and the
    // node's other keys are checked by the caller.
    Fields fields(node, file, where);
    values.Describe(fields);
    Transform& t = object.GetTransform();
    t.SetLocalPosition(values.position);
    t.SetLocalRotation(values.rotation);
    t.SetLocalScale(values.scale);
    object.SetLayer(values.layer);
    object.SetTag(values.tag);
    object.SetActive(values.active);
  }

  void AddComponent(GameObject& object, const Json& json, const std::string& file, const std::string& where,
                    const FieldResolver* resolver) {
    if (!json.is_object() || !json.contains("type") || !json["type"].is_string())
      throw AssetError(file, Join(where, "type"), "a component needs a \"type\" name");
    std::string type = json["type"].get<std::string>();
    std::unique_ptr<Component> component = ComponentRegistry::Create(type);
    if (!component) throw AssetError(file, Join(where, "type"), "unknown component type '" + type + "'");
    if (auto it = json.find("enabled"); it != json.end()) {
      if (!it->is_boolean()) throw AssetError(file, Join(where, "enabled"), "expected true or false");
      component->SetEnabled(it->get<bool>());
    }
    Component* raw = object.AddComponent(std::move(component));
    m_Pending.push_back({raw, &json, file, where, resolver});
  }

  GameObject* BuildNested(const Json& node, Transform* parent, const std::string& file, const std::string& where,
                          const FieldResolver* outerResolver) {
    if (!node["template"].is_string()) throw AssetError(file, Join(where, "template"), "expected a template path");
    const std::string path = node["template"].get<std::string>();
    if (std::find(m_Including.begin(), m_Including.end(), path) != m_Including.end()) {
      std::string chain;
      for (const std::string& outer : m_Including) chain += outer + " -> ";
      throw AssetError(file, Join(where, "template"), "a template includes itself (" + chain + path + ")");
    }
    if (m_Including.size() >= c_MaxNesting)
      throw AssetError(file, Join(where, "template"), "templates nest deeper than " + std::to_string(c_MaxNesting) + " levels");
    std::shared_ptr<const Template> nested;
    try {
      nested = Assets::Current().LoadTemplateOrThrow(path);
    } catch (const AssetError& e) {
      throw AssetError(file, Join(where, "template"), e.what());
    }
    m_Templates.push_back(nested);
    auto resolver = std::make_unique<RootResolver>();
    RootResolver* slot = resolver.get();
    m_Resolvers.push_back(std::move(resolver));
    m_Including.push_back(path);
    GameObject* object = Build(nested->Root(), parent, nested->Path() + ".json", "", slot, slot);
    m_Including.pop_back();
    if (node.contains("name")) object->SetName(ReadString(node, "name", "", file, where));
    ApplyPose(*object, node, file, where);
    if (auto it = node.find("overrides"); it != node.end()) ApplyOverrides(*object, *it, file, Join(where, "overrides"), outerResolver);
    for (auto it = node.begin(); it != node.end(); ++it) {
      const std::string& key = it.key();
      if (key != "template" && key != "name" && key != "overrides" && key != "position" && key != "rotation" &&
          key != "scale" && key != "active" && key != "layer" && key != "tag")
        throw AssetError(file, Join(where, key), "is not a key of a nested template");
    }
    return object;
  }

  void ApplyOverrides(GameObject& root, const Json& overrides, const std::string& file, const std::string& where,
                      const FieldResolver* resolver) {
    if (!overrides.is_object()) throw AssetError(file, where, "expected an object");
    for (auto it = overrides.begin(); it != overrides.end(); ++it) {
      const std::string& key = it.key();
      size_t colon = key.rfind(':');
      std::string path = colon == std::string::npos ? "" : key.substr(0, colon);
      std::string type = colon == std::string::npos ? key : key.substr(colon + 1);
      Transform* target = path.empty() ? &root.GetTransform() : root.GetTransform().Find(path);
      if (!target) throw AssetError(file, Join(where, key), "no object at the path '" + path + "'");
      if (!it->is_object()) throw AssetError(file, Join(where, key), "expected an object of fields");
      Component* found = nullptr;
      for (const auto& c : target->GetGameObject().Components()) {
        for (const Pending& p : m_Pending) {
          // Only a component's own entry names its type; an earlier override's entry does not.
          auto named = p.json->find("type");
          if (p.component == c.get() && named != p.json->end() && *named == type) {
            found = c.get();
            break;
          }
        }
        if (found) break;
      }
      if (!found) throw AssetError(file, Join(where, key), "no component '" + type + "' there");
      m_Pending.push_back({found, &*it, file, Join(where, key), resolver});
    }
  }

  World& m_World;
  std::vector<Pending> m_Pending;
  std::vector<GameObject*> m_Created;
  std::vector<std::unique_ptr<RootResolver>> m_Resolvers;
  std::vector<std::shared_ptr<const Template>> m_Templates;  // keeps nested JSON alive while building
  std::vector<std::string> m_Including;  // the templates being built, outermost first
  int m_ObjectDepth = 0;
  static constexpr size_t c_MaxNesting = 32;
};

// The loaders' own errors name the field; an exception of the JSON library on a value no check
// foresaw still names the file rather than ending the program.
template <class Attempt>
bool ReportFailure(const std::string& file, Attempt attempt) {
  try {
    attempt();
    return true;
  } catch (const AssetError& e) {
    Log::Error(e.what());
  } catch (const nlohmann::json::exception& e) {
    Log::Error(AssetError::Format(file, "", std::string("cannot be read: ") + e.what()));
  }
  return false;
}

}  // namespace

Template::Template(std::string path, nlohmann::json root) : m_Path(std::move(path)), m_Root(std::move(root)) {}

const nlohmann::json* Template::RootComponent(std::string_view type) const {
  auto components = m_Root.find("components");
  if (components == m_Root.end() || !components->is_array()) return nullptr;
  for (const nlohmann::json& entry : *components) {
    if (!entry.is_object()) continue;
    auto named = entry.find("type");
    if (named != entry.end() && named->is_string() && named->get_ref<const std::string&>() == type) return &entry;
  }
  return nullptr;
}

GameObject* Template::Instantiate(World& world, Transform* parent) const {
  // Building the same JSON again fails the same way: said once, not at every attempt.
  if (m_Failed) return nullptr;
  world.BeginCreation();
  TreeBuilder builder(world, m_Path);
  RootResolver resolver;
  GameObject* root = nullptr;
  const bool built = ReportFailure(m_Path + ".json", [&] {
    root = builder.Build(m_Root, parent, m_Path + ".json", "", &resolver, &resolver);
    builder.ApplyFields();
  });
  if (!built) {
    builder.DestroyCreated();
    root = nullptr;
    m_Failed = true;
  }
  world.EndCreation();
  return root;
}

GameObject* Template::Instantiate(World& world, const Vector3& position, const Quaternion& rotation,
                                  Transform* parent) const {
  world.BeginCreation();
  GameObject* root = Instantiate(world, parent);
  if (root) root->GetTransform().SetPositionAndRotation(position, rotation);
  world.EndCreation();
  return root;
}

bool Template::BuildScene(World& world, std::string_view scenePath) {
  const Json* scene = Assets::Current().LoadJson(scenePath);
  if (!scene) return false;
  std::string file = std::string(scenePath) + ".json";
  world.BeginCreation();
  TreeBuilder builder(world, "");
  SceneResolver resolver;
  const bool ok = ReportFailure(file, [&] {
    if (!scene->is_object() || !scene->contains("objects") || !(*scene)["objects"].is_array())
      throw AssetError(file, "objects", "a scene lists its root objects under \"objects\"");
    const Json& objects = (*scene)["objects"];
    for (size_t i = 0; i < objects.size(); ++i)
      resolver.roots.push_back(builder.Build(objects[i], nullptr, file, "objects[" + std::to_string(i) + "]", &resolver, nullptr));
    builder.ApplyFields();
  });
  if (!ok) builder.DestroyCreated();
  world.EndCreation();
  return ok;
}

GameObject* Instantiate(const std::shared_ptr<const Template>& tmpl, const Vector3& position,
                        const Quaternion& rotation, Transform* parent) {
  if (!tmpl) return nullptr;
  return tmpl->Instantiate(World::Current(), position, rotation, parent);
}

GameObject* Instantiate(const std::shared_ptr<const Template>& tmpl, Transform* parent) {
  if (!tmpl) return nullptr;
  return tmpl->Instantiate(World::Current(), parent);
}

}  // namespace engine
