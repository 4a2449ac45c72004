/*
 * Turns authored JSON trees into live object trees in two phases. Build walks the JSON, creates
 * the objects and components and queues each component's JSON; ApplyFields then works through that
 * queue and sets the fields, so a field can name an object that comes later in the file. Nested
 * templates are built in place by the same TreeBuilder with a path resolver of their own, and
 * their overrides join the queue behind them. An AssetError in either phase ends in one log line
 * and the removal of what was built. The work runs between BeginCreation and EndCreation on the
 * World.
 */
#include "engine/Template.h"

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
  GameObject* ResolveObject(std::string_view _Path) const override {
    if (!root) return nullptr;
    if (_Path.empty() || _Path == ".") return root;
    Transform* t = root->GetTransform().Find(_Path);
    return t ? &t->GetGameObject() : nullptr;
  }
};

// Resolves "RootName/child/..." among a scene's root objects.
class SceneResolver : public FieldResolver {
public:
  std::vector<GameObject*> roots;
  // For "Level/Door/Handle", first is "Level" and "Door/Handle" is looked up below that root. Root
  // names may repeat: when the rest of the path is not found below one match, the loop goes on to
  // the next root of that name.
  GameObject* ResolveObject(std::string_view _Path) const override {
    size_t slash = _Path.find('/');
    std::string_view first = _Path.substr(0, slash);
    for (GameObject* r : roots) {
      if (r->Name() != first) continue;
      if (slash == std::string_view::npos) return r;
      Transform* t = r->GetTransform().Find(_Path.substr(slash + 1));
      if (t) return &t->GetGameObject();
    }
    return nullptr;
  }
};

// Builds object trees in one creation group and sets fields once all exist.
class TreeBuilder {
public:
  explicit TreeBuilder(World& _World) : m_World(_World) {}

  // Creates the object, then its components, then its children, depth first. _Where grows into a
  // path such as "children[0].components[1]" for error messages. _RootSlot is passed only for the
  // root node of a template; children get nullptr. On bad input it throws and leaves the objects
  // made so far to DestroyCreated.
  GameObject* Build(const Json& _Node, Transform* _Parent, const std::string& _File, const std::string& _Where,
                    const FieldResolver* _Resolver, RootResolver* _RootSlot) {
    if (!_Node.is_object()) throw AssetError(_File, _Where, "expected an object");
    if (_Node.contains("template")) return BuildNested(_Node, _Parent, _File, _Where, _Resolver);

    std::string name = ReadString(_Node, "name", "Object", _File, _Where);
    GameObject* object = m_World.CreateGameObject(name, _Parent);
    m_Created.push_back(object);
    if (_RootSlot) _RootSlot->root = object;
    ApplyPose(*object, _Node, _File, _Where);

    if (auto it = _Node.find("components"); it != _Node.end()) {
      if (!it->is_array()) throw AssetError(_File, Join(_Where, "components"), "expected a list");
      for (size_t i = 0; i < it->size(); ++i) AddComponent(*object, (*it)[i], _File, Join(_Where, "components[" + std::to_string(i) + "]"), _Resolver);
    }
    if (auto it = _Node.find("children"); it != _Node.end()) {
      if (!it->is_array()) throw AssetError(_File, Join(_Where, "children"), "expected a list");
      for (size_t i = 0; i < it->size(); ++i)
        Build((*it)[i], &object->GetTransform(), _File, Join(_Where, "children[" + std::to_string(i) + "]"), _Resolver, nullptr);
    }
    // A misspelt key such as "childs" has to stop the build, or its content would be dropped
    // unnoticed.
    for (auto it = _Node.begin(); it != _Node.end(); ++it)
      if (!IsNodeKey(it.key())) throw AssetError(_File, Join(_Where, it.key()), "is not a key of an object");
    return object;
  }

  // Works through the queue in order once the whole tree exists. An override is queued after the
  // component's own entry, so its values are written last and win; with several nesting levels the
  // outermost override comes last. CheckAllUsed has to follow Describe, which is what reads the
  // keys.
  void ApplyFields() {
    for (const Pending& p : m_Pending) {
      Fields fields(*p.json, p.file, p.where, p.resolver);
      fields.Skip("type");
      fields.Skip("enabled");
      p.component->Describe(fields);
      fields.CheckAllUsed();
    }
  }

  // The first pass destroys the parentless objects, and IsAlive then skips whatever went with
  // them. The second pass takes what is left, such as a template root built under a caller's
  // _Parent, which the first pass leaves alone.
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
    // Points into a document owned elsewhere that must outlive ApplyFields: the Template's own
    // m_Root, a nested template held by m_Templates, or the loaded scene.
    const Json* json;
    std::string file;
    std::string where;
    const FieldResolver* resolver;
  };

  static std::string Join(const std::string& _Where, const std::string& _Key) {
    return _Where.empty() ? _Key : _Where + "." + _Key;
  }

  static bool IsNodeKey(const std::string& _Key) {
    static const char* c_Keys[] = {"name", "active", "layer", "tag", "position", "rotation", "scale",
                                   "components", "children", "template", "overrides"};
    for (const char* k : c_Keys)
      if (_Key == k) return true;
    return false;
  }

  static std::string ReadString(const Json& _Node, const char* _Key, const char* _Default, const std::string& _File,
                                const std::string& _Where) {
    auto it = _Node.find(_Key);
    if (it == _Node.end()) return _Default;
    if (!it->is_string()) throw AssetError(_File, Join(_Where, _Key), "expected a string");
    return it->get<std::string>();
  }

  // Starts from the object's current values, so an absent key keeps what the object has. This
  // matters for nested templates, where it runs a second time: a node that gives only "position"
  // moves the object but keeps the rotation, scale and layer of the nested template.
  void ApplyPose(GameObject& _Object, const Json& _Node, const std::string& _File, const std::string& _Where) {
    Json pose = Json::object();
    for (const char* key : {"position", "rotation", "scale", "active", "layer", "tag"})
      if (_Node.contains(key)) pose[key] = _Node[key];
    struct Pose {
      Vector3 position{0.0f};
      Quaternion rotation{1, 0, 0, 0};
      Vector3 scale{1.0f};
      bool active = true;
      int layer = 0;
      std::string tag;
      void Describe(Fields& _F) {
        _F.Field("position", position);
        _F.Field("rotation", rotation);
        _F.Field("scale", scale);
        _F.Field("active", active);
        _F.Field("layer", layer);
        _F.Field("tag", tag);
      }
    } values;
    values.position = _Object.GetTransform().LocalPosition();
    values.rotation = _Object.GetTransform().LocalRotation();
    values.scale = _Object.GetTransform().LocalScale();
    values.active = _Object.ActiveSelf();
    values.layer = _Object.Layer();
    values.tag = _Object.Tag();
    Fields fields(pose, _File, _Where);
    values.Describe(fields);
    Transform& t = _Object.GetTransform();
    t.SetLocalPosition(values.position);
    t.SetLocalRotation(values.rotation);
    t.SetLocalScale(values.scale);
    _Object.SetLayer(values.layer);
    _Object.SetTag(values.tag);
    _Object.SetActive(values.active);
  }

  void AddComponent(GameObject& _Object, const Json& _Json, const std::string& _File, const std::string& _Where,
                    const FieldResolver* _Resolver) {
    if (!_Json.is_object() || !_Json.contains("type") || !_Json["type"].is_string())
      throw AssetError(_File, Join(_Where, "type"), "a component needs a \"type\" name");
    std::string type = _Json["type"].get<std::string>();
    std::unique_ptr<Component> component = ComponentRegistry::Create(type);
    if (!component) throw AssetError(_File, Join(_Where, "type"), "unknown component type '" + type + "'");
    if (auto it = _Json.find("enabled"); it != _Json.end()) {
      if (!it->is_boolean()) throw AssetError(_File, Join(_Where, "enabled"), "expected true or false");
      component->SetEnabled(it->get<bool>());
    }
    Component* raw = _Object.AddComponent(std::move(component));
    // Describe is not called yet, because the objects that its paths name may not exist at this
    // point.
    m_Pending.push_back({raw, &_Json, _File, _Where, _Resolver});
  }

  GameObject* BuildNested(const Json& _Node, Transform* _Parent, const std::string& _File, const std::string& _Where,
                          const FieldResolver* _OuterResolver) {
    if (!_Node["template"].is_string()) throw AssetError(_File, Join(_Where, "template"), "expected a template path");
    std::shared_ptr<const Template> nested;
    try {
      nested = Assets::Current().LoadTemplateOrThrow(_Node["template"].get<std::string>());
    } catch (const AssetError& e) {
      throw AssetError(_File, Join(_Where, "template"), e.what());
    }
    // Counts the levels open at one time, not templates in total: it drops again after Build, so
    // siblings do not add up. A template that contains itself would recurse without end; here its
    // 33rd level throws.
    if (++m_Depth > 32) throw AssetError(_File, Join(_Where, "template"), "templates nest too deep (a cycle?)");
    m_Templates.push_back(nested);
    auto resolver = std::make_unique<RootResolver>();
    RootResolver* slot = resolver.get();
    m_Resolvers.push_back(std::move(resolver));
    // The nested tree gets its own resolver, so its object paths are looked up below the nested
    // root and not the outer one. Errors inside it name the nested file, with _Where starting
    // again from empty.
    GameObject* object = Build(nested->Root(), _Parent, nested->Path() + ".json", "", slot, slot);
    --m_Depth;
    if (_Node.contains("name")) object->SetName(ReadString(_Node, "name", "", _File, _Where));
    ApplyPose(*object, _Node, _File, _Where);
    if (auto it = _Node.find("overrides"); it != _Node.end()) ApplyOverrides(*object, *it, _File, Join(_Where, "overrides"), _OuterResolver);
    for (auto it = _Node.begin(); it != _Node.end(); ++it) {
      const std::string& key = it.key();
      if (key != "template" && key != "name" && key != "overrides" && key != "position" && key != "rotation" &&
          key != "scale" && key != "active" && key != "layer" && key != "tag")
        throw AssetError(_File, Join(_Where, key), "is not a key of a nested template");
    }
    return object;
  }

  void ApplyOverrides(GameObject& _Root, const Json& _Overrides, const std::string& _File, const std::string& _Where,
                      const FieldResolver* _Resolver) {
    if (!_Overrides.is_object()) throw AssetError(_File, _Where, "expected an object");
    for (auto it = _Overrides.begin(); it != _Overrides.end(); ++it) {
      const std::string& key = it.key();
      // Splits at the last colon: "Glow:Renderer" gives the path "Glow" and the type "Renderer",
      // while "Coin" has no colon, so its path is empty and the component is sought on the root
      // itself.
      size_t colon = key.rfind(':');
      std::string path = colon == std::string::npos ? "" : key.substr(0, colon);
      std::string type = colon == std::string::npos ? key : key.substr(colon + 1);
      Transform* target = path.empty() ? &_Root.GetTransform() : _Root.GetTransform().Find(path);
      if (!target) throw AssetError(_File, Join(_Where, key), "no object at the path '" + path + "'");
      Component* found = nullptr;
      for (const auto& c : target->GetGameObject().Components()) {
        for (const Pending& p : m_Pending) {
          if (p.component == c.get() && (*p.json)["type"] == type) {
            found = c.get();
            break;
          }
        }
        if (found) break;
      }
      if (!found) throw AssetError(_File, Join(_Where, key), "no component '" + type + "' there");
      // Takes the outer resolver, since object paths in an override are relative to the tree that
      // wrote it.
      m_Pending.push_back({found, &*it, _File, Join(_Where, key), _Resolver});
    }
  }

  World& m_World;
  std::vector<Pending> m_Pending;
  std::vector<GameObject*> m_Created;
  // Held by pointer, so the addresses stored in m_Pending stay valid when this vector grows.
  std::vector<std::unique_ptr<RootResolver>> m_Resolvers;
  std::vector<std::shared_ptr<const Template>> m_Templates;  // keeps nested JSON alive while building
  int m_Depth = 0;
};

}  // namespace

Template::Template(std::string _Path, nlohmann::json _Root) : m_Path(std::move(_Path)), m_Root(std::move(_Root)) {}

// With two components of the type, the first one listed is returned. The pointer leads into
// m_Root, so it must not be used after this Template is gone.
const nlohmann::json* Template::RootComponent(std::string_view _Type) const {
  auto components = m_Root.find("components");
  if (components == m_Root.end() || !components->is_array()) return nullptr;
  for (const nlohmann::json& entry : *components)
    if (entry.is_object() && entry.value("type", "") == _Type) return &entry;
  return nullptr;
}

GameObject* Template::Instantiate(World& _World, Transform* _Parent) const {
  _World.BeginCreation();
  TreeBuilder builder(_World);
  RootResolver resolver;
  GameObject* root = nullptr;
  try {
    root = builder.Build(m_Root, _Parent, m_Path + ".json", "", &resolver, &resolver);
    builder.ApplyFields();
  } catch (const AssetError& e) {
    Log::Error(e.what());
    // Comes before EndCreation, so the half-built objects are gone when the creation group closes.
    builder.DestroyCreated();
    root = nullptr;
  }
  _World.EndCreation();
  return root;
}

GameObject* Template::Instantiate(World& _World, const Vector3& _Position, const Quaternion& _Rotation,
                                  Transform* _Parent) const {
  // This group encloses the one that the inner Instantiate opens, so the world pose is set before
  // the outer group ends.
  _World.BeginCreation();
  GameObject* root = Instantiate(_World, _Parent);
  if (root) root->GetTransform().SetPositionAndRotation(_Position, _Rotation);
  _World.EndCreation();
  return root;
}

bool Template::BuildScene(World& _World, std::string_view _ScenePath) {
  const Json* scene = Assets::Current().LoadJson(_ScenePath);
  if (!scene) return false;
  std::string file = std::string(_ScenePath) + ".json";
  _World.BeginCreation();
  TreeBuilder builder(_World);
  SceneResolver resolver;
  bool ok = true;
  try {
    if (!scene->is_object() || !scene->contains("objects") || !(*scene)["objects"].is_array())
      throw AssetError(file, "objects", "a scene lists its root objects under \"objects\"");
    const Json& objects = (*scene)["objects"];
    // All roots must be in resolver.roots before ApplyFields runs, since a field in objects[0] may
    // name objects[5].
    for (size_t i = 0; i < objects.size(); ++i)
      resolver.roots.push_back(builder.Build(objects[i], nullptr, file, "objects[" + std::to_string(i) + "]", &resolver, nullptr));
    builder.ApplyFields();
  } catch (const AssetError& e) {
    Log::Error(e.what());
    builder.DestroyCreated();
    ok = false;
  }
  _World.EndCreation();
  return ok;
}

GameObject* Instantiate(const std::shared_ptr<const Template>& _Template, const Vector3& _Position,
                        const Quaternion& _Rotation, Transform* _Parent) {
  if (!_Template) return nullptr;
  return _Template->Instantiate(World::Current(), _Position, _Rotation, _Parent);
}

GameObject* Instantiate(const std::shared_ptr<const Template>& _Template, Transform* _Parent) {
  if (!_Template) return nullptr;
  return _Template->Instantiate(World::Current(), _Parent);
}

}  // namespace engine
