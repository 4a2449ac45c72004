/*
 * Turns JSON descriptions into live object trees in two stages. NodeReader reads the JSON into
 * Node descriptions once, when a template or scene is made, and stores the first error instead of
 * letting it out. A build then walks those nodes with a TreeBuilder, which creates objects and
 * components and queues their field JSON; ApplyFields fills the fields once the whole tree exists,
 * so a reference may point at an object created later. Nodes point into the JSON and file name
 * they were read from, so neither may change or go away while the nodes are in use. A failed build
 * is logged and what it created is destroyed.
 */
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
  // Stays null until BuildObject has created the tree's root; until then each path resolves to
  // nothing.
  GameObject* root = nullptr;
  GameObject* ResolveObject(std::string_view path) const override {
    if (!root) return nullptr;
    // An empty path and "." both mean the root itself; any other path is looked up from the root's
    // transform, so it does not start with the root's own name.
    if (path.empty() || path == ".") return root;
    Transform* t = root->GetTransform().Find(path);
    return t ? &t->GetGameObject() : nullptr;
  }
};

// Resolves "RootName/child/..." among a scene's root objects.
class SceneResolver : public FieldResolver {
public:
  // Filled by BuildScene one root at a time; lookups wait for ApplyFields, when the list is
  // complete.
  std::vector<GameObject*> roots;
  GameObject* ResolveObject(std::string_view path) const override {
    size_t slash = path.find('/');
    // With no slash, substr takes the whole path: "Door" gives first = "Door", while "Door/Handle"
    // gives "Door" and leaves "Handle" for the search below that root.
    std::string_view first = path.substr(0, slash);
    for (GameObject* r : roots) {
      if (r->Name() != first) continue;
      if (slash == std::string_view::npos) return r;
      Transform* t = r->GetTransform().Find(path.substr(slash + 1));
      // Root names may repeat. When the first "Door" has no "Handle", the search goes on to the
      // next root named "Door"; a path without a slash takes the first match.
      if (t) return &t->GetGameObject();
    }
    return nullptr;
  }
};

// Builds the dotted position shown in errors: "children[2]" and "name" give "children[2].name",
// and at the top level, where the position is empty, the key stands alone.
std::string Join(const std::string& where, const std::string& key) { return where.empty() ? key : where + "." + key; }

bool IsNodeKey(const std::string& key) {
  static const char* c_Keys[] = {"name",  "active",     "layer",    "tag",      "position", "rotation",
                                 "scale", "components", "children", "template", "overrides"};
  for (const char* k : c_Keys)
    if (key == k) return true;
  return false;
}

// A nested node takes neither components nor children of its own; it changes the included tree
// through its overrides and pose.
bool IsNestedKey(const std::string& key) {
  return key == "template" || key == "name" || key == "overrides" || key == "position" || key == "rotation" ||
         key == "scale" || key == "active" || key == "layer" || key == "tag";
}

// A missing key gives the fallback, but a key that is present with another type, null included, is
// an error.
std::string ReadString(const Json& node, const char* key, const char* fallback, const std::string& file,
                       const std::string& where) {
  auto it = node.find(key);
  if (it == node.end()) return fallback;
  if (!it->is_string()) throw AssetError(file, Join(where, key), "expected a string");
  return it->get<std::string>();
}

}  // namespace

// What building one node does, worked out from its JSON once. A node keeps
// the first error its own keys hold and the step at which building meets it,
// so that an invalid template fails at the same point, with the same line, as
// if its JSON were read during the build; what depends on where the node is
// built (nesting depth, includes) is still checked while building.
struct Template::Node {
  // The steps are compared only for equality, so their order here carries no meaning. An object
  // node goes through NAME, POSE, COMPONENTS, COMPONENT, CHILDREN, KEYS; a nested one through
  // TEMPLATE, NAME, POSE, OVERRIDES, KEYS.
  enum class Step { NONE, OBJECT, NAME, POSE, COMPONENTS, COMPONENT, CHILDREN, KEYS, TEMPLATE, OVERRIDES };

  // An empty optional means the JSON did not give the value, which ApplyPose treats as "keep what
  // the object has".
  struct Pose {
    std::optional<Vector3> position;
    std::optional<Quaternion> rotation;
    std::optional<Vector3> scale;
    std::optional<bool> active;
    std::optional<int> layer;
    std::optional<std::string> tag;
  };
  struct Part {
    const ComponentRegistry::Factory* factory;
    std::optional<bool> enabled;
    // Points into the template's JSON tree, as Override's json does; the fields themselves are
    // read from it anew at each build.
    const Json* json;
    std::string type;
    std::string where;
    // Mutable because builds see the node as const; the builds of one description share this plan.
    mutable FieldPlan plan;  // how the fields were read at the last creation
  };
  // One entry of "overrides". The key "Arm/Gun:Weapon" splits into path "Arm/Gun" and type
  // "Weapon"; a key without a colon is all type and leaves the path empty, which means the root of
  // the nested tree.
  struct Override {
    std::string key, path, type, where;
    const Json* json;
    mutable FieldPlan plan;
  };

  Node() = default;
  // Moved, never copied: a child list that grows moves its nodes.
  Node(Node&&) noexcept = default;
  Node& operator=(Node&&) noexcept = default;
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;
  ~Node() = default;

  const std::string* file = nullptr;
  std::string where;
  // Set together with failure, or left at NONE when the node's own keys are valid. A child's error
  // stays in the child and is not copied up here.
  Step failAt = Step::NONE;
  std::exception_ptr failure;

  bool nested = false;
  std::string name;  // a nested node: only when it names the object
  bool named = false;
  Pose pose;
  std::vector<Part> parts;
  std::vector<Node> children;
  std::string templatePath;
  std::string templateWhere;
  std::optional<std::string> overridesWhere;  // set when the node has overrides
  std::vector<Override> overrides;

  // The build calls this at each step it reaches, so the work of the earlier steps has been done
  // by the time the stored error comes out.
  void Throw(Step step) const {
    if (failAt == step) std::rethrow_exception(failure);
  }
};

namespace {

using Node = Template::Node;
using Step = Node::Step;

// Reads a node's JSON into its description, in the order building meets each key.
class NodeReader {
public:
  // Does not let a reading error out: the catch block stores it in the node. The file string is
  // kept by address, so it must outlive the node; callers pass the template's m_File.
  static Node Read(const Json& json, const std::string& file, std::string where) {
    Node node;
    node.file = &file;
    node.where = std::move(where);
    // Passed by reference to the readers below, so that its last value is still here after an
    // exception has left them.
    Step step = Step::OBJECT;
    try {
      if (!json.is_object()) throw AssetError(file, node.where, "expected an object");
      if (json.contains("template"))
        ReadNested(node, json, file, step);
      else
        ReadObject(node, json, file, step);
    } catch (...) {
      node.failAt = step;
      node.failure = std::current_exception();
    }
    return node;
  }

private:
  static void ReadPose(Node::Pose& pose, const Json& json, const std::string& file, const std::string& where) {
    struct Values {
      Vector3 position{0.0f};
      Quaternion rotation{1, 0, 0, 0};
      Vector3 scale{1.0f};
      bool active = true;
      int layer = 0;
      std::string tag;
    } values;
    // Read straight from the node: only the pose's keys are taken, and the
    // node's other keys are checked by the caller.
    Fields fields(json, file, where);
    // Tells a given value from the defaults in values. A missing or null key leaves the optional
    // empty, so those defaults never reach an object.
    auto present = [&](const char* key) { return fields.Has(key) && !json[key].is_null(); };
    fields.Field("position", values.position);
    if (present("position")) pose.position = values.position;
    fields.Field("rotation", values.rotation);
    if (present("rotation")) pose.rotation = values.rotation;
    fields.Field("scale", values.scale);
    if (present("scale")) pose.scale = values.scale;
    fields.Field("active", values.active);
    if (present("active")) pose.active = values.active;
    fields.Field("layer", values.layer);
    if (present("layer")) pose.layer = values.layer;
    fields.Field("tag", values.tag);
    if (present("tag")) pose.tag = values.tag;
  }

  static void ReadObject(Node& node, const Json& json, const std::string& file, Step& step) {
    const std::string& where = node.where;
    step = Step::NAME;
    node.name = ReadString(json, "name", "Object", file, where);
    step = Step::POSE;
    ReadPose(node.pose, json, file, where);
    if (auto it = json.find("components"); it != json.end()) {
      step = Step::COMPONENTS;
      if (!it->is_array()) throw AssetError(file, Join(where, "components"), "expected a list");
      // From here on an error belongs to a single entry. If entry 1 of three is bad, parts holds
      // entry 0 alone, and the build creates that component before it throws at COMPONENT.
      step = Step::COMPONENT;
      for (size_t i = 0; i < it->size(); ++i)
        node.parts.push_back(ReadPart((*it)[i], file, Join(where, "components[" + std::to_string(i) + "]")));
    }
    if (auto it = json.find("children"); it != json.end()) {
      step = Step::CHILDREN;
      if (!it->is_array()) throw AssetError(file, Join(where, "children"), "expected a list");
      for (size_t i = 0; i < it->size(); ++i) {
        node.children.push_back(Read((*it)[i], file, Join(where, "children[" + std::to_string(i) + "]")));
        // Building stops at a child that fails: the ones after it are never reached.
        if (node.children.back().failure) break;
      }
    }
    // Checked last, so an unknown key is reported only if nothing before it in the node failed. If
    // a child has failed, the build throws in that child and does not reach this step's error.
    step = Step::KEYS;
    for (auto it = json.begin(); it != json.end(); ++it)
      if (!IsNodeKey(it.key())) throw AssetError(file, Join(where, it.key()), "is not a key of an object");
  }

  static Node::Part ReadPart(const Json& json, const std::string& file, const std::string& where) {
    if (!json.is_object() || !json.contains("type") || !json["type"].is_string())
      throw AssetError(file, Join(where, "type"), "a component needs a \"type\" name");
    std::string type = json["type"].get<std::string>();
    // The type is looked up while reading, so it must be registered before the template is made.
    // The factory pointer is kept for later builds and must stay valid as long as the node.
    const ComponentRegistry::Factory* factory = ComponentRegistry::Find(type);
    if (!factory) throw AssetError(file, Join(where, "type"), "unknown component type '" + type + "'");
    std::optional<bool> enabled;
    if (auto it = json.find("enabled"); it != json.end()) {
      if (!it->is_boolean()) throw AssetError(file, Join(where, "enabled"), "expected true or false");
      enabled = it->get<bool>();
    }
    return Node::Part{factory, enabled, &json, std::move(type), where, {}};
  }

  static void ReadNested(Node& node, const Json& json, const std::string& file, Step& step) {
    const std::string& where = node.where;
    node.nested = true;
    step = Step::TEMPLATE;
    node.templateWhere = Join(where, "template");
    if (!json["template"].is_string()) throw AssetError(file, node.templateWhere, "expected a template path");
    node.templatePath = json["template"].get<std::string>();
    step = Step::NAME;
    if (json.contains("name")) {
      node.name = ReadString(json, "name", "", file, where);
      node.named = true;
    }
    step = Step::POSE;
    ReadPose(node.pose, json, file, where);
    if (auto it = json.find("overrides"); it != json.end()) {
      step = Step::OVERRIDES;
      node.overridesWhere = Join(where, "overrides");
      if (!it->is_object()) throw AssetError(file, *node.overridesWhere, "expected an object");
      for (auto entry = it->begin(); entry != it->end(); ++entry) {
        const std::string& key = entry.key();
        // The last colon splits the key, so a path may itself contain one: "a:b:Light" gives path
        // "a:b" and type "Light".
        size_t colon = key.rfind(':');
        node.overrides.push_back({key,
                                  colon == std::string::npos ? "" : key.substr(0, colon),
                                  colon == std::string::npos ? key : key.substr(colon + 1),
                                  Join(*node.overridesWhere, key),
                                  &*entry,
                                  {}});
      }
    }
    step = Step::KEYS;
    for (auto it = json.begin(); it != json.end(); ++it)
      if (!IsNestedKey(it.key())) throw AssetError(file, Join(where, it.key()), "is not a key of a nested template");
  }
};

// Builds object trees from descriptions in one creation group and sets fields once all exist.
class TreeBuilder {
public:
  // root: the path of the template being built, so that one including itself is refused;
  // sizes: what the last build of the same description made, so that this one grows no list.
  TreeBuilder(World& world, std::string_view root, const Template::BuildSizes& sizes) : m_World(world) {
    // A scene passes an empty root and starts with an empty list. The view is not a copy, so the
    // path must outlive the builder.
    if (!root.empty()) m_Including.push_back(root);
    m_Pending.reserve(sizes.pending);
    m_Created.reserve(sizes.objects);
    m_Templates.reserve(sizes.nested);
    m_Resolvers.reserve(sizes.nested);
  }
  Template::BuildSizes Sizes() const { return {m_Pending.size(), m_Created.size(), m_Templates.size()}; }

  // Creates the object for one node and everything below it. rootSlot, when given, is the resolver
  // that is to learn the root of the tree; children are built without one.
  GameObject* Build(const Node& node, Transform* parent, const FieldResolver* resolver, RootResolver* rootSlot) {
    node.Throw(Step::OBJECT);
    // Each level of children is a frame of this call: a bound keeps a hostile tree off the stack's end.
    if (m_ObjectDepth >= Assets::c_MaxJsonDepth)
      throw AssetError(*node.file, node.where,
                       "objects nest deeper than " + std::to_string(Assets::c_MaxJsonDepth) + " levels");
    ++m_ObjectDepth;
    GameObject* built =
        node.nested ? BuildNested(node, parent, resolver) : BuildObject(node, parent, resolver, rootSlot);
    // Not reached when something below throws, which does no harm, because an exception ends the
    // whole build and the builder is not used for another.
    --m_ObjectDepth;
    return built;
  }

  // Call once, after the whole tree is built. Entries run in the order they were queued: those of
  // a nested template come before the overrides on it, and an outer template's overrides come
  // later still, so the outermost value is written last.
  void ApplyFields() {
    for (const Pending& p : m_Pending) {
      Fields fields(*p.json, *p.file, *p.where, p.resolver, *p.plan);
      // These two keys belong to the reader, not to the component, so they are marked as handled
      // before CheckAllUsed looks for keys that nothing read.
      fields.Skip("type");
      fields.Skip("enabled");
      p.component->Describe(fields);
      fields.CheckAllUsed();
    }
  }

  // Undoes a failed build. Parentless objects go first; the second pass takes what is left, such
  // as a tree built under a parent that existed before. IsAlive is asked each time because an
  // entry may already have gone along with its parent.
  void DestroyCreated() {
    for (GameObject* o : m_Created)
      if (IsAlive(o) && o->GetTransform().Parent() == nullptr) m_World.DestroyImmediate(o);
    for (GameObject* o : m_Created)
      if (IsAlive(o)) m_World.DestroyImmediate(o);
  }

private:
  // One set of fields waiting for ApplyFields. It owns nothing: the JSON, strings and plan belong
  // to a node, which the template being built or m_Templates keeps alive.
  struct Pending {
    Component* component;
    const Json* json;
    const std::string* file;
    const std::string* where;
    const FieldResolver* resolver;
    const std::string* type;  // a component's own entry; an override's names none
    FieldPlan* plan;
  };

  GameObject* BuildObject(const Node& node, Transform* parent, const FieldResolver* resolver, RootResolver* rootSlot) {
    node.Throw(Step::NAME);
    GameObject* object = m_World.CreateGameObject(node.name, parent);
    object->ReserveComponents(node.parts.size());
    m_Created.push_back(object);
    // Must come before the fields are applied, since this pointer is what turns the tree's paths
    // into objects.
    if (rootSlot) rootSlot->root = object;
    node.Throw(Step::POSE);
    ApplyPose(*object, node.pose);
    node.Throw(Step::COMPONENTS);
    for (const Node::Part& part : node.parts) {
      std::unique_ptr<Component> component = (*part.factory)();
      // Set before the component is attached, so it joins the object already in the wanted state.
      // Without an "enabled" key the component keeps the state its factory gave it.
      if (part.enabled) component->SetEnabled(*part.enabled);
      Component* raw = object->AddComponent(std::move(component));
      m_Pending.push_back({raw, part.json, node.file, &part.where, resolver, &part.type, &part.plan});
    }
    // The stored error comes out only after the loop, when the components before the bad one
    // exist; DestroyCreated then removes them with their object.
    node.Throw(Step::COMPONENT);
    node.Throw(Step::CHILDREN);
    for (const Node& child : node.children) Build(child, &object->GetTransform(), resolver, nullptr);
    node.Throw(Step::KEYS);
    return object;
  }

  // Runs once for a plain object, and again for the root of a nested template with the including
  // node's pose. If the template puts its root at (1, 2, 3) and the including node gives only a
  // scale, the position stays (1, 2, 3).
  static void ApplyPose(GameObject& object, const Node::Pose& pose) {
    Transform& t = object.GetTransform();
    t.SetLocalPosition(pose.position ? *pose.position : t.LocalPosition());
    t.SetLocalRotation(pose.rotation ? *pose.rotation : t.LocalRotation());
    t.SetLocalScale(pose.scale ? *pose.scale : t.LocalScale());
    object.SetLayer(pose.layer ? *pose.layer : object.Layer());
    // The current tag is copied into a string first, so SetTag is not handed a reference to the
    // very tag it replaces.
    if (pose.tag)
      object.SetTag(*pose.tag);
    else
      object.SetTag(std::string(object.Tag()));
    object.SetActive(pose.active ? *pose.active : object.ActiveSelf());
  }

  // Builds the included template's tree, then lays this node's name, pose and overrides over its
  // root. The inner tree gets a resolver of its own, so its paths start at its own root, while
  // paths inside the overrides are resolved by the including tree's resolver.
  GameObject* BuildNested(const Node& node, Transform* parent, const FieldResolver* outerResolver) {
    const std::string& file = *node.file;
    node.Throw(Step::TEMPLATE);
    const std::string& path = node.templatePath;
    // Catches indirect loops too: with A including B and B including A, the list holds A and B
    // when A comes up again, and the message reads "A -> B -> A".
    if (std::find(m_Including.begin(), m_Including.end(), path) != m_Including.end()) {
      std::string chain;
      for (std::string_view outer : m_Including) chain += std::string(outer) + " -> ";
      throw AssetError(file, node.templateWhere, "a template includes itself (" + chain + path + ")");
    }
    // A template being built already fills one entry, so it can hold 31 templates inside one
    // another; a scene starts with an empty list and can hold 32.
    if (m_Including.size() >= c_MaxNesting)
      throw AssetError(file, node.templateWhere,
                       "templates nest deeper than " + std::to_string(c_MaxNesting) + " levels");
    std::shared_ptr<const Template> nested;
    try {
      nested = Assets::Current().LoadTemplateOrThrow(path);
    } catch (const AssetError& e) {
      // Thrown again with the place of the "template" key, so the log names the file that includes
      // the template as well as the inner error.
      throw AssetError(file, node.templateWhere, e.what());
    }
    m_Templates.push_back(nested);
    RootResolver* slot = m_Resolvers.emplace_back(std::make_unique<RootResolver>()).get();
    m_Including.push_back(path);
    // Taken before the inner build, so the entries from this index on are those of the nested
    // tree, including any templates nested deeper in it.
    const size_t firstPending = m_Pending.size();
    GameObject* object = Build(nested->RootNode(), parent, slot, slot);
    // Popped once the inner tree is done, so siblings may include the same template; only a
    // template inside itself is refused.
    m_Including.pop_back();
    node.Throw(Step::NAME);
    if (node.named) object->SetName(node.name);
    node.Throw(Step::POSE);
    ApplyPose(*object, node.pose);
    node.Throw(Step::OVERRIDES);
    for (const Node::Override& entry : node.overrides) ApplyOverride(*object, entry, file, outerResolver, firstPending);
    node.Throw(Step::KEYS);
    return object;
  }

  // firstPending: where the nested tree's own entries start; every component an override
  // can reach was made there.
  void ApplyOverride(GameObject& root, const Node::Override& entry, const std::string& file,
                     const FieldResolver* resolver, size_t firstPending) {
    Transform* target = entry.path.empty() ? &root.GetTransform() : root.GetTransform().Find(entry.path);
    if (!target) throw AssetError(file, entry.where, "no object at the path '" + entry.path + "'");
    if (!entry.json->is_object()) throw AssetError(file, entry.where, "expected an object of fields");
    Component* found = nullptr;
    // Takes the first component on the target, in the object's own order, that this build made
    // under the wanted type name. With two of the same type on one object, the override reaches
    // the first.
    for (const auto& c : target->GetGameObject().Components()) {
      for (size_t i = firstPending; i < m_Pending.size(); ++i) {
        const Pending& p = m_Pending[i];
        // Only a component's own entry names its type; an earlier override's entry does not.
        if (p.component == c.get() && p.type && *p.type == entry.type) {
          found = c.get();
          break;
        }
      }
      if (found) break;
    }
    if (!found) throw AssetError(file, entry.where, "no component '" + entry.type + "' there");
    // The file outlives the build: every description belongs to a template the builder holds.
    m_Pending.push_back({found, entry.json, &file, &entry.where, resolver, nullptr, &entry.plan});
  }

  World& m_World;
  std::vector<Pending> m_Pending;
  std::vector<GameObject*> m_Created;
  // Held by pointer because Pending entries keep the resolver's address, which must not change
  // when this list grows.
  std::vector<std::unique_ptr<RootResolver>> m_Resolvers;
  std::vector<std::shared_ptr<const Template>> m_Templates;  // keeps nested descriptions alive while building
  std::vector<std::string_view> m_Including;                 // the templates being built, outermost first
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

Template::Template(std::string path, nlohmann::json root)
    : m_Path(std::move(path)), m_Root(std::move(root)), m_File(m_Path + ".json") {
  // Reads from the members, not the parameters, because the node keeps pointers into m_Root and to
  // m_File. A bad root does not throw here; its error waits for the first build.
  m_Nodes.push_back(NodeReader::Read(m_Root, m_File, ""));
}

Template::~Template() = default;

std::shared_ptr<const Template> Template::Scene(std::string path, nlohmann::json root) {
  auto scene = std::make_shared<Template>(std::move(path), nlohmann::json());
  scene->m_Root = std::move(root);
  scene->m_IsScene = true;
  // The constructor has already read the null placeholder as a failed root node; that node is
  // dropped here before the scene's own are added.
  scene->m_Nodes.clear();
  const Json& json = scene->m_Root;
  try {
    if (!json.is_object() || !json.contains("objects") || !json["objects"].is_array())
      throw AssetError(scene->m_File, "objects", "a scene lists its root objects under \"objects\"");
    const Json& objects = json["objects"];
    for (size_t i = 0; i < objects.size(); ++i) {
      scene->m_Nodes.push_back(NodeReader::Read(objects[i], scene->m_File, "objects[" + std::to_string(i) + "]"));
      // Roots after a failed one are not read, since the build throws at that one and does not get
      // to them.
      if (scene->m_Nodes.back().failure) break;
    }
  } catch (...) {
    // Holds errors of the scene as a whole, such as a missing "objects" list; an error inside one
    // root stays in that root's node. BuildScene throws this one before it builds anything.
    scene->m_SceneFailure = std::current_exception();
  }
  return scene;
}

// For templates only: the constructor leaves exactly one node, while a scene may have none, and
// front() needs at least one.
const Template::Node& Template::RootNode() const { return m_Nodes.front(); }

// Searches the raw JSON, so it needs no build and works on a template that failed to read. The
// result points into m_Root and lives as long as the template; the first entry of the type wins,
// and null means there is none.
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
  TreeBuilder builder(world, m_Path, m_LastBuild);
  RootResolver resolver;
  GameObject* root = nullptr;
  const bool built = ReportFailure(m_File, [&] {
    root = builder.Build(RootNode(), parent, &resolver, &resolver);
    // Inside the same attempt as the build, so a bad field value also removes the whole tree.
    builder.ApplyFields();
  });
  m_LastBuild = builder.Sizes();
  if (!built) {
    builder.DestroyCreated();
    root = nullptr;
    m_Failed = true;
  }
  world.EndCreation();
  return root;
}

// The outer BeginCreation and EndCreation pair keeps the creation group open around the inner one,
// so the root has its final pose before the last EndCreation. The given pose replaces the one from
// the template.
GameObject* Template::Instantiate(World& world, const Vector3& position, const Quaternion& rotation,
                                  Transform* parent) const {
  world.BeginCreation();
  GameObject* root = Instantiate(world, parent);
  if (root) root->GetTransform().SetPositionAndRotation(position, rotation);
  world.EndCreation();
  return root;
}

// Adds a scene's roots to the world, all or nothing. On failure only the objects of this build are
// destroyed; whatever the world held before stays.
bool Template::BuildScene(World& world, std::string_view scenePath, const std::function<void()>& check) {
  std::shared_ptr<const Template> scene = Assets::Current().LoadScene(scenePath);
  if (!scene) return false;
  world.BeginCreation();
  TreeBuilder builder(world, "", scene->m_LastBuild);
  SceneResolver resolver;
  const bool ok = ReportFailure(scene->m_File, [&] {
    if (scene->m_SceneFailure) std::rethrow_exception(scene->m_SceneFailure);
    for (const Node& node : scene->m_Nodes) resolver.roots.push_back(builder.Build(node, nullptr, &resolver, nullptr));
    builder.ApplyFields();
    // Runs with the fields set and the group still open; an AssetError thrown from here is logged
    // and undoes the scene like any loading error.
    if (check) check();
  });
  scene->m_LastBuild = builder.Sizes();
  if (!ok) builder.DestroyCreated();
  world.EndCreation();
  return ok;
}

// Builds in the current world; a null template gives a null result, so the outcome of a failed
// load can be passed straight in.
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
