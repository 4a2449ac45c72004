#pragma once
// Template: an authored object tree (JSON under assets/) that can be created
// any number of times.
//
//   {
//     "name": "Tile", "active": true, "layer": 8, "tag": "",
//     "position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//     "components": [ { "type": "JumpTile", "m_Width": 2.0, "m_Renderer": "Mesh" } ],
//     "children": [ { "name": "Mesh", ... }, { "template": "Elements/Coin", "position": [0, 1, 0],
//                     "overrides": { "Coin": { "m_Value": 2 }, "Glow:Renderer": { ... } } } ]
//   }
//
// Object paths in fields are relative to the template's root ("" is the root).
// A nested "template" entry creates that template in place; its "overrides"
// set fields of components on its root ("Type") or below it ("Path:Type").
//
// Instantiate creates the whole tree, sets every field, then runs every Awake
// inside the call. An invalid template logs one line naming the file and the
// field and creates nothing; later calls create nothing without a line. A
// template that includes itself, directly or through others, is invalid.
//
// The JSON is read once, when the template is loaded: names, poses, component
// classes, nested template paths and every error a node's own keys hold are
// kept as the template's description, so creating objects walks that
// description and only the component fields are read from the JSON again.
// Scenes are kept the same way (Assets::LoadScene).

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Math.h"

namespace engine {

class GameObject;
class Transform;
class World;

class Template {
public:
  Template(std::string path, nlohmann::json root);
  ~Template();
  // The description points into the template's own JSON.
  Template(const Template&) = delete;
  Template& operator=(const Template&) = delete;

  const std::string& Path() const { return m_Path; }
  const nlohmann::json& Root() const { return m_Root; }
  // The authored fields of the root's component of that type, or null when
  // the root has none (read without creating anything).
  const nlohmann::json* RootComponent(std::string_view type) const;

  // At the template's own local pose under parent.
  GameObject* Instantiate(World& world, Transform* parent = nullptr) const;
  // At a world position and rotation.
  GameObject* Instantiate(World& world, const Vector3& position, const Quaternion& rotation,
                          Transform* parent = nullptr) const;

  // Builds the objects of a scene file ({"objects": [ ... ]}); object paths
  // in a scene start with a root object's name.
  // check runs once the objects are built and their fields set, before any
  // of them wakes; it refuses the scene by throwing an AssetError.
  static bool BuildScene(World& world, std::string_view scenePath, const std::function<void()>& check = {});
  // A scene file's description, as Assets keeps it.
  static std::shared_ptr<const Template> Scene(std::string path, nlohmann::json root);

  struct Node;  // one object of the tree, as the description keeps it
  const Node& RootNode() const;

  // Whether it has failed to build; the JSON does not change, so neither would the outcome.
  bool HasFailed() const { return m_Failed; }

  // How much one build of it made: the next one makes room for as much at once.
  struct BuildSizes {
    size_t pending = 0;  // objects of fields to read
    size_t objects = 0;
    size_t nested = 0;  // nested templates
  };

private:
  std::string m_Path;
  nlohmann::json m_Root;
  std::string m_File;  // m_Path + ".json", as errors name it
  bool m_IsScene = false;
  std::vector<Node> m_Nodes;          // the root, or a scene's root objects
  std::exception_ptr m_SceneFailure;  // a scene file that lists no objects
  mutable bool m_Failed = false;
  mutable BuildSizes m_LastBuild;
};

// Shorthands on the current world.
GameObject* Instantiate(const std::shared_ptr<const Template>& tmpl, const Vector3& position,
                        const Quaternion& rotation, Transform* parent = nullptr);
GameObject* Instantiate(const std::shared_ptr<const Template>& tmpl, Transform* parent = nullptr);

}  // namespace engine
