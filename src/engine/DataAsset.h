#pragma once
// DataAsset: an authored record loaded from a JSON file under assets/ (a
// bonus, a skin, a pattern group). Its asset name, the file name without
// extension, is its identity.

#include <string>

namespace engine {

class Fields;

class DataAsset {
public:
  virtual ~DataAsset() = default;
  // Declares the authored fields (see Fields.h).
  virtual void Describe(Fields& fields) { (void)fields; }
  // Runs once after the fields were read.
  virtual void OnLoaded() {}

  const std::string& AssetName() const { return m_AssetName; }
  const std::string& AssetPath() const { return m_AssetPath; }

private:
  friend class Assets;
  std::string m_AssetName;
  std::string m_AssetPath;
};

}  // namespace engine
